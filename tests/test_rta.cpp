// The analyser graph in a small host screen: bar and grid placement, the
// reference level, the level-to-row scale, scale texts, taps on the graph
// with the notices they send, averaging texts on a fake clock, the level
// ring, and pictures of each range and overlay.
#include "core/guiColors.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "gallery.h"
#include "noticeLog.h"
#include "pixelCount.h"
#include "sandboxTest.h"
#include "screens/rta.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <climits>
#include <memory>

namespace {

using pixelCount::count;

// A fixed time that rta::now returns during the fixture tests; cases add offsets to it to move the
// clock.
time_t fakeNow = 1'700'000'000;
time_t fakeClock()
{
    return fakeNow;
}

// Hosts the graph the way the EQ screens do: draws it first on a fresh
// painter and hands it the presses on the graph area.
struct host : QWidget {
    // GraphGeometry shows these arguments give a 190-pixel graph; 800×480 is the host's full size.
    explicit host(int fmax) : graph(70, 210, 20, fmax) { resize(800, 480); }
    rta graph;
    int fontPx = 0;     // the painter's font size the graph gets; 0: the widget's
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Only a nonzero fontPx replaces the painter font, so the other tests draw with the
        // widget's font.
        if (fontPx) {
            QFont f = p.font();
            f.setPixelSize(fontPx);
            p.setFont(f);
        }
        // Filling first means pixels the graph leaves undrawn keep generalBackgroundRta.
        p.fillRect(rect(), st.theme->generalBackgroundRta);
        graph.draw(&p);
    }
    void mousePressEvent(QMouseEvent* e) override { graph.mousePressEvent(e); }
};

// Bands hold tenths of a dB, as the reference cases show: -400 is -40.0 dB.
void setAll(SharedConfig* c, int v)
{
    for (int32_t& b : c->rtaBands)
        b = v;
}

// Installs a fresh block as cf, a theme and the fake clock. Defaults are range 48 and every band
// at -40 dB. TearDown restores the real clock and clears the globals so no later test reads the
// freed block.
struct Graph : testing::Test {
    std::unique_ptr<SharedConfig> block = std::make_unique<SharedConfig>();
    GuiColors theme;

    void SetUp() override
    {
        cf = block.get();
        st.theme = &theme;
        st.rtaAvgStart = 0;
        rta::now = fakeClock;
        block->rtaScale = 48;
        strcpy(block->format, "Dolby Digital");
        strcpy(block->eqSet, "Main");
        block->fader = 70;
        block->rtaLevel = -50;
        setAll(block.get(), -400);
    }
    void TearDown() override
    {
        rta::now = [] { return time(nullptr); };
        st.theme = nullptr;
        cf = nullptr;
    }
    QImage picture(host& h, const QString& name) { return gallery::grab(&h, name); }
};

} // namespace

// The wide graph has 31 bars from x 55 to 755. Its grid label x values, plus 60, give the line
// positions. The narrow one has 11 bars and ends with the "200" label at 700.
TEST(GraphGeometry, BarsAndGridOfBothRanges)
{
    SharedConfig block = {};
    cf = &block;
    rta wide(70, 210, 20, 20000);
    EXPECT_EQ(wide.height(), 190);
    EXPECT_EQ(wide.bars(), 31);
    struct {
        int band, x;
    } wideBars[] = {{0, 55}, {17, 451}, {30, 755}};
    for (auto b : wideBars)
        EXPECT_EQ(wide.bar(b.band), b.x) << b.band;
    std::vector<int> lines;
    for (const auto& g : wide.gridLabels())
        lines.push_back(g.x + 60);
    EXPECT_EQ(lines, (std::vector<int>{60, 152, 223, 293, 386, 456, 526, 619, 689, 760}));

    rta narrow(60, 210, 20, 200);
    EXPECT_EQ(narrow.bars(), 11);
    EXPECT_EQ(narrow.bar(0), 55);
    EXPECT_EQ(narrow.bar(7), 544);
    EXPECT_EQ(narrow.bar(10), 755);
    ASSERT_EQ(narrow.gridLabels().size(), 4u);
    EXPECT_EQ(narrow.gridLabels().back().text, "200");
    EXPECT_EQ(narrow.gridLabels().back().x, 700);
    cf = nullptr;
}

