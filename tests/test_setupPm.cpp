// The parametric EQ screen: the knob table (no notice at a limit, the
// notice naming the EQ channel, also in Line Out mode), repaints limited to
// the changed shape and button, the frequency box's double tap on a fake
// clock and keyboard entries announced at the tick, a filter turned off
// (shape and selector mask), the EQ-channel guard for channels from other
// screens, pink noise following the channel and stopping on hide, the
// input cycle, filters copied on the copy/clear screen, and pictures.
#include "channelScreenFixture.h"
#include "paintLog.h"

#include "core/windowServer.h"
#include "core/zk.h"
#include "gallery.h"
#include "pixelCount.h"
#include "setup/setupEqCopy.h"
#include "setup/setupPm.h"
#include "widgets/chanSel.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"
#include "widgets/zkCombo.h"

#include <QPaintEvent>
#include <QTimer>
#include <memory>

namespace {

// Every test in this file runs with 24 outputs and a top window open.
struct Pm : channelScreenFixture {
    void SetUp() override
    {
        channelScreenFixture::SetUp();
        if (IsSkipped() || !cf)
            return;
        twentyFourOutputs();
        openTopWindow();
    }
    // Shows the screen on a channel with the analyser on the microphone;
    // the tick is driven by the test.
    void open(setupPm& s, int channel, int input = 0)
    {
        show(s);
        // Stopping the tick timer means notices that wait for the tick go out only when a test
        // calls tick() itself.
        s.tickTimer()->stop();
        cf->rtaInput = input;
        s.setChannel(channel);
    }
};

// Knob limits: frequency 20..20000, Q 7..50 (tenths) and gain -60..60. A turn that moves the value
// queues "^PFILT" with the one-based EQ channel; a turn that cannot move it queues nothing. For
// example, 20000+3 stays at 20000 with no notice, 25-9 clamps to 20 with a notice, and 48+5 clamps
// to 50 with a notice.
TEST_F(Pm, KnobTableNoNoticeAtALimit)
{
    setupPm s;
    open(s, 3);
    ASSERT_EQ(s.eqChan(), 3);
    // pFilters is indexed by zero-based channel and then by filter, so channel 3's first filter is
    // [2][0].
    pFilter& f = cf->pFilters[2][0];
    struct knobCase {
        int button;
        int32_t pFilter::*member;
        int start, delta, result;
        bool notice;
    } cases[] = {
        {setupPm::idFreq, &pFilter::freq, 20000, 3, 20000, false},
        {setupPm::idFreq, &pFilter::freq, 20000, -1, 19999, true},
        {setupPm::idFreq, &pFilter::freq, 25, -9, 20, true},
        {setupPm::idFreq, &pFilter::freq, 20, -1, 20, false},
        {setupPm::idQ, &pFilter::q, 7, -1, 7, false},      // Q x10 6 cannot be reached
        {setupPm::idQ, &pFilter::q, 48, 5, 50, true},
        {setupPm::idQ, &pFilter::q, 50, 1, 50, false},
        {setupPm::idGain, &pFilter::gain, -60, -1, -60, false},
        {setupPm::idGain, &pFilter::gain, 0, 7, 7, true},
        {setupPm::idGain, &pFilter::gain, 55, 10, 60, true},
    };
    for (const knobCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.start << " " << c.delta);
        focusOn(s, c.button);
        // Each case starts from the same filter (on, 1000 Hz, Q 10, gain 0), so one case's result
        // cannot carry into the next.
        f = {1, 1000, 10, 0};
        f.*c.member = c.start;
        const size_t n = queue().size();
        turn(s, c.delta);
        EXPECT_EQ(f.*c.member, c.result);
        EXPECT_EQ(queueFrom(n), c.notice ? texts{"^PFILT 3"} : texts{});
    }
    // The filter choice stays within 0..2 and sends nothing.
    focusOn(s, setupPm::idFilter);
    EXPECT_EQ(s.focused(), setupPm::focusFilter);
    const size_t n = queue().size();
    struct selCase {
        int delta, sel;
    } sels[] = {{5, 2}, {-1, 1}, {-9, 0}};
    for (const selCase& c : sels) {
        turn(s, c.delta);
        EXPECT_EQ(s.selected(), c.sel);
    }
    EXPECT_EQ(queueFrom(n), texts{});
}

