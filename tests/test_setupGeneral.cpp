// The System Setup screen: the choice handlers of the saver, rate, mapping
// and fader combos with their notices and saver intervals, the brightness on
// the knob (its clamp, its notice at both ends, only its button repainted),
// the knob target, the navigation ids, the mapping row's condition and the
// K719 layout fixed at construction; pictures of its chief states.
#include "screenFixture.h"

#include "core/screenManager.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "gallery.h"
#include "setup/setupGeneral.h"
#include "widgets/zkCombo.h"

#include <QPaintEvent>
#include <algorithm>
#include <memory>

namespace {

using g = setupGeneral;

// Records the rectangles of the paint events a widget gets.
struct paintSpy : QObject {
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
};

// Each test gets its own screen manager and a known shared block, set through engine commands
// before any screen is built.
struct General : screenFixture {
    std::unique_ptr<screenManager> manager;
    // Screen ids the screen asked for through its cs signal, in order; make() connects the signal
    // that fills this.
    std::vector<int> asked;

    void SetUp() override
    {
        screenFixture::SetUp();
        manager = std::make_unique<screenManager>();
        // The fixture's manager is published through sm, and TearDown clears sm before the manager
        // is destroyed, so sm never points at a freed manager.
        sm = manager.get();
        // Baseline: a one-minute saver in mode 1, digital out on at 48, plain mapping, global
        // faders, brightness 50, no K719 board, 16 outputs and 16 channels. Expectations below
        // rest on these values: re-choosing "1 Minute" sends nothing, and one knob step raises 50
        // to 51.
        engine("set ssTime 60");
        engine("set ssMode 1");
        engine("set digOutEnable 1");
        engine("set digOutRate 48");
        engine("set mapLoChanToHi 0");
        engine("set mapK719Out 2");
        engine("set faderModeFmt 0");
        engine("set lcdBright 50");
        engine("set k719Present 0");
        engine("set numOutputs 16");
        engine("set numChans 16");
    }
    void TearDown() override
    {
        // Cleared before the reset so sm never refers to a destroyed manager.
        sm = nullptr;
        manager.reset();
        screenFixture::TearDown();
    }

    std::unique_ptr<setupGeneral> make()
    {
        // The screen takes its values from the block when shown, so engine settings must be made
        // before this is called.
        auto s = std::make_unique<setupGeneral>();
        // Connected before show, so a request made while showing would also be recorded.
        QObject::connect(s.get(), &zkInput::cs, [this](int id) { asked.push_back(id); });
        show(*s);
        return s;
    }

    static std::string shown(setupGeneral& s, int id)
    {
        // The name of the current item, which is what the closed combo displays.
        const zkCombo& c = s.controls.combo(id);
        return c.getName(c.current);
    }

    // Opens a combo and touches the row with this text.
    void choose(setupGeneral& s, int id, const std::string& text)
    {
        zkCombo& c = s.controls.combo(id);
        // Opens the combo only when it is closed, because on an open combo a tap on the box would
        // land on its list.
        if (!c.open)
            tap(s, c.box.center());
        ASSERT_TRUE(c.open) << text;
        // With duplicate names the last matching row wins; no match fails the test through the
        // assertion below.
        int row = -1;
        for (unsigned i = 0; i < c.items.size(); ++i)
            if (c.getName(i) == text)
                row = int(i);
        ASSERT_GE(row, 0) << text;
        // Rows of the open list sit below the box, each one box height tall, so row r has its
        // centre at top + height*(r+1) + height/2. For a box at y 210 and 40 high, row 2 is tapped
        // at 210 + 120 + 20 = 350.
        tap(s, QPoint(c.box.center().x(), c.box.top() + c.box.height() * (row + 1) + c.box.height() / 2));
        ASSERT_FALSE(c.open);
    }

