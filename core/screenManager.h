// The three top screens (0 main, 1 manual automation, 2 setup shell) and the
// setup login. Placeholder until the top screens are built: it keeps the
// interface that the engine link and the knob hub use.
#pragma once

#include <QObject>
#include <string>

class screenManager : public QObject {
    Q_OBJECT
public:
    screenManager();

    // Id of the top screen now shown.
    int current = 0;

    void enableNavButtons(int on);
    // Id of the setup screen the setup shell shows, -1 while it is not built.
    int currentSetup();
    void clearBackupList();
    // LCD test patterns; GUI thread.
    void lcdTest(std::string arg);

public slots:
    void setScreen(int id);
    void kbok();
    void setSsTime();
    void scr(int on);
};
