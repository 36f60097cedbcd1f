// "Matrix Bass Extension" (setup screen 12, sources NonSync1, NonSync2 and
// Optical): pink noise on the Center and LFE channels (cf.obePink bits 0
// and 1) on the left; the bass extension gain and low-pass frequency on
// knob-edited value buttons on the right, each knob event sending "^OBE".
// Pink noise lasts only while the screen is shown: every hide clears both
// bits and tells the engine.
#pragma once

#include "setup/setupScreen.h"

class setupBe : public setupScreen {
    Q_OBJECT
public:
    enum { idCenter = 1, idLfe, idGain, idFreq };

    setupBe();

    // The value the knob edits: 0 none, 1 gain, 2 low-pass frequency.
    int selected = 0;

protected:
    void onHidden() override;
    void pressed(const controlSet::hit& h) override;
    void knobTurned(int delta) override;
    void paintScreen(QPainter& p) override;
};
