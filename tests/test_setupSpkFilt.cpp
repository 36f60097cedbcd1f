// The speaker filter screen: the in-place frequency editing table, the
// knob's steps and clamps, the minimum-Q table and when its raises are
// announced (any stored Q changed: "^SPKFILT" at the next tick; a nil net
// effect: silence), many edits in one tick giving one notice while the
// master switch sends at once (and, with the real timer, in the stand-in's
// log), the double tap and keyboard entries, the channel clamp and a
// configuration without channels, pink noise, and pictures.
#include "channelScreenFixture.h"

#include "core/windowServer.h"
#include "core/zk.h"
#include "gallery.h"
#include "pixelCount.h"
#include "setup/setupSpkFilt.h"
#include "widgets/chanSel.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"

#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

// Each test starts with aeqCalc 0, under which the minimum-Q rule holds, and with the filters
// switched off, then opens the top window.
struct Spk : channelScreenFixture {
    void SetUp() override
    {
        channelScreenFixture::SetUp();
        if (IsSkipped() || !cf)
            return;
        cf->aeqCalc = 0;
        cf->spkFiltEnable = 0;
        openTopWindow();
    }
    void open(setupSpkFilt& s, int channel)
    {
        show(s);
        // With the tick timer stopped, notices go out only on explicit tick() calls, so each test
        // decides when pending edits are sent.
        s.tickTimer()->stop();
        // Channels count from 1: channel 2 edits cf->spkFilters[1].
        s.setChannel(channel);
    }
};

// A key as the screen gets it: digits carry their character.
void key(setupSpkFilt& s, int k)
{
    // Digit keys carry '0'..'9'; every other key carries 0.
    const int ch = k >= Qt::Key_0 && k <= Qt::Key_9 ? '0' + (k - Qt::Key_0) : 0;
    s.keyEvent(k, ch);
}

TEST_F(Spk, InPlaceFrequencyEditing)
{
    setupSpkFilt s;
    open(s, 2);
    focusOn(s, setupSpkFilt::idFreq);
    spkFilter& f = cf->spkFilters[1][0];
    // Arrows step by the size of the starting value: 1 at 24, 5 at 990, 10 from 1000 up to 4999,
    // 50 from 5000 (9999 to 10049) and 100 from 10000, held within 20..20000 (19950 to 20000). A
    // step that changes nothing, or a key such as Q, marks nothing.
    struct editCase {
        int start;
        std::vector<int> keys;
        const char* text;
        bool red;
        int stored;
        bool marked;
    } cases[] = {
        {1000, {Qt::Key_Right}, "1010", false, 1010, true},
        {1000, {Qt::Key_Left}, "990", false, 990, true},
        {990, {Qt::Key_Left}, "985", false, 985, true},
        {4999, {Qt::Key_Right}, "5009", false, 5009, true},
        {5000, {Qt::Key_Right}, "5050", false, 5050, true},
        {9999, {Qt::Key_Right}, "10049", false, 10049, true},
        {19950, {Qt::Key_Right}, "20000", false, 20000, true},
        {10000, {Qt::Key_Right}, "10100", false, 10100, true},
        {24, {Qt::Key_Left}, "23", false, 23, true},
        {20, {Qt::Key_Down}, "20", false, 20, false},
        {20000, {Qt::Key_Up}, "20000", false, 20000, false},
        {1000, {Qt::Key_5}, "10005", false, 10005, true},
        {1000, {Qt::Key_5, Qt::Key_6}, "10005", false, 10005, true},   // five characters at most
        {1000, {Qt::Key_Backspace}, "100", false, 100, true},
        {1000, {Qt::Key_Backspace, Qt::Key_Backspace}, "10", true, 100, true},
        {1000, {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace}, "", true, 100, true},
        {1000, {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Up},
         "1", true, 100, true},
        {1000, {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Up,
                Qt::Key_Down}, "20", false, 20, true},
        {1000, {Qt::Key_Q}, "1000", false, 1000, false},
    };
    // A digit appends, up to five characters, and Backspace drops the last one. A text below 20
    // turns red and keeps the last stored value: 1000 with two Backspaces shows "10" but stores
    // 100. From an empty box, Up shows a red "1", and a Down after it gives 20, which is stored.
    for (const editCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " then " << c.keys.size() << " keys");
        // Fields are freq, Q and gain, in that order; each case starts at Q 10 and gain 0.
        f = {c.start, 10, 0};
        s.setChannel(2);         // the box shows the stored value again, in black
        // The tick clears what the previous case marked, so each case's pending() reflects its own
        // keys only.
        s.tick();
        ASSERT_FALSE(s.pending());
        for (int k : c.keys)
            key(s, k);
        EXPECT_EQ(s.freqText(), QString::fromLatin1(c.text));
        EXPECT_EQ(s.freqRed(), c.red);
        EXPECT_EQ(f.freq, c.stored);
        EXPECT_EQ(s.pending(), c.marked);
    }
    // The knob moves the frequency by 1 Hz per event, whatever its size.
    f = {1000, 10, 0};
    s.setChannel(2);
    // turn sends one event; its size of 5 or -3 still moves just 1 Hz each way.
    turn(s, 5);
    EXPECT_EQ(f.freq, 1001);
    turn(s, -3);
    EXPECT_EQ(f.freq, 1000);
    // Keys do nothing without the frequency's focus.
    focusOn(s, setupSpkFilt::idGain);
    key(s, Qt::Key_5);
    EXPECT_EQ(s.freqText(), QStringLiteral("1000"));
}

