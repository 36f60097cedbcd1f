// The Automation Setup menu (screen 32): five buttons, each asking the
// setup shell for one automation screen. It reads nothing of the block or
// of the automation model, sends nothing and does not take the knob.
#pragma once

#include "setup/setupScreen.h"

class setupAut : public setupScreen {
    Q_OBJECT
public:
    setupAut();

    enum { idEvents = 1, idMacros, idSerial, idTest, idButtons };

    // The screen a button asks for; 0 for an id without a button.
    static int target(int id);

protected:
    bool pressedFirst(QPoint p) override;
};
