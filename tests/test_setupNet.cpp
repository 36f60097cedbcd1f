// The network configuration screen: getMyIp against a real eth0 of the
// test's own network (with and without a default route, 0 to 3 name
// servers, no eth0 at all, values kept when the interface goes), the
// widened touch areas and where they overlap, the pending key sent on Ok
// and Cancel, the speed list, Apply -> Continue (marker file, the two power
// notices at least 1 s apart, the panel kept), the refresh request; pictures.
#include "pixelCount.h"
#include "netScreenFixture.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "gallery.h"
#include "headingCheck.h"
#include "netNs.h"
#include "setup/setupNet.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/themeColors.h"
#include "widgets/zkCombo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using n = netsetup;

// running starts at -1, so a call that never writes it is told apart from the 0 or 1 the tests
// expect.
struct ipValues {
    std::string ip, mask, broadcast, gateway, dns1, dns2;
    int running = -1;
};

ipValues read(myIp& r)
{
    ipValues v;
    r.getMyIp(v.ip, v.mask, v.broadcast, v.gateway, v.dns1, v.dns2, v.running);
    return v;
}

struct NetSetup : netScreenFixture<netsetup> {
    void SetUp() override
    {
        netScreenFixture::SetUp();
        // If the base SetUp failed fatally or skipped the test, nothing here is prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Two resolver entries, which the screen later shows as its fifth and sixth current
        // values.
        ASSERT_TRUE(netNs::resolver({"10.9.0.53", "10.9.0.54"}));
        strcpy(cf->nwMode, "DHCP");
        strcpy(cf->nwIp, "192.168.1.20");
        strcpy(cf->nwMsk, "255.255.255.0");
        strcpy(cf->nwGw, "192.168.1.1");
        strcpy(cf->nwDns1, "192.168.1.2");
        strcpy(cf->nwNtp, "192.168.1.3");
        strcpy(cf->nwLog, "192.168.1.4");
        cf->nwMedia = 0;
        // The marker is removed so the Apply test sees only the file that Continue writes.
        unlink(netsetup::markerPath.c_str());
    }

    static int count(const texts& q, const std::string& t) { return int(std::count(q.begin(), q.end(), t)); }
    // What reached the engine's queue since the last call.
    size_t seen = 0;
    texts fresh()
    {
        texts q = queue();
        // seen is clamped to the queue's size, so a shorter queue yields an empty list rather than
        // an iterator past its end.
        texts out(q.begin() + long(std::min(seen, q.size())), q.end());
        seen = q.size();
        return out;
    }
    // Used only to print the queue in a failure message.
    static std::string join(const texts& q)
    {
        std::string s;
        for (const auto& t : q)
            s += t + " | ";
        return s;
    }
};

