// The copy and clear EQ screen: what copy, clear and clear-all write and the
// exact order of their notices, the include ticks, the guard against
// channel indexes outside the block, the combos' interplay (an open list
// closing and the tap going on), the refill that keeps positions, and
// pictures of each mode.
#include "screenFixture.h"

#include "core/zk.h"
#include "gallery.h"
#include "pixelCount.h"
#include "setup/setupEqCopy.h"
#include "widgets/paintKit.h"
#include "widgets/zkCombo.h"

#include <QSignalSpy>
#include <cstring>

namespace {

// Every helper reads and writes the shared config cf directly, so a test sets its channels up
// before building the screen and checks the same arrays after an action.
struct EqCopy : screenFixture {
    // Fills channel c (0-based) with values of its own.
    static void fill(int c)
    {
        // Bands are (c*7+b)%121-60, always in -60..60; channel 2 band 0 gets 14-60 = -46 and band
        // 30 gets 44-60 = -16, so each of the 16 channels holds a shifted pattern of its own.
        for (int b = 0; b < 31; ++b)
            cf->eqBands[c][b] = (c * 7 + b) % 121 - 60;
        // Bass and treble are nonzero for every channel and opposite in sign, so a clear to 0
        // shows and so would a swap of the two.
        cf->bassGains[c] = c + 1;
        cf->trebleGains[c] = -(c + 1);
        // The filter values depend on channel and slot, so channel 2 slot 1 gets {1, 301, 11, 1}.
        for (int k = 0; k < 3; ++k)
            cf->pFilters[c][k] = {1, 100 * (c + 1) + k, 10 + k, c - k};
    }
    // Compares every part a copy moves (bands, filters, bass, treble) with whole-row memcmp;
    // chLevels is not part of it and is checked on its own.
    static bool sameEq(int a, int b)
    {
        return !memcmp(cf->eqBands[a], cf->eqBands[b], sizeof cf->eqBands[a]) &&
               !memcmp(cf->pFilters[a], cf->pFilters[b], sizeof cf->pFilters[a]) &&
               cf->bassGains[a] == cf->bassGains[b] && cf->trebleGains[a] == cf->trebleGains[b];
    }
    // Same comparison, but against a snapshot taken before the action, to prove a channel was left
    // alone.
    static bool sameEqAgainst(const SharedConfig& keep, int c)
    {
        return !memcmp(keep.eqBands[c], cf->eqBands[c], sizeof keep.eqBands[c]) &&
               !memcmp(keep.pFilters[c], cf->pFilters[c], sizeof keep.pFilters[c]) &&
               keep.bassGains[c] == cf->bassGains[c] && keep.trebleGains[c] == cf->trebleGains[c];
    }
    // Only the parts whose flag is set are checked, so cleared(c, false, false) is true whatever
    // the channel holds; a cleared filter must read off, 20, 7, 0.
    static bool cleared(int c, bool eq, bool pf)
    {
        bool ok = true;
        if (eq) {
            for (int b = 0; b < 31; ++b)
                ok = ok && cf->eqBands[c][b] == 0;
            ok = ok && cf->bassGains[c] == 0 && cf->trebleGains[c] == 0;
        }
        if (pf)
            for (const pFilter& f : cf->pFilters[c])
                ok = ok && f.on == 0 && f.freq == 20 && f.q == 7 && f.gain == 0;
        return ok;
    }
    void choose(setupEqCopy& s, int id, int index)
    {
        // Sets the combo's selection directly, without opening its list.
        s.controls.combo(id).setCurrent(unsigned(index));
    }
};

TEST_F(EqCopy, CopyWritesTheTargetAndNamesItInOrder)
{
    // All 16 channels are refilled before each case, so a target overwritten by the previous case
    // cannot make the next comparison pass by accident.
    cf->numChans = 16;
    struct copyCase {
        int from, to;
        texts notices;
    } cases[] = {
        {2, 11, {"^EB", "^TREBLE", "^BASS", "^PFILT 12"}},
        {0, 9, {"^E9", "^TREBLE", "^BASS", "^PFILT 10"}},
        {15, 0, {"^E0", "^TREBLE", "^BASS", "^PFILT 1"}},
        {4, 4, {"^E4", "^TREBLE", "^BASS", "^PFILT 5"}},   // onto itself: still named
    };
    setupEqCopy s;
    show(s);
    QSignalSpy back(&s, &zkInput::cs);
    for (const copyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        for (int i = 0; i < 16; ++i)
            fill(i);
        // The target's level is set beforehand so the test can show that a copy leaves levels
        // alone.
        const int untouchedLevel = cf->chLevels[c.to] = 33;
        choose(s, setupEqCopy::idFrom, c.from);
        choose(s, setupEqCopy::idTo, c.to);
        // Only notices added by this press are compared, so cases do not see each other's output.
        const size_t before = queue().size();
        pressControl(s, s.controls, setupEqCopy::idAction);
        EXPECT_TRUE(sameEq(c.from, c.to));
        EXPECT_EQ(cf->chLevels[c.to], untouchedLevel);
        const texts q = queue();
        // The order is strict: bands (target in hex, 11 gives ^EB), treble, bass, then filters
        // (target 1-based, 11 gives ^PFILT 12).
        EXPECT_EQ(texts(q.begin() + long(before), q.end()), c.notices);
    }
    // Each of the four presses emits cs once, and its first argument is 60.
    ASSERT_EQ(back.count(), 4);
    EXPECT_EQ(back.at(0).at(0).toInt(), 60);
}

TEST_F(EqCopy, ClearOneChannelByItsTicks)
{
    cf->numChans = 16;
    struct clearCase {
        bool eq, pf;
        texts notices;
    } cases[] = {
        {true, true, {"^TREBLE", "^BASS", "^E0", "^PFILT 1"}},
        {false, true, {"^PFILT 1"}},
        {true, false, {"^TREBLE", "^BASS", "^E0"}},
        {false, false, {}},
    };
    setupEqCopy s;
    show(s);
    // Pressing the clear-channel mode button switches modes without emitting cs, which is why the
    // spy starts only after it.
    pressControl(s, s.controls, setupEqCopy::idClearChan);
    ASSERT_EQ(s.currentMode(), setupEqCopy::modeClearChan);
    QSignalSpy back(&s, &zkInput::cs);
    for (const clearCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.eq) + std::to_string(c.pf));
        // The ticks toggle, so each is pressed only when it differs from the case; the cases run
        // in sequence and inherit the previous ticks.
        if (s.includesEq() != c.eq)
            pressControl(s, s.controls, setupEqCopy::idInclEq);
        if (s.includesPf() != c.pf)
            pressControl(s, s.controls, setupEqCopy::idInclPf);
        fill(0);
        fill(1);
        SharedConfig keep = *cf;
        choose(s, setupEqCopy::idFrom, 0);
        const size_t before = queue().size();
        // Clearing writes treble, bass and bands before the filters, which is not the copy's
        // order.
        pressControl(s, s.controls, setupEqCopy::idAction);
        EXPECT_TRUE(cleared(0, c.eq, c.pf));
        // A part left out is checked through one sample field against the snapshot.
        if (!c.eq) {
            EXPECT_EQ(cf->bassGains[0], keep.bassGains[0]);
        }
        if (!c.pf) {
            EXPECT_EQ(cf->pFilters[0][1].freq, keep.pFilters[0][1].freq);
        }
        // Channel 1 is refilled too and must match the snapshot, so the clear touches only the
        // chosen channel.
        EXPECT_TRUE(sameEqAgainst(keep, 1));
        const texts q = queue();
        EXPECT_EQ(texts(q.begin() + long(before), q.end()), c.notices);
    }
    EXPECT_EQ(back.count(), 4) << "every action goes back, also one that did nothing";
}