TEST_F(Spk, TypedDigitsAnnounceIntermediateValues)
{
    setupSpkFilt s;
    open(s, 1);
    focusOn(s, setupSpkFilt::idFreq);
    cf->spkFilters[0][0] = {1000, 10, 0};
    s.setChannel(1);
    // Four Backspaces empty the box, and the tick clears the marks they left.
    for (int i = 0; i < 4; ++i)
        key(s, Qt::Key_Backspace);
    s.tick();
    // Typing 2500 into the empty box: "2" is below 20, red and not stored (100 stays); 25, 250 and
    // 2500 are each stored and marked.
    struct digit {
        int k;
        bool red;
        int stored;
    } digits[] = {{Qt::Key_2, true, 100}, {Qt::Key_5, false, 25}, {Qt::Key_0, false, 250},
                  {Qt::Key_0, false, 2500}};
    const size_t n = queue().size();
    int notices = 0;
    for (const digit& d : digits) {
        key(s, d.k);
        EXPECT_EQ(s.freqRed(), d.red);
        EXPECT_EQ(cf->spkFilters[0][0].freq, d.stored);
        notices += s.pending();
        s.tick();
    }
    // Three notices, one per tick after each stored digit; the red first digit sent none.
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(queueFrom(n), texts(3, "^SPKFILT"));
}

TEST_F(Spk, KnobStepsAndClamps)
{
    setupSpkFilt s;
    open(s, 3);
    cf->aeqCalc = 1;       // no minimum Q here
    spkFilter& f = cf->spkFilters[2][0];
    // Q is held within 1..100 and gain within -600..120. A value already outside, such as Q -7, is
    // brought into range by any step and marked; a step at a bound changes and marks nothing. Gain
    // takes the whole delta: 0 with -25 gives -25.
    struct knobCase {
        int button;
        int32_t spkFilter::*member;
        int start, delta, result;
        bool marked;
    } cases[] = {
        {setupSpkFilt::idQ, &spkFilter::q, 10, 5, 15, true},
        {setupSpkFilt::idQ, &spkFilter::q, 2, -5, 1, true},
        {setupSpkFilt::idQ, &spkFilter::q, 1, -1, 1, false},
        {setupSpkFilt::idQ, &spkFilter::q, 98, 9, 100, true},
        {setupSpkFilt::idQ, &spkFilter::q, -7, 1, 1, true},
        {setupSpkFilt::idGain, &spkFilter::gain, -600, -1, -600, false},
        {setupSpkFilt::idGain, &spkFilter::gain, 115, 9, 120, true},
        {setupSpkFilt::idGain, &spkFilter::gain, 0, -25, -25, true},
    };
    for (const knobCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.start << " " << c.delta);
        focusOn(s, c.button);
        f = {1000, 10, 0};
        f.*c.member = c.start;
        s.tick();
        turn(s, c.delta);
        EXPECT_EQ(f.*c.member, c.result);
        EXPECT_EQ(s.pending(), c.marked);
    }
    // The filter choice is held within 1..9.
    focusOn(s, setupSpkFilt::idFilter);
    // selected() counts from 0, so the nine choices read 0..8: +20 stops at 8, -3 then gives 5,
    // and -20 stops at 0.
    struct selCase {
        int delta, sel;
    } sels[] = {{20, 8}, {-3, 5}, {-20, 0}};
    for (const selCase& c : sels) {
        turn(s, c.delta);
        EXPECT_EQ(s.selected(), c.sel);
    }
}

