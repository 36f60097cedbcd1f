// The third-octave EQ screen: the channel model (input, channel and feed to
// EQ channel, band notice, pink mask, notice order) and its guard, the
// input cycle, the knob table (one notice per delivery, also at a limit),
// the touch quirks and the key table, bar tops and the readout side, the
// selector's activity mask, the knob coming back after the options pop-up,
// the analyser subscription on show and hide with frames repainting only
// the analyser, the engine's GUI EQ / GUI LEVELS opening the screens, and
// pictures.
#include "channelScreenFixture.h"
#include "paintLog.h"

#include "core/cmd.h"
#include "core/zk.h"
#include "gallery.h"
#include "screens/rta.h"
#include "screens/rtaOptions.h"
#include "setup/eqChannel.h"
#include "setup/setupEq.h"
#include "setup/setupLv.h"
#include "setup/setupScreenTable.h"
#include "widgets/chanSel.h"

#include <QPaintEvent>
#include <cstring>
#include <memory>

namespace {

// Fixture for the EQ screen; after the base setup it sets 24 outputs, unless the base skipped the
// test or left no config.
struct Eq : channelScreenFixture {
    void SetUp() override
    {
        channelScreenFixture::SetUp();
        if (IsSkipped() || !cf)
            return;
        twentyFourOutputs();
    }
    // Bars are drawn from barX(b)+55 to barX(b)+64, so x+60 falls in the middle of bar b, and y
    // 340 falls inside the bars' height.
    static QPoint bandPoint(setupEq& s, int b) { return QPoint(s.barX(b) + 60, 340); }
};

// Runs without the fixture, so it makes its own SharedConfig, points the global cf at it, and sets
// cf back to nullptr at the end. Mic (0) and Line In (1) take numbers 1..16 as the EQ channel as
// they are. Line Out (2) uses mapChs[number-1]+1: for output 3, mapChs[2]=4 gives channel 5,
// notice "^E4" and pink bit 0x10. For output 20, mapChs[19]=3 gives channel 4. A feed of 16 or -1,
// or a number out of range, gives 0 with no notice and no mask.
TEST(EqChannel, ModelAndGuards)
{
    auto block = std::make_unique<SharedConfig>();
    cf = block.get();
    for (int i = 0; i < 24; ++i)
        cf->mapChs[i] = i % 16;
    cf->mapChs[2] = 4;
    cf->mapChs[6] = 16;     // not a channel
    cf->mapChs[7] = -1;
    struct modelCase {
        int number, input, chan;
        const char* notice;
        uint32_t pink;
    } cases[] = {
        {1, 0, 1, "^E0", 0x1}, {10, 1, 10, "^E9", 0x200}, {11, 0, 11, "^EA", 0x400},
        {16, 1, 16, "^EF", 0x8000}, {17, 0, 0, "", 0}, {0, 0, 0, "", 0}, {-2, 1, 0, "", 0},
        {3, 2, 5, "^E4", 0x10},      // output 3 fed by channel 5
        {20, 2, 4, "^E3", 0x8},      // output 20 fed by channel 4 (index 19 % 16)
        {7, 2, 0, "", 0}, {8, 2, 0, "", 0}, {25, 2, 0, "", 0}, {0, 2, 0, "", 0},
    };
    for (const modelCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + "/" + std::to_string(c.input));
        const int chan = eqChannel::of(c.number, c.input);
        EXPECT_EQ(chan, c.chan);
        EXPECT_EQ(eqChannel::bandNotice(chan), c.notice);
        EXPECT_EQ(eqChannel::pinkMask(chan), c.pink);
    }
    cf = nullptr;
}

