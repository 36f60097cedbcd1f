// The audio levels screen: the knob table (steps, limits, a notice on every
// event), the pink-noise rule in single and multi-channel mode and on hide,
// the touch zones with their edges, columns for 8 and 16 channels and a
// channel count that grows past the columns built, and pictures.
#include "screenFixture.h"

#include "core/zk.h"
#include "gallery.h"
#include "pixelCount.h"
#include "setup/setupLv.h"
#include "widgets/textFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <cstring>

namespace {

// Tests below address controls by id through at(), taking the centre of the control's rectangle,
// so they follow the layout rather than fixed coordinates.
struct Levels : screenFixture {
    // The point of a control's centre.
    static QPoint at(setupLv& s, int id) { return s.controls.rect(id).center(); }
};

TEST_F(Levels, ColumnsFollowTheChannelCountAtConstruction)
{
    // Each row sets a channel count before construction and expects the columns built and the x of
    // the first and last column. 16 columns span 95 to 770, so they are 45 px apart; 8 span 95 to
    // 725, 90 px apart. 40 is capped at the 16 built. With -3 none are built.
    struct colCase {
        int chans, built, firstX, lastX;
    } cases[] = {{16, 16, 95, 770}, {8, 8, 95, 725}, {40, 16, 95, 770}, {-3, 0, -1, -1}};
    for (const colCase& c : cases) {
        SCOPED_TRACE(c.chans);
        // The count is read when setupLv is built, so it is set before each new screen.
        cf->numChans = c.chans;
        setupLv s;
        EXPECT_EQ(s.columns(), c.built);
        EXPECT_EQ(s.colX(0), c.firstX);
        // With built at 0 this asks for colX(-1), and the row expects -1 for both ends.
        EXPECT_EQ(s.colX(c.built - 1), c.lastX);
    }
}

TEST_F(Levels, KnobStepsClampsAndSendsOnEveryEvent)
{
    cf->numChans = 16;
    setupLv s;
    show(s);
    // The rows show a channel level moving 5 per knob step within -200..100 (0 + 4 gives 20, -198
    // - 1 clamps to -200). The fader and the offset move 1 per step within 0..100, and a fader of
    // 101 turned either way lands on 100. A clamped turn still sends its notice; with nothing
    // selected nothing is sent and the field stays.
    struct knobCase {
        int select;          // control id tapped first; 0 = none
        int32_t* field;
        int start, delta, result;
        const char* notice;
    } cases[] = {
        {0, &cf->chLevels[0], 0, 3, 0, nullptr},                        // nothing selected
        {setupLv::idLevel + 3, &cf->chLevels[3], -198, -1, -200, "^CHLEVEL"},
        {setupLv::idLevel + 3, &cf->chLevels[3], -200, -1, -200, "^CHLEVEL"},  // at the limit
        {setupLv::idLevel + 3, &cf->chLevels[3], 98, 1, 100, "^CHLEVEL"},
        {setupLv::idLevel + 15, &cf->chLevels[15], 0, 4, 20, "^CHLEVEL"},
        {setupLv::idLevel + 15, &cf->chLevels[15], 0, -100, -200, "^CHLEVEL"},
        {setupLv::idFader, &cf->fader, 101, 1, 100, "^FADER"},
        {setupLv::idFader, &cf->fader, 101, -1, 100, "^FADER"},
        {setupLv::idFader, &cf->fader, 3, -5, 0, "^FADER"},
        {setupLv::idDvOffset, &cf->digVolOffset, 99, 5, 100, "^DIGVOLOFFSET"},
        {setupLv::idDvOffset, &cf->digVolOffset, 0, -1, 0, "^DIGVOLOFFSET"},
        {setupLv::idDvOffset, &cf->digVolOffset, 40, 2, 42, "^DIGVOLOFFSET"},
    };
    for (const knobCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.select) + " " + std::to_string(c.start));
        if (c.select)
            tap(s, at(s, c.select));
        *c.field = c.start;
        // Only what this turn adds is counted, so taps from earlier rows do not disturb the count.
        const size_t before = queue().size();
        turn(s, c.delta);
        EXPECT_EQ(*c.field, c.result);
        const texts q = queue();
        ASSERT_EQ(q.size(), before + (c.notice ? 1 : 0));
        if (c.notice) {
            EXPECT_EQ(q.back(), c.notice);
        }
    }
}

