// The AES67 status screen (texts of the block: grandmaster bytes, a
// negative offset, an unsigned revision, routes shown plus one, the row
// count by rate, "???" for unknown states; the widened button areas), the
// PTP screen (the domain by knob within 0..127 with a notice at the limits,
// nothing while the domain is not selected, the preferred-master toggle)
// and the firmware update screen (Continue sends the verb on every press,
// Cancel goes back); the guarded block; pictures.
#include "aes67Fixture.h"
#include "pixelCount.h"

#include "aes67/setupAes67.h"
#include "aes67/setupAes67Ptp.h"
#include "aes67/setupAes67Upd.h"
#include "core/screenIds.h"
#include "gallery.h"
#include "setup/setup.h"

#include <QSignalSpy>
#include <cstring>
#include <unistd.h>

namespace {

// A plain subclass so these tests are reported under the name Aes67.
struct Aes67 : aes67Fixture {};

TEST(Aes67Guard, TheByteAfterTheBlockFaults)
{
    // The body runs in a child process; the death test passes only if the guard write kills it,
    // since every other path ends with _exit(0), a normal exit, including a null block from fresh.
    // The empty pattern accepts any output.
    EXPECT_DEATH(
        {
            guardedBlock g;
            SharedConfig* b = g.fresh();
            if (!b)
                _exit(0);
            b->aes67VolMode = 1;      // the last word of the block is usable
            *g.guard() = 1;           // the next byte is not
            _exit(0);
        },
        "");
}

TEST_F(Aes67, GuardedBlockIsTheEnginesBlock)
{
    engine("set aes67SrcChans 12");
    EXPECT_EQ(cf->aes67SrcChans, 12);
    // The engine's write shows in cf, and the guard byte lies right after cf's shmSize bytes, so
    // the block the screens read is the guarded one.
    EXPECT_EQ(reinterpret_cast<char*>(cf) + shmSize, const_cast<char*>(guarded.guard()));
}

TEST_F(Aes67, StatusTextsFromTheBlock)
{
    const uint8_t gm[8] = {0, 26, 255, 1, 2, 3, 4, 5};
    memcpy(cf->aes67GmId, gm, sizeof gm);
    // Each byte shows as two lowercase hex digits joined by dashes: 26 gives 1a, 255 gives ff.
    EXPECT_EQ(setupAes67::gmIdText(cf->aes67GmId), QStringLiteral("GrandMasterID: 00-1a-ff-01-02-03-04-05"));
    EXPECT_EQ(setupAes67::offsetText(-1234567890123LL), QStringLiteral("CurrentOffset: -1234567890123 ns"));
    // 0x80000001 is negative as int32_t; the text shows it as the unsigned 2147483649.
    EXPECT_EQ(setupAes67::revisionText(int32_t(0x80000001u)), QStringLiteral("Firmware Revision 2147483649"));

    struct ptpCase {
        int state;
        const char* shown;
    } ptp[] = {{9, "Status: Slave"}, {10, "Status: ???"}, {-1, "Status: ???"}};
    for (const ptpCase& c : ptp) {
        cf->aes67PtpState = c.state;
        EXPECT_EQ(setupAes67::ptpText(), QLatin1String(c.shown)) << c.state;
    }
    struct stateCase {
        int state;
        const char* shown;
    } states[] = {{13, "Receiving(timeStepWarn)"}, {14, "???"}, {-5, "???"}};
    for (const stateCase& c : states) {
        cf->aes67Streams[2].state = c.state;
        EXPECT_EQ(setupAes67::stateText(2), QLatin1String(c.shown)) << c.state;
    }
}

TEST_F(Aes67, StatusRowsAndSourcesFollowTheRate)
{
    // Routes are stored from 0 and shown plus one, so route i reads as i+1.
    for (int i = 0; i < 24; ++i)
        cf->aes67Routes[i] = i;
    // -1 plus one shows as 0, which is why stream 1 at 48000 begins with 0.
    cf->aes67Routes[8] = -1;
    struct rateCase {
        int rate;
        int rows;
        int stream;
        const char* sources;
    } cases[] = {
        {48000, 3, 0, "1,2,3,4,5,6,7,8"},
        {48000, 3, 1, "0,10,11,12,13,14,15,16"},   // a stored -1 shows 0
        {48000, 3, 2, "17,18,19,20,21,22,23,24"},
        {0, 3, 2, "17,18,19,20,21,22,23,24"},
        {48001, 4, 0, "1,2,3,4"},
        {48001, 4, 3, "13,14,15,16"},
        {96000, 4, 2, "0,10,11,12"},
    };
    for (const rateCase& c : cases) {
        SCOPED_TRACE(c.rate);
        cf->aes67SampleRate = c.rate;
        EXPECT_EQ(setupAes67::rowCount(), c.rows);
        EXPECT_EQ(setupAes67::sourceList(c.stream), QLatin1String(c.sources));
    }
}

TEST_F(Aes67, WidenedButtonAreasOpenTheirScreens)
{
    struct areaCase {
        QPoint at;
        int screen;
    } cases[] = {
        {{300, 80}, screenId::aes67Net},      {{235, 49}, screenId::aes67Net},
        {{364, 111}, screenId::aes67Net},     {{234, 80}, screenId::none},
        {{365, 80}, screenId::none},          {{665, 49}, screenId::aes67Ptp},
        {{794, 111}, screenId::aes67Ptp},     {{700, 159}, screenId::aes67Streams},
        {{700, 221}, screenId::aes67Streams}, {{700, 222}, screenId::none},
        {{700, 294}, screenId::aes67Upd},     {{665, 356}, screenId::aes67Upd},
        {{700, 357}, screenId::none},         {{100, 125}, screenId::none},   // the link indicator
    };
    setupAes67 s;
    show(s);
    QSignalSpy spy(&s, &zkInput::cs);
    for (const areaCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(setupAes67::target(c.at), c.screen);
        // Cleared each case so the count reflects only this tap.
        spy.clear();
        tap(s, c.at);
        if (c.screen == screenId::none) {
            EXPECT_EQ(spy.count(), 0);
        } else {
            ASSERT_EQ(spy.count(), 1);
            EXPECT_EQ(spy.at(0).at(0).toInt(), c.screen);
        }
    }
    // The status screen ignores the knob: nothing is sent.
    turn(s, 5);
    EXPECT_EQ(queue(), texts{});
}

TEST_F(Aes67, StatusFollowsTheEngineWhileShown)
{
    followEngine();
    setupAes67 s;
    show(s);
    engine("set aes67Link 0");
    engine("set aes67SampleRate 96000");
    engine("changed");
    // The fourth row appears at the next paint; the link is shown down.
    EXPECT_TRUE(waitFor([&] { return setupAes67::rowCount() == 4; }));
    const QImage img = picture(s);
    // The link indicator's box must hold over 500 pixels within 10 of pure red.
    EXPECT_GT(pixelCount::pixelsOf(img, QRect(72, 114, 56, 23), QColor(255, 0, 0), 10), 500);
    engine("set aes67Link 1");
    const QImage up = picture(s);
    EXPECT_GT(pixelCount::pixelsOf(up, QRect(72, 114, 56, 23), QColor(0, 255, 0), 10), 500);
}

TEST_F(Aes67, StatusPictures)
{
    engine("set aes67Stream 0 state 13");
    engine("set aes67Stream 1 name A stream name of thirty-nine characters");
    engine("set aes67Stream 2 state 99");
    setupAes67 s;
    show(s);
    using pixelCount::pixelsOf;
    const QRect linkBox(71, 113, 59, 26), fourthRow(25, 270, 120, 20);
    const QImage at48 = gallery::grab(&s, "aes67_status_48000");
    EXPECT_GT(pixelCount::count(at48, linkBox, QColor(0, 255, 0)), 1000) << "link up: green";
    // At 48 kHz the fourth row must have no black ink.
    EXPECT_EQ(pixelsOf(at48, fourthRow, Qt::black), 0) << "three streams at 48 kHz";
    // The 39-character name is drawn whole in a smaller font, clear of the
    // channel column at x 440.
    const int nameInk = pixelCount::inkWidth(at48, QRect(150, 232, 290, 18), Qt::black);
    EXPECT_GT(nameInk, 200);
    // 150 plus the ink width must stay within x 430, leaving 10 pixels before the channel column
    // at 440.
    EXPECT_LE(150 + nameInk, 430);
    engine("set aes67SampleRate 96000");
    // A negative offset, shown in the 96 kHz picture.
    engine("set aes67PtpOffset -98765");
    const QImage at96 = gallery::grab(&s, "aes67_status_96000");
    EXPECT_GT(pixelsOf(at96, fourthRow, Qt::black), 10) << "four streams at 96 kHz";
    engine("set aes67Link 0");
    // The widest unsigned revision, shown in the link-down picture.
    engine("set aes67FwRev 4294967295");
    const QImage down = gallery::grab(&s, "aes67_status_link_down");
    EXPECT_GT(pixelCount::count(down, linkBox, QColor(255, 0, 0)), 1000) << "link down: red";
    EXPECT_EQ(pixelCount::count(down, linkBox, QColor(0, 255, 0)), 0);
}

// ---- PTP ------------------------------------------------------------------

TEST_F(Aes67, PtpDomainByKnobWithinItsRange)
{
    setupAes67Ptp s;
    show(s);
    cf->aes67PtpDomain = 125;
    // Before the domain is selected, a turn neither changes it nor sends anything.
    turn(s, 5);                       // not selected: nothing
    EXPECT_EQ(cf->aes67PtpDomain, 125);
    EXPECT_EQ(queue(), texts{});

    // A tap on the domain button selects the domain for the knob.
    tap(s, QPoint(500, 310));
    ASSERT_TRUE(s.domainSelected());
    struct knobCase {
        int before, delta, after;
    } cases[] = {{125, 5, 127}, {127, 1, 127}, {1, -3, 0}, {0, -1, 0}, {300, 1, 127}, {-8, 2, 0}, {5, 2, 7}};
    texts expected;
    for (const knobCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.delta);
        cf->aes67PtpDomain = c.before;
        turn(s, c.delta);
        EXPECT_EQ(cf->aes67PtpDomain, c.after);
        // queue() returns everything sent so far, so expected grows by one ^AWPTP per turn, even
        // when a limit leaves the value unchanged.
        expected.push_back("^AWPTP");
        EXPECT_EQ(queue(), expected);
    }
    // A tap elsewhere (the indicator included) deselects.
    tap(s, QPoint(520, 110));
    EXPECT_FALSE(s.domainSelected());
    // The tap at (520, 110) also hits the preferred-master toggle, which sends its own ^AWPTP; the
    // turn afterwards adds nothing.
    expected.push_back("^AWPTP");
    turn(s, 3);
    EXPECT_EQ(cf->aes67PtpDomain, 7);
    EXPECT_EQ(queue(), expected);
}