// In Line Out mode (input 2), output 5 is fed by channel 2 through mapChs[4] = 1. The screen shows
// channel 5 but edits channel 2's filters: index [1] changes, the output's own [4] does not, the
// notice names 2, and curve (1,0) is drawn.
TEST_F(Pm, LineOutEditsTheFeedingChannel)
{
    cf->mapChs[4] = 1;     // output 5 fed by channel 2
    setupPm s;
    open(s, 5, 2);
    EXPECT_EQ(st.curChannel, 5);
    EXPECT_EQ(s.eqChan(), 2);
    focusOn(s, setupPm::idGain);
    cf->pFilters[1][0] = {1, 1000, 10, 0};
    cf->pFilters[4][0] = {1, 1000, 10, 0};
    const size_t n = queue().size();
    turn(s, 4);
    EXPECT_EQ(cf->pFilters[1][0].gain, 4);
    EXPECT_EQ(cf->pFilters[4][0].gain, 0);
    EXPECT_EQ(queueFrom(n), texts{"^PFILT 2"});
    EXPECT_FALSE(s.shapes().curve(1, 0).points.isEmpty());
}

TEST_F(Pm, KnobEditRepaintsTheShapeAndTheButtonOnly)
{
    setupPm s;
    open(s, 1);
    // A filter at 20 Hz puts the curve's bounds left of x 45, so the test can check that the dirty
    // area is cut off at 45.
    cf->pFilters[0][0] = {1, 20, 10, 30};   // at 20 Hz: its bounds reach left of 45
    s.changed();
    focusOn(s, setupPm::idFreq);
    // While installed, the log records the rectangle of each paint event the screen receives.
    paintLog log;
    s.installEventFilter(&log);
    turn(s, 100);
    s.removeEventFilter(&log);
    const filterCurves::filtCurve& c = s.shapes().curve(0, 0);
    QRect dirty = c.bounds.united(c.prevBounds);
    ASSERT_LT(dirty.left(), 45);
    dirty.setLeft(45);
    // Exactly two repaints, in order: the union of the curve's new and previous bounds starting at
    // x 45, then the frequency button.
    EXPECT_EQ(log.rects, (std::vector<QRect>{dirty, s.controls.rect(setupPm::idFreq)}));
}

// Two presses on the frequency box less than 400 ms apart open the keyboard, and a gap of exactly
// 400 does not. Either way, the frequency field gets the focus.
TEST_F(Pm, DoubleTapOnTheFrequencyOpensTheKeyboard)
{
    setupPm s;
    open(s, 2);
    cf->pFilters[1][0] = {1, 1234, 10, 0};
    struct tapCase {
        int gap;
        bool opens;
    } cases[] = {{399, true}, {400, false}, {1, true}, {5000, false}};
    for (const tapCase& c : cases) {
        SCOPED_TRACE(c.gap);
        // Hiding the previous case's keyboard makes isVisible below reflect this case only.
        if (keyboard)
            keyboard->hide();
        // A full second before the first press keeps it from pairing with the previous case's
        // second press.
        advance(1000);
        pressControl(s, s.controls, setupPm::idFreq);
        advance(c.gap);
        pressControl(s, s.controls, setupPm::idFreq);
        EXPECT_EQ(s.focused(), setupPm::focusFreq);
        EXPECT_EQ(keyboard != nullptr && keyboard->isVisible(), c.opens);
        if (c.opens) {
            EXPECT_EQ(keyboard->title, QStringLiteral("Freq"));
            EXPECT_EQ(keyboard->mode, int(kb::LettersOnly));
            EXPECT_STREQ(s.freqText(), "1234");
        }
    }
}