TEST_F(Spk, MinimumQTable)
{
    // Minimum Q in tenths by band: 9 above 15000 Hz, 7 above 12000, 5 above 8000, 4 above 5000, 3
    // above 2000, and none at 2000 and below, negative frequencies included.
    struct minCase {
        int freq, q;
    } cases[] = {{20000, 9}, {15001, 9}, {15000, 7}, {12001, 7}, {12000, 5}, {8001, 5}, {8000, 4},
                 {5001, 4}, {5000, 3}, {2001, 3}, {2000, 0}, {20, 0}, {-5, 0}};
    for (const minCase& c : cases)
        EXPECT_EQ(setupSpkFilt::minimumQ(c.freq), c.q) << c.freq;
}

TEST_F(Spk, MinimumQRaisesAndWhenTheyAreAnnounced)
{
    setupSpkFilt s;
    open(s, 1);
    focusOn(s, setupSpkFilt::idQ);
    // 16000 Hz at Q x10 9: one step down is raised back; nothing is marked.
    cf->spkFilters[0][0] = {16000, 9, 0};
    size_t n = queue().size();
    // Q 9 is the minimum at 16000 Hz, so the step to 8 is raised back and the edit changes
    // nothing.
    turn(s, -1);
    EXPECT_EQ(cf->spkFilters[0][0].q, 9);
    EXPECT_FALSE(s.pending());
    s.tick();
    EXPECT_EQ(queueFrom(n), texts{});

    // A raise on another channel is announced at the next tick, once.
    cf->spkFilters[6][4] = {9000, 2, 0};
    cf->spkFilters[5][3] = {16000, -5, 0};    // negative: left alone
    cf->spkFilters[0][0] = {1000, 10, 0};
    n = queue().size();
    // Channel 1's Q goes from 10 to 11, and the rule sweeps every channel: channel 7's fifth
    // filter, at 9000 Hz, is raised from 2 to 5, its band's minimum.
    turn(s, 1);
    EXPECT_EQ(cf->spkFilters[6][4].q, 5);
    EXPECT_EQ(cf->spkFilters[5][3].q, -5);
    EXPECT_EQ(queueFrom(n), texts{});
    s.tick();
    // Two ticks give one notice: the raise is sent once.
    s.tick();
    EXPECT_EQ(queueFrom(n), texts{"^SPKFILT"});

    // An edit whose own value holds still counts when the rule raised another.
    cf->spkFilters[0][0] = {16000, 9, 0};
    cf->spkFilters[9][8] = {3000, 1, 0};
    n = queue().size();
    turn(s, -1);
    // 3000 Hz lies above 2000, so Q 1 is raised to 3, and that raise alone causes the notice.
    EXPECT_EQ(cf->spkFilters[9][8].q, 3);
    s.tick();
    EXPECT_EQ(queueFrom(n), texts{"^SPKFILT"});

    // Typing 2500 in place raises Q x10 2 to 3; the keyboard leaves it.
    focusOn(s, setupSpkFilt::idFreq);
    cf->spkFilters[0][0] = {1000, 2, 0};
    s.setChannel(1);
    for (int i = 0; i < 4; ++i)
        key(s, Qt::Key_Backspace);
    for (int k : {Qt::Key_2, Qt::Key_5, Qt::Key_0, Qt::Key_0})
        key(s, k);
    EXPECT_EQ(cf->spkFilters[0][0].freq, 2500);
    // 2500 Hz needs at least 3, so Q 2 is raised as soon as the last digit is stored.
    EXPECT_EQ(cf->spkFilters[0][0].q, 3);

    // Constant bandwidth: no minimum at any frequency.
    cf->aeqCalc = 1;
    focusOn(s, setupSpkFilt::idQ);
    cf->spkFilters[0][0] = {19000, 2, 0};
    turn(s, -1);
    // Q 2 at 19000 Hz may now drop to 1.
    EXPECT_EQ(cf->spkFilters[0][0].q, 1);
}