TEST_F(Aes67, PtpPreferredMasterToggle)
{
    setupAes67Ptp s;
    show(s);
    struct tapCase {
        QPoint at;
        bool right;
        int before, after;
        bool sent;
        bool selected;
    } cases[] = {
        {{505, 110}, false, 0, 1, true, false},    // 15 beside the indicator
        {{494, 84}, false, 1, 0, true, false},     // the corner of the grown area
        {{493, 110}, false, 0, 0, false, false},
        {{520, 110}, false, 2, 0, true, false},    // a stored 2 reads as set
        {{500, 310}, false, 0, 0, false, true},    // the domain button does not toggle
        {{520, 110}, true, 0, 1, true, false},     // a right click is a touch
    };
    texts expected;
    for (const tapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        cf->aes67PtpPrefMaster = c.before;
        // The right-click cases go through click rather than tap.
        if (c.right)
            click(&s, c.at, Qt::RightButton);
        else
            tap(s, c.at);
        EXPECT_EQ(cf->aes67PtpPrefMaster, c.after);
        EXPECT_EQ(s.domainSelected(), c.selected);
        if (c.sent)
            expected.push_back("^AWPTP");
        EXPECT_EQ(queue(), expected);
    }
}

TEST_F(Aes67, PtpPictures)
{
    engine("set aes67PtpDomain 42");
    engine("set aes67PtpPrefMaster 1");
    setupAes67Ptp s;
    show(s);
    // This first picture is only saved, not checked.
    gallery::grab(&s, "aes67_ptp");
    tap(s, QPoint(500, 310));
    const QImage img = gallery::grab(&s, "aes67_ptp_domain_selected");
    // After selection the strip at x 462..471 must hold over 200 pixels within 5 of white.
    EXPECT_GT(pixelCount::pixelsOf(img, QRect(462, 297, 10, 26), QColor(255, 255, 255), 5), 200);
}