TEST_F(NetSetup, GetMyIpReadsTheInterfaceTheRouteAndTheResolverFile)
{
    // Each row builds eth0 with or without a default route and writes the given name servers. A
    // route fills gateway, and only the first two servers are kept.
    struct row {
        const char* what;
        bool gateway;
        std::vector<std::string> servers;
        const char* dns1;
        const char* dns2;
    } rows[] = {
        {"route, no name server", true, {}, "", ""},
        {"route, one name server", true, {"10.9.0.53"}, "10.9.0.53", ""},
        {"no route, two name servers", false, {"10.9.0.53", "10.9.0.54"}, "10.9.0.53", "10.9.0.54"},
        {"route, three name servers: the first two", true, {"1.1.1.1", "2.2.2.2", "3.3.3.3"}, "1.1.1.1", "2.2.2.2"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // An empty gateway builds eth0 without a default route.
        ASSERT_TRUE(netNs::addEth0("10.9.0.5/24", "10.9.0.255", r.gateway ? "10.9.0.1" : ""));
        ASSERT_TRUE(netNs::resolver(r.servers));
        myIp reader;   // nothing remembered yet
        const ipValues v = read(reader);
        EXPECT_EQ(v.ip, "10.9.0.5");
        EXPECT_EQ(v.mask, "255.255.255.0");
        EXPECT_EQ(v.broadcast, "10.9.0.255");
        EXPECT_EQ(v.gateway, r.gateway ? "10.9.0.1" : "");
        EXPECT_EQ(v.dns1, r.dns1);
        EXPECT_EQ(v.dns2, r.dns2);
        EXPECT_EQ(v.running, 1);
    }
}

TEST_F(NetSetup, GetMyIpKeepsWhatItLastReadWhenEth0Goes)
{
    myIp reader;
    // A reader that has read nothing, with no eth0: empty address fields and running 0. The
    // resolver file still holds the SetUp servers.
    ASSERT_TRUE(netNs::removeEth0());
    ipValues v = read(reader);
    EXPECT_EQ(v.ip, "");
    EXPECT_EQ(v.gateway, "");
    EXPECT_EQ(v.running, 0);
    EXPECT_EQ(v.dns1, "10.9.0.53") << "the resolver file is read all the same";

    ASSERT_TRUE(netNs::addEth0("10.9.0.5/24", "10.9.0.255", "10.9.0.1"));
    v = read(reader);
    EXPECT_EQ(v.ip, "10.9.0.5");
    EXPECT_EQ(v.running, 1);

    // Once a reader has seen eth0, losing it keeps the last address, mask, broadcast and gateway,
    // but sets running to 0.
    ASSERT_TRUE(netNs::removeEth0());
    ASSERT_TRUE(netNs::resolver({}));
    v = read(reader);
    EXPECT_EQ(v.ip, "10.9.0.5") << "the last address read";
    EXPECT_EQ(v.mask, "255.255.255.0");
    EXPECT_EQ(v.broadcast, "10.9.0.255");
    EXPECT_EQ(v.gateway, "10.9.0.1") << "no default route: the last one read";
    EXPECT_EQ(v.running, 0);
    EXPECT_EQ(v.dns1, "") << "every resolver read replaces both";
    EXPECT_EQ(v.dns2, "");

    // Each reader remembers on its own.
    myIp other;
    // A new reader starts with nothing, whatever another reader kept.
    EXPECT_EQ(read(other).ip, "");
}

TEST_F(NetSetup, ShowsTheCurrentValuesAndAsksForTheLinkState)
{
    netsetup& s = make();
    EXPECT_EQ(s.current[0], "10.9.0.5");
    EXPECT_EQ(s.current[1], "255.255.255.0");
    EXPECT_EQ(s.current[2], "10.9.0.255");
    EXPECT_EQ(s.current[3], "10.9.0.1");
    EXPECT_EQ(s.current[4], "10.9.0.53");
    EXPECT_EQ(s.current[5], "10.9.0.54");
    // queue() returns everything sent so far: one ^NETSTATS from construction, then one more per
    // refresh tick.
    EXPECT_EQ(queue(), texts{"^NETSTATS"}) << "once when built";
    s.refreshTick();
    EXPECT_EQ(queue(), (texts{"^NETSTATS", "^NETSTATS"}));
    EXPECT_TRUE(s.cycleShown());
}

TEST_F(NetSetup, TouchAreasAndTheirOverlaps)
{
    // The rows show the IP box's area reaching 60 px up and 20 px right of the box, and IP winning
    // where it overlaps DNS. The STATIC indicator's area reaches 225,385. The DHCP area starts at
    // x 74, y 334, and 126 is already outside it.
    struct row {
        QPoint at;
        const notice* keyboardFor;   // null: no keyboard
        const char* mode;            // the mode after the press
    } rows[] = {
        {{180, 150}, &notices::nwIp, "X"},
        {{180, 90}, &notices::nwIp, "X"},      // 60 px above: on the column label
        {{180, 175}, &notices::nwIp, "X"},     // IP's and DNS's areas overlap: IP first
        {{180, 185}, &notices::nwDns1, "X"},
        {{269, 150}, &notices::nwIp, "X"},     // 20 px right of the box
        {{290, 150}, &notices::nwMsk, "X"},
        {{540, 150}, nullptr, "X"},            // no configured broadcast
        {{540, 280}, &notices::nwNtp, "X"},
        {{720, 190}, &notices::nwLog, "X"},
        {{200, 360}, nullptr, "STATIC"},
        {{225, 385}, nullptr, "STATIC"},       // the corner of the widened area
        {{74, 334}, nullptr, "DHCP"},
        {{126, 360}, nullptr, "X"},            // just outside both
        {{73, 360}, nullptr, "X"},
    };
    make();
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.at.x() << "," << r.at.y());
        // The mode is reset to "X", so a row that touches no indicator leaves "X" behind.
        strcpy(cf->nwMode, "X");
        ASSERT_TRUE(!keyboard || !keyboard->isVisible());
        tap(*screen, r.at);
        if (r.keyboardFor) {
            ASSERT_NE(keyboard, nullptr);
            EXPECT_TRUE(keyboard->isVisible());
            EXPECT_EQ(screen->pendingKey(), r.keyboardFor);
            EXPECT_EQ(keyboard->mode, int(kb::LettersOnly));
            // Closed with Cancel, so no field changes before the next row.
            closeKeyboard("", false);
        } else {
            EXPECT_TRUE(!keyboard || !keyboard->isVisible());
        }
        EXPECT_EQ(fieldText(cf->nwMode), r.mode);
    }
}