// Ok stores values in 20..20000, the edges included. Numbers out of range or text that is not a
// number keep the old 500. Cancel writes 500 back and still counts as a change, so "^PFILT 4" goes
// out at the next tick.
TEST_F(Pm, KeyboardEntriesAreAnnouncedAtTheTick)
{
    setupPm s;
    open(s, 4);
    struct entryCase {
        const char* typed;
        bool ok;
        int stored;
        bool notice;
    } cases[] = {
        {"1000", true, 1000, true},
        {"50000", true, 500, false},
        {"abc", true, 500, false},
        {"19", true, 500, false},
        {"20000", true, 20000, true},
        {"20", true, 20, true},
        {"777", false, 500, true},     // Cancel writes the old value back, announced
    };
    for (const entryCase& c : cases) {
        SCOPED_TRACE(c.typed);
        cf->pFilters[3][0] = {1, 500, 10, 0};
        if (keyboard)
            keyboard->hide();
        advance(1000);
        pressControl(s, s.controls, setupPm::idFreq);
        advance(100);
        pressControl(s, s.controls, setupPm::idFreq);
        ASSERT_TRUE(keyboard && keyboard->isVisible());
        keyboard->text = c.typed;
        const size_t n = queue().size();
        keyboardTap(c.ok ? keyboard->okButton : keyboard->cancelButton);
        EXPECT_EQ(cf->pFilters[3][0].freq, c.stored);
        EXPECT_EQ(queueFrom(n), texts{}) << "nothing before the tick";
        s.tick();
        EXPECT_EQ(queueFrom(n), c.notice ? texts{"^PFILT 4"} : texts{});
        // A second tick sends nothing more: each entry is announced once.
        s.tick();
        EXPECT_EQ(queueFrom(n).size(), c.notice ? 1u : 0u) << "one notice per entry";
    }
}

TEST_F(Pm, FilterOffRemovesItsShapeAndSelectorMark)
{
    cf->rtaInput = 0;
    setupPm s;
    open(s, 3);
    cf->pFilters[2][0] = {1, 1000, 10, 60};
    s.changed();
    ASSERT_FALSE(s.shapes().curve(2, 0).points.isEmpty());
    auto mask = [&] {
        // The channel selector's mark mask has bit n set when output n+1 is marked, so 0x40004 is
        // bits 2 and 18, outputs 3 and 19.
        pressControl(s, s.controls, setupPm::idChan);
        EXPECT_TRUE(chSel && chSel->isVisible());
        const unsigned m = chSel->markedMask();
        chSel->hide();
        return m;
    };
    EXPECT_EQ(mask() & 0x40004u, 0x40004u) << "outputs 3 and 19 are fed by channel 3";
    const size_t n = queue().size();
    // Switching the filter off empties its curve, queues a notice, and clears the outputs fed by
    // the channel from the mask. Switching it back on restores both.
    pressControl(s, s.controls, setupPm::idOn);
    EXPECT_EQ(cf->pFilters[2][0].on, 0);
    EXPECT_TRUE(s.shapes().curve(2, 0).points.isEmpty());
    EXPECT_EQ(queueFrom(n), texts{"^PFILT 3"});
    EXPECT_EQ(mask() & 0x40004u, 0u);
    pressControl(s, s.controls, setupPm::idOn);
    EXPECT_FALSE(s.shapes().curve(2, 0).points.isEmpty());
    EXPECT_EQ(mask() & 0x40004u, 0x40004u);
}

// Channels that give no EQ channel for the current input make eqChan() return 0. Then knob turns,
// the on switch and pink noise change no filter and queue nothing, and painting still works.
TEST_F(Pm, ChannelsWithoutAnEqChannelTakeNoEdits)
{
    setupPm s;
    show(s);
    struct guardCase {
        int input, channel;
    } cases[] = {{0, 20}, {1, 0}, {0, -3}, {2, 30}};
    cf->mapChs[6] = 40;
    for (const guardCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input << "/" << c.channel);
        cf->rtaInput = c.input;
        st.curChannel = c.channel;   // as another screen may leave it
        // Hiding and showing again makes the screen pick up the channel just written to
        // st.curChannel.
        s.hide();
        show(s);
        EXPECT_EQ(s.eqChan(), 0);
        const SharedConfig keep = *cf;
        const size_t n = queue().size();
        for (int id : {setupPm::idFreq, setupPm::idQ, setupPm::idGain}) {
            focusOn(s, id);
            turn(s, 3);
        }
        pressControl(s, s.controls, setupPm::idOn);
        pressControl(s, s.controls, setupPm::idPink);
        EXPECT_FALSE(st.pinkNoiseOn);
        EXPECT_EQ(queueFrom(n), texts{});
        // Only the filter table is compared, so the check covers every channel's filters, not just
        // the one on screen.
        EXPECT_EQ(memcmp(&keep.pFilters, &cf->pFilters, sizeof keep.pFilters), 0);
        picture(s);    // paints without values
    }
}