TEST_F(EqCopy, ClearAllCoversSixteenChannelsWhateverTheCount)
{
    // With only 8 channels counted, the test still expects all 16 to be cleared.
    cf->numChans = 8;
    for (int i = 0; i < 16; ++i)
        fill(i);
    // A level outside the counted channels proves that clear-all leaves levels alone.
    cf->chLevels[12] = 5;
    setupEqCopy s;
    show(s);
    pressControl(s, s.controls, setupEqCopy::idClearAll);
    pressControl(s, s.controls, setupEqCopy::idAction);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(cleared(i, true, true)) << i;
    EXPECT_EQ(cf->chLevels[12], 5);
    // The whole queue is compared, so building the screen and the mode press queue nothing;
    // clear-all sends filters first, then bass before treble, then bands 0..F.
    texts want;
    for (int i = 1; i <= 16; ++i)
        want.push_back("^PFILT " + std::to_string(i));
    want.push_back("^BASS");
    want.push_back("^TREBLE");
    for (const char* e : {"^E0", "^E1", "^E2", "^E3", "^E4", "^E5", "^E6", "^E7", "^E8", "^E9",
                          "^EA", "^EB", "^EC", "^ED", "^EE", "^EF"})
        want.push_back(e);
    EXPECT_EQ(queue(), want);
}

