// "Channel Delays" (setup screen 55): the delay of each processing channel
// (whole ms, 0..999) and of each output (0.01 ms, 0..12000), eight at a
// time on pages, selected by touch and changed with the knob; a fast turn
// steps faster. The outputs form two groups (8 or 12 outputs each, by the
// hardware revision of board record 2) whose sums may not exceed 353 ms: a
// step past that is refused whole, a decrease is always taken. A "Total"
// row shows each output's delay plus that of the channel feeding it, and
// the message line shows the group sums.
//
// Knob notices: an input sends "^CHDELAY" on every knob event; an output
// sends "^OUTPUTDELAY" only when its value changed.
#pragma once

#include "setup/setupScreen.h"

class setupDl : public setupScreen {
    Q_OBJECT
public:
    // Delay button ids are the selection values: inputs 0..7, outputs 16..23.
    enum {
        idInDelay = 0, idOutDelay = 16, idInLabel = 32, idOutLabel = 48,
        idOutPage1 = 64, idOutPage2, idOutPage3, idInPage1, idInPage2,
    };
    static constexpr int perPage = 8;
    static constexpr int groupLimit = 35300;   // 353.00 ms per group, inclusive
    static constexpr int maxChans = 16;
    static constexpr int maxOutputs = 24;

    setupDl();

    int selection = -1;     // -1, 0..7 input position, 16..23 output position
    int inBase = 0;         // first processing channel shown: 0 or 8
    int outBase = 0;        // first output shown: 0, 8 or 16
    int sum1 = 0, sum2 = 0; // group sums in 0.01 ms (calcTotals)

    // Knob clicks to steps: faster for a fast turn.
    static int scaledStep(int delta);
    // Outputs per group for a hardware revision: 8 up to 5, else 12.
    static int groupSize(int hwRevision);
    // Whether an output step s is taken with its group's sum g.
    static bool stepAllowed(int g, int s) { return s < 0 || (long long)g + s <= groupLimit; }
    // The output's label: its number, and the feeding channel's name and
    // ID letter when that channel is valid and named (not "-...").
    static QString outputLabel(int output, int mapCh, int mapId, const char (*names)[20]);
    // The message line for a revision, an output count and the two sums.
    static QString messageText(int hwRevision, int numOutputs, int sum1, int sum2);
    // The total of output k in ms: its delay and its channel's (none when
    // the channel index is out of range).
    static double outputTotal(int k);

    void calcTotals();
    void selectChan(int sel);

    static QRect totalRect(int position);
    static const QRect messageRect;

public slots:
    void changed() override;

protected:
    void onShown() override;
    void onHidden() override;
    void syncControls() override;
    void paintEvent(QPaintEvent* e) override;
    void pressed(const controlSet::hit& h) override;
    void knobTurned(int delta) override;
    void paintScreen(QPainter& p) override;

private:
    void changePage(int id);
    void repaintTotalsOf(int channel);
    int previous = -1;      // the button last selected, for its repaint
    QRect paintArea;        // the area of the paint in progress
};