// cf->pinkNoise has one bit per channel: channel 3 gives 4 (bit 2) and channel 4 gives 8 (bit 3).
// The noise follows the channel when it steps, and hiding the screen switches off both the noise
// and the analyser.
TEST_F(Pm, PinkNoiseFollowsTheChannelAndStopsOnHide)
{
    setupPm s;
    open(s, 3);
    size_t n = queue().size();
    pressControl(s, s.controls, setupPm::idPink);
    EXPECT_TRUE(st.pinkNoiseOn);
    EXPECT_EQ(cf->pinkNoise, 4u);
    EXPECT_EQ(queueFrom(n), texts{"^PINKNOISE"});
    n = queue().size();
    pressControl(s, s.controls, setupPm::idNext);
    EXPECT_EQ(st.curChannel, 4);
    EXPECT_EQ(cf->pinkNoise, 8u);
    EXPECT_EQ(queueFrom(n), (texts{"^PINKNOISE", "^RTA"})) << "the noise moves before the analyser";
    n = queue().size();
    s.hide();
    EXPECT_EQ(queueFrom(n), (texts{"_PINKNOISE OFF", "^RTA"}));
    EXPECT_FALSE(st.pinkNoiseOn);
    EXPECT_EQ(cf->rta, 0);
    EXPECT_TRUE(waitFor([] { return cf->pinkNoise == 0; })) << "the engine stops the noise";
    // The engine ends the analyser with "*UNREG RTA" on the link, which can arrive after hide
    // returns, so the test polls for it.
    ASSERT_TRUE(waitFor([&] { return !link().empty() && link().back() == "*UNREG RTA"; }));
}

// Each press of the input button cycles 0→2→1→0, with an unknown value such as 7 going to 0, and
// ends with "^RTA". Moving from Line Out channel 20 to Line In falls back to channel 1, and
// rtaChannel follows curChannel.
TEST_F(Pm, InputCycleAndChannelSteps)
{
    setupPm s;
    show(s);
    struct inputCase {
        int input, channel;
        int nextInput, nextChannel;
    } cases[] = {{0, 5, 2, 5}, {2, 5, 1, 5}, {1, 5, 0, 5}, {7, 5, 0, 5}, {2, 20, 1, 1}};
    for (const inputCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input << "/" << c.channel);
        // Input 2 is set before setChannel so that channels up to 24 are accepted; the input under
        // test is written afterwards.
        cf->rtaInput = 2;
        s.setChannel(c.channel);
        cf->rtaInput = c.input;
        const size_t n = queue().size();
        pressControl(s, s.controls, setupPm::idInput);
        EXPECT_EQ(cf->rtaInput, c.nextInput);
        EXPECT_EQ(st.curChannel, c.nextChannel);
        EXPECT_EQ(cf->rtaChannel, c.nextChannel);
        EXPECT_EQ(queueFrom(n).back(), "^RTA");
    }
    struct stepCase {
        int input, from;
        QPoint at;
        int to;
    } steps[] = {
        {0, 16, {150, 30}, 16}, {2, 16, {150, 30}, 17}, {2, 24, {179, 57}, 24},
        {0, 1, {10, 3}, 1}, {0, 2, {10, 3}, 1}, {0, 2, {125, 30}, 3},
    };
    // Taps at these points step the channel, which stops at its ends. With input 0, channel 16
    // does not step up; with input 2, 16 steps to 17 but 24 does not step up; channel 1 does not
    // step down.
    for (const stepCase& c : steps) {
        cf->rtaInput = c.input;
        s.setChannel(c.from);
        tap(s, c.at);
        // A tap may open the channel selector; hiding it keeps the next tap from landing on it.
        if (chSel)
            chSel->hide();
        EXPECT_EQ(st.curChannel, c.to) << c.from << " " << c.at.x();
    }
}

