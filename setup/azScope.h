// The azimuth scope of the film card screen: the engine's 256 x 256 grid
// of counts in the block (cf.azData), asked for with "^AZDATA" and handed
// over with cf.azReady, drawn as yellow points on black. Every point drawn
// lowers its cell by one, so a cell holding n stays lit for n paints.
#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>

class QPainter;
struct SharedConfig;

class azScope {
public:
    static const QRect area;     // (512,96)-(767,351), one point per cell

    // Cell [i][k] of the grid as the engine lays it out: i across from the
    // left, k up from the bottom, at byte i x 256 + k. The one place that
    // knows the layout.
    static uint8_t& cell(SharedConfig& block, int i, int k);
    // Where cell [i][k] is drawn.
    static QPoint point(int i, int k) { return QPoint(area.left() + i, area.bottom() - k); }

    static constexpr int polls = 10;    // waits for the answer
    static constexpr int pollMs = 20;
    // The wait between two looks; tests replace it.
    static void (*sleepMs)(int ms);
    // Called right after the request went out; tests wait for the engine here.
    static void (*requested)();

    // Clears cf.azReady, sends "^AZDATA" and looks at the flag again after
    // each of up to ten 20 ms waits (blocking the caller). False, with the
    // console line "Az GUI TO", when no answer came.
    static bool request();
    // Draws every lit cell and lowers it by one.
    static void paint(QPainter& p);
};
