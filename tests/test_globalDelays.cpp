// Global delay and bass extension screens: the knob steps (the global
// delay's faster step on a fast turn), clamps and the notice on every knob
// event, the value texts, the fades put on their grid once without a
// notice, the fade warning by source, selection by touch and what it
// repaints, the pink-noise boxes and their clearing on hide, and pictures.
#include "screenFixture.h"

#include "core/zk.h"
#include "gallery.h"
#include "setup/setupBe.h"
#include "setup/setupDelay.h"

#include <QPaintEvent>

namespace {

// Records the paint events a widget gets (their rectangles).
struct paintLog : QObject {
    // Each Paint event's rectangle is kept in arrival order, so a test can count repaints and
    // compare the repainted region with a button's rect.
    std::vector<QRect> rects;
    explicit paintLog(QWidget& w) { w.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(e)->rect());
        // Returning false lets the event go on to the widget, so the logging does not stop the
        // painting it records.
        return false;
    }
};

// Both screens use the shared fixture unchanged; the two names only group the tests by screen.
struct GlobalDelay : screenFixture {};
struct BassExtension : screenFixture {};

TEST(GlobalDelayRules, FastTurnsStepFaster)
{
    // Deltas of 1 to 5 step one per click, 6 to 8 three per click and 9 or more ten per click,
    // with the sign kept: 6 gives 18, 9 gives 90, -8 gives -24, and 0 stays 0.
    struct stepCase {
        int delta, step;
    } cases[] = {{1, 1},   {5, 5},   {6, 18},  {8, 24},   {9, 90},  {12, 120},
                 {-1, -1}, {-5, -5}, {-6, -18}, {-8, -24}, {-9, -90}, {0, 0}};
    for (const stepCase& c : cases)
        EXPECT_EQ(setupDelay::globalStep(c.delta), c.step) << c.delta;
}

TEST(GlobalDelayRules, FadesOntoTheirGrid)
{
    // Fades go to the nearest multiple of 20, with a remainder of 10 rounding up, held within 0 to
    // 5000: 29 gives 20, 30 gives 40, 4999 gives 5000 and -15 gives 0.
    struct fadeCase {
        int before, after;
    } cases[] = {{0, 0}, {9, 0}, {10, 20}, {29, 20}, {30, 40}, {5000, 5000}, {4999, 5000}, {-15, 0}};
    for (const fadeCase& c : cases)
        EXPECT_EQ(setupDelay::roundFade(c.before), c.after) << c.before;
}

TEST(GlobalDelayRules, FadeWarningTable)
{
    // In these rows the warning shows for source 5 with any alternate input, for source 1 only
    // with alt 2 and for source 7 only with alt 1; sources 2, 3 and 14 show none.
    struct warnCase {
        int source, alt;
        bool shown;
    } cases[] = {{5, 0, true},  {5, 1, true},  {5, 2, true},  {1, 2, true},  {1, 1, false},
                 {1, 0, false}, {7, 1, true},  {7, 2, false}, {7, 0, false}, {2, 1, false},
                 {3, 2, false}, {14, 1, false}};
    for (const warnCase& c : cases)
        EXPECT_EQ(setupDelay::fadeWarning(c.source, c.alt), c.shown) << c.source << "/" << c.alt;
}

TEST(GlobalDelayRules, ValueTexts)
{
    // The global delay is padded to three digits (7 reads 007 ms) but 1000 keeps four; offsets and
    // trims are stored in tenths of a dB, so -100 reads -10.0 dB; the other delays and fades print
    // as stored.
    struct textCase {
        int index, value;
        const char* text;
    } cases[] = {
        {setupDelay::idGlobal, 0, "000 ms"},      {setupDelay::idGlobal, 7, "007 ms"},
        {setupDelay::idGlobal, 1000, "1000 ms"},  {setupDelay::idSurrOffset, -100, "-10.0 dB"},
        {setupDelay::idSurrOffset, 5, "0.5 dB"},  {setupDelay::idFmtTrim, 0, "0.0 dB"},
        {setupDelay::idSurrDelay, 100, "100 ms"}, {setupDelay::idHiDelay, 7, "7 ms"},
        {setupDelay::idFadeOut, 5000, "5000 ms"},
    };
    for (const textCase& c : cases)
        EXPECT_EQ(setupDelay::valueText(c.index, c.value), QString::fromLatin1(c.text)) << c.value;
}

// One knob turn: the selection index, the block value before and after the turn, and the notice
// the turn must queue.
struct knobCase {
    int index;
    int before, delta, after;
    const char* notice;
};

// The block field of each value, by selection index.
int32_t SharedConfig::* const fields[] = {
    &SharedConfig::globalDelay, &SharedConfig::surrOffset, &SharedConfig::surroundDelay, &SharedConfig::fmtTrim,
    &SharedConfig::hiDelay,     &SharedConfig::fadeIn,     &SharedConfig::fadeOut,
};

