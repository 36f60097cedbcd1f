// "Nonsync Level and Routing" (setup screen 4, sources NonSync1 and
// NonSync2): the left and right gains of the shown non-sync input on the
// knob, the route of the non-sync pair (1 screen L/R, 2 surrounds, 3 both,
// 4 through the 2:4 matrix decoder, which switches cf.matrixEn on), the
// shared bass enhancement switch and the microphone enable, with a small
// routing diagram. A route to the surrounds moves the microphone to the
// screen centre; route 4 switches the microphone off.
#pragma once

#include "setup/setupScreen.h"

class setupNSLevel : public setupScreen {
    Q_OBJECT
public:
    enum { idRoute1 = 1, idRoute2, idRoute3, idRoute4, idGainL, idGainR, idObe, idMicEn };

    setupNSLevel();

    // The gain button the knob edits: 1 left, 2 right, else none.
    int selected = 0;
    // The non-sync input whose gains are shown: 2 or 3; -1 before the first paint.
    int shownInput = -1;

    // The element of cf.nsLevels for a source (2 or 3) and a side (1 left,
    // 2 right), as a flat index; -1 when there is none.
    static int gainIndex(int source, int side);
    // The gain as the buttons show it ("-6.0 dB").
    static QString gainText(int tenths);

protected:
    void syncControls() override;
    void pressed(const controlSet::hit& h) override;
    void knobTurned(int delta) override;
    void paintScreen(QPainter& p) override;

private:
    void chooseRoute(int route);
    void paintDiagram(QPainter& p, int route);
};
