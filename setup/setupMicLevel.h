// "Mic Level and Routing" (setup screen 5, sources NonSync1, NonSync2 and
// Mic): the microphone gain on the knob and the outputs the microphone is
// routed to (cf.micRoute: 0 screen L/R, 1 surrounds, 2 both, 3 screen
// centre), with a small routing diagram. With a non-sync source only the
// centre is offered, and the surrounds while the non-sync route is 1.
#pragma once

#include "setup/setupScreen.h"

class setupMicLevel : public setupScreen {
    Q_OBJECT
public:
    enum { idGain = 1, idRoute0, idRoute1, idRoute2, idRoute3 };

    setupMicLevel();

    // The gain shown in dB for a stored level (0..100 in steps of 5).
    static int lvlToDb(int v);
    // Which routes the screen offers, by route value 0..3.
    static bool offered(int route, bool nsSource, int nsRoute);

    // 1 while the source was NonSync1 or NonSync2 when the screen was shown.
    int nsSource = 0;

protected:
    void onShown() override;
    void syncControls() override;
    void pressed(const controlSet::hit& h) override;
    void knobTurned(int delta) override;
    void paintScreen(QPainter& p) override;

private:
    void paintDiagram(QPainter& p, int route);
};
