// The three top screens in the program's one window (0 main screen,
// 1 manual automation screen, 2 setup shell), each built on first use; the
// setup password with its one-hour login; the screen-saver delay and the
// engine's SCR and LCDTEST commands; calls into the setup shell.
#pragma once

#include <QHBoxLayout>
#include <QObject>
#include <QStackedWidget>
#include <QWidget>
#include <ctime>
#include <string>

class screenSetup;
class scAut;
class lcTest;

class screenManager : public QObject {
    Q_OBJECT
public:
    // knob and cmdProc must exist: their signals are connected here.
    screenManager();

    // Creates the overlays and the screen saver, puts the stack into the
    // window and shows the main screen (which waits for the engine).
    void init(QWidget* window);

    QWidget* window = nullptr;
    QHBoxLayout* layout = nullptr;
    // Id of the top screen now shown.
    int current = 0;
    QStackedWidget* stack = nullptr;
    int stackIndex[20];
    QWidget* mainScreen = nullptr;
    screenSetup* setupScreen = nullptr;
    scAut* autScreen = nullptr;
    lcTest* lcdTestWidget = nullptr;

    static constexpr int loginSeconds = 3600;
    // Wall clock in seconds for the login; tests put a fake clock here.
    static time_t (*now)();
    // The main screen's form for PRODUCTNAME: true for a model other than
    // the ZK47 (a null or empty name is a ZK47).
    static bool otherModel(const char* productName);
    // True while the setup login has not run out.
    static bool loginValid();

    void enableNavButtons(int on);
    // Id of the setup screen the setup shell shows, -1 while it is not built.
    int currentSetup();
    void clearBackupList();
    // LCD test patterns "BLACK", "WHITE" (any other text) and "OFF"; GUI thread.
    void lcdTest(std::string arg);

public slots:
    void setScreen(int id);
    void kbok();
    void setSsTime();
    void scr(int on);

private:
    void makeScreen(int id);
    template <class T>
    void addScreen(int id, T* screen);
    QWidget* buildMainScreen();
    static bool passwordAccepted(const char* entry);
};
