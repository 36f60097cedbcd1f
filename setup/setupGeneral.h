// "System Setup" (setup screen 18, the root of the setup shell in normal
// navigation): screen-saver delay and mode, digital output clock rate,
// output mapping (with the K719 board's outputs 17 to 24 when it was fitted
// at construction), fader control, the LCD brightness on the knob and five
// buttons to the system screens.
#pragma once

#include "setup/setupScreen.h"

#include <QRect>

class setupGeneral : public setupScreen {
    Q_OBJECT
public:
    enum {
        idTime = 1, idMode, idRate, idMap, idK719, idFader,
        idUpdate, idUsb, idAccess, idMore, idInfo, idBright,
    };
    // The knob's target.
    enum { targetNone = 1, targetBright = 2 };

    setupGeneral();

    int knobTarget() const { return target; }
    // Whether the mapping row was built with the K719 layout.
    bool k719Layout() const { return withK719; }
    // The output-mapping row (label, combo, touch) is active.
    static bool mappingRowActive();

    static constexpr QRect brightRect{685, 125, 70, 70};
    static constexpr QRect noTargetRect{685, 235, 70, 70};

    // Choice handlers, called with the chosen item's value.
    void ssTimeChanged(int v);
    void ssModeChanged(int v);
    void rateChanged(int v);
    void mapChanged(int v);
    void mapK719Changed(int v);
    void faderChanged(int v);

public slots:
    void changed() override;

protected:
    void knobEvent(int delta) override;
    void pressed(const controlSet::hit& h) override;
    void pressedElse(QPoint p) override;
    void paintScreen(QPainter& p) override;

private:
    void sync();
    void aimKnob(QPoint p);

    bool withK719 = false;
    int target = targetBright;
};
