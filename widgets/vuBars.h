// The level meter block of the main screens: one bar per shown channel over
// a +20..-20 dB scale, a peak marker on each, a clip mark held for 15 s, a
// label under each bar, and on request diagnostic texts and the A/B line.
// Not a widget: the host calls draw from its paintEvent and, after every
// reading, repaints exactly barRect; draw then redraws only the bars.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <ctime>

class QPainter;
class QPaintEvent;

class vuBars {
public:
    static constexpr int maxChans = 16;
    static constexpr int clipHoldS = 15;
    static constexpr int bottomValue = 80;   // values from here on draw nothing

    // The block's top-left corner on the host screen. Asks the engine for
    // the source data ("SOURCE").
    explicit vuBars(QPoint origin);

    // Paints the block; a paint event of exactly barRect (or a null event
    // for a full paint) redraws only the bars.
    void draw(QPainter* p, QPaintEvent* e);
    // The two halves of draw(), for a host that keeps what does not move in
    // a static layer: the grid lines (for a full paint also the frame, the
    // scale texts and the labels), and the bars with the diagnostics.
    void drawStill(QPainter* p, bool full);
    void drawLive(QPainter* p);
    void drawBar(int centreX, QPainter* p, int level, int peak, int hold);

    // Label of channel i (0-based) as drawn under its bar.
    static QString label(int i);

    // Wall-clock seconds; tests put a fake clock here.
    static time_t (*nowS)();

    QRect barRect;
    QRect blockRect;
    int meterBarWidth = 35;
    int pitch = 73;
    time_t holdUntil[maxChans] = {};

private:
    void layOut();
    void drawScale(QPainter* p);
    void drawDebug(QPainter* p);
    void drawAb(QPainter* p);
    // Channels to show, 0-based, in order; returns how many.
    int shownChannels(int* out) const;
};