// Bit i is set when output i's channel has any non-zero band, bass or treble gain. With
// mapChs[i]=i%16, channel 3 (index 2) feeds outputs 2 and 18. numOutputs limits the bits: 8 keeps
// only bits below 8, 0 and -5 give nothing, and 1000 gives the same mask as 24.
TEST(EqChannel, ActivityMaskByOutput)
{
    auto block = std::make_unique<SharedConfig>();
    cf = block.get();
    cf->numOutputs = 24;
    for (int i = 0; i < 24; ++i)
        cf->mapChs[i] = i % 16;
    cf->eqBands[2][30] = -1;     // channel 3: outputs 2 and 18
    cf->bassGains[5] = 4;        // channel 6: outputs 5 and 21
    cf->trebleGains[15] = 1;     // channel 16: output 15
    cf->chLevels[0] = 50;        // the level does not count
    EXPECT_EQ(eqChannel::activityMask(), (1u << 2) | (1u << 18) | (1u << 5) | (1u << 21) | (1u << 15));
    // Feeds of 99 and -7 drop bits 18 and 21, and the other bits stay.
    cf->mapChs[18] = 99;         // a bad feed stays clear
    cf->mapChs[21] = -7;
    EXPECT_EQ(eqChannel::activityMask(), (1u << 2) | (1u << 5) | (1u << 15));
    struct countCase {
        int outputs;
        uint32_t mask;
    } counts[] = {{8, (1u << 2) | (1u << 5)}, {0, 0}, {-5, 0}, {1000, (1u << 2) | (1u << 5) | (1u << 15)}};
    for (const countCase& c : counts) {
        cf->numOutputs = c.outputs;
        EXPECT_EQ(eqChannel::activityMask(), c.mask) << c.outputs;
    }
    cf = nullptr;
}

TEST_F(Eq, ChannelModelNoticesAndPinkNoise)
{
    cf->mapChs[2] = 4;
    cf->mapChs[6] = 40;
    setupEq s;
    // The constructor itself writes rtaInput, before show().
    EXPECT_EQ(cf->rtaInput, 2) << "building the screen chooses Line Out";
    show(s);
    struct chanCase {
        int input;
        unsigned number;
        bool pinkOn;
        int chan;
        uint32_t pinkMask;    // cf.pinkNoise after, when pink noise is on
        texts notices;
    } cases[] = {
        {2, 3, true, 5, 0x10, {"^PINKNOISE", "^RTA"}},
        {2, 3, false, 5, 0, {"^RTA"}},
        {0, 12, true, 12, 0x800, {"^PINKNOISE", "^RTA"}},
        {1, 16, true, 16, 0x8000, {"^PINKNOISE", "^RTA"}},
        {0, 20, true, 0, 0, {"^PINKNOISE", "^RTA"}},   // no EQ channel: the noise stops
        {2, 7, true, 0, 0, {"^PINKNOISE", "^RTA"}},    // a feed outside 0..15
        {2, 25, true, -1, 0, {}},                      // above the outputs: refused
        {2, 0, true, -1, 0, {}},
    };
    // Each case starts from channel 1 so there is a known start, and the refused cases check that
    // it stays; pinkNoise is filled with 0xdead so that any rewrite can be seen. "^PINKNOISE"
    // comes before "^RTA" only when pink noise is on. Mic number 20 has no EQ channel, so its mask
    // is 0 and the noise stops.
    for (const chanCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.input) + "/" + std::to_string(c.number));
        cf->rtaInput = c.input;
        s.setChannel(1);
        st.pinkNoiseOn = c.pinkOn;
        cf->pinkNoise = 0xdead;
        const size_t n = queue().size();
        s.setChannel(c.number);
        EXPECT_EQ(queueFrom(n), c.notices);
        // A chan of -1 in the table marks a refused number: nothing is sent and the current
        // channel stays at 1.
        if (c.chan < 0) {
            EXPECT_EQ(st.curChannel, 1);
            continue;
        }
        EXPECT_EQ(s.eqChan(), c.chan);
        EXPECT_EQ(st.curChannel, int(c.number));
        EXPECT_EQ(cf->rtaChannel, int(c.number));
        if (c.pinkOn) {
            EXPECT_EQ(cf->pinkNoise, c.pinkMask);
        }
    }
}

// Channel 5 stores its bands at index 4. One knob detent on a band adds 2, so 0 becomes 2, and the
// notice names that index in hex.
TEST_F(Eq, BandNoticeNamesTheEqChannel)
{
    cf->mapChs[2] = 4;
    setupEq s;
    show(s);
    s.setChannel(3);            // Line Out: output 3 fed by channel 5
    tap(s, bandPoint(s, 10));
    cf->eqBands[4][10] = 0;
    const size_t n = queue().size();
    turn(s, 1);
    EXPECT_EQ(cf->eqBands[4][10], 2);
    EXPECT_EQ(queueFrom(n), texts{"^E4"});
}