TEST_F(GlobalDelay, KnobStepsClampAndSendOnEveryEvent)
{
    // Clamped turns still notify: a surround delay of 100 turned by 1 stays 100 and still queues
    // ^SURROUNDDELAY. Traced steps: global 100 by 9 steps 90 to 190, and 5 by -9 would reach -85
    // so it holds at 0; fades move 20 per click, so 100 by 3 reaches 160 and 20 by -2 holds at 0;
    // the trim moves 5 per click, so -50 by 2 reaches -40.
    const knobCase cases[] = {
        {setupDelay::idGlobal, 100, 5, 105, "^GLOBALDELAY"},
        {setupDelay::idGlobal, 100, 6, 118, "^GLOBALDELAY"},
        {setupDelay::idGlobal, 100, 8, 124, "^GLOBALDELAY"},
        {setupDelay::idGlobal, 100, 9, 190, "^GLOBALDELAY"},
        {setupDelay::idGlobal, 100, -9, 10, "^GLOBALDELAY"},
        {setupDelay::idGlobal, 995, 1, 996, "^GLOBALDELAY"},
        {setupDelay::idGlobal, 995, 9, 1000, "^GLOBALDELAY"},
        {setupDelay::idGlobal, 5, -9, 0, "^GLOBALDELAY"},
        {setupDelay::idSurrOffset, 95, 2, 100, "^SURROFFSET"},
        {setupDelay::idSurrOffset, -100, -1, -100, "^SURROFFSET"},
        {setupDelay::idSurrDelay, 100, 1, 100, "^SURROUNDDELAY"},
        {setupDelay::idSurrDelay, 3, -1, 0, "^SURROUNDDELAY"},
        {setupDelay::idFmtTrim, 0, 1, 0, "^FMTTRIM"},
        {setupDelay::idFmtTrim, -100, -3, -100, "^FMTTRIM"},
        {setupDelay::idFmtTrim, -50, 2, -40, "^FMTTRIM"},
        {setupDelay::idHiDelay, 220, 1, 220, "^HIDELAY"},
        {setupDelay::idHiDelay, 10, 9, 19, "^HIDELAY"},       // no acceleration
        {setupDelay::idFadeIn, 5000, 1, 5000, "^FADEIN"},
        {setupDelay::idFadeIn, 0, -1, 0, "^FADEIN"},
        {setupDelay::idFadeOut, 100, 3, 160, "^FADEOUT"},
        {setupDelay::idFadeOut, 20, -2, 0, "^FADEOUT"},
    };
    setupDelay s;
    show(s);
    // Showing the screen makes it the knob's holder, and the turns below rely on that.
    EXPECT_EQ(knob->holder(), &s);
    EXPECT_EQ(s.selected, setupDelay::idGlobal) << "the first show has the global delay selected";
    texts expected;
    for (const knobCase& c : cases) {
        // Each case first selects its control with a press, and the press must leave it selected
        // before the field is set.
        pressControl(s, s.controls, c.index);
        ASSERT_EQ(s.selected, c.index);
        // The member pointer from fields is applied to the shared block, so fields must list its
        // members in selection-index order.
        int32_t* f = &(cf->*fields[c.index]);
        *f = c.before;
        turn(s, c.delta);
        EXPECT_EQ(*f, c.after) << c.notice << " " << c.before << " by " << c.delta;
        expected.push_back(c.notice);
    }
    // Every turn adds exactly one notice, in case order, and the presses add none, so the queue
    // equals the list of the cases' notices.
    EXPECT_EQ(queue(), expected);
}

TEST_F(GlobalDelay, KnobRepaintsOnlyTheEditedButton)
{
    setupDelay s;
    show(s);
    pressControl(s, s.controls, setupDelay::idHiDelay);
    cf->hiDelay = 7;
    // The log starts after the press and the value change, so only the repaint caused by the turn
    // is counted.
    paintLog painted(s);
    turn(s, 1);
    // There must be exactly one repaint, limited to the edited button's rect; 7 ms stepped by one
    // reads 8 ms.
    ASSERT_EQ(painted.rects.size(), 1u);
    EXPECT_EQ(painted.rects[0], s.controls.rect(setupDelay::idHiDelay));
    EXPECT_EQ(s.controls.text(setupDelay::idHiDelay), QStringLiteral("8 ms"));
}