TEST_F(Spk, QRuleButton)
{
    setupSpkFilt s;
    open(s, 1);
    // The mode button sets aeqCalc to 0 from 1 or 2 and to 1 from 0, queuing ^AEQCALC at once.
    // Going to 0 raises a 13000 Hz filter at Q 3 to 7 and announces it as ^SPKFILT at the next
    // tick; at Q 8, or when going to 1, nothing is raised.
    struct ruleCase {
        int before, after;
        bool lowQ;          // a filter below its minimum before the tap
        texts atOnce, atTick;
    } cases[] = {
        {1, 0, true, {"^AEQCALC"}, {"^SPKFILT"}},
        {2, 0, true, {"^AEQCALC"}, {"^SPKFILT"}},
        {1, 0, false, {"^AEQCALC"}, {}},
        {0, 1, true, {"^AEQCALC"}, {}},
    };
    for (const ruleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " low " << c.lowQ);
        cf->aeqCalc = c.before;
        cf->spkFilters[11][2] = {13000, c.lowQ ? 3 : 8, 0};
        // This tick clears earlier marks, so only the press's own effects are counted.
        s.tick();
        const size_t n = queue().size();
        pressControl(s, s.controls, setupSpkFilt::idMode);
        EXPECT_EQ(cf->aeqCalc, c.after);
        EXPECT_EQ(queueFrom(n), c.atOnce);
        EXPECT_EQ(cf->spkFilters[11][2].q, !c.lowQ ? 8 : c.after == 0 ? 7 : 3);
        s.tick();
        texts want = c.atOnce;
        want.insert(want.end(), c.atTick.begin(), c.atTick.end());
        EXPECT_EQ(queueFrom(n), want);
    }
    // The touch zone reaches 10 pixels above and below the button.
    cf->aeqCalc = 0;
    tap(s, QPoint(445, 18));
    EXPECT_EQ(cf->aeqCalc, 1);
}

TEST_F(Spk, EditsInOneTickGiveOneNoticeTheSwitchSendsAtOnce)
{
    setupSpkFilt s;
    open(s, 4);
    focusOn(s, setupSpkFilt::idQ);
    cf->spkFilters[3][0] = {1000, 10, 0};
    const size_t n = queue().size();
    // Five Q steps and one gain change all land before a single tick.
    for (int i = 0; i < 5; ++i)
        turn(s, 1);
    focusOn(s, setupSpkFilt::idGain);
    turn(s, -10);
    EXPECT_EQ(queueFrom(n), texts{});
    s.tick();
    // One notice covers all six edits; Q has reached 15.
    EXPECT_EQ(queueFrom(n), texts{"^SPKFILT"});
    EXPECT_EQ(cf->spkFilters[3][0].q, 15);
    s.tick();
    EXPECT_EQ(queueFrom(n), texts{"^SPKFILT"});
    // The enable switch queues its ^SPKFILT at the press, without waiting for a tick.
    pressControl(s, s.controls, setupSpkFilt::idEnable);
    EXPECT_EQ(cf->spkFiltEnable, 1);
    EXPECT_EQ(queueFrom(n), (texts{"^SPKFILT", "^SPKFILT"})) << "the switch does not wait";
}

TEST_F(Spk, MergedNoticesInTheEngineLog)
{
    setupSpkFilt s;
    show(s);              // the real 100 ms tick runs
    s.setChannel(2);
    focusOn(s, setupSpkFilt::idGain);
    // Counts the ^SPKFILT entries the engine logged on channel "q".
    auto spkfilts = [&] {
        int count = 0;
        for (const engineLogEntry& e : standin->log())
            count += e.channel == "q" && e.text == "^SPKFILT";
        return count;
    };
    for (int batch = 1; batch <= 2; ++batch) {
        for (int i = 0; i < 8; ++i)
            turn(s, 1);
        // The count must reach the batch number, so the eight steps of each batch are logged as a
        // single notice.
        ASSERT_TRUE(waitFor([&] { return spkfilts() == batch; })) << "batch " << batch;
    }
    // Sixteen single steps in all leave the gain at 16.
    EXPECT_EQ(cf->spkFilters[1][0].gain, 16);
    pressControl(s, s.controls, setupSpkFilt::idEnable);
    ASSERT_TRUE(waitFor([&] { return spkfilts() == 3; }));
    EXPECT_EQ(spkfilts(), 3) << "sixteen edits and the switch: three notices";
}