TEST_F(Levels, ShowAndHideClearTheSelection)
{
    cf->numChans = 8;
    setupLv s;
    show(s);
    tap(s, at(s, setupLv::idLevel + 2));
    EXPECT_EQ(s.selection(), 2);
    s.hide();
    show(s);
    EXPECT_EQ(s.selection(), setupLv::selNone);
    cf->chLevels[2] = 0;
    // With the selection cleared, the knob changes no level, yet the screen is still the knob's
    // holder.
    turn(s, 2);
    EXPECT_EQ(cf->chLevels[2], 0);
    EXPECT_EQ(knob->holder(), &s);
}

TEST_F(Levels, PinkNoiseRuleInBothModes)
{
    cf->numChans = 16;
    setupLv s;
    show(s);
    // Single mode: tapping a playing channel turns every channel off (0x6 with index 1 gives 0);
    // otherwise that channel plays alone and is selected (index 3 gives 8). Multi mode flips one
    // bit and leaves the selection: 0x6 with index 3 gives 14, 0 with index 15 gives 32768.
    struct pinkCase {
        bool multi;
        uint32_t mask;       // cf.pinkNoise before the tap
        int chan;            // index tapped
        const char* sent;
        int selection;       // -1: unchanged (set to 7 first)
    } cases[] = {
        {false, 0x6, 1, "_PINKNOISE 0", -1},   // channel 2 plays: all off
        {false, 0x6, 3, "_PINKNOISE 8", 3},    // channel 4 alone, and selected
        {false, 0x0, 0, "_PINKNOISE 1", 0},
        {true, 0x6, 3, "_PINKNOISE 14", -1},
        {true, 0x4, 2, "_PINKNOISE 0", -1},    // the only active channel
        {true, 0x8000, 15, "_PINKNOISE 0", -1},
        {true, 0x0, 15, "_PINKNOISE 32768", -1},
    };
    for (const pinkCase& c : cases) {
        SCOPED_TRACE(c.sent);
        // The zone toggles the mode, so it is tapped only when the current mode differs from the
        // row's.
        if (s.multiChannel() != c.multi)
            tap(s, setupLv::multiZone.center());
        ASSERT_EQ(s.multiChannel(), c.multi);
        // Index 7 is selected first, so a selection still at 7 proves the pink tap left it alone.
        tap(s, at(s, setupLv::idLevel + 7));
        queue();                 // the engine has taken every earlier mask
        // The mask is set just before the tap, so the rule works from exactly c.mask.
        cf->pinkNoise = c.mask;
        tap(s, at(s, setupLv::idPink + c.chan));
        EXPECT_EQ(queue().back(), c.sent);
        EXPECT_EQ(s.selection(), c.selection < 0 ? 7 : c.selection);
    }
}

TEST_F(Levels, TheEngineKeepsTheMaskAndHidingStopsIt)
{
    cf->numChans = 8;
    setupLv s;
    show(s);
    cf->pinkNoise = 0;
    // Channel index 4 is bit 4, so the mask expected back is 16.
    tap(s, at(s, setupLv::idPink + 4));
    // The mask comes back into cf only after the engine has handled the notice, so the test polls
    // for it.
    ASSERT_TRUE(waitFor([] { return cf->pinkNoise == 16; })) << "the stand-in keeps the mask";
    // Hiding while noise plays sends the all-off mask.
    s.hide();
    EXPECT_EQ(queue().back(), "_PINKNOISE 0");
    ASSERT_TRUE(waitFor([] { return cf->pinkNoise == 0; }));
    show(s);
    const size_t n = queue().size();
    // A second hide with the mask already 0 sends nothing.
    s.hide();
    EXPECT_EQ(queue().size(), n) << "nothing to stop";
}