TEST_F(EqCopy, NoChannelInTheListsWritesNothing)
{
    // A count of zero or below leaves the lists empty; the action still emits cs, but writes
    // nothing and queues nothing.
    for (int count : {0, -4}) {
        cf->numChans = count;
        fill(0);
        setupEqCopy s;
        show(s);
        const SharedConfig keep = *cf;
        const size_t before = queue().size();
        QSignalSpy back(&s, &zkInput::cs);
        pressControl(s, s.controls, setupEqCopy::idAction);            // copy
        pressControl(s, s.controls, setupEqCopy::idClearChan);
        pressControl(s, s.controls, setupEqCopy::idAction);            // clear one
        EXPECT_EQ(memcmp(&keep.eqBands, &cf->eqBands, sizeof keep.eqBands), 0);
        EXPECT_EQ(memcmp(&keep.pFilters, &cf->pFilters, sizeof keep.pFilters), 0);
        EXPECT_EQ(queue().size(), before);
        // There are three presses but only two signals: the mode button between the two actions
        // emits nothing.
        EXPECT_EQ(back.count(), 2);
    }
}

TEST_F(EqCopy, ZonesModesAndHiddenTicks)
{
    cf->numChans = 16;
    setupEqCopy s;
    show(s);
    struct zoneCase {
        QPoint p;
        int mode;
        bool eq, pf;
    } cases[] = {
        {{34, 144}, 0, true, true},       // shared rows: the earlier zone wins
        {{265, 195}, 1, true, true},
        {{150, 246}, 1, true, true},      // below the last mode zone: nothing
        {{34, 194}, 1, true, true},       // clear-chan zone wins over clear-all
        {{50, 196}, 2, true, true},
        {{60, 300}, 2, false, true},      // hidden tick still toggles
        {{60, 325}, 2, false, false},     // y 324..325 is the Pf tick's
        {{60, 120}, 0, false, false},
        {{60, 376}, 0, false, false},
        {{60, 170}, 1, false, false},
        {{265, 274}, 1, true, false},
    };
    // The cases share one screen, so each expected mode and tick state follows from the taps
    // before it; a tap in the hidden-tick zone of mode 2 still flips the tick.
    for (const zoneCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x()) + "," + std::to_string(c.p.y()));
        tap(s, c.p);
        EXPECT_EQ(s.currentMode(), c.mode);
        EXPECT_EQ(s.includesEq(), c.eq);
        EXPECT_EQ(s.includesPf(), c.pf);
    }
    // Zone taps change only screen state and never queue a notice.
    EXPECT_TRUE(queue().empty());
}

TEST_F(EqCopy, AnOpenListClosesAndTheTapGoesOn)
{
    cf->numChans = 16;
    for (int i = 0; i < 16; ++i)
        fill(i);
    setupEqCopy s;
    show(s);
    QSignalSpy back(&s, &zkInput::cs);
    zkCombo& from = s.controls.combo(setupEqCopy::idFrom);
    zkCombo& to = s.controls.combo(setupEqCopy::idTo);
    tap(s, from.box.center());
    ASSERT_TRUE(from.open);
    // From opens six rows and To four.
    EXPECT_EQ(from.rows, 6u);
    turn(s, 20);
    EXPECT_TRUE(from.open) << "the knob scrolls the open list";
    // 120 px left of To's centre lies outside both boxes and the open list, so the tap only closes
    // it.
    tap(s, to.box.center() + QPoint(-120, 0));   // outside both: closes, nothing else
    EXPECT_FALSE(from.open);
    EXPECT_FALSE(to.open);
    tap(s, to.box.center());
    ASSERT_TRUE(to.open);
    EXPECT_EQ(to.rows, 4u);
    tap(s, from.box.center());    // From's box: To closes and From opens
    EXPECT_FALSE(to.open);
    EXPECT_TRUE(from.open);
    // A tap away from both combos closes From's list.
    tap(s, QPoint(560, 275));
    EXPECT_FALSE(from.open);
    // With a list open, a tap on Copy closes it and copies as well.
    choose(s, setupEqCopy::idFrom, 3);
    choose(s, setupEqCopy::idTo, 5);
    tap(s, to.box.center());
    ASSERT_TRUE(to.open);
    // The action press with To open both closes the list and copies; the count of 1 shows that
    // opening and closing lists emitted nothing.
    pressControl(s, s.controls, setupEqCopy::idAction);
    EXPECT_FALSE(to.open);
    EXPECT_TRUE(sameEq(3, 5));
    EXPECT_EQ(back.count(), 1);
}

