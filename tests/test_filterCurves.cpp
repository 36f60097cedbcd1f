// The filter shapes of the parametric EQ and speaker filter screens: the
// half width by Q, the grid, golden point lists and bounds, the shape
// beside the analog peaking-filter prototype, change detection (skip, move,
// rebuild), a filter off, engine values the screens never write (Q x10 of
// 0 and below, a run of one point), and the clip at the plot's left edge.
#include "setup/filterCurves.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <vector>

namespace {

using pointList = std::vector<QPoint>;

pointList pointsOf(const filterCurves::filtCurve& c)
{
    return pointList(c.points.begin(), c.points.end());
}

std::vector<int> ysOf(const pointList& pts, size_t from, size_t count)
{
    std::vector<int> ys;
    for (size_t i = from; i < from + count && i < pts.size(); ++i)
        ys.push_back(pts[i].y());
    return ys;
}

// Gain in dB of the analog peaking prototype
// H(s) = (s^2 + s A/Q + 1) / (s^2 + s / (A Q) + 1), A = 10^(G/40),
// at w times the centre frequency.
double prototypeDb(double gainDb, double q, double w)
{
    const double a = std::pow(10.0, gainDb / 40.0);
    const std::complex<double> s(0.0, w);
    const std::complex<double> h = (s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0);
    return 20.0 * std::log10(std::abs(h));
}

// The ratio above the centre where the prototype reads half its gain.
double halfGainRatio(double gainDb, double q)
{
    double lo = 1.0, hi = 1000.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = std::sqrt(lo * hi);
        if (std::fabs(prototypeDb(gainDb, q, mid)) > std::fabs(gainDb) / 2)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

TEST(FilterCurves, HalfWidthByQ)
{
    struct widthCase {
        int q, n;
    } cases[] = {{7, 67}, {10, 48}, {14, 35}, {20, 24}, {50, 10}, {100, 5}, {1, 233}, {0, 0}, {-5, 0}};
    for (const widthCase& c : cases)
        EXPECT_EQ(filterCurves::halfWidth(c.q), c.n) << c.q;
}

TEST(FilterCurves, AxisAndGrid)
{
    struct axisCase {
        float freq;
        int x;
    } axis[] = {{20, 60}, {1000, 456}, {20000, 760}, {50, 152}};
    for (const axisCase& a : axis) {
        int x = -1;
        filterCurves::toCoords(a.freq, 0, &x);
        EXPECT_EQ(x, a.x) << a.freq;
    }
    filterCurves c(parametricVariant);
    EXPECT_FALSE(c.setHG("low", 19));
    EXPECT_FALSE(c.setHG("high", 20001));
    const int freqs[10] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    const int xs[10] = {60, 152, 223, 293, 386, 456, 526, 619, 689, 760};
    for (int f : freqs)
        EXPECT_TRUE(c.setHG(std::to_string(f), f));
    EXPECT_FALSE(c.setHG("more", 1000)) << "ten entries fill the table";
    ASSERT_EQ(c.gridCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(c.grid(i).offset + 60, xs[i]) << freqs[i];
}

TEST(FilterCurves, GoldenParametricShape)
{
    // 1 kHz, Q 1.0, +6 dB: centre 456, n 48, peak 68 px above the 0 dB line.
    filterCurves c(parametricVariant);
    EXPECT_EQ(c.calcFiltCurve(0, 0, {1, 1000, 10, 60}), filterCurves::result::rebuilt);
    const filterCurves::filtCurve& s = c.curve(0, 0);
    EXPECT_EQ(s.x, 396);
    EXPECT_EQ(s.bounds, QRect(QPoint(360, 275), QPoint(551, 414)));
    const pointList pts = pointsOf(s);
    ASSERT_EQ(pts.size(), 192u);
    const std::vector<int> run1 = {
        -68, -67, -67, -67, -67, -67, -67, -67, -67, -66, -66, -66, -65, -65, -65, -64,
        -64, -63, -63, -62, -62, -61, -60, -60, -59, -58, -58, -57, -56, -55, -54, -53,
        -52, -51, -50, -49, -48, -47, -46, -45, -44, -43, -41, -40, -39, -38, -36, -35};
    const std::vector<int> run2 = {
        -32, -31, -29, -28, -27, -26, -24, -23, -22, -21, -20, -19, -18, -17, -16, -15,
        -14, -13, -12, -11, -10, -9, -9, -8, -7, -7, -6, -5, -5, -4, -4, -3,
        -3, -2, -2, -2, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ysOf(pts, 0, 48), run1);
    EXPECT_EQ(ysOf(pts, 48, 48), run2);
    // x runs 0..95, then -96..-1; the left half mirrors the right, one pixel left.
    for (int i = 0; i < 96; ++i) {
        EXPECT_EQ(pts[size_t(i)].x(), i);
        EXPECT_EQ(pts[size_t(96 + i)].x(), i - 96);
        EXPECT_EQ(pts[size_t(191 - i)].y(), pts[size_t(i)].y()) << i;
    }
    // The same filter at -6 dB hangs below the line; at 0 dB it is flat
    // but still spans 4n columns.
    c.calcFiltCurve(0, 1, {1, 1000, 10, -60});
    EXPECT_EQ(c.curve(0, 1).points.first(), QPoint(0, 68));
    c.calcFiltCurve(0, 2, {1, 1000, 10, 0});
    for (const QPoint& p : c.curve(0, 2).points)
        EXPECT_EQ(p.y(), 0);
    EXPECT_EQ(c.curve(0, 2).bounds.width(), 192);
}

TEST(FilterCurves, GoldenSpeakerShapes)
{
    struct golden {
        filterValues f;
        int x, n;
        QRect bounds;
        pointList points;
    } cases[] = {
        // Q 0.1 at -6 dB: step 11, 21 points a run, 932 columns wide.
        {{1, 1000, 1, -60}, 396, 233, QRect(QPoint(-10, 105), QPoint(921, 392)),
         {{0,24},{11,23},{22,23},{33,23},{44,23},{55,23},{66,22},{77,22},{88,22},{99,21},{110,21},
          {121,20},{132,19},{143,18},{154,18},{165,17},{176,16},{187,15},{198,14},{209,13},{220,12},
          {220,12},{231,10},{242,9},{253,8},{264,7},{275,6},{286,5},{297,5},{308,4},{319,3},{330,3},
          {341,2},{352,1},{363,1},{374,1},{385,0},{396,0},{407,0},{418,0},{429,0},{440,0},{-451,0},
          {-440,0},{-429,0},{-418,0},{-407,0},{-396,0},{-385,1},{-374,1},{-363,1},{-352,2},{-341,3},
          {-330,3},{-319,4},{-308,5},{-297,5},{-286,6},{-275,7},{-264,8},{-253,9},{-242,10},{-231,12},
          {-231,12},{-220,13},{-209,14},{-198,15},{-187,16},{-176,17},{-165,18},{-154,18},{-143,19},
          {-132,20},{-121,21},{-110,21},{-99,22},{-88,22},{-77,22},{-66,23},{-55,23},{-44,23},
          {-33,23},{-22,23},{-11,24}}},
        // Q 5.0 at +12 dB: step 1, 10 points a run.
        {{1, 250, 50, 120}, 255, 10, QRect(QPoint(295, 105), QPoint(334, 392)),
         {{0,-48},{1,-47},{2,-46},{3,-45},{4,-43},{5,-40},{6,-37},{7,-33},{8,-29},{9,-24},{9,-24},
          {10,-18},{11,-14},{12,-10},{13,-7},{14,-4},{15,-2},{16,-1},{17,0},{18,0},{-19,0},{-18,0},
          {-17,-1},{-16,-2},{-15,-4},{-14,-7},{-13,-10},{-12,-14},{-11,-18},{-10,-24},{-10,-24},
          {-9,-29},{-8,-33},{-7,-37},{-6,-40},{-5,-43},{-4,-45},{-3,-46},{-2,-47},{-1,-48}}},
    };
    for (const golden& g : cases) {
        SCOPED_TRACE(g.f.q);
        filterCurves c(speakerVariant);
        EXPECT_EQ(c.calcFiltCurve(3, 8, g.f), filterCurves::result::rebuilt);
        EXPECT_EQ(c.curve(3, 8).x, g.x);
        EXPECT_EQ(filterCurves::halfWidth(g.f.q), g.n);
        EXPECT_EQ(c.curve(3, 8).bounds, g.bounds);
        EXPECT_EQ(pointsOf(c.curve(3, 8)), g.points);
    }
}

TEST(FilterCurves, ShapeBesideTheAnalogPrototype)
{
    // The peak matches the gain within a pixel. The half width at half
    // height (the mean of the distances right and left of the centre at
    // which the shape first drops below half its peak; the left half lies
    // one pixel further out) is within a pixel of where the prototype
    // reads half the gain, on the plot's axis. Nothing closer is claimed.
    struct protoCase {
        int q, gain;
    } cases[] = {{7, 30}, {7, 60}, {10, 60}, {10, -60}, {14, 30}, {20, 30}, {20, 120},
                 {35, -45}, {50, 60}, {50, 120}};
    const double pxPerDb = 2.0 * 136 / 24;
    for (const protoCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "Q x10 " << k.q << " gain " << k.gain);
        filterCurves c(parametricVariant);
        c.calcFiltCurve(0, 0, {1, 1000, k.q, k.gain});
        const pointList pts = pointsOf(c.curve(0, 0));
        ASSERT_FALSE(pts.empty());
        const double gainDb = k.gain / 10.0;
        const int peak = pts[0].y();
        EXPECT_NEAR(-peak / pxPerDb, prototypeDb(gainDb, k.q / 10.0, 1.0), 1.0 / pxPerDb);
        const double protoPx = 700.0 * std::log10(halfGainRatio(gainDb, k.q / 10.0)) / 3.0;
        int right = 0, left = 0;
        for (const QPoint& p : pts)
            if (p.x() > 0 && std::abs(p.y()) * 2 < std::abs(peak)) {
                right = p.x();
                break;
            }
        for (auto it = pts.rbegin(); it != pts.rend(); ++it)
            if (it->x() < 0 && std::abs(it->y()) * 2 < std::abs(peak)) {
                left = -it->x();
                break;
            }
        EXPECT_LE(std::fabs((right + left) / 2.0 - protoPx), 1.0)
            << right << " and " << left << " vs " << protoPx;
    }
}

TEST(FilterCurves, SpeakerChangeDetection)
{
    using r = filterCurves::result;
    filterCurves c(speakerVariant);
    struct step {
        filterValues f;
        r result;
        int dx;          // bounds moved by, for a move
    } steps[] = {
        {{1, 1000, 10, 60}, r::rebuilt, 0},
        {{1, 1000, 10, 60}, r::skipped, 0},
        {{1, 2000, 10, 60}, r::moved, 70},
        {{1, 2000, 20, 60}, r::rebuilt, 0},
        {{1, 2000, 20, -30}, r::rebuilt, 0},
        {{1, 2000, 0, -30}, r::kept, 0},        // Q 0: the shape stays
        {{1, 2000, -4, -30}, r::kept, 0},       // below 0 too
        {{1, 0, 20, -30}, r::kept, 0},          // a frequency of 0
        {{1, 1000, 20, -30}, r::rebuilt, 0},    // not a move: nothing was built from the noted values
        {{1, 500, 20, -30}, r::moved, -70},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.f.freq << " " << s.f.q << " " << s.f.gain);
        const filterCurves::filtCurve before = c.curve(0, 4);
        EXPECT_EQ(c.calcFiltCurve(0, 4, s.f), s.result);
        const filterCurves::filtCurve& now = c.curve(0, 4);
        switch (s.result) {
        case r::skipped:
        case r::kept:
            EXPECT_EQ(now.points, before.points);
            EXPECT_EQ(now.bounds, before.bounds);
            EXPECT_EQ(now.x, before.x);
            break;
        case r::moved:
            EXPECT_EQ(now.points, before.points) << "a move keeps the points";
            EXPECT_EQ(now.prevBounds, before.bounds);
            EXPECT_EQ(now.bounds, before.bounds.translated(s.dx, 0));
            EXPECT_EQ(c.dirty(0, 4), before.bounds.united(now.bounds));
            break;
        default:
            EXPECT_EQ(now.prevBounds, before.bounds);
            break;
        }
    }
    // Slots are kept apart; a slot outside 0..15 or a filter outside the
    // variant does nothing.
    EXPECT_EQ(c.calcFiltCurve(1, 4, {1, 1000, 10, 60}), r::rebuilt);
    EXPECT_EQ(c.calcFiltCurve(16, 0, {1, 1000, 10, 60}), r::none);
    EXPECT_EQ(c.calcFiltCurve(0, 9, {1, 1000, 10, 60}), r::none);
    EXPECT_EQ(c.calcFiltCurve(-1, 0, {1, 1000, 10, 60}), r::none);
}

TEST(FilterCurves, ParametricOffAndEngineValues)
{
    using r = filterCurves::result;
    filterCurves c(parametricVariant);
    struct step {
        filterValues f;
        r result;
        bool hasPoints;
    } steps[] = {
        {{1, 1000, 10, 60}, r::rebuilt, true},
        {{1, 1000, 10, 60}, r::rebuilt, true},     // always rebuilt
        {{0, 1000, 10, 60}, r::cleared, false},    // off: the bounds stay to be erased
        {{1, 1000, 10, 60}, r::rebuilt, true},
        {{1, 1000, 0, 60}, r::kept, true},
        {{1, 1000, -3, 60}, r::kept, true},
        {{1, 0, 10, 60}, r::kept, true},
        {{1, -50, 10, 60}, r::kept, true},
        {{1, 1000, 1, 2000000000}, r::rebuilt, true},   // low Q, absurd gain: bounded
    };
    for (const step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.f.on << " " << s.f.freq << " " << s.f.q);
        const QRect bounds = c.curve(2, 1).bounds;
        EXPECT_EQ(c.calcFiltCurve(2, 1, s.f), s.result);
        EXPECT_EQ(!c.curve(2, 1).points.isEmpty(), s.hasPoints);
        if (s.result != r::rebuilt) {
            EXPECT_EQ(c.curve(2, 1).bounds, bounds);
        }
    }
    EXPECT_EQ(c.curve(2, 1).points.size(), 4 * 233) << "the table follows the half width";
    EXPECT_EQ(c.calcFiltCurve(2, 3, {1, 1000, 10, 60}), r::none) << "three filters";
}

