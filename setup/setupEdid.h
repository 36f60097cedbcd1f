// "EDID OverRide" (setup screen 56): for each of the four HDMI inputs, the
// EDID the HDMI board offers, 1.4 or 2.0: bits 0 to 3 of cf.hdmi2Support,
// written back as one whole word with the other bits kept. The knob is held
// and ignored.
#pragma once

#include "setup/setupScreen.h"

#include <cstdint>

class setupEdid : public setupScreen {
    Q_OBJECT
public:
    enum { idInput1 = 1, idInput2, idInput3, idInput4 };
    static constexpr int inputs = 4;

    setupEdid();

    // The word with bit `input` set (2.0) or cleared (1.4).
    static uint32_t withInput(uint32_t word, int input, bool hdmi2);

public slots:
    void changed() override;

protected:
    void knobEvent(int delta) override;
    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;
};