TEST_F(EqCopy, RefillKeepsPositionsAndCutsNames)
{
    cf->numChans = 16;
    // Open the link so that the engine's commands reach the dispatcher
    // (the engine then writes the channel names again).
    openLink("*REG CONFIG");
    // The name goes to channel index 11, which the list shows as number 12.
    engine("set chanNames 11 Left Surround");
    setupEqCopy s;
    show(s);
    zkCombo& from = s.controls.combo(setupEqCopy::idFrom);
    zkCombo& to = s.controls.combo(setupEqCopy::idTo);
    // Here the label is the 1-based number, a colon and the first seven characters of the name.
    EXPECT_EQ(from.getName(11), "12: Left Su");
    choose(s, setupEqCopy::idFrom, 11);
    choose(s, setupEqCopy::idTo, 3);
    // The refill is triggered through the engine and dispatcher, so waitFor polls until From has
    // shrunk to 8 items.
    engine("set numChans 8");
    engine("changed");
    ASSERT_TRUE(waitFor([&] { return from.items.size() == 8; }));
    // From's index 11 is past the new end and falls back to 0; To's index 3 is still valid and
    // keeps both its position and its value.
    EXPECT_EQ(from.current, 0u) << "past the new end: channel 1";
    EXPECT_EQ(to.current, 3u);
    EXPECT_EQ(to.getValue(to.current), 3);
}

TEST_F(EqCopy, Pictures)
{
    cf->numChans = 16;
    const char* names[] = {"Left", "Center", "Right", "LeftSurround"};
    for (int i = 0; i < 4; ++i) {
        // The whole 20-byte name field is zeroed before the shorter name is copied in.
        memset(cf->chanNames[i], 0, 20);
        strcpy(cf->chanNames[i], names[i]);
    }
    strcpy(cf->format, "Dolby Digital 5.1");
    strcpy(cf->eqSet, "House EQ");
    setupEqCopy s;
    show(s);
    using e = setupEqCopy;
    // A square is blue when on, white when off; a hidden one is not drawn.
    const auto square = [&s](const QImage& img, int id) {
        const QColor c = img.pixelColor(s.controls.rect(id).center());
        // Any colour other than blue or white counts as not drawn.
        return c == QColor(0, 0, 255) ? 'x' : c == QColor(Qt::white) ? 'o' : '-';
    };
    const auto squares = [&](const QImage& img) {
        std::string out;
        for (int id : {e::idCopy, e::idClearChan, e::idClearAll, e::idInclEq, e::idInclPf})
            out += square(img, id);
        return out;
    };
    const zkCombo& from = s.controls.combo(e::idFrom);
    // The rows area of From's drop rect lies below the box and is inset from its edges, so only
    // list rows are sampled.
    const QRect fromRows = from.dropRect.adjusted(10, from.box.height() + 5, -12, -5);
    const QColor dim = paintKit::colour(paintKit::role::dim);
    const QImage copy = gallery::grab(&s, "setup_eqcopy_copy");
    EXPECT_EQ(squares(copy).substr(0, 3), "xoo");
    // While closed, the rows area is not mostly dim; once the list opens it is.
    EXPECT_FALSE(pixelCount::mostly(copy, fromRows, dim));
    tap(s, from.box.center());
    EXPECT_TRUE(pixelCount::mostly(gallery::grab(&s, "setup_eqcopy_from_open"), fromRows, dim));
    // A tap away from the list closes it before the mode buttons are pressed.
    tap(s, QPoint(300, 60));
    pressControl(s, s.controls, e::idClearChan);
    pressControl(s, s.controls, e::idInclPf);
    EXPECT_EQ(squares(gallery::grab(&s, "setup_eqcopy_clear_channel")), "oxoxo")
        << "clear one channel, third octave included, parametric filters left out";
    pressControl(s, s.controls, e::idClearAll);
    EXPECT_EQ(squares(gallery::grab(&s, "setup_eqcopy_clear_all")), "oox--") << "no includes";
}

} // namespace
