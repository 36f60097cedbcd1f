// The analyser options pop-up: the chain of selectors and buttons that a
// touch walks through, the fields and notices each choice writes, the knob
// on the microphone level, and pictures of the pop-up.
#include "core/guiColors.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "core/zkKnob.h"
#include "gallery.h"
#include "noticeLog.h"
#include "sandboxTest.h"
#include "screens/rta.h"
#include "screens/rtaOptions.h"
#include "widgets/zkCombo.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <climits>
#include <memory>

namespace {

// The time rta::now returns in this file; closing the pop-up stores it in st.rtaAvgStart.
time_t fakeNow = 1'700'000'123;

// Opens the knob handler to the test.
struct popup : rtaOptions {
    using rtaOptions::knobEvent;
};

// The six block values the pop-up can write, compared together so one failure shows them all.
struct fields {
    int scale, xCurve, cont, man, mode, power;
    bool operator==(const fields& o) const
    {
        return scale == o.scale && xCurve == o.xCurve && cont == o.cont && man == o.man && mode == o.mode &&
               power == o.power;
    }
};

std::ostream& operator<<(std::ostream& os, const fields& f)
{
    return os << "{range " << f.scale << ", xcurve " << f.xCurve << ", cont " << f.cont << ", man " << f.man
              << ", mode " << f.mode << ", power " << f.power << "}";
}

// Needs the sandbox for the ipc queue. Registers an 800×480 shown top window with windowServer.
// Defaults are range 48, no overlay, times 5 and 10, continuous mode, power off and mic level 50.
struct Options : testing::Test {
    std::unique_ptr<SharedConfig> block = std::make_unique<SharedConfig>();
    GuiColors theme;
    QWidget top;
    zkKnob hub;
    std::unique_ptr<zkIpc> queue;

    void SetUp() override
    {
        REQUIRE_SANDBOX();
        cf = block.get();
        st.theme = &theme;
        knob = &hub;
        queue = std::make_unique<zkIpc>();
        ipc = queue.get();
        rta::now = [] { return fakeNow; };
        top.resize(800, 480);
        top.show();
        windowServer::instance()->setTopWindow(&top);
        set({48, 0, 5, 10, 1, 0});
        block->rtaMicLevel = 50;
        // Drops notices from setup so each test sees only its own.
        noticeLog::drain();
    }
    void TearDown() override
    {
        rta::now = [] { return time(nullptr); };
        windowServer::instance()->setTopWindow(nullptr);
        ipc = nullptr;
        knob = nullptr;
        st.theme = nullptr;
        cf = nullptr;
    }
    void set(fields f)
    {
        block->rtaScale = f.scale;
        block->rtaXCurve = f.xCurve;
        block->rtaAvgTimeCont = f.cont;
        block->rtaAvgTimeManual = f.man;
        block->rtaAvgMode = f.mode;
        block->rtaMicPower = f.power;
    }
    fields now() const
    {
        return {block->rtaScale, block->rtaXCurve, block->rtaAvgTimeCont, block->rtaAvgTimeManual,
                block->rtaAvgMode, block->rtaMicPower};
    }
    // Sends only a left press with no release; every touch in these tests acts on the press.
    static void tap(rtaOptions& o, QPoint p)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), QPointF(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&o, &e);
    }
};

} // namespace