TEST_F(NetSetup, ModeIndicatorsWriteTheModeAndName)
{
    make();
    fresh();
    // The third tap writes DHCP while it is already DHCP and still names the field.
    tap(*screen, {200, 360});
    EXPECT_EQ(fieldText(cf->nwMode), "STATIC");
    tap(*screen, {100, 360});
    EXPECT_EQ(fieldText(cf->nwMode), "DHCP");
    tap(*screen, {100, 360});
    const texts q = fresh();
    EXPECT_EQ(q, texts(3, "^NWMODE")) << "the current mode is written again: " << join(q);
}

TEST_F(NetSetup, TheKeyboardsCloseSendsThePendingKeyOnOkAndOnCancel)
{
    make();
    tap(*screen, {540, 280});
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->title, "NTP Server");
    EXPECT_EQ(keyboard->text, "192.168.1.3");
    // Cancel keeps the stored NTP value, yet the pending key is still sent.
    closeKeyboard("10.0.0.9", false);
    EXPECT_EQ(fieldText(cf->nwNtp), "192.168.1.3") << "Cancel keeps the field";
    EXPECT_EQ(count(queue(), "^NWNTP"), 1) << "and still names it";

    tap(*screen, {720, 280});
    // Ok stores the first 19 of the 24 characters typed: "10.0.0." plus 12 nines.
    closeKeyboard("10.0.0.99999999999999999", true);
    EXPECT_EQ(fieldText(cf->nwLog), "10.0.0.999999999999") << "19 characters at most";
    texts q = queue();
    EXPECT_EQ(q.back(), "^NWLOG");
    EXPECT_EQ(count(q, "^NWNTP"), 1);
}

TEST_F(NetSetup, SpeedListWritesOnlyANewChoiceAndTakesTheKnobWhileOpen)
{
    netsetup& s = make();
    zkCombo& speed = s.controls.combo(n::idSpeed);
    fresh();
    press(n::idSpeed);
    ASSERT_TRUE(speed.open);
    // While the list is open the knob scrolls it (top becomes 1) instead of closing it.
    turn(s, 1);
    EXPECT_TRUE(speed.open);
    // Two rows fit above the bar: scrolled by one, the second row is "100Mb/s".
    ASSERT_EQ(speed.top, 1u);
    // The second row under the box starts one box height below its bottom. With top at 1 it holds
    // item 2, which the tap writes to nwMedia.
    const QRect row3(speed.box.x(), speed.box.bottom() + 1 + speed.box.height(), speed.box.width(),
                     speed.box.height());
    tap(s, row3.center());
    EXPECT_FALSE(speed.open);
    EXPECT_EQ(cf->nwMedia, 2);
    EXPECT_EQ(fresh(), texts{"^NWMEDIA"});
    // The same item again: nothing.
    press(n::idSpeed);
    tap(s, row3.center());
    EXPECT_EQ(fresh(), texts{});
    // The engine's value is shown at the next refresh.
    cf->nwMedia = 1;
    // changed() reloads the list's current item from cf.
    s.changed();
    EXPECT_EQ(speed.getValue(speed.current), 1);
    // A closed list: the knob does nothing.
    turn(s, 3);
    EXPECT_EQ(cf->nwMedia, 1);
}