TEST_F(Levels, TouchZonesAndTheirEdges)
{
    cf->numChans = 16;
    setupLv s;
    show(s);
    // The rows put the master mute zone at x 244..295 and y 355..406, and the digital volume zone
    // at x 555..606. Invert zones reach 19 px either side of a column centre, between y 220 and
    // 260. Mute zones reach from 21 px left to 20 px right. Columns 45 px apart leave x 95 + 22 in
    // neither column.
    struct zoneCase {
        QPoint p;
        const char* notice;   // nullptr: nothing sent
    } cases[] = {
        {{244, 355}, "^MUTED"}, {{295, 406}, "^MUTED"}, {{243, 380}, nullptr}, {{296, 380}, nullptr},
        {{555, 355}, "^DIGVOLEN"}, {{606, 406}, "^DIGVOLEN"}, {{554, 380}, nullptr}, {{607, 380}, nullptr},
        {{95 + 19, 220}, "^CHINV"}, {{95 - 19, 260}, "^CHINV"}, {{95 + 20, 240}, nullptr},
        {{95 + 22, 240}, nullptr},                     // between two columns 45 px apart
        {{95 + 45 - 19, 240}, "^CHINV"}, {{95, 219}, nullptr}, {{95, 261}, nullptr},
        {{95 - 21, 289}, "^CHMUTE"}, {{95 + 20, 330}, "^CHMUTE"}, {{95 + 21, 330}, nullptr},
        {{339, 355}, nullptr}, {{470, 406}, nullptr},   // Multi Chan: no notice
    };
    for (const zoneCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x()) + "," + std::to_string(c.p.y()));
        const size_t before = queue().size();
        tap(s, c.p);
        const texts q = queue();
        ASSERT_EQ(q.size(), before + (c.notice ? 1 : 0));
        if (c.notice) {
            EXPECT_EQ(q.back(), c.notice);
        }
    }
    // The Multi Chan zone reaches 100 px left of the switch, no further.
    const bool m = s.multiChannel();
    // The two table taps in the Multi Chan zone flipped the mode twice, so m is the starting mode.
    // x 339 flips it; x 338, outside, leaves it flipped.
    tap(s, QPoint(339, 380));
    EXPECT_NE(s.multiChannel(), m);
    tap(s, QPoint(338, 380));
    EXPECT_NE(s.multiChannel(), m) << "outside the zone";
}

TEST_F(Levels, TogglesWriteBeforeTheyName)
{
    cf->numChans = 8;
    setupLv s;
    show(s);
    // Master mute and digital volume enable write 0 for any nonzero start (2, 7) and 1 for 0. At 8
    // channels the columns are 90 px apart, so column 7 sits at 725.
    struct toggleCase {
        QPoint p;
        int32_t* field;
        int start, result;
    } cases[] = {
        {setupLv::masterMuteZone.center(), &cf->muted, 2, 0},
        {setupLv::masterMuteZone.center(), &cf->muted, 0, 1},
        {setupLv::dvEnZone.center(), &cf->digVolEn, 1, 0},
        {setupLv::dvEnZone.center(), &cf->digVolEn, 7, 0},
        {setupLv::dvEnZone.center(), &cf->digVolEn, 0, 1},
        {{95 + 90 * 7, 240}, &cf->chInvs[7], 0, 1},
        {{95 + 90 * 7, 240}, &cf->chInvs[7], 1, 0},
    };
    for (const toggleCase& c : cases) {
        *c.field = c.start;
        tap(s, c.p);
        EXPECT_EQ(*c.field, c.result);
    }
    // A mute tap flips one channel's bit: 0x81 with channel 7 gives 0x1, then channel 1 gives 0x3.
    cf->chMute = 0x81;
    tap(s, at(s, setupLv::idMute + 7));
    EXPECT_EQ(cf->chMute, 0x1u);
    tap(s, at(s, setupLv::idMute + 1));
    EXPECT_EQ(cf->chMute, 0x3u);
}

TEST_F(Levels, LoopsStayWithinTheBuiltColumns)
{
    cf->numChans = 8;
    setupLv s;
    show(s);
    // The count grows after the columns were built at 8; the repaint and the taps must not reach
    // past them.
    cf->numChans = 16;            // the engine grows the count later
    s.repaint();
    // x 500 would be column 9 at 45 px, but with the built 90 px spacing it falls between columns
    // 4 (455) and 5 (545), so nothing is hit.
    tap(s, QPoint(95 + 45 * 9, 310));  // where a ninth column would be at 45 px
    tap(s, QPoint(95 + 90 * 7, 180));
    EXPECT_EQ(s.selection(), 7);
    // Channel 8 is now beyond the count: turning the knob leaves its level, and muting column 6
    // leaves bit 0x40 clear.
    cf->numChans = 4;             // and shrinks it: channel 8 is gone
    cf->chLevels[7] = 0;
    turn(s, 1);
    EXPECT_EQ(cf->chLevels[7], 0);
    tap(s, QPoint(95 + 90 * 6, 310));
    EXPECT_EQ(cf->chMute & 0x40u, 0u);
}

