// The flat setup menu (screen 46, the root in expert navigation): a button
// for nearly every setup screen in five framed groups. A touch asks the
// shell for the button's screen; the buttons of screens the input source
// does not allow are drawn grey but still ask (the shell refuses them).
// The board and model words decide two buttons once, when it is built.
#pragma once

#include "setup/setupScreen.h"

class setupFlat : public setupScreen {
    Q_OBJECT
public:
    setupFlat();

    // Screen ids of the buttons in slot order (31 or 32 of them).
    const std::vector<int>& buttonIds() const { return ids; }
    // Grey for the current source (the shell would refuse its screen).
    static bool greyed(int screenId);

public slots:
    void changed() override;

protected:
    bool pressedFirst(QPoint p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<int> ids;
};