TEST_F(GlobalDelay, TouchesSelectAndRepaintOnlyOnAButton)
{
    setupDelay s;
    show(s);
    paintLog painted(s);
    // A tap on no button keeps the selection, which is still the global delay from the first show,
    // and paints nothing.
    tap(s, {500, 80});   // between the global delay and the surround offset
    EXPECT_EQ(s.selected, setupDelay::idGlobal);
    EXPECT_TRUE(painted.rects.empty());
    // Tapping the button that is already selected leaves the selection as it is but still
    // repaints.
    tap(s, s.controls.center(setupDelay::idGlobal));
    EXPECT_FALSE(painted.rects.empty()) << "a touch on the selected button repaints";
    // QRect::bottomRight is the last pixel inside the rect, so this tap checks that the edge is
    // inclusive.
    tap(s, s.controls.rect(setupDelay::idFadeOut).bottomRight());
    EXPECT_EQ(s.selected, setupDelay::idFadeOut) << "the button's edge counts";
    s.hide();
    show(s);
    EXPECT_EQ(s.selected, setupDelay::idFadeOut) << "kept while hidden";
    // A zero turn still queues the selected value's notice; because the queue holds only this one,
    // the taps and shows queued none.
    turn(s, 0);
    EXPECT_EQ(queue(), texts{"^FADEOUT"});
}

TEST_F(GlobalDelay, FadesRoundedOnceWithoutANotice)
{
    engine("set fadeIn 29");
    engine("set fadeOut 9");
    // Building the screen puts both fades on the 20 ms grid, 29 to 20 and 9 to 0, by writing the
    // block directly.
    setupDelay s;
    EXPECT_EQ(cf->fadeIn, 20);
    EXPECT_EQ(cf->fadeOut, 0);
    // 30 would round to 40; it stays 30 through show, hide and show, so rounding happens only at
    // construction.
    engine("set fadeIn 30");
    show(s);
    s.hide();
    show(s);
    EXPECT_EQ(cf->fadeIn, 30) << "rounded when built, not on every show";
    // Neither the rounding nor the shows queued a notice.
    EXPECT_EQ(queue(), texts{});
}

TEST_F(GlobalDelay, Pictures)
{
    struct picCase {
        const char* name;
        int source, alt;
    } cases[] = {{"setup_delay", 1, 1}, {"setup_delay_fade_warning", 5, 0}};
    engine("set format Feature 5.1");
    engine("set globalDelay 7");
    engine("set surrOffset -15");
    engine("set surroundDelay 20");
    engine("set fmtTrim -35");
    engine("set hiDelay 120");
    engine("set fadeIn 1000");
    engine("set fadeOut 2000");
    for (const picCase& c : cases) {
        engine("set source " + std::to_string(c.source));
        engine("set optAltInput " + std::to_string(c.alt));
        // Each case builds its screen after its source and alt are set, so each picture reflects
        // its own case.
        setupDelay s;
        show(s);
        pressControl(s, s.controls, setupDelay::idFmtTrim);
        const QImage img = gallery::grab(&s, QString::fromLatin1(c.name));
        // The warning's first line starts at x 450 around baseline 350.
        bool ink = false;
        // The background is sampled at a point right of the text. Any pixel in the 150 by 14 strip
        // that differs from it counts as ink, so the check holds whatever colour the text is drawn
        // in.
        const QColor bg = img.pixelColor(790, 340);
        for (int x = 450; x < 600 && !ink; ++x)
            for (int y = 338; y < 352 && !ink; ++y)
                ink = img.pixelColor(x, y) != bg;
        EXPECT_EQ(ink, c.source == 5) << c.name;
    }
}

TEST_F(BassExtension, KnobStepsClampAndSendObeEveryTime)
{
    // Gain moves 5 per click within -200 to 100, and the low-pass 10 per click within 50 to 120: 0
    // by -3 gives -15, 90 by 5 holds at 100, 115 by -1 gives 105 and 50 by 3 gives 80.
    struct beCase {
        int id;
        int before, delta, after;
    } cases[] = {
        {setupBe::idGain, 100, 1, 100},  {setupBe::idGain, -200, -1, -200}, {setupBe::idGain, 0, -3, -15},
        {setupBe::idGain, 90, 5, 100},   {setupBe::idFreq, 115, 1, 120},    {setupBe::idFreq, 115, -1, 105},
        {setupBe::idFreq, 50, -1, 50},   {setupBe::idFreq, 50, 3, 80},      {setupBe::idFreq, 120, 2, 120},
    };
    setupBe s;
    show(s);
    // With no button selected after the show, the turn leaves the gain alone; the nine notices at
    // the end match the nine cases, so this turn queued nothing either.
    cf->obeGain = 0;
    turn(s, 3);
    EXPECT_EQ(cf->obeGain, 0) << "nothing selected: the knob does nothing";
    for (const beCase& c : cases) {
        pressControl(s, s.controls, c.id);
        // The reference picks which of the two fields the case edits.
        int32_t& f = c.id == setupBe::idGain ? cf->obeGain : cf->obeFreq;
        f = c.before;
        turn(s, c.delta);
        EXPECT_EQ(f, c.after) << c.before << " by " << c.delta;
    }
    // One ^OBE is queued per case, clamped turns included.
    EXPECT_EQ(queue(), texts(9, "^OBE"));
}