// ---- firmware update --------------------------------------------------------

TEST_F(Aes67, UpdateContinueSendsEveryPressAndCancelGoesBack)
{
    setupAes67Upd s;
    show(s);
    QSignalSpy spy(&s, &zkInput::cs);
    tap(s, QPoint(500, 360));
    // Both points lie inside Continue; every press sends TEST UPDARCH and opens no screen.
    tap(s, QPoint(430, 394));      // 20 beside counts
    EXPECT_EQ(queue(), (texts{"TEST UPDARCH", "TEST UPDARCH"}));
    EXPECT_EQ(spy.count(), 0);
    // x 429 lies between the two buttons, where a tap does nothing.
    tap(s, QPoint(429, 360));      // between the two: nothing
    tap(s, QPoint(369, 325));      // Cancel's grown corner
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), screenId::back);
    // A mouse's right click is a touch; its right drag touches nothing.
    drag(&s, Qt::RightButton, {{500, 360}, {540, 360}});
    EXPECT_EQ(queue(), (texts{"TEST UPDARCH", "TEST UPDARCH"}));
    click(&s, QPoint(500, 360), Qt::RightButton);
    EXPECT_EQ(queue(), (texts{"TEST UPDARCH", "TEST UPDARCH", "TEST UPDARCH"}));
    // It never holds the knob.
    EXPECT_NE(knob->holder(), &s);
}