// The range box at (150, 80) opens a list: y 265 picks 96 and y 105 picks 6. The overlay pick
// sends nothing. Picking the current overlay or time again keeps the list below shut. Mode buttons
// at x 60 run None, Continuous, Manual by y, and Manual reaches x 105. Closing at (250, 400) hides
// the pop-up and starts an average. A tap that only closes a list still reaches the mode below.
TEST_F(Options, TouchesWalkTheSelectorsThenTheButtons)
{
    const fields base = {48, 0, 5, 10, 1, 0};
    struct {
        const char* what;
        fields before;
        std::vector<QPoint> taps;
        fields after;
        std::vector<std::string> sent;
        bool shown;
    } cases[] = {
        {"range chosen", base, {{150, 80}, {150, 265}}, {96, 0, 5, 10, 1, 0}, {"^RTASCALE"}, true},
        {"another range", base, {{150, 80}, {150, 105}}, {6, 0, 5, 10, 1, 0}, {"^RTASCALE"}, true},
        {"overlay chosen, nothing sent", base, {{400, 80}, {400, 185}}, {48, 2, 5, 10, 1, 0}, {}, true},
        {"continuous time", base, {{300, 220}, {300, 365}}, {48, 0, 10, 10, 1, 0}, {"^RTAAVGTIMECONT"}, true},
        {"manual time", base, {{300, 270}, {300, 375}}, {48, 0, 5, 20, 1, 0}, {"^RTAAVGTIMEMANUAL"}, true},
        {"the same overlay again keeps the time list below shut", {48, 2, 5, 10, 1, 0},
         {{400, 80}, {360, 210}, {300, 365}}, {48, 2, 5, 10, 1, 0}, {}, true},
        {"the same continuous time again keeps the manual list shut", {48, 0, 3, 10, 1, 0},
         {{300, 220}, {300, 285}, {300, 375}}, {48, 0, 3, 10, 1, 0}, {}, true},
        {"close while the range list is open", base, {{150, 80}, {250, 400}}, base, {"_RTAAVGSTART 1"}, false},
        {"None wins over Continuous", base, {{60, 200}}, {48, 0, 5, 10, 0, 0}, {"^RTAAVGMODE"}, true},
        {"Continuous wins over Manual", {48, 0, 5, 10, 0, 0}, {{60, 250}}, base, {"^RTAAVGMODE"}, true},
        {"edge of Manual", base, {{105, 300}}, {48, 0, 5, 10, 2, 0}, {"^RTAAVGMODE"}, true},
        {"past Manual", base, {{106, 300}}, base, {}, true},
        {"a list that only closes lets the touch through", base, {{150, 80}, {80, 175}}, {48, 0, 5, 10, 0, 0},
         {"^RTAAVGMODE"}, true},
        {"power twice", base, {{365, 315}, {439, 369}}, base, {"^MICPWR", "^MICPWR"}, true},
        {"power once", base, {{360, 310}}, {48, 0, 5, 10, 1, 1}, {"^MICPWR"}, true},
        {"beside power", base, {{359, 310}}, base, {}, true},
        {"mic level box", base, {{200, 340}}, base, {}, true},
    };
    for (const auto& c : cases) {
        set(c.before);
        st.rtaAvgStart = 0;
        rtaOptions o;
        o.enable();
        for (QPoint p : c.taps)
            tap(o, p);
        EXPECT_EQ(now(), c.after) << c.what;
        EXPECT_EQ(noticeLog::drain(), c.sent) << c.what;
        EXPECT_EQ(o.isVisible(), c.shown) << c.what;
        // Only the closing case hides the pop-up and stamps the fake time.
        EXPECT_EQ(st.rtaAvgStart, c.shown ? 0 : fakeNow) << c.what;
        for (int i : {rtaOptions::contTime, rtaOptions::manTime, rtaOptions::range})
            EXPECT_EQ(o.combo(i)->open, 0) << c.what << ": list " << i;
        o.disable();
    }
}

// One knob step is 5, clamped to 0..100. Values already outside are clamped too: 5000 by -1 gives
// 100. Both notices go out on every event, even when nothing changes. The pop-up holds the knob
// only while enabled.
TEST_F(Options, KnobSetsTheMicLevelWithinItsRange)
{
    popup o;
    o.enable();
    EXPECT_EQ(hub.holder(), &o);
    struct {
        int before, delta, after;
    } cases[] = {
        {50, 2, 60}, {100, 1, 100}, {10, -3, 0}, {0, -1, 0}, {95, 4, 100}, {5000, -1, 100}, {-20, 1, 0},
        {50, INT_MAX, 100}, {50, INT_MIN, 0},
    };
    for (auto c : cases) {
        block->rtaMicLevel = c.before;
        o.knobEvent(c.delta);
        EXPECT_EQ(block->rtaMicLevel, c.after) << c.before << " " << c.delta;
        EXPECT_EQ(noticeLog::drain(), (std::vector<std::string>{"^MICLEVEL", "^RTAMICLEVEL"}));
    }
    o.disable();
    EXPECT_EQ(hub.holder(), nullptr);
}