// Only the 20000 and 200 ranges with 20 as the third argument are accepted; anything else exits
// with code 1 inside the death-test child.
TEST(GraphGeometry, OtherRangesEndTheProgram)
{
    EXPECT_EXIT(rta(70, 210, 20, 2000), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(rta(70, 210, 10, 20000), testing::ExitedWithCode(1), "");
}

// In the invalid-band case band 8 is positive, so it is dropped. The other 30 valid bands are 15
// at -60 dB and 15 at -40 dB, a mean of -50. Range 128 always gives -64. The result never goes
// below -80. Positive values and values below -2000 are invalid, and with no valid band the result
// is 0. The narrow case reads only 11 bars, so band 20 is ignored.
TEST(GraphReference, FromTheBands)
{
    struct {
        const char* what;
        int bars, scale;
        std::vector<std::pair<int, int>> bands;   // (index, value) over a base of -400
        int base;
        float ref;
    } cases[] = {
        {"level mid bands", 31, 48, {}, -400, -40.0f},
        {"one mid band 10.0 dB off keeps the mid mean", 31, 48, {{10, -506}}, -400, -40.6f},
        {"10.1 dB off takes all bands", 31, 48, {{10, -507}}, -400, -40.3f},
        {"an invalid mid band takes all valid bands", 31, 48,
         {{0, -600}, {1, -600}, {2, -600}, {3, -600}, {4, -600}, {8, 5}, {21, -600}, {22, -600}, {23, -600},
          {24, -600}, {25, -600}, {26, -600}, {27, -600}, {28, -600}, {29, -600}, {30, -600}},
         -400, -50.0f},
        {"range 128 is fixed", 31, 128, {}, -100, -64.0f},
        {"never below -80", 31, 48, {}, -1500, -80.0f},
        {"no valid band", 31, 48, {}, 10, 0.0f},
        {"bands below -2000 are not valid", 31, 48, {}, -2001, 0.0f},
        {"narrow range: 63 to 200 Hz", 11, 48, {{0, -900}, {1, -900}, {2, -900}, {3, -900}, {4, -900}, {20, 0}},
         -300, -30.0f},
    };
    for (const auto& c : cases) {
        int32_t bands[31];
        for (int32_t& b : bands)
            b = c.base;
        for (auto [i, v] : c.bands)
            bands[i] = v;
        EXPECT_FLOAT_EQ(rta::reference(bands, c.bars, c.scale), c.ref) << c.what;
    }
}

// With the reference at -40 and range 48, -40 dB sits at y 95, the middle of 190. Each 12 dB moves
// 47 rows: -28 goes to 48 and -52 to 142. On range 6, 3 dB spans the whole half (-43 goes to 190).
// On 96, 24 dB is 47 rows.
TEST_F(Graph, LevelToRowOnEachScale)
{
    rta g(70, 210, 20, 20000);
    g.setReference(-40.0f);
    struct {
        int scale, band, y;
    } cases[] = {
        {48, -400, 95},   {48, -280, 48},  {48, -520, 142}, {48, -100, -23},
        {6, -400, 95},    {6, -430, 190},  {128, -400, 95}, {96, -640, 142},
        // no positive range in the block: drawn as 48 dB, never infinite
        {0, -280, 48},    {-6, -520, 142},
    };
    for (auto c : cases) {
        block->rtaScale = c.scale;
        EXPECT_EQ(g.dbToPos(float(c.band / 10.0)), c.y) << c.scale << " " << c.band;
    }
    block->rtaScale = 48;
    EXPECT_LT(g.dbToPos(float(INT_MAX / 10.0)), -900000) << "far above, but a number";
    EXPECT_GT(g.dbToPos(float(INT_MIN / 10.0)), 900000);
}

// Labels at y 12, 54, 102, 149 and 192 carry ±range/2, ±range/4 and 0. Range 6 has only ±3 and 0,
// and non-negative texts start with a space.
TEST(GraphScale, TextsOfEachRange)
{
    using texts = std::vector<std::pair<int, QString>>;
    struct {
        int scale;
        texts want;
    } cases[] = {
        {6, {{12, " 3"}, {102, " 0"}, {192, "-3"}}},
        {12, {{12, " 6"}, {54, " 3"}, {102, " 0"}, {149, "-3"}, {192, "-6"}}},
        {48, {{12, " 24"}, {54, " 12"}, {102, " 0"}, {149, "-12"}, {192, "-24"}}},
        {128, {{12, " 64"}, {54, " 32"}, {102, " 0"}, {149, "-32"}, {192, "-64"}}},
    };
    for (const auto& c : cases) {
        texts got;
        for (const auto& t : rta::scaleTexts(c.scale, 190))
            got.emplace_back(t.y, t.text);
        EXPECT_EQ(got, c.want) << c.scale;
    }
}

// Taps at x ≤ 49 step the range through 6, 12, 24, 48, 96, 128 and wrap to 6. Unknown ranges (10,
// 0) stay, yet still send ^RTASCALE. x 50 does nothing. From x 51 on, a manual average starts:
// st.rtaAvgStart takes the fake time and "_RTAAVGSTART 1" is sent.
TEST_F(Graph, TapsStepTheRangeOrStartAnAverage)
{
    REQUIRE_SANDBOX();
    zkIpc queue;
    ipc = &queue;
    host h(20000);
    struct {
        int x, scaleBefore, scaleAfter;
        std::vector<std::string> sent;
        time_t started;
    } cases[] = {
        {49, 6, 12, {"^RTASCALE"}, 0},
        {10, 12, 24, {"^RTASCALE"}, 0},
        {0, 24, 48, {"^RTASCALE"}, 0},
        {49, 48, 96, {"^RTASCALE"}, 0},
        {49, 96, 128, {"^RTASCALE"}, 0},
        {49, 128, 6, {"^RTASCALE"}, 0},
        {49, 10, 10, {"^RTASCALE"}, 0},
        {49, 0, 0, {"^RTASCALE"}, 0},
        {50, 48, 48, {}, 0},
        {51, 48, 48, {"_RTAAVGSTART 1"}, fakeNow},
        {700, 48, 48, {"_RTAAVGSTART 1"}, fakeNow},
    };
    for (const auto& c : cases) {
        block->rtaScale = c.scaleBefore;
        st.rtaAvgStart = 0;
        QPointF p(c.x, 150);
        QMouseEvent e(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&h, &e);
        EXPECT_EQ(block->rtaScale, c.scaleAfter) << c.x << " " << c.scaleBefore;
        EXPECT_EQ(noticeLog::drain(), c.sent) << c.x;
        EXPECT_EQ(st.rtaAvgStart, c.started) << c.x;
    }
    ipc = nullptr;
}

// Mode 0 has no text and mode 1 shows the continuous time. Mode 2 counts down the manual time (10
// - 4 = 6), shows 0 at exactly 10 seconds and Stopped after. Modes 3 and -1 read as manual.
TEST_F(Graph, AveragingTexts)
{
    st.rtaAvgStart = fakeNow;
    block->rtaAvgTimeCont = 5;
    block->rtaAvgTimeManual = 10;
    struct {
        int mode;
        time_t later;
        QString text;
    } cases[] = {
        {0, 0, ""},
        {1, 0, "Avg: 5s continuous"},
        {2, 0, "Avg: 10s manual - Running 10s"},
        {2, 4, "Avg: 10s manual - Running 6s"},
        {2, 10, "Avg: 10s manual - Running 0s"},
        {2, 11, "Avg: 10s manual - Stopped"},
        {3, 11, "Avg: 10s manual - Stopped"},
        {-1, 0, "Avg: 10s manual - Running 10s"},
    };
    const time_t start = fakeNow;
    for (const auto& c : cases) {
        block->rtaAvgMode = c.mode;
        fakeNow = start + c.later;
        EXPECT_EQ(rta::averagingText(), c.text) << c.mode << " +" << c.later;
    }
    // Restores the shared clock for the later tests.
    fakeNow = start;
}

// Slots start at zero and each draw pushes one value into six slots, returning their sum over six.
// Here rtaLevel -50 pushes -30, so one draw gives -30/6 = -5 and six give -30. Level 40 pushes 60.
TEST_F(Graph, OverallLevelIsTheMeanOfTheLastSixDraws)
{
    rta g(70, 210, 20, 20000);
    const int want[] = {-5, -10, -15, -20, -25, -30, -30};
    for (int w : want)
        EXPECT_EQ(g.nextLevel(), w);
    block->rtaLevel = 40;
    EXPECT_EQ(g.nextLevel(), (5 * -30 + 60) / 6);
    block->rtaLevel = INT_MAX;
    for (int i = 0; i < 6; ++i)
        g.nextLevel();
    // Six INT_MAX draws fill every slot, and the mean must come back as INT_MAX, not wrapped.
    EXPECT_EQ(g.nextLevel(), INT_MAX) << "no overflow";
}

// The texts at the top right stay whole inside the frame also in a host
// whose painter font is large: the reference moves left instead of running
// off the screen.
TEST_F(Graph, TopRightTextsStayWholeInTheFrame)
{
    // -304 makes the reference -30.4 dB, the text measured below.
    setAll(block.get(), -304);
    host h(20000);
    h.fontPx = 18;
    const QImage img = picture(h, "rta_large_font");
    ASSERT_FLOAT_EQ(h.graph.refLevel(), -30.4f);
    const QColor gray(Qt::gray);
    const int top = 70;
    EXPECT_EQ(pixelCount::pixelsOf(img, QRect(QPoint(776, top), QPoint(799, top + 45)), gray), 0)
        << "nothing right of the frame";
    const QString ref = QStringLiteral("0dB Reference: -30.4dB");
    const int w = pixelCount::textWidth(ref, 18);
    // The grey ink ending at x 773 must be as wide as the whole text, within 3 pixels.
    EXPECT_NEAR(pixelCount::inkWidth(img, QRect(QPoint(770 - w - 3, top + 25), QPoint(773, top + 43)), gray), w, 3);
}

// Band 0 at the reference reaches the middle row exactly. Band 25 at -28 dB rises to row 48, so it
// is green at top+50 but not at top+46. The grey selection shows left of bar 5 only.
TEST_F(Graph, BarsHighlightAndDirectMode)
{
    host h(20000);
    rta& g = h.graph;
    const int top = 70, mid = 70 + 95;
    setAll(block.get(), -400);
    block->rtaBands[25] = -280;   // 6.3 kHz, 12 dB above the reference
    g.selBand = 5;
    QImage img = picture(h, "rta_range48_selected");
    const QColor green(Qt::green), gray(Qt::gray);
    EXPECT_TRUE(pixelCount::near(img.pixelColor(g.bar(0) + 5, mid + 5), green));
    EXPECT_FALSE(pixelCount::near(img.pixelColor(g.bar(0) + 5, mid - 5), green));
    EXPECT_TRUE(pixelCount::near(img.pixelColor(g.bar(25) + 5, top + 50), green));
    EXPECT_FALSE(pixelCount::near(img.pixelColor(g.bar(25) + 5, top + 46), green));
    EXPECT_TRUE(pixelCount::near(img.pixelColor(g.bar(5) - 1, top + 150), gray)) << "highlight behind 63 Hz";
    EXPECT_FALSE(pixelCount::near(img.pixelColor(g.bar(6) - 1, top + 150), gray));
    EXPECT_FLOAT_EQ(g.refLevel(), -40.0f);

    // Direct mode draws no green bars and shows cyan text over the graph.
    block->directModeActive = 1;
    img = picture(h, "rta_direct_mode");
    EXPECT_EQ(count(img, QRect(40, 70, 740, 190), green), 0);
    EXPECT_GT(count(img, QRect(350, 185, 250, 20), QColor(Qt::cyan)), 10);
}

TEST_F(Graph, EachRangeAndOverlay)
{
    // A falling response: 0 dB at the bottom band down to -15 dB at the top.
    for (int i = 0; i < 31; ++i)
        block->rtaBands[i] = -300 - 5 * i;
    block->rtaAvgMode = 2;
    block->rtaAvgTimeManual = 10;
    st.rtaAvgStart = fakeNow - 3;
    host wide(20000), narrow(200);
    const QColor yellow(Qt::yellow), green(Qt::green);
    const QRect plot(46, 72, 718, 186);
    // Every range draws green bars, and none draws yellow while rtaXCurve keeps its zero start
    // value.
    for (int s : rta::ranges) {
        block->rtaScale = s;
        QImage img = picture(wide, QStringLiteral("rta_range%1").arg(s));
        EXPECT_GT(count(img, plot, green), 100) << s;
        EXPECT_EQ(count(img, plot, yellow), 0) << s;
    }
    block->rtaScale = 24;
    for (int mode : {1, 2}) {
        block->rtaXCurve = mode;
        QImage w = picture(wide, QStringLiteral("rta_xcurve%1").arg(mode));
        QImage n = picture(narrow, QStringLiteral("rta_narrow_xcurve%1").arg(mode));
        EXPECT_GT(count(w, plot, yellow), 40) << mode;
        EXPECT_GT(count(n, plot, yellow), 40) << mode;
        EXPECT_EQ(count(w, QRect(765, 72, 8, 186), yellow), 0) << "clipped at the right";
    }
    // Range 0 from the block is drawn as 48, as LevelToRowOnEachScale shows.
    block->rtaScale = 0;
    picture(wide, "rta_range0_from_block");
}