TEST_F(Pm, FiltersCopiedOnTheCopyScreenAppearHere)
{
    cf->rtaInput = 0;
    for (int k = 0; k < 3; ++k)
        cf->pFilters[1][k] = {1, 300 * (k + 1), 10 + 5 * k, 20 * k - 20};
    setupPm pm;
    show(pm);
    pm.setChannel(5);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(pm.shapes().curve(4, k).points.isEmpty());
    // The screen is hidden while the copy runs, so the curves it shows next must be recomputed
    // from the copied filters.
    pm.hide();
    {
        setupEqCopy copy;
        show(copy);
        copy.controls.combo(setupEqCopy::idFrom).setCurrent(1);
        copy.controls.combo(setupEqCopy::idTo).setCurrent(4);
        pressControl(copy, copy.controls, setupEqCopy::idAction);
        copy.hide();
    }
    // The test waits for the copy's "^PFILT 5" notice before showing the screen again.
    ASSERT_TRUE(standin->waitMessage("^PFILT 5", 5000, "q"));
    show(pm);
    EXPECT_EQ(pm.eqChan(), 5);
    for (int k = 0; k < 3; ++k) {
        // A separate curve set computed from channel 2's values gives the points and bounds that
        // channel 5 must now show.
        filterCurves want(parametricVariant);
        const pFilter& f = cf->pFilters[1][k];
        want.calcFiltCurve(4, k, {f.on, f.freq, f.q, f.gain});
        EXPECT_EQ(pm.shapes().curve(4, k).points, want.curve(4, k).points) << k;
        EXPECT_EQ(pm.shapes().curve(4, k).bounds, want.curve(4, k).bounds) << k;
    }
}

TEST_F(Pm, Gallery)
{
    engine("set chanName 1 Right");
    setupPm s;
    open(s, 2);
    cf->pFilters[1][0] = {1, 1000, 10, 60};     // selected
    cf->pFilters[1][1] = {0, 200, 14, 40};      // off
    cf->pFilters[1][2] = {1, 5000, 20, -45};    // below the line
    s.changed();
    // The field the knob edits wears the light blue focus look, alone.
    const int fields[] = {setupPm::idFilter, setupPm::idFreq, setupPm::idQ, setupPm::idGain};
    const auto focused = [&](const QImage& img, int id) {
        // More than 500 pixels of the light blue (0xc0,0xc0,0xff) inside a field's rectangle count
        // as that field having the focus look.
        return pixelCount::count(img, s.controls.rect(id), QColor(0xc0, 0xc0, 0xff)) > 500;
    };
    const QImage three = gallery::grab(&s, "setup_pm_three_filters");
    for (int id : fields)
        EXPECT_FALSE(focused(three, id)) << id;
    struct focusPicture {
        int id;
        const char* name;
    } focuses[] = {
        {setupPm::idFilter, "setup_pm_focus_filter"}, {setupPm::idFreq, "setup_pm_focus_freq"},
        {setupPm::idQ, "setup_pm_focus_q"}, {setupPm::idGain, "setup_pm_focus_gain"},
    };
    for (const focusPicture& f : focuses) {
        focusOn(s, f.id);
        const QImage img = gallery::grab(&s, f.name);
        for (int id : fields)
            EXPECT_EQ(focused(img, id), id == f.id) << f.name << " field " << id;
    }
    // Output 5 is fed by channel 2 and labelled 'R' for the Line Out picture.
    cf->mapChs[4] = 1;
    cf->mapIds[4] = 'R';
    pressControl(s, s.controls, setupPm::idPink);
    cf->rtaInput = 2;
    s.setChannel(5);
    const QImage pink = gallery::grab(&s, "setup_pm_line_out_pink");
    const QRect pinkButton = s.controls.rect(setupPm::idPink);
    EXPECT_TRUE(pixelCount::near(pink.pixelColor(pinkButton.center().x(), pinkButton.top() + 6),
                                 paintKit::top(paintKit::look::pink)));
    cf->rtaInput = 1;
    s.setChannel(12);
    const QImage warning = gallery::grab(&s, "setup_pm_line_in_warning");
    // The EQ graph's area, where the red warning for Line In channel 12 appears. The Line Out
    // picture must show no red there.
    const QRect eqGraph(20, 280, 755, 135);
    const QColor warningRed(255, 80, 60);
    EXPECT_GT(pixelCount::count(warning, eqGraph, warningRed), 100) << "the red warning";
    EXPECT_EQ(pixelCount::count(pink, eqGraph, warningRed), 0);
}

} // namespace