// A right-button drag from the power button moves the mic level and leaves power and all other
// fields alone.
TEST_F(Options, RightButtonDragTurnsTheKnobAndTouchesNothing)
{
    popup o;
    o.enable();
    auto send = [&](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(x, 310), QPointF(x, 310), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&o, &e);
    };
    send(QEvent::MouseButtonPress, 360, Qt::RightButton, Qt::RightButton);   // on the power button
    send(QEvent::MouseMove, 385, Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, 385, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(block->rtaMicLevel, 60);
    EXPECT_EQ(now(), (fields{48, 0, 5, 10, 1, 0}));
    EXPECT_EQ(noticeLog::drain(), (std::vector<std::string>{"^MICLEVEL", "^RTAMICLEVEL"}));
    EXPECT_TRUE(o.isVisible());
    o.disable();
}

// An open time or range list takes the knob step, so the level stays 50 with no notice. An open
// overlay list does not, and the level goes to 55. Five steps on the six-item list stop its top at
// 6 - 4 = 2.
TEST_F(Options, KnobScrollsAnOpenTimeOrRangeListButNotTheOverlayList)
{
    struct {
        QPoint box;
        int level;
        std::vector<std::string> sent;
    } cases[] = {
        {{300, 220}, 50, {}},
        {{300, 270}, 50, {}},
        {{150, 80}, 50, {}},
        {{400, 80}, 55, {"^MICLEVEL", "^RTAMICLEVEL"}},
    };
    for (const auto& c : cases) {
        block->rtaMicLevel = 50;
        popup o;
        tap(o, c.box);
        noticeLog::drain();
        o.knobEvent(1);
        EXPECT_EQ(block->rtaMicLevel, c.level) << c.box.x() << "," << c.box.y();
        EXPECT_EQ(noticeLog::drain(), c.sent);
    }
    popup o;
    tap(o, {300, 220});
    o.knobEvent(5);
    EXPECT_EQ(o.combo(rtaOptions::contTime)->top, 2u) << "six items, four rows";
}

// The selectors start from the block: continuous 20 is item 4, manual 30 is item 3, range 24 is
// item 2. The range item is re-read at each paint: 96 becomes 4, and an unknown 7 leaves it there.
TEST_F(Options, SelectorsStartFromTheBlockAndRangeFollowsIt)
{
    set({24, 1, 20, 30, 2, 1});
    rtaOptions o;
    EXPECT_EQ(o.combo(rtaOptions::contTime)->current, 4u);
    EXPECT_EQ(o.combo(rtaOptions::manTime)->current, 3u);
    EXPECT_EQ(o.combo(rtaOptions::range)->current, 2u);
    EXPECT_EQ(o.combo(rtaOptions::xCurve)->current, 1u);
    block->rtaScale = 96;
    o.grab();
    EXPECT_EQ(o.combo(rtaOptions::range)->current, 4u) << "set at paint";
    block->rtaScale = 7;
    o.grab();
    EXPECT_EQ(o.combo(rtaOptions::range)->current, 4u) << "no such range: unchanged";
}

// The pop-up is 500×440. The blue marker sits on the current mode and red shows power on. Over the
// screen the pop-up sits at (175, 20).
TEST_F(Options, Pictures)
{
    block->rtaAvgMode = 1;
    block->rtaMicPower = 1;
    block->rtaMicLevel = 55;
    rtaOptions o;
    o.enable();
    QImage img = gallery::grab(&o, "rta_options");
    EXPECT_EQ(img.size(), QSize(500, 440));
    EXPECT_EQ(img.pixelColor(80, 225), QColor(Qt::blue)) << "marker of the current mode";
    EXPECT_EQ(img.pixelColor(80, 175), QColor(190, 190, 190));
    EXPECT_EQ(img.pixelColor(80, 275), QColor(190, 190, 190));
    EXPECT_EQ(img.pixelColor(380, 325), QColor(Qt::red)) << "power on";
    EXPECT_EQ(img.pixelColor(250, 160), theme.generalBackgroundEqs);

    tap(o, {400, 80});
    gallery::grab(&o, "rta_options_xcurve_open");
    tap(o, {400, 80});
    tap(o, {150, 80});
    gallery::grab(&o, "rta_options_range_open");
    tap(o, {150, 80});
    block->rtaMicPower = 0;
    block->rtaAvgMode = 2;
    img = gallery::grab(&top, "rta_options_over_screen");
    EXPECT_EQ(img.pixelColor(175 + 80, 20 + 275), QColor(Qt::blue));
    EXPECT_NE(img.pixelColor(175 + 380, 20 + 325), QColor(Qt::red)) << "power off";
}
