// The monitor level and mix pop-ups over the main screen, against the
// stand-in engine: steps and their bounds, auto-repeat, mute, channel
// selection, enable bits, auto-close, and their pictures.
#include "gallery.h"
#include "mainScreenFixture.h"
#include "timerTick.h"

#include "screens/monitorCon.h"
#include "screens/monitorMix.h"
#include "screens/screenMain.h"
#include "widgets/lwButton.h"

#include <QTest>
#include <cstring>

namespace {

// Builds the main screen and opens the monitor pop-up with its Monitor button, so each test starts
// with con shown.
struct Monitor : mainScreenFixture<screenMain> {
    monitorCon* con = nullptr;

    void SetUp() override
    {
        mainScreenFixture::SetUp();
        // The later steps need a built screen, so a skipped or failed base set-up ends here.
        if (IsSkipped() || HasFatalFailure())
            return;
        build();
        if (HasFatalFailure())
            return;
        con = s->monitorPopup;
        tap(s.get(), {730, 240});          // the Monitor button
        ASSERT_TRUE(con->isVisible());
    }
    // numChans is set before the mix button is tapped, because the pop-up takes its channel count
    // when built and is reused when opened again.
    monitorMix* openMix(int chans)
    {
        cf->numChans = chans;
        tap(con, {525, 350});
        EXPECT_NE(con->mixPopup, nullptr);
        return con->mixPopup;
    }
};

// Plus at (580,190) and minus at (580,280) move by 1 and clamp only in the step's direction: 100
// stays on plus, 0 on minus, but 150 steps down to 149 and -7 up to -6. Every tap announces.
TEST_F(Monitor, StepsAreBoundedAndAlwaysAnnounced)
{
    struct {
        int from;
        QPoint at;
        int to;
    } cases[] = {
        {50, {580, 190}, 51}, {100, {580, 190}, 100}, {0, {580, 280}, 0},
        {50, {580, 280}, 49}, {150, {580, 280}, 149}, {-7, {580, 190}, -6},
    };
    int notices = 0;
    for (const auto& c : cases) {
        cf->monitorLevel = c.from;
        tap(con, c.at);
        EXPECT_EQ(cf->monitorLevel, c.to) << "from " << c.from;
        ++notices;
    }
    EXPECT_EQ(count("q", "^MONITORLEVEL"), notices);
    EXPECT_EQ(con->repeatTimer, 0) << "release stops the repeat";
}

// Each repeat tick moves 5 and switches to the shorter interval. Trace: 7 to 6 on press, 1 on the
// first tick, 0 on the second and still 0 on the third, four notices in all.
TEST_F(Monitor, HoldingMinusRepeatsAfterOneSecondThenEvery200ms)
{
    cf->monitorLevel = 7;
    press(con, {580, 280});
    EXPECT_EQ(cf->monitorLevel, 6);
    EXPECT_EQ(con->repeatInterval, monitorCon::repeatFirstMs);
    tick(con, con->repeatTimer);
    EXPECT_EQ(cf->monitorLevel, 1);
    EXPECT_EQ(con->repeatInterval, monitorCon::repeatNextMs);
    // Holding also keeps the auto-close timer armed.
    EXPECT_NE(con->closeTimer, 0);
    tick(con, con->repeatTimer);
    tick(con, con->repeatTimer);
    EXPECT_EQ(cf->monitorLevel, 0);
    // Releasing away from the button still stops the repeat.
    release(con, {10, 10});
    EXPECT_EQ(con->repeatTimer, 0);
    EXPECT_EQ(count("q", "^MONITORLEVEL"), 4);

    // Holding "+" from 98: 99, then 100 and stays.
    cf->monitorLevel = 98;
    press(con, {580, 190});
    // The tick's step of 5 is cut at 100.
    tick(con, con->repeatTimer);
    EXPECT_EQ(cf->monitorLevel, 100);
    release(con, {580, 190});
}

TEST_F(Monitor, MuteAndCloseAndAutoClose)
{
    // Mute toggles without touching the level; while muted the button is drawn red at (590,330).
    cf->monitorMute = 0;
    cf->monitorLevel = 40;
    tap(con, {620, 350});
    EXPECT_EQ(cf->monitorMute, 1);
    EXPECT_EQ(cf->monitorLevel, 40);
    QImage on = s->grab().toImage();
    EXPECT_GT(on.pixelColor(590, 330).red(), 200);
    EXPECT_LT(on.pixelColor(590, 330).green(), 100);
    tap(con, {620, 350});
    EXPECT_EQ(cf->monitorMute, 0);
    EXPECT_EQ(count("q", "^MONITORMUTE"), 2);

    // A touch outside every button only restarts the auto-close time.
    tap(con, {100, 100});
    EXPECT_TRUE(con->isVisible());
    EXPECT_EQ(cf->monitorMute, 0);
    EXPECT_EQ(cf->monitorLevel, 40);
    // Firing the auto-close timer hides the pop-up and zeroes its id.
    tick(con, con->closeTimer);
    EXPECT_FALSE(con->isVisible());
    EXPECT_EQ(con->closeTimer, 0);

    tap(s.get(), {730, 240});
    EXPECT_TRUE(con->isVisible());
    // (430,350) is the close button.
    tap(con, {430, 350});
    EXPECT_FALSE(con->isVisible());
}

TEST_F(Monitor, MixSelectsStepsAndTogglesChannels)
{
    cf->monChEn = 0;
    for (int i = 0; i < 24; ++i)
        cf->monLevels[i] = 50;
    monitorMix* mix = openMix(16);
    ASSERT_TRUE(mix->isVisible());

    // Nothing selected: "+" and "-" change and send nothing.
    tap(mix, {320, 420});
    tap(mix, {220, 420});
    EXPECT_EQ(count("q", "^MONLEVEL"), 0);

    // Boxes sit 140 apart from x 70 and 80 apart from y 125; the later tap takes the selection.
    tap(mix, {70 + 140, 125});          // level box 1
    tap(mix, {70 + 140 * 3, 125});      // level box 3
    EXPECT_EQ(mix->selected, 3);
    EXPECT_EQ(mix->lastSelected, 3);
    // Each step moves the selected channel by 5 within 0..100: 50 goes to 55, 100 stays, 2 drops
    // to 0.
    tap(mix, {320, 420});
    EXPECT_EQ(cf->monLevels[3], 55);
    EXPECT_EQ(cf->monLevels[1], 50);
    cf->monLevels[3] = 100;
    tap(mix, {320, 420});
    EXPECT_EQ(cf->monLevels[3], 100);
    cf->monLevels[3] = 2;
    tap(mix, {220, 420});
    EXPECT_EQ(cf->monLevels[3], 0);
    EXPECT_EQ(count("q", "^MONLEVEL"), 3);

    // Enable squares answer 20 pixels around them; channel 5's is (263..277, 198..212).
    struct {
        QPoint at;
        uint32_t bits;
    } taps[] = {{{270, 205}, 1u << 5}, {{243, 205}, 0}, {{242, 205}, 0}, {{297, 232}, 1u << 5}};
    // (the tap 21 pixels left sends nothing)
    for (const auto& t : taps) {
        // The hit area is the square widened by 20, x 243..297 and y 178..232; each hit toggles
        // bit 5, so three hits end with it set.
        tap(mix, t.at);
        EXPECT_EQ(cf->monChEn, t.bits) << t.at.x() << "," << t.at.y();
    }
    EXPECT_EQ(count("q", "^MONCHEN"), 3);

    // Closed and opened again: the same pop-up with its selection.
    tap(mix, {70, 420});
    EXPECT_FALSE(mix->isVisible());
    tap(s.get(), {730, 240});
    tap(con, {525, 350});
    EXPECT_EQ(con->mixPopup, mix);
    EXPECT_EQ(mix->selected, 3);
}

// 8 channels build 8 boxes on a 270 panel, 40 builds only 16 yet keeps 270, and -3 builds none;
// tapping every box centre leaves the last built box selected, or -1 when there is none.
TEST_F(Monitor, MixLayoutFollowsTheChannelCountAndStaysInBounds)
{
    struct {
        int chans;
        int built;
        int panelHeight;
        QPoint close;
    } cases[] = {{16, 16, 430, {70, 420}}, {8, 8, 270, {70, 260}}, {40, 16, 270, {70, 260}},
                 {-3, 0, 270, {70, 260}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chans);
        cf->numChans = c.chans;
        monitorMix mix(s.get());
        EXPECT_EQ(mix.chans, c.built);
        EXPECT_EQ(mix.panelHeight, c.panelHeight);
        EXPECT_TRUE(mix.controls.touchRect(monitorMix::idClose).contains(c.close));
        mix.enable();
        for (int i = 0; i < 16; ++i)
            tap(&mix, {70 + 140 * (i % 4), 125 + 80 * (i / 4)});
        EXPECT_EQ(mix.selected, c.built - 1);
        QImage shot = mix.grab().toImage();
        EXPECT_FALSE(shot.isNull());
    }
}

TEST_F(Monitor, Pictures)
{
    cf->monitorLevel = 73;
    cf->monitorMute = 1;
    cf->monTrackFader = 1;
    s->repaint();
    con->repaint();
    QImage level = s->grab().toImage();
    gallery::save(level, "monitor-level");
    EXPECT_EQ(level.pixelColor(390, 390), QColor("#9090d0"));

    for (int chans : {8, 16}) {
        monitorCon* c = con;
        // Deleting the pop-up lets openMix build a new one for this channel count.
        delete c->mixPopup;
        c->mixPopup = nullptr;
        // The 16-channel picture shows the widest values ("10.0") and a
        // name longer than its place.
        for (int i = 0; i < 16; ++i) {
            snprintf(cf->chanNames[i], 20, "Ch %d", i + 1);
            // The 16-channel levels fall from 100, so channel 0 shows the widest value.
            cf->monLevels[i] = chans == 16 ? 100 - 5 * i : 5 * i;
        }
        if (chans == 16)
            strcpy(cf->chanNames[3], "Left Surround Rear");
        cf->monChEn = 0xa5a5;
        monitorMix* mix = openMix(chans);
        tap(mix, {210, 205});            // select channel 5
        QImage shot = s->grab().toImage();
        gallery::save(shot, QString("monitor-mix-%1").arg(chans));
        EXPECT_EQ(shot.pixelColor(30, 40), QColor("#9090d0"));
        EXPECT_EQ(shot.pixelColor(130, 125), QColor(0, 0, 255)) << "channel 0 is in the mix";
        EXPECT_EQ(shot.pixelColor(270, 125), QColor(Qt::white)) << "channel 1 is not";
        EXPECT_EQ(shot.pixelColor(60, 110), QColor(Qt::white)) << "unselected level box";
        tap(mix, {70, chans == 16 ? 420 : 260});
    }
}

} // namespace