    // The saver interval the window server holds, in milliseconds.
    static int saverInterval() { return windowServer::instance()->screenSaverInterval(); }
};

TEST_F(General, ShowReadsEveryComboFromTheBlock)
{
    // Each case changes one value in the block and expects the text its combo shows on a newly
    // built screen.
    struct readCase {
        const char* script;
        int id;
        const char* shown;
    } cases[] = {
        {"set ssTime 300", g::idTime, "5 Minute"},
        {"set ssTime 30", g::idTime, "10 seconds"},     // no such item: stays on the first
        {"set ssMode 3", g::idMode, "Black Screen"},
        {"set digOutRate 96", g::idRate, "96kHz"},
        {"set digOutEnable 0", g::idRate, "Off"},
        {"set mapLoChanToHi 1", g::idMap, "Copy Ch1-8 to Ch9-16"},
        {"set faderModeFmt 1", g::idFader, "Format"},
    };
    // A new screen for each case because values are read on show; settings from earlier cases
    // stay, so digOutEnable is still 0 for the later cases.
    for (const readCase& c : cases) {
        SCOPED_TRACE(c.script);
        engine(c.script);
        auto s = make();
        EXPECT_EQ(shown(*s, c.id), c.shown);
    }
}

TEST_F(General, SaverChoicesStoreApplyTheIntervalAndSend)
{
    // The cases run in order on one screen, so ssTime and ssMode carry over. The interval is
    // ssTime × 1000 ms while the mode is non-zero and 0 while it is Disabled; 10 seconds in Black
    // Screen gives 10000.
    struct saverCase {
        int id;
        const char* item;
        int ssTime, ssMode, interval;
        const char* notice;
    } cases[] = {
        {g::idTime, "1 Minute", 60, 1, 60000, "^SSTIME"},     // re-chosen: nothing
        {g::idTime, "5 Minute", 300, 1, 300000, "^SSTIME"},
        {g::idMode, "Disabled", 300, 0, 0, "^SSMODE"},
        {g::idTime, "10 seconds", 10, 0, 0, "^SSTIME"},
        {g::idMode, "Black Screen", 10, 3, 10000, "^SSMODE"},
        {g::idMode, "Graphic", 10, 2, 10000, "^SSMODE"},
    };
    auto s = make();
    // Starting from 60000 lets the first case show that re-choosing the current minute leaves the
    // interval as it is.
    windowServer::instance()->setScreenSaverInterval(60000);
    texts expected;
    bool first = true;
    for (const saverCase& c : cases) {
        SCOPED_TRACE(c.item);
        choose(*s, c.id, c.item);
        // The first case re-chooses the item already shown, so only the later cases add a notice.
        if (!first)
            expected.push_back(c.notice);
        first = false;
        EXPECT_EQ(cf->ssTime, c.ssTime);
        EXPECT_EQ(cf->ssMode, c.ssMode);
        EXPECT_EQ(saverInterval(), c.interval);
        EXPECT_EQ(queue(), expected);
    }
}

TEST_F(General, RateChoicesWriteEnableAndRateAndSendOnAChange)
{
    // Enable and rate are written straight into the block before the screen is built. A rate item
    // sets enable to 1 and stores its rate; Off clears enable and stores 48, as the case that
    // starts at 96 and ends at 48 shows.
    struct rateCase {
        int enable, rate;       // before
        const char* item;
        int wantEnable, wantRate;
        bool sent;
    } cases[] = {
        {0, 96, "96kHz", 1, 96, true},      // shown "Off": 96 is a change
        {1, 48, "Off", 0, 48, true},
        {0, 48, "48kHz", 1, 48, true},
        {1, 192, "48kHz", 1, 48, true},
        {1, 96, "Off", 0, 48, true},
        {0, 44, "192kHz", 1, 192, true},
    };
    for (const rateCase& c : cases) {
        SCOPED_TRACE(c.item);
        cf->digOutEnable = c.enable;
        cf->digOutRate = c.rate;
        // Counted before make(), so a notice sent while showing would also break the size check.
        const size_t before = queue().size();
        auto s = make();
        choose(*s, g::idRate, c.item);
        EXPECT_EQ(cf->digOutEnable, c.wantEnable);
        EXPECT_EQ(cf->digOutRate, c.wantRate);
        const texts q = queue();
        ASSERT_EQ(q.size(), before + (c.sent ? 1 : 0));
        if (c.sent)
            EXPECT_EQ(q.back(), "^DIGOUTRATE");
    }
}

TEST_F(General, MappingAndFaderStoreSilentlyOverNoValueThenSendOnChanges)
{
    // A pointer to member lets one loop run both the mapping and the fader combos.
    struct storeCase {
        int id;
        int32_t SharedConfig::*field;
        const char* notice;
        const char* first;
        int firstValue;
        const char* second;
        int secondValue;
    } cases[] = {
        {g::idMap, &SharedConfig::mapLoChanToHi, "^MAPLOCHANTOHI", "Copy Ch1-8 to Ch9-16", 1,
         "Standard 16 Ch Out", 0},
        {g::idFader, &SharedConfig::faderModeFmt, "^FADERMODEFMT", "Format", 1, "Global", 0},
    };
    for (const storeCase& c : cases) {
        SCOPED_TRACE(c.notice);
        // -1 matches no item, so the combo starts with no value; the first choice is then stored
        // without a notice.
        cf->*c.field = -1;
        auto s = make();
        // Counted after make(), unlike the rate test, so only the choices are measured.
        const size_t before = queue().size();
        choose(*s, c.id, c.first);
        EXPECT_EQ(cf->*c.field, c.firstValue);
        EXPECT_EQ(queue().size(), before) << "the first value is stored silently";
        choose(*s, c.id, c.second);
        EXPECT_EQ(cf->*c.field, c.secondValue);
        texts q = queue();
        ASSERT_EQ(q.size(), before + 1);
        EXPECT_EQ(q.back(), c.notice);
        // Going back to the first item is again a change, so it sends a second notice.
        choose(*s, c.id, c.first);
        EXPECT_EQ(queue().size(), before + 2);
    }
}

TEST_F(General, K719LayoutIsFixedAtConstruction)
{
    // The board present with 24 outputs gives the two-combo row; mapK719Out -1 means no K719 value
    // yet.
    engine("set k719Present 1");
    engine("set numOutputs 24");
    engine("set mapK719Out -1");
    auto s = make();
    ASSERT_TRUE(s->k719Layout());
    // In this layout the mapping combo narrows to 180 and the K719 combo starts 10 pixels to its
    // right.
    EXPECT_EQ(s->controls.combo(g::idMap).box, QRect(240, 210, 180, 40));
    EXPECT_EQ(s->controls.combo(g::idK719).box, QRect(430, 210, 180, 40));
    EXPECT_EQ(shown(*s, g::idMap), "Ch 9-16 Out Normal");
    choose(*s, g::idK719, "Cpy Ch9-16 to Ch17-24");
    EXPECT_EQ(cf->mapK719Out, 1);
    EXPECT_EQ(queue(), texts{}) << "over no value yet";
    choose(*s, g::idK719, "Ch 17-24 Out Normal");
    EXPECT_EQ(cf->mapK719Out, 2);
    EXPECT_EQ(queue(), texts{"^MAPK719OUT"});
    // The board gone: the right combo neither shows nor takes a touch.
    engine("set k719Present 0");
    // The layout chosen at construction stays after the board goes; changed() must still hide the
    // K719 combo and make it ignore taps.
    s->changed();
    tap(*s, s->controls.combo(g::idK719).box.center());
    EXPECT_FALSE(s->controls.combo(g::idK719).open);
    EXPECT_FALSE(s->controls.isVisible(g::idK719));
}

TEST_F(General, ShowAndK719ChoicesAreTracedOnStandardOutput)
{
    engine("set k719Present 1");
    engine("set numOutputs 24");
    // Captures everything printed from construction on.
    testing::internal::CaptureStdout();
    auto s = make();
    choose(*s, g::idK719, "Cpy Ch1-8 to Ch17-24");
    choose(*s, g::idMap, "Cpy Ch1-8 to Ch9-16");     // the plain mapping prints nothing
    choose(*s, g::idK719, "Ch 17-24 Out Normal");
    std::string out = testing::internal::GetCapturedStdout();
    // Only this screen's own lines (the combos trace their clicks).
    std::string own;
    // Splits the capture into lines; nl is clamped to the size, so a last line without a newline
    // is still taken.
    for (size_t at = 0; at < out.size();) {
        const size_t nl = std::min(out.find('\n', at), out.size());
        const std::string line = out.substr(at, nl - at);
        // rfind at position 0 tests whether the line starts with the prefix.
        if (line.rfind("setupGeneral", 0) == 0 || line.rfind("MAP", 0) == 0)
            own += line + "\n";
        at = nl + 1;
    }
    // One changed line from show, then a MAP line for each K719 choice (0 for the copy of Ch1-8, 2
    // for normal) and none for the plain mapping combo.
    EXPECT_EQ(own, "setupGeneral: changed\nMAP 0\nMAP 2\n");
}

TEST_F(General, BoardFittedLaterChangesNothingAndCostsNoCrash)
{
    // Built without the board, so the plain layout stays fixed after the board is added.
    auto s = make();
    engine("set k719Present 1");
    s->changed();
    (void)picture(*s);
    tap(*s, QPoint(520, 230));       // where the K719 combo would be
    EXPECT_FALSE(s->k719Layout());
    EXPECT_FALSE(s->controls.has(g::idK719));
    // The plain combo keeps x 370 and width 240, spanning 370 to 610, which contains the tap at x
    // 520.
    EXPECT_EQ(s->controls.combo(g::idMap).box, QRect(370, 210, 240, 40));
    EXPECT_TRUE(s->controls.combo(g::idMap).open) << "the plain mapping combo took the touch";
}

TEST_F(General, MappingRowFollowsTheOutputCount)
{
    // With 8 channels the mapping row is active only from 16 outputs up; at 15 it is hidden and
    // does not open.
    struct rowCase {
        int outputs;
        bool active;
    } cases[] = {{8, false}, {15, false}, {16, true}, {24, true}};
    for (const rowCase& c : cases) {
        SCOPED_TRACE(c.outputs);
        engine("set numOutputs " + std::to_string(c.outputs));
        engine("set numChans 8");
        auto s = make();
        tap(*s, s->controls.combo(g::idMap).box.center());
        EXPECT_EQ(bool(s->controls.combo(g::idMap).open), c.active);
        EXPECT_EQ(s->controls.isVisible(g::idMap), c.active);
    }
}

TEST_F(General, BrightnessKnobClampsSendsAtBothEndsAndRepaintsOnlyItsButton)
{
    // Brightness is held in tenths: 51 shows "5.1". The cases cover the upper clamp at 100, the
    // lower clamp at 5, starts outside the range (140, 2) pulled back into it, and turns at a
    // limit that change nothing.
    struct knobCase {
        int start, delta, result;
        const char* shown;
    } cases[] = {
        {100, 3, 100, "10.0"}, {7, -5, 5, "0.5"}, {50, 1, 51, "5.1"},
        {5, -1, 5, "0.5"},     {2, 1, 5, "0.5"},  {140, -1, 100, "10.0"},
    };
    auto s = make();
    paintSpy spy;
    s->installEventFilter(&spy);
    int sent = 0;
    for (const knobCase& c : cases) {
        SCOPED_TRACE(c.start);
        // Written straight into the block, so each turn must start from the block's value.
        cf->lcdBright = c.start;
        spy.rects.clear();
        turn(*s, c.delta);
        EXPECT_EQ(cf->lcdBright, c.result);
        // Every turn sends one notice, even a clamped one, so the count rises by one per case.
        EXPECT_EQ(queue().size(), size_t(++sent));
        EXPECT_EQ(queue().back(), "^LCDBRIGHT");
        EXPECT_EQ(s->controls.text(g::idBright), c.shown);
        // At least one paint must arrive, and every paint must cover exactly the brightness
        // button.
        ASSERT_FALSE(spy.rects.empty());
        for (const QRect& r : spy.rects)
            EXPECT_EQ(r, setupGeneral::brightRect);
    }
}

TEST_F(General, TheEmptyTargetStopsTheKnobUntilBrightnessIsTouched)
{
    auto s = make();
    // A tap on empty space clears the knob target, and the brightness button is no longer lit.
    tap(*s, QPoint(720, 270));
    EXPECT_EQ(s->knobTarget(), g::targetNone);
    EXPECT_FALSE(s->controls.isOn(g::idBright));
    turn(*s, 4);
    EXPECT_EQ(cf->lcdBright, 50);
    EXPECT_EQ(queue(), texts{});
    // Touching the brightness button gives the knob its target back.
    tap(*s, QPoint(700, 140));
    EXPECT_EQ(s->knobTarget(), g::targetBright);
    turn(*s, 1);
    EXPECT_EQ(cf->lcdBright, 51);
    EXPECT_EQ(queue(), texts{"^LCDBRIGHT"});
}

TEST_F(General, NavigationButtonsAskForTheirScreens)
{
    // Points inside the navigation buttons, corners such as (32,320) and (161,399) included, each
    // with the screen id it must ask for.
    struct navCase {
        QPoint at;
        int screen;
    } cases[] = {
        {{97, 360}, 57},  {{32, 320}, 57},  {{161, 399}, 57}, {{247, 360}, 43},
        {{397, 360}, 34}, {{547, 360}, 36}, {{697, 360}, 19}, {{761, 399}, 19},
    };
    auto s = make();
    for (const navCase& c : cases) {
        SCOPED_TRACE(c.screen);
        asked.clear();
        tap(*s, c.at);
        // Exactly one request for each tap.
        EXPECT_EQ(asked, std::vector<int>{c.screen});
    }
    asked.clear();
    tap(*s, QPoint(170, 360));     // between two buttons
    tap(*s, QPoint(620, 399));
    EXPECT_TRUE(asked.empty());
    // Nothing was sent during the whole test, including the show in make().
    EXPECT_EQ(queue(), texts{}) << "no notice on show, hide or navigation";
}

TEST_F(General, OpenListTakesItsRowsAndLetsOtherTouchesThrough)
{
    auto s = make();
    // A reference, so the checks below see the combo's live state.
    zkCombo& time = s->controls.combo(g::idTime);
    tap(*s, time.box.center());
    ASSERT_TRUE(time.open);
    tap(*s, QPoint(697, 360));        // More: the list closes and More acts
    EXPECT_FALSE(time.open);
    EXPECT_EQ(asked, std::vector<int>{19});
    // A row of the open list over the mode combo chooses a time.
    tap(*s, time.box.center());
    tap(*s, s->controls.combo(g::idMode).box.center());
    EXPECT_EQ(cf->ssTime, 10);
    EXPECT_EQ(cf->ssMode, 1);
    EXPECT_FALSE(s->controls.combo(g::idMode).open);
    // The knob leaves an open list alone and edits the brightness.
    tap(*s, time.box.center());
    // top is the first visible row of the list; if it stays the same, the knob did not scroll the
    // list.
    const unsigned top = time.top;
    turn(*s, 1);
    EXPECT_EQ(time.top, top);
    EXPECT_EQ(cf->lcdBright, 51);
}

TEST_F(General, Pictures)
{
    {
        auto s = make();
        gallery::grab(s.get(), "setup_general");
        tap(*s, QPoint(720, 270));
        gallery::grab(s.get(), "setup_general_brightness_off");
        tap(*s, s->controls.combo(g::idTime).box.center());
        gallery::grab(s.get(), "setup_general_list_open");
    }
    {
        // With 8 outputs and 8 channels the mapping row is hidden.
        engine("set numOutputs 8");
        engine("set numChans 8");
        auto s = make();
        gallery::grab(s.get(), "setup_general_no_mapping");
    }
    {
        engine("set k719Present 1");
        engine("set numOutputs 24");
        auto s = make();
        // Kept so the grab can be checked for an actual image.
        const QImage img = gallery::grab(s.get(), "setup_general_k719");
        tap(*s, s->controls.combo(g::idK719).box.center());
        gallery::grab(s.get(), "setup_general_k719_list_open");
        EXPECT_FALSE(img.isNull());
    }
}

} // namespace