// The 16 narrow mute buttons carry the whole channel name: Ch11 to Ch16
// are not cut to "Ch1", and a long name wraps instead of being cut.
TEST_F(Levels, MuteButtonsShowTheWholeName)
{
    cf->numChans = 16;
    for (int i = 0; i < 16; ++i) {
        // Each name is zeroed before it is written, so no bytes of an earlier name remain after
        // the terminator.
        memset(cf->chanNames[i], 0, 20);
        snprintf(cf->chanNames[i], 20, "Ch%d", i + 1);
    }
    strcpy(cf->chanNames[15], "LeftSurround");
    setupLv s;
    show(s);
    const QImage img = gallery::grab(&s, "setup_levels_16_names");
    for (int i = 9; i < 15; ++i) {
        SCOPED_TRACE(i + 1);
        const QRect b = s.controls.rect(setupLv::idMute + i);
        // The name line, inside the outline.
        const QRect nameLine(QPoint(b.left() + 2, b.center().y() + 2), QPoint(b.right() - 2, b.bottom() - 5));
        // The drawn ink must be within 4 px of the width of the whole name at 15 px, so a name cut
        // to "Ch1" fails.
        EXPECT_NEAR(pixelCount::inkWidth(img, nameLine, Qt::black),
                    pixelCount::textWidth(QString("Ch%1").arg(i + 1), 15), 4);
    }
    // "LeftSurround" in lines no wider than the button, all of them drawn.
    QFont f = QApplication::font();
    f.setPixelSize(15);
    const QRect last = s.controls.rect(setupLv::idMute + 15);
    const QStringList lines = textFit::wrappedLines(f, "LeftSurround", last.width() - 2);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), QString("LeftSurround"));
    const int lineHeight = QFontMetrics(f).height();
    // The text block is centred on the button's middle; its lower edge lies (lines + 1) / 2 line
    // heights below the centre. With 2 lines of 18 px that is 27 px.
    const int textBottom = last.center().y() + (int(lines.size()) + 1) * lineHeight / 2;
    // A few black pixels between the button's bottom and that edge show the last wrapped line was
    // drawn, not clipped.
    EXPECT_GT(pixelCount::pixelsOf(img, QRect(last.left(), last.bottom() + 1, last.width(), textBottom - last.bottom()),
                                   Qt::black),
              3)
        << "the last line runs below the button";
}

TEST_F(Levels, Pictures)
{
    const char* names[] = {"Left", "Center", "Right", "LeftSurround", "RightSurround", "Sub",
                           "BackLeft", "BackRight", "Aux1", "Aux2", "Aux3", "Aux4",
                           "HI", "VI", "Booth", "Lobby"};
    for (int i = 0; i < 16; ++i) {
        memset(cf->chanNames[i], 0, 20);
        strcpy(cf->chanNames[i], names[i]);
        // Levels step by 20 from -200, so channel 16 reaches the top of the range at 100.
        cf->chLevels[i] = -200 + 20 * i;
    }
    strcpy(cf->format, "Dolby Digital 5.1");
    strcpy(cf->profile, "Main");
    struct pic {
        int chans;
        uint32_t mute, pink;
        bool multi;
        int select;
        const char* name;
    } pics[] = {
        {8, 0x24, 0x2, false, setupLv::idLevel + 1, "setup_levels_8"},
        {16, 0x8101, 0x8c, true, setupLv::idFader, "setup_levels_16_multi"},
        {16, 0, 0, false, setupLv::idDvOffset, "setup_levels_16"},
    };
    for (const pic& c : pics) {
        cf->numChans = c.chans;
        cf->chMute = c.mute;
        cf->chInvs[1] = cf->chInvs[5] = 1;
        // Master mute follows multi mode and digital volume enable the opposite, so the pictures
        // show both states of each.
        cf->muted = c.multi;
        cf->digVolEn = !c.multi;
        cf->digVolOffset = 35;
        cf->fader = 70;
        setupLv s;
        show(s);
        if (c.multi)
            tap(s, setupLv::multiZone.center());
        tap(s, at(s, c.select));
        // The pink mask is set after the taps and before the repaint, so the picture shows c.pink
        // whatever the taps changed.
        cf->pinkNoise = c.pink;
        s.repaint();
        gallery::grab(&s, c.name);
    }
}

} // namespace
