/*
 * Builds and draws the filled bell shapes of parametric filters for two screens whose differences
 * sit in a curveVariant. calcFiltCurve turns a filter's frequency, Q and gain into an x offset and
 * a polygon, and keeps the old bounds beside the new so dirty() covers both. plotFilterCurves then
 * paints each curve of a slot that meets a dirty rect. A variant with detectChanges remembers each
 * filter's last values: it skips unchanged filters and only shifts a curve whose frequency alone
 * changed.
 */
#include "setup/filterCurves.h"
#include "widgets/paintKit.h"

#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstdio>

// The table of the two screens.
const curveVariant parametricVariant = {
    "parametric", 3, 345, 136, 24, false, 0, 275, 414,
    QRect(QPoint(-15, -70), QPoint(714, 69)), paintKit::colour(paintKit::role::graph), false,
};

const curveVariant speakerVariant = {
    "speaker", 9, 153, 288, 144, true, 220, 105, 392,
    QRect(QPoint(-15, -48), QPoint(714, 239)), paintKit::colour(paintKit::role::highlight), true,
};

namespace {

constexpr int pixPerOct = 70;
const QColor shapeFill(80, 120, 160, 150);

// A product of the engine's values kept within int (an engine may write
// any gain): truncation toward zero, as a plain cast does in range.
int toInt(double v)
{
    // NaN fails v == v and gives 0. Anything beyond ±1e7 is held at the limit, and the rest
    // truncates, so -2.7 gives -2.
    constexpr double limit = 1e7;
    if (!(v == v))
        return 0;
    return int(v > limit ? limit : v < -limit ? -limit : v);
}

} // namespace

filterCurves::filterCurves(const curveVariant& v) : v(v) {}

void filterCurves::toCoords(float freq, float gain, int* x)
{
    (void)gain;
    // Three decades, 20 Hz to 20 kHz, span 700 pixels; 200 Hz is one decade up and lands at
    // originX + 233.
    const float octaves = float(std::log10(double(freq)) - std::log10(20.0));
    *x = originX + toInt(double(octaves / 3.0f * 700.0f));
}

int filterCurves::halfWidth(int q)
{
    if (q <= 0)
        return 0;
    // q is in tenths. The bandwidth in octaves is (2 / ln 2) asinh(1 / 2Q), and the result is a
    // quarter of twice that at 70 pixels per octave. Example: q 10 gives about 1.389 octaves and
    // 48 pixels.
    static const float m = float(2.0 / std::log(2.0));
    const float qf = float(q) / 10.0f;
    const float inv = 1.0f / (2.0f * qf);
    const float bw = float(double(m) * std::asinh(double(inv)));
    return toInt(2.0 * double(bw) * pixPerOct * 0.25);
}

bool filterCurves::setHG(std::string label, int freq)
{
    if (freq < 20 || freq > 20000 || grids >= maxGrid)
        return false;
    gridEntry& e = gridLabel[grids++];
    e.label = std::move(label);
    // Example: 1 kHz gives (log10 1000 - log10 20) / 3 x 700 = 396.
    e.offset = int((std::log10(double(freq)) - std::log10(20.0)) * 700.0 /
                   (std::log10(20000.0) - std::log10(20.0)));
    return true;
}

const filterCurves::filtCurve& filterCurves::curve(int slot, int filter) const
{
    // An invalid slot or filter gets this shared empty curve, so dirty() for it is an empty rect.
    static const filtCurve empty;
    if (!validSlot(slot) || filter < 0 || filter >= v.filters)
        return empty;
    return curves[slot][filter];
}

QRect filterCurves::dirty(int slot, int filter) const
{
    const filtCurve& c = curve(slot, filter);
    return c.bounds.united(c.prevBounds);
}