// Mic has no channel 20, so eqChan() is 0. A band can still be selected, but knob turns, the level
// control and the pink button change no stored value and send nothing; the memcmp against the copy
// proves this. The bass corner is a single value for all channels and still steps by 10 per
// detent, 100 to 110.
TEST_F(Eq, InvalidChannelShowsNoValuesAndTakesNoEdits)
{
    setupEq s;
    show(s);
    cf->rtaInput = 0;
    s.setChannel(20);            // a number kept from Line Out, now Mic
    ASSERT_EQ(s.eqChan(), 0);
    tap(s, bandPoint(s, 3));
    ASSERT_EQ(s.selection(), 3);
    const SharedConfig keep = *cf;
    const size_t n = queue().size();
    turn(s, 5);
    tap(s, s.controls.center(setupEq::idLevel));
    turn(s, 5);
    tap(s, s.controls.center(setupEq::idPink));
    EXPECT_FALSE(st.pinkNoiseOn);
    EXPECT_EQ(queueFrom(n), texts{});
    EXPECT_EQ(memcmp(keep.eqBands, cf->eqBands, sizeof keep.eqBands), 0);
    EXPECT_EQ(memcmp(keep.chLevels, cf->chLevels, sizeof keep.chLevels), 0);
    // The corners belong to no channel and still step.
    tap(s, s.controls.center(setupEq::idBassCorner));
    cf->bassCorner = 100;
    turn(s, 1);
    EXPECT_EQ(cf->bassCorner, 110);
    gallery::grab(&s, "setup_eq_no_channel");
}

// The input cycles 0 to 2 to 1 to 0, and any other value, such as 7, goes to 0. Line In has no
// channel 20, so the channel falls back to 1 and a third notice is sent before the closing "^RTA".
TEST_F(Eq, InputCycle)
{
    setupEq s;
    show(s);
    struct inputCase {
        int input, channel;
        int nextInput, nextChannel;
    } cases[] = {
        {0, 5, 2, 5}, {2, 5, 1, 5}, {1, 5, 0, 5}, {7, 5, 0, 5},
        {2, 20, 1, 1},     // Line In has no channel 20
        {2, 12, 1, 12},
    };
    for (const inputCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.input) + "/" + std::to_string(c.channel));
        // Line Out is set first so that numbers up to 24 are taken; the input is then changed
        // directly in cf without going through the screen.
        cf->rtaInput = 2;
        s.setChannel(unsigned(c.channel));
        cf->rtaInput = c.input;
        const size_t n = queue().size();
        pressControl(s, s.controls, setupEq::idInput);
        EXPECT_EQ(cf->rtaInput, c.nextInput);
        EXPECT_EQ(st.curChannel, c.nextChannel);
        EXPECT_EQ(cf->rtaChannel, c.nextChannel);
        const texts q = queueFrom(n);
        ASSERT_FALSE(q.empty());
        EXPECT_EQ(q.back(), "^RTA");
        EXPECT_EQ(q.size(), c.channel == 20 && c.input == 2 ? 3u : 2u);
    }
}