TEST_F(Spk, DoubleTapAndKeyboardEntries)
{
    setupSpkFilt s;
    open(s, 1);
    // Two presses on the frequency open the keyboard when they are 399 ms or less apart; 400 ms or
    // more do not. advance(1000) before each pair keeps the previous pair's press from counting.
    struct tapCase {
        int gap;
        bool opens;
    } taps[] = {{300, true}, {500, false}, {399, true}, {400, false}};
    for (const tapCase& c : taps) {
        if (keyboard)
            keyboard->hide();
        advance(1000);
        pressControl(s, s.controls, setupSpkFilt::idFreq);
        advance(c.gap);
        pressControl(s, s.controls, setupSpkFilt::idFreq);
        EXPECT_EQ(keyboard != nullptr && keyboard->isVisible(), c.opens) << c.gap;
        // In every case the first press gives the frequency the focus.
        EXPECT_EQ(s.focused(), setupSpkFilt::focusOn::freq);
    }
    // Entries outside 20..20000, such as 19 and 25000, and non-numeric text leave 700 in place
    // unmarked; 20 is stored, and retyping 700 is still marked.
    struct entryCase {
        const char* typed;
        int stored;
        bool marked;
    } entries[] = {{"abc", 700, false}, {"19", 700, false}, {"25000", 700, false},
                   {"20", 20, true}, {"700", 700, true}};
    for (const entryCase& c : entries) {
        SCOPED_TRACE(c.typed);
        cf->spkFilters[0][0] = {700, 10, 0};
        s.setChannel(1);
        s.tick();
        if (keyboard)
            keyboard->hide();
        advance(1000);
        pressControl(s, s.controls, setupSpkFilt::idFreq);
        advance(10);
        pressControl(s, s.controls, setupSpkFilt::idFreq);
        ASSERT_TRUE(keyboard && keyboard->isVisible());
        keyboard->text = c.typed;
        keyboardTap(keyboard->okButton);
        EXPECT_EQ(cf->spkFilters[0][0].freq, c.stored);
        EXPECT_EQ(s.pending(), c.marked);
        // Afterwards the box shows the stored value in black, whether or not the entry was taken.
        EXPECT_EQ(s.freqText(), QString::number(c.stored));
        EXPECT_FALSE(s.freqRed());
    }
}

TEST_F(Spk, ChannelClampAndNoChannels)
{
    // sanitize holds the channel within 1..numChans: 12 becomes 8 and 0 becomes 1, while -3
    // becomes the last channel, 8, not the first.
    struct clampCase {
        int numChans, cur, after;
    } cases[] = {{8, 12, 8}, {8, 0, 1}, {8, -3, 8}, {16, 16, 16}, {16, 5, 5}};
    for (const clampCase& c : cases) {
        cf->numChans = c.numChans;
        st.curChannel = c.cur;
        setupSpkFilt s;
        s.sanitize();
        EXPECT_EQ(st.curChannel, c.after) << c.numChans << "/" << c.cur;
    }
    // Without channels nothing is edited, whatever is tapped or turned.
    cf->numChans = 0;
    st.curChannel = 3;
    setupSpkFilt s;
    show(s);
    s.tickTimer()->stop();
    // With no channels the screen reports channel 0.
    EXPECT_EQ(s.channel(), 0);
    // A copy of the whole block, to compare the filters with afterwards.
    const SharedConfig keep = *cf;
    const size_t n = queue().size();
    for (int id : {setupSpkFilt::idQ, setupSpkFilt::idGain, setupSpkFilt::idFreq, setupSpkFilt::idFilter}) {
        focusOn(s, id);
        turn(s, 2);
        key(s, Qt::Key_5);
    }
    pressControl(s, s.controls, setupSpkFilt::idPink);
    pressControl(s, s.controls, setupSpkFilt::idNext);
    pressControl(s, s.controls, setupSpkFilt::idPrev);
    s.tick();
    EXPECT_EQ(queueFrom(n), texts{});
    // memcmp shows that no byte of any filter changed.
    EXPECT_EQ(memcmp(&keep.spkFilters, &cf->spkFilters, sizeof keep.spkFilters), 0);
    EXPECT_FALSE(st.pinkNoiseOn);
    picture(s);
}