TEST_F(Aes67, ThroughTheShellStatusOpensItsScreensAndCancelGoesBack)
{
    auto shell = std::make_unique<screenSetup>();
    shell->resize(800, 480);
    shell->show();
    // Processing events lets the shown shell settle before any tap.
    QCoreApplication::processEvents();
    struct navCase {
        QPoint at;
        int screen;
        const char* cls;
    } cases[] = {
        {{300, 80}, screenId::aes67Net, "setupAes67Net"},
        {{730, 80}, screenId::aes67Ptp, "setupAes67Ptp"},
        {{730, 190}, screenId::aes67Streams, "setupAes67Streams"},
        {{730, 325}, screenId::aes67Upd, "setupAes67Upd"},
    };
    for (const navCase& c : cases) {
        SCOPED_TRACE(c.cls);
        // Each case starts again from the status screen.
        shell->setScreen(screenId::aes67);
        QWidget* status = shell->page(screenId::aes67);
        ASSERT_NE(dynamic_cast<setupAes67*>(status), nullptr);
        tap(*status, c.at);
        EXPECT_EQ(shell->currentScreen(), c.screen);
        ASSERT_NE(shell->page(c.screen), nullptr);
        // The class name proves the right screen type was built for that id.
        EXPECT_STREQ(shell->page(c.screen)->metaObject()->className(), c.cls);
    }
    // Cancel returns to the screen shown before (the status screen).
    tap(*shell->page(screenId::aes67Upd), QPoint(300, 360));
    EXPECT_EQ(shell->currentScreen(), screenId::aes67);
    // Only the network screen's one request was sent; navigating sent nothing more.
    EXPECT_EQ(queue(), texts{"^NETSTATS"});
    shell.reset();
}

TEST_F(Aes67, UpdatePictures)
{
    engine("set aes67FwRev 4294967295");
    // The widest unsigned values for both revisions, to test that the texts fit.
    engine("set aes67FwRevAvail 4294967295");
    setupAes67Upd s;
    show(s);
    const QImage img = gallery::grab(&s, "aes67_update");
    // The widest revisions stay inside their box (x 200 to 599), the warning
    // inside its frame (x 40 to 759).
    const int revisions = pixelCount::inkWidth(img, QRect(202, 85, 396, 50), Qt::black);
    // The ink must be at least the whole text's width minus 8, so a cut text missing a digit
    // fails.
    EXPECT_GE(revisions, pixelCount::textWidth(QStringLiteral("Current Firmware Revision 4294967295"), 16) - 8)
        << "a cut text would miss a digit or more";
    // Taking the text's left edge as x 270, its ink must end by x 598, inside the box.
    EXPECT_LE(270 + revisions, 598);
    const int warning = pixelCount::inkWidth(img, QRect(0, 175, 800, 35), QColor(255, 0, 0));
    EXPECT_GT(warning, 600);
    // The red warning's ink must be wider than 600 and narrower than 718, inside the frame from x
    // 40 to 759.
    EXPECT_LT(warning, 718);
}

} // namespace