// Each turn sends exactly one notice, even when the value is already at its limit. Bands step 2
// within -60..60 (10+2 detents gives 14). The treble corner steps 500 within 1500..12000, the bass
// corner steps 10 within 50..300, and gains stop at -60 and 60. The level steps 5 and stops at 100
// (95+3 detents gives 100). Channel 12 uses index 11, notice "^EB".
TEST_F(Eq, KnobTableOneNoticePerDelivery)
{
    cf->rtaInput = 0;
    st.curChannel = 12;
    setupEq s;
    show(s);
    s.setChannel(12);
    struct knobCase {
        QPoint tapAt;
        int32_t* field;
        int start, delta, result;
        const char* notice;
    } cases[] = {
        {bandPoint(s, 30), &cf->eqBands[11][30], 60, 1, 60, "^EB"},
        {bandPoint(s, 0), &cf->eqBands[11][0], -59, -3, -60, "^EB"},
        {bandPoint(s, 5), &cf->eqBands[11][5], 10, 2, 14, "^EB"},
        {s.controls.center(setupEq::idTrebleCorner), &cf->trebleCorner, 12000, 1, 12000, "^BULKCORNERS"},
        {s.controls.center(setupEq::idTrebleCorner), &cf->trebleCorner, 1500, -1, 1500, "^BULKCORNERS"},
        {s.controls.center(setupEq::idTrebleCorner), &cf->trebleCorner, 2000, 3, 3500, "^BULKCORNERS"},
        {s.controls.center(setupEq::idBassCorner), &cf->bassCorner, 50, 1, 60, "^BULKCORNERS"},
        {s.controls.center(setupEq::idBassCorner), &cf->bassCorner, 300, 1, 300, "^BULKCORNERS"},
        {s.controls.center(setupEq::idBassCorner), &cf->bassCorner, 50, -1, 50, "^BULKCORNERS"},
        {QPoint(760, 20), &cf->trebleGains[11], 59, 4, 60, "^TREBLE"},
        {QPoint(660, 20), &cf->bassGains[11], -60, -1, -60, "^BASS"},
        {QPoint(565, 20), &cf->chLevels[11], -200, 1, -195, "^CHLEVEL"},
        {QPoint(565, 20), &cf->chLevels[11], 95, 3, 100, "^CHLEVEL"},
        {QPoint(400, 285), &cf->chLevels[11], 0, 5, 0, nullptr},   // selection cleared
    };
    for (const knobCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.tapAt.x()) + "," + std::to_string(c.tapAt.y()));
        // The tap selects the control first, and the field is written after it, so the tap cannot
        // disturb the start value.
        tap(s, c.tapAt);
        *c.field = c.start;
        const size_t n = queue().size();
        turn(s, c.delta);
        EXPECT_EQ(*c.field, c.result);
        EXPECT_EQ(queueFrom(n), c.notice ? texts{c.notice} : texts{});
    }
}

TEST_F(Eq, TouchQuirks)
{
    cf->rtaInput = 0;
    setupEq s;
    show(s);
    s.setChannel(4);
    // The channel button overlaps "-": the selector opens and the channel steps.
    tap(s, QPoint(65, 30));
    ASSERT_NE(chSel, nullptr);
    EXPECT_TRUE(chSel->isVisible());
    EXPECT_EQ(st.curChannel, 3);
    // Choosing 9 in the selector moves both the current channel and the EQ channel.
    emit chSel->sel(9);
    chSel->hide();
    EXPECT_EQ(st.curChannel, 9);
    EXPECT_EQ(s.eqChan(), 9);
    emit chSel->sel(2);
    EXPECT_EQ(st.curChannel, 9) << "the selector's connection is undone after one choice";
    chSel->hide();

    // "+" stops at the channel count (Mic), at the outputs in Line Out.
    struct stepCase {
        int input, from;
        QPoint at;
        int to;
    } steps[] = {
        {0, 16, {147, 35}, 16}, {2, 16, {147, 35}, 17}, {2, 24, {176, 62}, 24},
        {0, 1, {12, 8}, 1}, {0, 2, {12, 8}, 1}, {0, 2, {130, 35}, 3},
    };
    // Mic stops "+" at 16, while Line Out goes on from 16 to 17 and stops at 24; from channel 1,
    // "-" stays at 1.
    for (const stepCase& c : steps) {
        cf->rtaInput = c.input;
        s.setChannel(unsigned(c.from));
        tap(s, c.at);
        // A tap can open the selector; it is hidden so that it does not cover the next tap.
        if (chSel)
            chSel->hide();
        EXPECT_EQ(st.curChannel, c.to) << c.from << " " << c.at.x();
    }

    // Between two bars nothing happens and nothing repaints; below them the
    // selection clears.
    cf->rtaInput = 0;
    s.setChannel(1);
    tap(s, bandPoint(s, 10));
    ASSERT_EQ(s.selection(), 10);
    EXPECT_EQ(s.analyser()->selBand, 10);
    paintLog log;
    s.installEventFilter(&log);
    // x+70 lies right of bar 10's outline at x+64, so the tap hits no bar; the paint log must then
    // hold only analyser rectangles.
    tap(s, QPoint(s.barX(10) + 60 + 10, 340));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.selection(), 10);
    for (const QRect& r : log.rects)
        EXPECT_EQ(r, setupEq::rtaRect) << "only analyser frames repaint";
    tap(s, QPoint(s.barX(10) + 60 + 9, 390));
    EXPECT_EQ(s.selection(), 10);
    // Taps at x 400 on rows 280, 289 and 391 clear the selection on the screen and in the
    // analyser.
    for (int y : {280, 289, 391}) {
        tap(s, bandPoint(s, 10));
        tap(s, QPoint(400, y));
        EXPECT_EQ(s.selection(), -1) << y;
        EXPECT_EQ(s.analyser()->selBand, -1);
    }
    s.removeEventFilter(&log);
    // chSel is a global made by the screen; deleting it and setting it to null lets later tests
    // start without a selector.
    delete chSel;
    chSel = nullptr;
}