TEST_F(Spk, ChannelStepsSelectorAndTaps)
{
    cf->numChans = 8;
    setupSpkFilt s;
    open(s, 8);
    pressControl(s, s.controls, setupSpkFilt::idNext);
    // Next on the last channel stays at 8; it does not wrap.
    EXPECT_EQ(st.curChannel, 8);
    // (70, 50): the channel button over "-": the selector opens, the channel steps.
    cf->rtaInput = 2;
    tap(s, QPoint(70, 50));
    ASSERT_TRUE(chSel && chSel->isVisible());
    EXPECT_EQ(cf->rtaInput, 1) << "the selector lists processing channels";
    EXPECT_EQ(st.curChannel, 7);
    // Picking 3 in the selector sets both the shared channel and the screen's own.
    emit chSel->sel(3);
    EXPECT_EQ(st.curChannel, 3);
    EXPECT_EQ(s.channel(), 3);
    // Below row 80 nothing happens.
    focusOn(s, setupSpkFilt::idQ);
    // 32 pixels below the gain box lies past row 80, so the tap leaves the focus on Q.
    tap(s, s.controls.center(setupSpkFilt::idGain) + QPoint(0, 32));
    EXPECT_EQ(s.focused(), setupSpkFilt::focusOn::q);
    // The focus survives hide, show and a channel change.
    s.hide();
    show(s);
    // Prev takes the screen from 3 to 2, and the Q focus is kept.
    pressControl(s, s.controls, setupSpkFilt::idPrev);
    EXPECT_EQ(s.focused(), setupSpkFilt::focusOn::q);
    // A red box shows the stored value again after a channel change.
    focusOn(s, setupSpkFilt::idFreq);
    key(s, Qt::Key_Backspace);
    key(s, Qt::Key_Backspace);
    key(s, Qt::Key_Backspace);
    EXPECT_TRUE(s.freqRed());
    // Next moves from 2 to 3, so the box shows channel 3's stored frequency, spkFilters[2][0], in
    // black.
    pressControl(s, s.controls, setupSpkFilt::idNext);
    EXPECT_FALSE(s.freqRed());
    EXPECT_EQ(s.freqText(), QString::number(cf->spkFilters[2][0].freq));
}

TEST_F(Spk, NothingHasTheFocusAfterConstruction)
{
    setupSpkFilt s;
    open(s, 1);
    // A new screen starts with no field focused, so the knob edits nothing and the filter choice
    // stays 0.
    EXPECT_EQ(s.focused(), setupSpkFilt::focusOn::none);
    const SharedConfig keep = *cf;
    turn(s, 3);
    EXPECT_EQ(memcmp(&keep.spkFilters, &cf->spkFilters, sizeof keep.spkFilters), 0);
    EXPECT_EQ(s.selected(), 0);
}

TEST_F(Spk, PinkNoise)
{
    setupSpkFilt s;
    open(s, 3);
    size_t n = queue().size();
    pressControl(s, s.controls, setupSpkFilt::idPink);
    // Channel 3 gives pinkNoise 4; Next to channel 4 gives 8, each with its own ^PINKNOISE.
    EXPECT_EQ(cf->pinkNoise, 4u);
    pressControl(s, s.controls, setupSpkFilt::idNext);
    EXPECT_EQ(cf->pinkNoise, 8u);
    EXPECT_EQ(queueFrom(n), (texts{"^PINKNOISE", "^PINKNOISE"}));
    // A knob filter choice repeats it for the same channel.
    focusOn(s, setupSpkFilt::idFilter);
    n = queue().size();
    // Turning the filter choice on the same channel sends ^PINKNOISE again.
    turn(s, 1);
    EXPECT_EQ(queueFrom(n), texts{"^PINKNOISE"});
    n = queue().size();
    s.hide();
    // Hiding the screen while the noise plays sends _PINKNOISE OFF at once.
    EXPECT_EQ(queueFrom(n), texts{"_PINKNOISE OFF"});
    EXPECT_FALSE(st.pinkNoiseOn);
    // The field returns to 0 later, so the test waits for it.
    EXPECT_TRUE(waitFor([] { return cf->pinkNoise == 0; }));
    n = queue().size();
    show(s);
    s.hide();
    EXPECT_EQ(queueFrom(n), texts{}) << "no noise, no stop";
}

