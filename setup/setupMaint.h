// "Top-Secret Hidden Menu" (setup screen 20), the maintenance menu: reached
// only by the corner gesture of System Setup (2). Its one action, "VU Demo
// mode", asks the engine to play the level-meter demonstration script; every
// press asks again. Fixed colours of its own (dark green); no knob, no
// refresh requests.
#pragma once

#include "setup/setupScreen.h"

#include <QRect>

class setupMaint : public setupScreen {
    Q_OBJECT
public:
    enum { idDemo = 1 };

    setupMaint();

    // The area a press on "VU Demo mode" must hit: the button and its label
    // room, 20 pixels around it and 80 to its right.
    static QRect demoTouch();

protected:
    void pressed(const controlSet::hit& h) override;
    void pressedElse(QPoint p) override;
    void paintScreen(QPainter& p) override;

private:
    void playDemo();
};