// Shifted digits give 9, 10 and 11, '*' gives 16 and '0' gives 10. Tab wraps 16 to 1, while '+'
// and '-' stop at 16 and 1; an unmapped key such as Q does nothing.
TEST_F(Eq, KeyTable)
{
    cf->rtaInput = 0;
    cf->numChans = 16;
    cf->numOutputs = 16;
    setupEq s;
    show(s);
    struct keyCase {
        int key;
        int from;
        int to;
    } cases[] = {
        {Qt::Key_Exclam, 1, 9}, {Qt::Key_At, 1, 10}, {Qt::Key_NumberSign, 1, 11},
        {Qt::Key_Asterisk, 1, 16}, {Qt::Key_0, 1, 10}, {Qt::Key_5, 1, 5},
        {Qt::Key_Tab, 16, 1}, {Qt::Key_Tab, 3, 4}, {Qt::Key_Plus, 16, 16}, {Qt::Key_Plus, 15, 16},
        {Qt::Key_Minus, 1, 1}, {Qt::Key_Minus, 2, 1}, {Qt::Key_Q, 4, 4},
    };
    for (const keyCase& c : cases) {
        s.setChannel(unsigned(c.from));
        s.keyEvent(c.key, 0);
        EXPECT_EQ(st.curChannel, c.to) << c.key;
    }
    cf->numOutputs = 8;
    s.setChannel(2);
    s.keyEvent(Qt::Key_9, 0);
    EXPECT_EQ(st.curChannel, 2) << "a digit above the outputs changes nothing";

    // Left and Right move a band selection only.
    struct moveCase {
        QPoint select;
        int key, result;
    } moves[] = {
        {bandPoint(s, 29), Qt::Key_Right, 30}, {bandPoint(s, 30), Qt::Key_Right, 30},
        {bandPoint(s, 0), Qt::Key_Left, 0}, {bandPoint(s, 1), Qt::Key_Left, 0},
        {QPoint(660, 20), Qt::Key_Right, setupEq::selBass}, {QPoint(400, 285), Qt::Key_Right, -1},
    };
    for (const moveCase& m : moves) {
        tap(s, m.select);
        s.keyEvent(m.key, 0);
        EXPECT_EQ(s.selection(), m.result);
    }
}

TEST_F(Eq, BarTopsReadoutSideAndBandTable)
{
    // The cases fit top = 342 - gain*5/6 with integer division: 60 gives 292, -30 gives 367, and 7
    // gives 342-5 = 337.
    struct topCase {
        int gain, top;
    } tops[] = {{0, 342}, {60, 292}, {-30, 367}, {-60, 392}, {7, 337}, {-7, 347}};
    for (const topCase& t : tops)
        EXPECT_EQ(setupEq::barTop(t.gain), t.top) << t.gain;
    setupEq s;
    // Bar spacing varies between 22 and 26 pixels, so bar positions come from a table rather than
    // a fixed step.
    const int xs[31] = {0, 22, 44, 70, 92, 116, 140, 163, 185, 210, 233, 255, 279, 303, 326, 349,
                        373, 396, 419, 444, 466, 489, 511, 536, 559, 582, 607, 629, 652, 677, 700};
    for (int b = 0; b < 31; ++b)
        EXPECT_EQ(s.barX(b), xs[b]) << b;
    EXPECT_EQ(s.barLabel(22), "3.1K");
    // The readout switches sides between bands 15 and 16.
    EXPECT_EQ(s.readoutX(15), 419);
    EXPECT_EQ(s.readoutX(16), 373);
}

