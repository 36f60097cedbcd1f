// "USB Save/Restore" (setup screen 43): moves the unit's configuration, the
// master configuration, a diagnostics archive and the screen-saver files
// between the unit and a USB memory stick.
//
// States: 0 waiting for the stick (a detection tick every second mounts it
// at /tmp/mnt, from the partition or else the whole device), 1 stick
// mounted (choose a row, then Copy or Cancel), 2 save failed, 3 load
// failed, 4 load done (the engine daemon is ended every 3 s while shown, so
// that the unit restarts with what was loaded). Every Show starts in state
// 0 and asks the engine for the serial number the archives are named
// after; the chosen operation is kept.
//
// The operations run on the GUI thread behind the waiting overlay. Every
// tool (mount, umount, tar, gzip, cp, rm, killall) runs from an argument
// vector, never through a shell; a configuration archive is checked member
// by member before the unit's configuration is touched; the unit keeps its
// own secret files (link token, service password, site settings), which
// are neither saved to the stick nor taken from it.
#pragma once

#include "setup/setupScreen.h"

#include <string>

class setupUsb : public setupScreen {
    Q_OBJECT
public:
    // Operation numbers: the markers' order, also the rows' touch order.
    enum op { loadConfig = 0, saveConfig, loadMaster, saveMaster, loadScreenSaver, saveDiag };
    enum { idOp0 = 1, idCopy = idOp0 + 6, idCancel, idPanel };
    enum { waiting = 0, mounted, saveFailed, loadFailed, restarting };

    static constexpr int detectMs = 1000;
    static constexpr int restartMs = 3000;

    setupUsb();

    int state() const { return stateNow; }
    int selected() const { return selectedOp; }
    int timer() const { return timerIdNow; }
    int timerInterval() const { return timerMsNow; }

    // The fixed waits of the operations (2 s and 5 s); tests and the
    // benchmark put their own in place.
    static void (*waitMs)(int ms);

    // Copies the colour theme file from the stick to /rwm.
    void loadColors();

    // One detection step (state 0): true when the stick is now mounted.
    bool detectStick();
    // Selects an operation, as a press on its row does (without the repaint).
    void selectOp(int op);
    // Runs the selected operation, as Copy does.
    void runSelected();

    // Archive names on the stick for the serial number in the block.
    static std::string configName();
    static std::string diagName();

    // The pictures of the diagram.
    static void drawArrow(QPainter* p, int x, int y);
    static void drawStick(QPainter* p, int x, int y);
    static void drawZk47(QPainter* p, int x, int y);

protected:
    void onShown() override;
    void onHidden() override;
    void timerEvent(QTimerEvent* e) override;
    bool pressedFirst(QPoint p) override;
    void paintScreen(QPainter& p) override;

private:
    void startTicks(int ms);
    void stopTicks();
    void setState(int s);
    void leave();

    int loadArchive(const std::string& name, bool master);
    int saveArchive(const std::string& name, int op);
    void loadScreenSaverFiles();

    void paintRows(QPainter& p);
    void paintDiagram(QPainter& p);
    void paintPanel(QPainter& p);

    int stateNow = waiting;
    int selectedOp = saveConfig;
    int timerIdNow = 0;
    int timerMsNow = 0;
};
