// "Extended Surround Options" (setup screen 3, sources Analog to Optical):
// what the rear surround outputs 7 and 8 carry - nothing extra, a copy of
// the side surrounds, or (for sources 1, 6, 7, 8) a matrix decode of the
// surrounds. One shared word, cf.esMode (0, 1, 2 here; the DC audio screen
// leaves other values, which mark no choice), and a small diagram of the
// routing. Taps only; the screen never takes the knob.
#pragma once

#include "setup/setupScreen.h"

class setupExtSurr : public setupScreen {
    Q_OBJECT
public:
    enum { idNone = 1, idCopy, idMatrix };

    setupExtSurr();

    // The matrix option exists for this source.
    static bool matrixOffered(int source);

protected:
    void syncControls() override;
    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;

private:
    void paintDiagram(QPainter& p, int mode, bool matrix);
};