TEST_F(Eq, PaintingByAreas)
{
    cf->rtaInput = 0;
    setupEq s;
    show(s);
    s.setChannel(1);
    for (int b = 0; b < 31; ++b)
        cf->eqBands[0][b] = 0;
    // With all bands at 0, the bar top is 342, where the grey outline is drawn. Green runs from
    // 343 to 390, and grey again at 391 and at columns x+55 and x+64.
    QImage before = picture(s);
    const int x = s.barX(4) + 60;
    // Each bar: green inside a grey 1-pixel outline on its corner pixels,
    // (x+55, top) to (x+64, 391).
    struct pixelCase {
        int dx, y;
        Qt::GlobalColor colour;
    } edges[] = {{60, 342, Qt::gray}, {60, 343, Qt::green}, {60, 391, Qt::gray}, {60, 390, Qt::green},
                 {55, 360, Qt::gray}, {56, 360, Qt::green}, {64, 360, Qt::gray}, {63, 360, Qt::green}};
    for (const pixelCase& c : edges)
        EXPECT_EQ(before.pixelColor(s.barX(4) + c.dx, c.y), QColor(c.colour)) << c.dx << "," << c.y;
    EXPECT_NE(before.pixelColor(x, 341), QColor(Qt::gray));
    EXPECT_NE(before.pixelColor(s.barX(4) + 65, 360), QColor(Qt::gray));
    // +60 moves the top to 292; -60 gives a top of 392, below the bottom row 391, so no bar is
    // drawn.
    cf->eqBands[0][4] = 60;
    cf->eqBands[0][5] = -60;
    QImage after = picture(s);
    EXPECT_EQ(after.pixelColor(x, 292), QColor(Qt::gray));
    EXPECT_EQ(after.pixelColor(x, 293), QColor(Qt::green));
    EXPECT_NE(after.pixelColor(s.barX(5) + 60, 391), QColor(Qt::green)) << "-6 dB: no bar";
    // A knob step on the bass gain asks for the Bass slider alone.
    paintLog log;
    s.installEventFilter(&log);
    tap(s, QPoint(660, 20));
    log.rects.clear();
    // A step on the bass gain must ask for the Bass control's rectangle alone, and a step on a
    // band for the bars area alone.
    turn(s, 1);
    ASSERT_EQ(log.rects.size(), 1u);
    EXPECT_EQ(log.rects[0], s.controls.rect(setupEq::idBass));
    log.rects.clear();
    tap(s, bandPoint(s, 3));
    log.rects.clear();
    turn(s, 1);
    EXPECT_EQ(log.rects, std::vector<QRect>{setupEq::barsRect});
    s.removeEventFilter(&log);
}

TEST_F(Eq, KnobReturnsAfterTheOptionsPopUp)
{
    cf->rtaInput = 0;
    setupEq s;
    show(s);
    s.setChannel(2);
    s.setFocus();
    s.grabKnob();     // as the focus would
    // The options pop-up takes the knob while it is open, and disabling it hands the knob back to
    // the screen.
    pressControl(s, s.controls, setupEq::idRtaOpt);
    ASSERT_NE(rtaOpts, nullptr);
    EXPECT_TRUE(rtaOpts->isVisible());
    EXPECT_EQ(knob->holder(), rtaOpts);
    rtaOpts->disable();
    EXPECT_EQ(knob->holder(), &s);
    tap(s, QPoint(565, 20));
    cf->chLevels[1] = 0;
    // Channel 2 uses level index 1; 2 detents of 5 take it from 0 to 10.
    turn(*knob->holder(), 2);
    EXPECT_EQ(cf->chLevels[1], 10);
    delete rtaOpts;
    rtaOpts = nullptr;
}