TEST_F(NetSetup, ApplyThenContinueLeavesTheMarkerAndCyclesPower)
{
    netsetup& s = make();
    press(n::idApply);
    ASSERT_TRUE(s.confirmShown());
    // The boxes do not react under the panel.
    tap(s, {180, 150});
    EXPECT_TRUE(!keyboard || !keyboard->isVisible());
    press(n::idApply);
    EXPECT_TRUE(s.confirmShown()) << "Apply again keeps it";

    fresh();
    QElapsedTimer t;
    t.start();
    press(n::idContinue);
    // Continue returns only after at least 1000 ms, the gap between the two power notices.
    EXPECT_GE(t.elapsed(), 1000);
    struct stat sb;
    // The marker file must exist and be empty.
    ASSERT_EQ(stat(netsetup::markerPath.c_str(), &sb), 0);
    EXPECT_EQ(sb.st_size, 0);
    EXPECT_EQ(fresh(), (texts{"^POWER 0", "^POWER 1"}));
    int64_t off = -1, on = -1;
    // The engine's log stamps each notice with its arrival time, so the gap is checked on the
    // receiving side too.
    for (const engineLogEntry& e : standin->log()) {
        if (e.text == "^POWER 0")
            off = e.ms;
        if (e.text == "^POWER 1")
            on = e.ms;
    }
    EXPECT_GT(on - off, 500) << "the engine saw the two apart";
    EXPECT_TRUE(s.confirmShown()) << "Continue keeps the panel";

    // Leaving and coming back shows it again; Cancel alone hides it.
    s.hide();
    show(s);
    EXPECT_TRUE(s.confirmShown());
    press(n::idCancel);
    EXPECT_FALSE(s.confirmShown());
    // Hiding, showing and Cancel add no power cycle beyond the one Continue sent.
    EXPECT_EQ(count(queue(), "^POWER 0"), 1);
}

TEST_F(NetSetup, RightButtonDoesNothingHere)
{
    netsetup& s = make();
    strcpy(cf->nwMode, "STATIC");
    fresh();
    // A right press and release on the DHCP indicator while in STATIC mode must send nothing.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(100, 360), QPointF(100, 360), Qt::RightButton,
                  Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&s, &e);
    QMouseEvent r(QEvent::MouseButtonRelease, QPointF(100, 360), QPointF(100, 360), Qt::RightButton,
                  Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&s, &r);
    EXPECT_EQ(fresh(), texts{});
}

TEST_F(NetSetup, IndicatorsAndLinkStateAsPainted)
{
    engine("hold ^NETSTATS");
    netsetup& s = make();
    const QColor blue(0, 0, 255);
    struct row {
        const char* mode;
        bool dhcpLit;
    } rows[] = {{"DHCP", true}, {"STATIC", false}, {"", false}, {"dhcp", false}};
    // Only the exact text "DHCP" lights the DHCP indicator. Anything else, empty or lower case,
    // lights STATIC.
    for (const row& r : rows) {
        strcpy(cf->nwMode, r.mode);
        const QImage img = picture(s);
        EXPECT_EQ(img.pixelColor(100, 360) == blue, r.dhcpLit) << r.mode;
        EXPECT_EQ(img.pixelColor(200, 360) == blue, !r.dhcpLit) << r.mode;
    }

    const QColor text = themeColors().generalText;
    // The strip where the PHY error text appears: empty when ethPhyOk is 1, inked when it is 0.
    const QRect phyLine(420, 326, 100, 16);
    cf->ethPhyOk = 1;
    EXPECT_EQ(pixelCount::pixelsOf(picture(s), phyLine, text), 0);
    cf->ethPhyOk = 0;
    EXPECT_GT(pixelCount::pixelsOf(picture(s), phyLine, text), 10) << "PhyError";
}

TEST_F(NetSetup, Pictures)
{
    engine("hold ^NETSTATS");
    cf->ethPhyOk = 1;
    cf->ethLinkUp = 1;
    cf->ethNegOk = 1;
    strcpy(cf->ethLinkText, "100Mb/s full duplex");
    netsetup& s = make();
    // The heading must be drawn at the given position in the theme's text and line colours.
    expectHeadingAt(gallery::grab(&s, "netsetup_dhcp_link_up"), "Network Configuration", 37, 48,
                    st.theme->generalText, st.theme->generalLine);

    strcpy(cf->nwMode, "STATIC");
    cf->nwMedia = 2;
    cf->ethLinkUp = 0;
    cf->ethNegOk = 0;
    // changed() makes the screen take the new mode, speed and link state before the next picture.
    s.changed();
    gallery::grab(&s, "netsetup_static_link_down");

    cf->ethPhyOk = 0;
    ASSERT_TRUE(netNs::removeEth0());
    ASSERT_TRUE(netNs::resolver({}));
    // Built after eth0 and the resolver entries were removed, this screen reads nothing.
    netsetup fresh;   // nothing read yet: empty current values
    show(fresh);
    gallery::grab(&fresh, "netsetup_phy_error_no_eth0");
    fresh.hide();

    // These presses go to s, whose panel and list were left untouched by the other screen.
    press(n::idApply);
    gallery::grab(&s, "netsetup_confirm");
    press(n::idSpeed);
    gallery::grab(&s, "netsetup_speed_open");
}

} // namespace
