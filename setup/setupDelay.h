// "Global Delay and Surround Offset" (setup screen 2): seven values of the
// block on knob-edited value buttons - the global delay (with a faster
// step for a fast turn), the surround offset, surround delay, format trim,
// H.I. delay and the fade times. Every knob event on a selected value
// writes it, repaints its button and sends its notice, also when the value
// was held at its limit. For film sources a warning advises fades of 0 ms.
#pragma once

#include "setup/setupScreen.h"

class setupDelay : public setupScreen {
    Q_OBJECT
public:
    // Control ids are the selection indices 0..6 (table order).
    enum { idGlobal = 0, idSurrOffset, idSurrDelay, idFmtTrim, idHiDelay, idFadeIn, idFadeOut,
           valueCount };

    setupDelay();

    // The value button the knob edits: 0..6; another value edits nothing.
    int selected = idGlobal;

    // Knob clicks to global-delay steps: a fast turn (a larger delta)
    // moves faster.
    static int globalStep(int delta);
    // A fade time onto the 20 ms grid, as the screen does once when built.
    static int roundFade(int ms);
    // Whether the fade warning applies to a source and optical alternate input.
    static bool fadeWarning(int source, int optAltInput);
    // The text of value i as its button shows it.
    static QString valueText(int i, int value);

protected:
    void onHidden() override;
    void pressed(const controlSet::hit& h) override;
    void knobTurned(int delta) override;
    void paintScreen(QPainter& p) override;
};