TEST_F(Spk, Gallery)
{
    // Channel 1 gets a name before the pictures.
    engine("set chanName 0 Left");
    setupSpkFilt s;
    open(s, 1);
    // Nine filters spread across the band, in freq, Q, gain order, including one at the 20 Hz edge
    // and one at Q 1.
    const spkFilter filters[9] = {
        {20, 20, 60},      // at 20 Hz, cut at the left edge
        {1000, 1, -60},    // Q 0.1: wider than the plot
        {80, 14, 90},   {250, 50, 120}, {600, 7, -120}, {2500, 20, -240},
        {6000, 30, 40}, {12000, 10, -400}, {18000, 9, 100},
    };
    for (int k = 0; k < 9; ++k)
        cf->spkFilters[0][k] = filters[k];
    cf->spkFiltEnable = 1;
    s.setChannel(1);
    // The field the knob edits wears the light blue focus look, alone; a
    // value being typed is red; lit buttons show their looks' light tops.
    const int fields[] = {setupSpkFilt::idFilter, setupSpkFilt::idFreq, setupSpkFilt::idQ, setupSpkFilt::idGain};
    // A field counts as focused when more than 200 of its pixels are light blue.
    const auto focused = [&](const QImage& img, int id) {
        return pixelCount::count(img, s.controls.rect(id), QColor(0xc0, 0xc0, 0xff)) > 200;
    };
    const auto topOf = [&](const QImage& img, int id) {
        const QRect r = s.controls.rect(id);
        // Samples six pixels below a button's top at its centre column, where the lit look's top
        // colour shows.
        return img.pixelColor(r.center().x(), r.top() + 6);
    };
    const QImage nine = gallery::grab(&s, "setup_spkfilt_nine_filters");
    for (int id : fields)
        EXPECT_FALSE(focused(nine, id)) << id;
    // The enable switch is lit; pink noise is off, so its button is not.
    EXPECT_TRUE(pixelCount::near(topOf(nine, setupSpkFilt::idEnable), paintKit::top(paintKit::look::enabled)));
    EXPECT_FALSE(pixelCount::near(topOf(nine, setupSpkFilt::idPink), paintKit::top(paintKit::look::pink)));
    struct focusPicture {
        int id;
        const char* name;
    } focuses[] = {
        {setupSpkFilt::idFilter, "setup_spkfilt_focus_filter"}, {setupSpkFilt::idFreq, "setup_spkfilt_focus_freq"},
        {setupSpkFilt::idQ, "setup_spkfilt_focus_q"}, {setupSpkFilt::idGain, "setup_spkfilt_focus_gain"},
    };
    const QRect freqValue = s.controls.rect(setupSpkFilt::idFreq);
    for (const focusPicture& f : focuses) {
        focusOn(s, f.id);
        const QImage img = gallery::grab(&s, f.name);
        for (int id : fields)
            EXPECT_EQ(focused(img, id), id == f.id) << f.name << " field " << id;
        // Focus alone never paints the frequency red.
        EXPECT_EQ(pixelCount::count(img, freqValue, QColor(255, 0, 0)), 0) << f.name;
    }
    focusOn(s, setupSpkFilt::idFreq);
    key(s, Qt::Key_Backspace);
    // After a Backspace the frequency is being typed; the press then turns pink noise on.
    pressControl(s, s.controls, setupSpkFilt::idPink);
    cf->aeqCalc = 1;
    const QImage typing = gallery::grab(&s, "setup_spkfilt_freq_red_pink");
    EXPECT_TRUE(focused(typing, setupSpkFilt::idFreq));
    EXPECT_GT(pixelCount::count(typing, freqValue, QColor(255, 0, 0)), 3) << "the typed value red";
    EXPECT_TRUE(pixelCount::near(topOf(typing, setupSpkFilt::idPink), paintKit::top(paintKit::look::pink)));
}

} // namespace