TEST(FilterCurves, SpeakerRunOfOnePointLiesFlat)
{
    // Q x10 400 (n 1): one point a run, no divisor; Q x10 1000: no points.
    filterCurves c(speakerVariant);
    ASSERT_EQ(filterCurves::halfWidth(400), 1);
    c.calcFiltCurve(0, 0, {1, 1000, 400, 120});
    ASSERT_EQ(c.curve(0, 0).points.size(), 4);
    for (const QPoint& p : c.curve(0, 0).points)
        EXPECT_EQ(p.y(), 0);
    EXPECT_EQ(c.curve(0, 0).bounds.width(), 4);
    c.calcFiltCurve(0, 1, {1, 1000, 1000, 120});
    EXPECT_TRUE(c.curve(0, 1).points.isEmpty());
}

TEST(FilterCurves, ClipAtTheLeftEdgeAndSelectedOnTop)
{
    // A filter at 20 Hz has its centre on x 60; its left half is cut at 45.
    filterCurves c(speakerVariant);
    c.calcFiltCurve(0, 0, {1, 20, 5, 120});
    EXPECT_EQ(c.curve(0, 0).x, 0);
    EXPECT_LT(c.curve(0, 0).bounds.left(), 45);
    QImage img(800, 420, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        c.plotFilterCurves(&p, img.rect(), 0, 0);
    }
    // Row 150, a little above the 0 dB line: filled from 45 on, nothing left of it.
    for (int x = 0; x < 45; ++x)
        EXPECT_EQ(img.pixelColor(x, 150), QColor(Qt::black)) << x;
    EXPECT_NE(img.pixelColor(50, 150), QColor(Qt::black));
    // A dirty rectangle that misses the bounds draws nothing.
    QImage none(800, 420, QImage::Format_RGB32);
    none.fill(Qt::black);
    {
        QPainter p(&none);
        c.plotFilterCurves(&p, QRect(700, 106, 50, 50), 0, 0);
    }
    EXPECT_EQ(none.pixelColor(50, 150), QColor(Qt::black));

    // Two overlapping filters: the selected one (lower index) carries the
    // yellow outline on top.
    filterCurves two(speakerVariant);
    two.calcFiltCurve(0, 0, {1, 1000, 10, 120});
    two.calcFiltCurve(0, 1, {1, 1000, 10, 120});
    QImage both(800, 420, QImage::Format_RGB32);
    both.fill(Qt::black);
    {
        QPainter p(&both);
        two.plotFilterCurves(&p, both.rect(), 0, 0);
    }
    // Around the peak (row 105) the outline is yellow, not the fill.
    int yellow = 0;
    for (int y = 104; y <= 108; ++y)
        for (int x = 446; x <= 466; ++x) {
            const QColor px = both.pixelColor(x, y);
            yellow += px.red() > 150 && px.green() > 150 && px.blue() < 120;
        }
    EXPECT_GT(yellow, 5) << "the outline lies on top";
}
