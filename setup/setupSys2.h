// "System Setup (2)" (setup screen 19): the three identity names (screen,
// theater, circuit) on the keyboard, the "Expert" navigation mode, the VNC
// hextile option, monitor-out fader tracking, the Dirac generation (only
// where Dirac is fitted), the button to the log viewer, and the hidden way
// into the maintenance menu: four taps in the top-right corner, each less
// than 700 ms after the one before.
//
// Every close of the identity keyboard, Ok or Cancel, sends both passwords
// again on the engine link; so that these are never values the panel has
// not read in this run, the page asks the engine for them when it is built.
// The knob does nothing here.
#pragma once

#include "setup/setupScreen.h"

#include <QMetaObject>
#include <QRect>
#include <cstdint>

class setupSys2 : public setupScreen {
    Q_OBJECT
public:
    enum {
        idScreenName = 1, idTheaterName, idCircuitName, idLog,
        // the boxes: painted and hit-tested by the page itself
        idNavMode, idVnc, idMonTrack, idDirac1, idDirac2,
    };

    setupSys2();

    // The corner of the hidden gesture, and the gap that ends a sequence.
    static constexpr QRect corner{700, 0, 100, 100};
    static constexpr int tapGapMs = 700;
    // Counted corner taps of the running sequence (0 to 3).
    int taps() const { return tapCount; }

    // A box's drawn rectangle and the area a press must hit (20 pixels
    // wider on every side).
    static QRect boxRect(int id);
    static QRect boxTouch(int id) { return boxRect(id).adjusted(-20, -20, 20, 20); }

    // Whether the unit has Dirac room correction (its controls are shown).
    static bool diracAvailable();

public slots:
    void changed() override;
    // The identity keyboard closed (Ok or Cancel).
    void kbok();

protected:
    void knobTurned(int) override {}
    void pressed(const controlSet::hit& h) override;
    void pressedElse(QPoint p) override;
    void paintScreen(QPainter& p) override;

private:
    // The corner counter; true when this press opened the maintenance menu.
    bool cornerTap(QPoint p);
    void editName(const char* title, char* field, int size);
    void toggle(int id);
    void chooseDirac(int version);

    int64_t lastTapMs = 0;
    int tapCount = 0;
    QMetaObject::Connection kbConnection;
};