filterCurves::result filterCurves::calcFiltCurve(int slot, int filter, const filterValues& f)
{
    if (!validSlot(slot) || filter < 0 || filter >= v.filters)
        return result::none;
    filtCurve& c = curves[slot][filter];
    // The gain is in tenths of a dB, so 65 gives 6.5.
    const float g = float(f.gain / 10.0);
    if (!v.detectChanges) {
        if (!f.on) {
            c.points.clear();   // the bounds stay: the next repaint erases it
            return result::cleared;
        }
        // A Q or frequency of 0 or below (the engine may write one) keeps the shape.
        if (f.q <= 0 || f.freq <= 0)
            return result::kept;
        int x = 0;
        toCoords(float(f.freq), g, &x);
        c.x = x - originX;
        build(c, halfWidth(f.q), g);
        return result::rebuilt;
    }
    printf("CALCFILTCURVE %d %d\n", slot, filter);
    filtParams& p = params[slot][filter];
    // Identical values leave both the curve and its bounds untouched.
    if (p.set && p.freq == f.freq && p.q == f.q && p.gain == f.gain) {
        puts("SKIP");
        return result::skipped;
    }
    // A move keeps the points, so they must have been built from this Q
    // and gain (not merely noted while the shape was kept).
    const bool onlyFreq = p.set && p.built && p.q == f.q && p.gain == f.gain;
    p.freq = f.freq;
    p.q = f.q;
    p.gain = f.gain;
    p.set = true;
    if (f.q <= 0 || f.freq <= 0) {
        p.built = false;
        return result::kept;
    }
    int x = 0;
    toCoords(float(f.freq), g, &x);
    const int oldX = c.x;
    c.x = x - originX;
    if (onlyFreq) {
        // The points are relative to c.x, since drawOne translates by it, so a move shifts only
        // the bounds. Going from 100 to 200 Hz moves the curve about 70 pixels.
        c.prevBounds = c.bounds;
        c.bounds.translate(c.x - oldX, 0);
        return result::moved;
    }
    build(c, halfWidth(f.q), g);
    p.built = true;
    return result::rebuilt;
}

void filterCurves::build(filtCurve& c, int n, float g) const
{
    c.points.clear();
    if (v.thinned)
        n = buildThinned(c, n, g);
    else
        buildFine(c, n, g);
    // prevBounds takes the old bounds before setBounds runs, using n as a thinned build may have
    // shrunk it.
    c.prevBounds = c.bounds;
    setBounds(c, n);
}

// Every pixel: t[j] = (j/n)^2, runs from the peak down the right side,
// along the base to the far left and back up to the peak.
void filterCurves::buildFine(filtCurve& c, int n, float g) const
{
    // t[j] = j² / n², so for n = 4 it is 0, 1/16, 1/4 and 9/16. The scale is negative because y
    // grows downward: a positive gain rises, with the peak at 2 x vSize x g / divisor and the far
    // skirt at 0.
    std::vector<float> t(size_t(n > 0 ? n : 0));
    const float den = float(2.0 * double(n) * double(n));
    for (int j = 0; j < n; ++j)
        t[size_t(j)] = float(2.0 * double(j) * double(j)) / den;
    const double scale = -double(v.vSize);
    auto top = [&](int j) { return toInt((2.0 - double(t[size_t(j)])) * scale * double(g) / v.divisor); };
    auto skirt = [&](int j) {
        const float prod = t[size_t(j)] * float(scale) * g;
        return toInt(double(prod) / v.divisor);
    };
    c.points.reserve(4 * n);
    for (int x = 0; x < n; ++x)
        c.points << QPoint(x, top(x));
    for (int x = n; x < 2 * n; ++x)
        c.points << QPoint(x, skirt(2 * n - 1 - x));
    for (int x = -2 * n; x < -n; ++x)
        c.points << QPoint(x, skirt(x + 2 * n));
    for (int x = -n; x < 0; ++x)
        c.points << QPoint(x, top(-1 - x));
}