TEST_F(Eq, AnalyserSubscriptionAndFrames)
{
    cf->rtaInput = 0;
    st.pinkNoiseOn = true;
    setupEq s;
    show(s);
    // Showing the screen sets cf.rta and sends "*REG RTA" over the link.
    EXPECT_EQ(cf->rta, 1);
    ASSERT_TRUE(waitFor([&] { return !link().empty(); }));
    EXPECT_EQ(link().back(), "*REG RTA");
    paintLog log;
    s.installEventFilter(&log);
    engine("rta");
    ASSERT_TRUE(waitFor([&] { return !log.rects.empty(); }));
    // The first repaint comes from the engine's "rta"; after that, every frame must repaint only
    // the analyser rectangle.
    log.rects.clear();        // then the frames the stand-in sends while registered
    ASSERT_TRUE(waitFor([&] { return log.rects.size() >= 2; }));
    for (const QRect& r : log.rects)
        EXPECT_EQ(r, setupEq::rtaRect);
    s.removeEventFilter(&log);
    const size_t n = queue().size();
    // Hiding turns pink noise off, stops the analyser, clears the selection and then sends "*UNREG
    // RTA".
    s.hide();
    EXPECT_EQ(queueFrom(n), (texts{"^PINKNOISE", "^RTA"}));
    EXPECT_EQ(cf->pinkNoise, 0u);
    EXPECT_EQ(cf->rta, 0);
    EXPECT_FALSE(st.pinkNoiseOn);
    EXPECT_EQ(s.selection(), -1);
    ASSERT_TRUE(waitFor([&] { return link().back() == "*UNREG RTA"; }));
    show(s);
    EXPECT_FALSE(st.pinkNoiseOn) << "showing again leaves pink noise off";
}

TEST_F(Eq, EngineGuiCommandsOpenTheScreens)
{
    std::unique_ptr<zkInput> shown;
    std::vector<int> ids;
    QObject shell;    // as the setup shell: hides the old screen, shows the new
    // Acts as the shell does: each setScreen id hides the current screen and builds the new one
    // from the table.
    QObject::connect(cmdProc, &zkCmd::setScreen, &shell, [&](int id) {
        ids.push_back(id);
        if (shown)
            shown->hide();
        shown.reset(setupScreenTable::build(id));
        if (shown)
            show(*shown);
    });
    openLink("*REG CONFIG");
    engine("send GUI EQ");
    ASSERT_TRUE(waitFor([&] { return ids.size() == 1; }));
    // "GUI EQ" gives id 26, a setupEq that registers RTA. "GUI LEVELS" gives id 31, a setupLv, and
    // hiding the EQ screen sends "*UNREG RTA".
    EXPECT_EQ(ids[0], 26);
    EXPECT_NE(dynamic_cast<setupEq*>(shown.get()), nullptr);
    ASSERT_TRUE(waitFor([&] { return !link().empty() && link().back() == "*REG RTA"; }));
    engine("send GUI LEVELS");
    ASSERT_TRUE(waitFor([&] { return ids.size() == 2; }));
    EXPECT_EQ(ids[1], 31);
    EXPECT_NE(dynamic_cast<setupLv*>(shown.get()), nullptr);
    ASSERT_TRUE(waitFor([&] { return link().back() == "*UNREG RTA"; }));
}

TEST_F(Eq, Pictures)
{
    const char* names[] = {"Left", "Center", "Right", "LeftSurround", "RightSurround", "Sub"};
    for (int i = 0; i < 6; ++i) {
        // The first 20 bytes are zeroed before the copy, so the name is followed by zeros.
        memset(cf->chanNames[i], 0, 20);
        strcpy(cf->chanNames[i], names[i]);
    }
    for (int b = 0; b < 31; ++b)
        cf->eqBands[1][b] = (b * 17) % 121 - 60;
    cf->chLevels[1] = -35;
    cf->bassGains[1] = 30;
    cf->trebleGains[1] = -20;
    cf->bassCorner = 120;
    cf->trebleCorner = 6500;
    // Output 5 is fed by channel 2, so the picture shows the values stored at index 1.
    cf->mapChs[4] = 1;
    cf->mapIds[4] = 'M';
    for (int i = 0; i < 31; ++i)
        cf->rtaBands[i] = -300 + 10 * i;
    setupEq s;
    show(s);
    s.setChannel(5);     // Line Out: output 5 fed by channel 2
    tap(s, bandPoint(s, 9));
    gallery::grab(&s, "setup_eq_band_left");
    tap(s, bandPoint(s, 22));
    gallery::grab(&s, "setup_eq_band_right");
    tap(s, s.controls.center(setupEq::idTrebleCorner));
    pressControl(s, s.controls, setupEq::idPink);
    cf->eqEnable = 1;
    s.repaint();
    gallery::grab(&s, "setup_eq_corner_pink_eq_on");
    pressControl(s, s.controls, setupEq::idPink);
    // Line In combined with channel 9 gives the state for the warning picture.
    cf->rtaInput = 1;
    s.setChannel(9);
    s.repaint();
    gallery::grab(&s, "setup_eq_line_in_warning");
}

} // namespace