TEST_F(BassExtension, ValueTextsAndSelection)
{
    struct textCase {
        // Gain is stored in tenths of a dB, so -5 reads -0.5 dB; the frequency prints in Hz as
        // stored.
        int gain, freq;
        const char* gainText;
        const char* freqText;
    } cases[] = {{-200, 50, "-20.0 dB", "50 Hz"}, {-5, 115, "-0.5 dB", "115 Hz"}, {100, 120, "10.0 dB", "120 Hz"}};
    setupBe s;
    show(s);
    for (const textCase& c : cases) {
        cf->obeGain = c.gain;
        cf->obeFreq = c.freq;
        // The screen is told through changed() about the new values before its texts are read.
        s.changed();
        EXPECT_EQ(s.controls.text(setupBe::idGain), QString::fromLatin1(c.gainText));
        EXPECT_EQ(s.controls.text(setupBe::idFreq), QString::fromLatin1(c.freqText));
    }
    // No button is on after the show; the press below selects the frequency.
    EXPECT_FALSE(s.controls.isOn(setupBe::idGain));
    EXPECT_FALSE(s.controls.isOn(setupBe::idFreq));
    pressControl(s, s.controls, setupBe::idFreq);
    paintLog painted(s);
    // A tap outside both buttons keeps the frequency selected (index 2) and paints nothing.
    tap(s, {600, 380});   // right half, outside both buttons
    EXPECT_EQ(s.selected, 2);
    EXPECT_TRUE(painted.rects.empty());
}

TEST_F(BassExtension, PinkNoiseBoxesAndTheirClearingOnHide)
{
    // Taps toggle one channel bit at a time, starting from 0: the first tap sets 1, the second
    // clears it, y 196 sets 2, and the next tap makes 3; the tap at x 331 changes nothing.
    struct touchCase {
        QPoint at;
        uint32_t after;
    } cases[] = {
        {{320, 170}, 1u},   // right of "Center"
        {{120, 195}, 0u},   // the shared rows go to Center
        {{120, 196}, 2u},   // LFE
        {{125, 170}, 3u},
        {{331, 170}, 3u},   // past the widened area
    };
    setupBe s;
    show(s);
    int sent = 0;
    for (const touchCase& c : cases) {
        const uint32_t before = cf->obePink;
        tap(s, c.at);
        EXPECT_EQ(cf->obePink, c.after) << c.at.x() << "," << c.at.y();
        // A notice is expected only for taps that changed the bits, so the last, unchanged tap
        // adds none.
        sent += before != c.after;
    }
    EXPECT_EQ(queue(), texts(size_t(sent), "^OBEPINK"));
    const QImage on = picture(s);
    // With both bits on, the LFE box is drawn solid blue.
    EXPECT_EQ(on.pixelColor(s.controls.rect(setupBe::idLfe).center()), QColor(0, 0, 255));
    s.hide();
    // Hiding clears every bit and queues one ^OBEPINK.
    EXPECT_EQ(cf->obePink, 0u);
    EXPECT_EQ(queue(), texts(size_t(sent) + 1, "^OBEPINK")) << "cleared and told on hide";
    show(s);
    // A second hide, with the bits already 0, still queues a notice.
    s.hide();
    EXPECT_EQ(queue(), texts(size_t(sent) + 2, "^OBEPINK")) << "told on every hide";
    show(s);
    // After the clearing, the Center box is no longer drawn blue.
    EXPECT_NE(picture(s).pixelColor(s.controls.rect(setupBe::idCenter).center()), QColor(0, 0, 255));
}

TEST_F(BassExtension, Picture)
{
    engine("set obeGain -35");
    engine("set obeFreq 80");
    setupBe s;
    show(s);
    // The two taps turn on Center and then LFE, one toggle each.
    tap(s, {125, 170});
    tap(s, {125, 220});
    pressControl(s, s.controls, setupBe::idGain);
    const QImage img = gallery::grab(&s, QStringLiteral("setup_be_pink_gain"));
    // Pink noise on both channels (blue squares), the gain selected (grey
    // gradient), the frequency idle (white).
    for (int id : {setupBe::idCenter, setupBe::idLfe})
        EXPECT_EQ(img.pixelColor(s.controls.rect(id).center()), QColor(0, 0, 255)) << id;
    // Samples the pixel 4 below a button's top edge, inside its fill, where the selected gradient
    // differs from the idle white.
    const auto top = [&](int id) {
        const QRect r = s.controls.rect(id);
        return img.pixelColor(r.center().x(), r.top() + 4);
    };
    EXPECT_NE(top(setupBe::idGain), QColor(Qt::white));
    EXPECT_EQ(top(setupBe::idFreq), QColor(Qt::white));
}

} // namespace