// Every step pixels; returns the half width after a cut.
int filterCurves::buildThinned(filtCurve& c, int n, float g) const
{
    // Example: n 48 gives step 2, 24 runs, nn 48 and d = 2 x 46 x 46; n 1 gives one run and d 0.
    int step = n / 20;
    step = step < 1 ? 1 : step > 20 ? 20 : step;
    int runs = n / step;
    int nn = step * runs;
    const float d = float(2.0 * double(nn - step) * double(nn - step));
    // Beyond maxRun, nn and the returned n drop to the largest multiple of step within maxRun, so
    // the bounds shrink with the shape.
    if (runs > v.maxRun) {
        printf("\n\n\nNOT ENOUGH PIXELS\n\n");
        nn = (v.maxRun / step) * step;
        n = nn;
    }
    runs = nn / step;
    std::vector<float> t(size_t(runs > 0 ? runs : 0));
    // A run of one point has no divisor: it lies flat on the 0 dB line.
    const bool flat = d == 0.0f;
    for (int i = 0; i < runs; ++i)
        t[size_t(i)] = flat ? 0.0f : float(2.0 * double(i * step) * double(i * step)) / d;
    const double scale = -double(v.vSize);
    auto top = [&](int i) {
        // Here the value is truncated before the integer division by the divisor.
        return flat ? 0 : toInt((2.0 - double(t[size_t(i)])) * scale * double(g)) / v.divisor;
    };
    auto skirt = [&](int i) {
        return flat ? 0 : toInt(double(t[size_t(i)] * float(scale) * g)) / v.divisor;
    };
    // Each quarter has runs points. For 3 runs of step 2, the x values are 0, 2, 4; 4, 6, 8; -10,
    // -8, -6; and -6, -4, -2.
    c.points.reserve(4 * runs);
    for (int i = 0; i < runs; ++i)
        c.points << QPoint(i * step, top(i));
    for (int i = 0; i < runs; ++i)
        c.points << QPoint((runs - 1 + i) * step, skirt(runs - 1 - i));
    for (int i = 0; i < runs; ++i)
        c.points << QPoint((1 - 2 * runs + i) * step, skirt(i));
    for (int i = 0; i < runs; ++i)
        c.points << QPoint((i - runs) * step, top(runs - 1 - i));
    return n;
}

void filterCurves::setBounds(filtCurve& c, int n) const
{
    // The bounds span 4n pixels, the x range -2n..2n-1 of a fine shape moved to c.x + originX,
    // between the variant's fixed top and bottom.
    const int left = c.x + originX - 2 * n;
    c.bounds = QRect(QPoint(left, v.boundsTop), QPoint(left + 4 * n - 1, v.boundsBottom));
}

void filterCurves::drawOne(QPainter* p, const filtCurve& c) const
{
    if (c.points.isEmpty())
        return;
    // The clip is set before save(), so it outlives this call's restore() and is undone only by
    // the restore() in plotFilterCurves.
    p->setClipRect(v.clip);
    p->save();
    p->translate(c.x, 0);
    p->drawPolygon(c.points, Qt::OddEvenFill);
    p->restore();
}

void filterCurves::plotFilterCurves(QPainter* painter, const QRect& dirty, int slot, int sel) const
{
    if (!validSlot(slot))
        return;
    painter->save();
    painter->translate(originX, v.originY);
    painter->setPen(Qt::NoPen);
    painter->setBrush(shapeFill);
    // The other curves go first with no pen, so the selected curve, drawn last with an outline,
    // lies on top. A sel out of range outlines none.
    for (int k = 0; k < v.filters; ++k)
        if (k != sel && dirty.intersects(curves[slot][k].bounds))
            drawOne(painter, curves[slot][k]);
    if (sel >= 0 && sel < v.filters && dirty.intersects(curves[slot][sel].bounds)) {
        painter->setPen(QPen(v.outline, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        drawOne(painter, curves[slot][sel]);
    }
    painter->restore();
}
