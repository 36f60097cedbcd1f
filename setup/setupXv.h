// "Routing/Crossovers" (setup screen 35): for one output at a time (the
// current output) the processing channel it carries or off, its crossover
// ID, low- and high-pass filters (frequency and slope) and trim, on
// knob-edited value buttons in a panel at the right; at the left the
// routing matrix of all outputs against all channels. Every knob event on
// a value sends its notice, also when the value was at its limit.
#pragma once

#include "setup/setupScreen.h"

#include <string>

class lwButton;

class setupXv : public setupScreen {
    Q_OBJECT
public:
    // Control ids are the selCtl values.
    enum { idLoFreq = 1, idHiFreq, idLoSlope, idHiSlope, idInChan, idOutChan, idId, idTrim = 9 };

    // One row of the slope table, walked in this order by the knob.
    struct slope {
        int code;
        const char* label;
    };
    static const slope filtTab[];

    setupXv();

    int selCtl = idOutChan;   // the control the knob edits
    int curOut = 0;           // current output, always within 0..23
    int xOff = 0;             // panel shift: -80 below 17 outputs when built

    static const QRect matrixRect;
    static const QRect headerRect;
    QRect panelRect() const;

    // A frequency stepped on its grid (20 .. 20000 Hz); the new text into bt.
    static void updF(int* freq, int steps, lwButton* bt);
    // A slope code stepped one table row; an unknown code becomes 0.
    static void updS(int* code, int steps);
    static std::string fToTxt(const int* freq);
    static QString slToTxt(const int* code);
    // The crossover ID one place forward (steps > 0) or back.
    static int nextId(int id, int steps);
    // The channel walk with its off step on channel c and the output's
    // disable bit, for n channels.
    static void walkChannel(int* c, bool* off, int steps, int n);

    void drawMatrix(QPainter* p);

protected:
    void onHidden() override;
    void paintEvent(QPaintEvent* e) override;
    void pressed(const controlSet::hit& h) override;
    void pressedElse(QPoint p) override;
    void knobTurned(int delta) override;
    void paintScreen(QPainter& p) override;

private:
    void sync();
    QRect paintArea;
};
