// "Surround Decoder Setup" (setup screen 8): speaker configuration, phantom
// centre, direct mode, surround remap and, when the engine reports the DTS
// options, Neo:6 (Off, Music, Cinema) and the LFE boost. Ten small
// indicators whose touch areas take in their labels; every touch writes and
// sends, also when the value is already stored. No knob.
#pragma once

#include "setup/setupScreen.h"

#include <QRect>

class setupHdmi : public setupScreen {
    Q_OBJECT
public:
    enum {
        idSpk51 = 1, idSpk71, idNeoOff, idNeoMusic, idNeoCinema,
        idPhantomOff, idPhantomOn, idDirect, idRemapOff, idLfeBoost,
    };

    setupHdmi();

    // The indicator a touch at p acts on, -1 for none (DTS rows only while
    // the options are there).
    static int indicatorAt(QPoint p);
    // The touch area of an indicator: its square widened to take its label.
    static QRect touchArea(int id);
    // Whether an indicator is lit by the block's values now.
    static bool lit(int id);

public slots:
    void changed() override;

protected:
    bool pressedFirst(QPoint p) override;
    void paintScreen(QPainter& p) override;

private:
    void sync();
    static void act(int id);
};
