// The filter shapes of the parametric EQ and speaker filter screens: every
// filter of the screen's channel drawn as a translucent bell over a
// logarithmic axis from 20 Hz (x 60) to 20 kHz (x 760). A shape is a drawing
// aid, not the filter's response: four parabolic runs whose half-height
// points lie half a bandwidth either side of the centre and which reach
// zero one bandwidth away.
//
// Shapes are cached per channel slot (channel - 1) and filter and rebuilt
// only when asked; dirty() is the area a change touched (the shape's old
// and new bounds), so that a screen repaints no more than that. The two
// screens differ only in the data of their curveVariant.
#pragma once

#include <QColor>
#include <QPolygon>
#include <QRect>
#include <string>
#include <vector>

class QPainter;

// A filter as the shapes read it; the speaker filters are always on.
struct filterValues {
    int on;
    int freq;    // Hz
    int q;       // Q x 10
    int gain;    // 0.1 dB
};

// What sets the two screens' shapes apart.
struct curveVariant {
    const char* name;
    int filters;        // per channel
    int originY;        // row of the 0 dB line; the origin's x is 60
    int vSize;          // shape height scale
    int divisor;        // y = trunc(-vSize x g x h / divisor); the speaker divides as integers
    bool thinned;       // points every step pixels (n div 20, 1..20), at most maxRun a run
    int maxRun;
    int boundsTop, boundsBottom;
    QRect clip;         // relative to the origin
    QColor outline;     // of the selected filter
    bool detectChanges; // skip an unchanged filter, move one whose frequency alone changed
};

extern const curveVariant parametricVariant;
extern const curveVariant speakerVariant;

class filterCurves {
public:
    static constexpr int channelSlots = 16;       // channel slots
    static constexpr int maxFilters = 9;
    static constexpr int maxGrid = 10;
    static constexpr int originX = 60;

    struct filtCurve {
        int x = 0;              // centre pixel minus 60
        QPolygon points;        // x from the centre, y from the 0 dB line (negative up)
        QRect bounds, prevBounds;
    };
    struct filtParams {
        int freq = 0, q = 0, gain = 0;
        bool set = false;       // unset until the first computation
        bool built = false;     // the points were built from these q and gain
    };
    struct gridEntry {
        std::string label;
        int offset = 0;         // x from the origin
    };
    // What calcFiltCurve did.
    enum class result { none, cleared, kept, skipped, moved, rebuilt };

    explicit filterCurves(const curveVariant& v);

    const curveVariant& variant() const { return v; }

    // x pixel of a frequency (20 Hz at 60, 20 kHz at 760).
    static void toCoords(float freq, float gain, int* x);
    // Half width in pixels of a filter of Q x10 q (q > 0).
    static int halfWidth(int q);

    // Appends a grid line for freq; false (nothing kept) outside 20..20000
    // or when the table is full.
    bool setHG(std::string label, int freq);
    int gridCount() const { return grids; }
    const gridEntry& grid(int i) const { return gridLabel[i]; }

    // Brings the shape of one slot and filter up to date with the values.
    result calcFiltCurve(int slot, int filter, const filterValues& f);
    // The union of the shape's bounds and its bounds before the last change.
    QRect dirty(int slot, int filter) const;
    const filtCurve& curve(int slot, int filter) const;

    // Draws the shapes of a slot that meet the dirty rectangle, the
    // selected one last with its outline.
    void plotFilterCurves(QPainter* painter, const QRect& dirty, int slot, int sel) const;

    static bool validSlot(int slot) { return slot >= 0 && slot < channelSlots; }

private:
    void build(filtCurve& c, int n, float g) const;
    void buildFine(filtCurve& c, int n, float g) const;
    int buildThinned(filtCurve& c, int n, float g) const;
    void setBounds(filtCurve& c, int n) const;
    void drawOne(QPainter* p, const filtCurve& c) const;

    const curveVariant& v;
    filtCurve curves[channelSlots][maxFilters];
    filtParams params[channelSlots][maxFilters];
    gridEntry gridLabel[maxGrid];
    int grids = 0;
};
