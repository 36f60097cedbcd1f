// The network diagnostics screen: the destination check, the ping argument
// vector and a real ping in the test's own network (answered, unanswered,
// destinations that a shell would take for options or commands), the
// result texts and their colours, the destination list (the "Veltora" item
// pinging the update server host), the keyboard entry, the logging switch
// and its stand-in tool, the DHCP status lines, the counters (one with its
// top bit set), the refresh request; pictures.
#include "pixelCount.h"
#include "netScreenFixture.h"

#include "core/noticeCatalogue.h"
#include "core/siteSettings.h"
#include "core/zk.h"
#include "gallery.h"
#include "headingCheck.h"
#include "netNs.h"
#include "setup/setupNetDiag.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/themeColors.h"
#include "widgets/zkCombo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using d = netdiag;

const std::string toolLog = "/tmp/lognetinfo.runs";

struct NetDiag : netScreenFixture<netdiag> {
    void SetUp() override
    {
        netScreenFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(netNs::resolver({"10.9.0.53"}));
        ASSERT_TRUE(netNs::recordingTool(netdiag::netInfoTool, toolLog));
        unlink(toolLog.c_str());
        unlink(netdiag::dhcpStatusPath.c_str());
        unlink(netdiag::pingLogPath.c_str());
        strcpy(cf->nwMode, "STATIC");
        strcpy(cf->nwNtp, "10.9.0.123");
        strcpy(cf->nwLog, "10.9.0.124");
        strcpy(cf->snmpManager, "10.9.0.161");
        // Logging starts off, so the first switch-on in the logging test is the first line in the
        // run file.
        cf->logNetStats = 0;
    }

    // Opens the list and touches the row of the item with this value.
    void choose(int value)
    {
        // The row is the item's value minus the list's top item, and rows lie one box height each
        // just below the closed box. For example, with a box bottom of 50, a height of 30, top 0
        // and value 2, the tap lands at y = 51 + 60 + 15 = 126.
        zkCombo& c = screen->controls.combo(d::idTarget);
        tap(*screen, screen->controls.center(d::idTarget));
        // The asserts before and after the tap require that touching a row both opened the list
        // first and closes it.
        ASSERT_TRUE(c.open);
        const int row = value - int(c.top);
        tap(*screen, QPoint(c.box.center().x(), c.box.bottom() + 1 + row * c.box.height() + c.box.height() / 2));
        ASSERT_FALSE(c.open);
    }
    void pingButton() { tap(*screen, screen->controls.center(d::idPing)); }
    // F_OK asks only whether the path exists, not whether it can be read.
    static bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }
};

// Accepted form: four dotted parts, each 0..255. Spaces inside or around the text and a leading
// '+' still pass. A leading '-', a fifth or missing part, an empty part, letters after a number,
// or a second number after a space all fail, as do names such as "Veltora".
TEST(NetDiagDest, DottedQuadCheck)
{
    struct row {
        const char* dest;
        bool valid;
    } rows[] = {
        {"10.0.0.1", true},     {"10.0.0.1 ", true},   {" 10. 0.0.1", true}, {"+1.2.3.4", true},
        {"0.0.0.0", true},      {"255.255.255.255", true},
        {"10.0.0.256", false},  {"10.0.0", false},     {"1.2.3.4.5", false}, {"", false},
        {"host.example", false}, {"Veltora", false},   {"1..2.3", false},    {"1.2.3.", false},
        {"1.2.3.4x", false},    {"-1.2.3.4", false},   {"1.2.3.4 5", false},
    };
    for (const row& r : rows)
        EXPECT_EQ(netdiag::validDest(r.dest), r.valid) << '"' << r.dest << '"';
}

// Whatever the destination, the vector has seven elements, with "--" at index 5 and the
// destination untouched as the last one. So "-f" or text full of shell syntax stays a single host
// operand.
TEST(NetDiagDest, PingArgumentsKeepTheDestinationOneOperand)
{
    for (const char* dest : {"10.0.0.1", "-f", "x; rm -rf /tmp", "$(touch /tmp/x)", "a'b\"c"}) {
        const auto args = netdiag::pingArgs(dest);
        ASSERT_EQ(args.size(), 7u);
        EXPECT_EQ(args[5], "--") << "no option after this";
        EXPECT_EQ(args[6], dest);
    }
}

// Real pings in the test network. Loopback answers with result 0. An address on the link with no
// host behind it gives a positive result only after waiting. Strings that look like options or
// shell commands are passed as one operand, so they fail and create none of the marker files.
TEST_F(NetDiag, PingResultsAndWhatNoShellMakesOfHostileDestinations)
{
    netdiag& s = make();
    struct row {
        const char* dest;
        bool answered;
    } rows[] = {
        {"127.0.0.1", true},
        {"10.9.0.77", false},                          // on the link, no one answers
        {"-c 3 127.0.0.1", false},                     // one operand, not options
        {"127.0.0.1; touch /tmp/pwned1", false},
        {"$(touch /tmp/pwned2)", false},
        {"`touch /tmp/pwned3`", false},
        {"'; touch /tmp/pwned4; '", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.dest);
        // The destination is written directly, bypassing the list and the keyboard, so only the
        // ping button's path is tested.
        s.pingTarget = r.dest;
        QElapsedTimer t;
        t.start();
        pingButton();
        if (r.answered) {
            EXPECT_EQ(s.pingResult, 0);
        } else {
            EXPECT_GT(s.pingResult, 0);
        }
        // Only the unanswered address gets a timing check: at least 1.5 s shows the screen waited
        // for a reply instead of failing at once.
        if (std::string(r.dest) == "10.9.0.77") {
            EXPECT_GE(t.elapsed(), 1500) << "it waited for the reply";
        }
        // Every attempt, answered or not, must leave output in the ping log.
        EXPECT_FALSE(netNs::lines(netdiag::pingLogPath).empty()) << "ping's output kept";
    }
    // Each of these files would exist if any destination above had been run through a shell.
    for (const char* f : {"/tmp/pwned1", "/tmp/pwned2", "/tmp/pwned3", "/tmp/pwned4"})
        EXPECT_FALSE(exists(f)) << f;
}

TEST_F(NetDiag, ResultTextsAndDestinationColours)
{
    netdiag& s = make();
    const QColor text = themeColors().generalText;
    // The area where the screen draws the result text; every pixel count below is limited to it.
    const QRect result(598, 88, 80, 26);
    struct row {
        int result;
        QColor ink;   // invalid: nothing drawn
    } rows[] = {{-1, QColor()}, {-2, Qt::magenta}, {0, text}, {1, Qt::red}, {2, Qt::red}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.result);
        s.pingResult = r.result;
        const QImage img = picture(s);
        if (r.ink.isValid()) {
            // More than ten pixels close to the expected ink count as the result being drawn in
            // that colour.
            EXPECT_GT(pixelCount::pixelsOf(img, result, r.ink, 10), 10);
        } else {
            // For -1, none of the three inks may appear anywhere in the result area.
            EXPECT_EQ(pixelCount::pixelsOf(img, result, Qt::red, 10) +
                          pixelCount::pixelsOf(img, result, Qt::magenta, 10) +
                          pixelCount::pixelsOf(img, result, text, 10),
                      0);
        }
    }
    // The destination box's outline: the text colour for an address, red otherwise.
    const QRect edge(d::destRect.left() - 1, d::destRect.top() + 5, 3, 30);
    // Scans a strip 3 px wide and 30 px tall across the box's left outline. A pixel counts as red
    // when its red channel exceeds both green and blue by more than 60, so pure red (255,0,0)
    // counts and grey (190,190,190) does not. More than ten such pixels means a red outline.
    auto redEdge = [&] {
        const QImage img = picture(s);
        int reddish = 0;
        for (int y = edge.top(); y <= edge.bottom(); ++y)
            for (int x = edge.left(); x <= edge.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                reddish += c.red() - c.green() > 60 && c.red() - c.blue() > 60;
            }
        return reddish > 10;
    };
    // A trailing space still passes the address check, so the outline keeps the text colour.
    for (const char* dest : {"10.0.0.1", "10.0.0.1 "}) {
        s.pingTarget = dest;
        EXPECT_FALSE(redEdge()) << dest;
    }
    // "Veltora" can be pinged but is not an address, so its outline is red like the malformed and
    // empty entries.
    for (const char* dest : {"", "10.0.0.256", "10.0.0", "1.2.3.4.5", "host.example", "Veltora"}) {
        s.pingTarget = dest;
        EXPECT_TRUE(redEdge()) << dest;
    }
}

TEST_F(NetDiag, TheListSetsTheDestinationOnceAndClearsTheResult)
{
    netdiag& s = make();
    struct row {
        int value;
        const char* dest;
    } rows[] = {
        {d::gateway, "10.9.0.1"},         {d::dnsServer, "10.9.0.53"},
        {d::ntpServer, "10.9.0.123"},     {d::logServer, "10.9.0.124"},
        {d::snmpManager, "10.9.0.161"},   {d::veltora, "Veltora"},
        {d::selectAddr, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.value);
        // The result is set to 1 before each choice, so the -1 afterwards proves that choosing an
        // item clears it.
        s.pingResult = 1;
        choose(r.value);
        EXPECT_EQ(s.pingTarget, r.dest);
        EXPECT_EQ(s.pingResult, -1);
    }
    // A copy: later changes of the source do not follow.
    choose(d::ntpServer);
    strcpy(cf->nwNtp, "10.9.9.9");
    EXPECT_EQ(s.pingTarget, "10.9.0.123");
    // The current item again changes nothing, even after typing.
    s.pingTarget = "10.1.1.1";
    s.pingResult = 0;
    choose(d::ntpServer);
    EXPECT_EQ(s.pingTarget, "10.1.1.1");
    EXPECT_EQ(s.pingResult, 0);
}

TEST_F(NetDiag, EmptyDestinationPingsNothing)
{
    netdiag& s = make();
    // Choosing the gateway first makes the move to selectAddr a real change, which empties the
    // destination.
    choose(d::gateway);
    choose(d::selectAddr);
    pingButton();
    EXPECT_EQ(s.pingResult, -1);
    // SetUp removed the ping log, so its absence shows that no ping ran for the empty destination.
    EXPECT_FALSE(exists(netdiag::pingLogPath));
}

// The item keeps the word "Veltora" as the destination, but the host pinged comes from the
// updateSecondaryHost site setting. The first log line names that host.
TEST_F(NetDiag, VeltoraPingsTheSecondaryUpdateServer)
{
    ASSERT_EQ(siteSettings::set(siteKey::updateSecondaryHost, "127.0.0.1"), 0);
    netdiag& s = make();
    choose(d::veltora);
    EXPECT_EQ(s.pingTarget, "Veltora");
    pingButton();
    EXPECT_EQ(s.pingResult, 0) << "the host answered";
    const auto log = netNs::lines(netdiag::pingLogPath);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("127.0.0.1"), std::string::npos);
    // The setting is changed without choosing the item again, and the next press fails. So the
    // host is looked up at each press, not when the item is chosen.
    ASSERT_EQ(siteSettings::set(siteKey::updateSecondaryHost, "10.9.0.77"), 0);
    pingButton();
    EXPECT_GT(s.pingResult, 0);
}

TEST_F(NetDiag, KeyboardEntryOfTheDestination)
{
    netdiag& s = make();
    s.pingTarget = "10.0.0.1";
    s.pingResult = 0;
    // Opening the keyboard from the destination box clears the last result, as the check on
    // pingResult below shows.
    tap(s, d::destRect.center());
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->title, "IP Address");
    EXPECT_EQ(keyboard->mode, 0) << "the full layout, in clear";
    EXPECT_EQ(keyboard->text, "10.0.0.1");
    EXPECT_EQ(s.pingResult, -1);
    // Cancel leaves the destination alone, and Ok stores whatever was typed, including an empty
    // string.
    closeKeyboard("10.0.0.2", false);
    EXPECT_EQ(s.pingTarget, "10.0.0.1") << "Cancel keeps it";
    tap(s, d::destRect.center());
    closeKeyboard("127.0.0.1", true);
    EXPECT_EQ(s.pingTarget, "127.0.0.1");
    tap(s, d::destRect.center());
    closeKeyboard("", true);
    EXPECT_EQ(s.pingTarget, "") << "Ok with nothing empties it";
}

// The touch that closes the open list is not swallowed. Landing on the logging box, it also
// switches logging on.
TEST_F(NetDiag, ATouchOutsideTheOpenListActsWhereItLands)
{
    netdiag& s = make();
    tap(s, s.controls.center(d::idTarget));
    ASSERT_TRUE(s.controls.combo(d::idTarget).open);
    tap(s, d::logBoxRect.center());
    EXPECT_FALSE(s.controls.combo(d::idTarget).open);
    EXPECT_EQ(cf->logNetStats, 1);
}

// Each tap inside the logging box toggles logging, and only a switch-on runs the info tool. The
// table puts the box's edges at x 24..75 and y 144..195: (24,144) and (75,195) toggle, while
// (76,170) and (50,143) fall just outside.
TEST_F(NetDiag, LoggingRunsTheToolOnEachSwitchOnAndStopsOnHide)
{
    netdiag& s = make();
    struct row {
        QPoint at;
        int logging;
        size_t runs;
    } rows[] = {
        {{50, 170}, 1, 1}, {{24, 144}, 0, 1}, {{75, 195}, 1, 2}, {{76, 170}, 1, 2}, {{50, 143}, 1, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.at.x() << "," << r.at.y());
        tap(s, r.at);
        EXPECT_EQ(cf->logNetStats, r.logging);
        EXPECT_EQ(netNs::lines(toolLog).size(), r.runs);
    }
    // Blue fill while logging is on. After hide and show, the box is grey (190,190,190) because
    // hiding switched logging off.
    EXPECT_EQ(picture(s).pixelColor(d::logBoxRect.center()), QColor(Qt::blue));
    s.hide();
    EXPECT_EQ(cf->logNetStats, 0);
    show(s);
    EXPECT_EQ(picture(s).pixelColor(d::logBoxRect.center()), QColor(190, 190, 190));
    tap(s, {50, 170});
    // The tap after showing again is a new switch-on, so the tool has run three times in all, one
    // "run " line each.
    EXPECT_EQ(netNs::lines(toolLog), (std::vector<std::string>{"run ", "run ", "run "}));
}

TEST_F(NetDiag, DhcpLinesOnlyInDhcpMode)
{
    netdiag& s = make();
    // With no status file there are no lines.
    EXPECT_TRUE(s.dhcpLines().empty()) << "no file";
    // A 70-character line tests splitting: it becomes one row of 63 and one of 7.
    const std::string longLine(70, 'x');
    {
        std::ofstream f(netdiag::dhcpStatusPath);
        f << "lease 10.9.0.5\nserver 10.9.0.1\n" << longLine << "\n";
        for (int i = 0; i < 12; ++i)
            f << "row " << i << "\n";
    }
    // The file is ignored in static mode. The mode is read at each call, so changing nwMode takes
    // effect without rebuilding the screen.
    EXPECT_TRUE(s.dhcpLines().empty()) << "static mode";
    strcpy(cf->nwMode, "DHCP");
    const auto rows = s.dhcpLines();
    // The file gives 16 rows after the split (3 lines, one of them split in two, plus 12); only
    // maxDhcpRows of them are kept.
    ASSERT_EQ(int(rows.size()), netdiag::maxDhcpRows);
    EXPECT_EQ(rows[0], "lease 10.9.0.5");
    EXPECT_EQ(rows[2], std::string(63, 'x')) << "63 characters a row";
    EXPECT_EQ(rows[3], std::string(7, 'x'));
    EXPECT_EQ(rows[4], "row 0");
}

TEST_F(NetDiag, CountersAndTheirRequest)
{
    netdiag& s = make();
    // The counter request is queued when the screen is built, not when it is shown, and once more
    // for each refreshTick.
    EXPECT_EQ(queue(), texts{"^NETSTATS"}) << "once when built, not on show";
    s.refreshTick();
    EXPECT_EQ(queue(), (texts{"^NETSTATS", "^NETSTATS"}));
    ASSERT_LT(cf->ethRxStats[0], 0) << "the stand-in's counter with its top bit set";
    s.changed();
    bool negative = false;
    for (const auto& t : s.counterTexts())
        if (t.x == 210 && t.y == 260)
            negative = t.text == QString("Bytes %1").arg(cf->ethRxStats[0]) && t.text.contains('-');
    EXPECT_TRUE(negative);
    EXPECT_FALSE(s.cycle.takeKnob);
    EXPECT_FALSE(s.cycle.connectChanged);
}

TEST_F(NetDiag, Pictures)
{
    engine("hold ^NETSTATS");
    cf->ethPhyOk = 1;
    cf->ethLinkUp = 1;
    cf->ethNegOk = 1;
    strcpy(cf->ethLinkText, "100Mb/s full duplex");
    // The first receive counter has its top bit set, so the pictures include a negative count.
    const int32_t rx[8] = {int32_t(0x80001234u), 91234, 0, 2, 0, 0, 0, 12};
    const int32_t tx[8] = {803456, 7012, 0, 0, 0, 1, 0, 0};
    memcpy(cf->ethRxStats, rx, sizeof rx);
    memcpy(cf->ethTxStats, tx, sizeof tx);
    netdiag& s = make();
    expectHeadingAt(gallery::grab(&s, "netdiag_no_result"), "Network Diagnostics", 37, 48,
                    st.theme->generalText, st.theme->generalLine);
    choose(d::gateway);
    s.pingResult = -2;
    gallery::grab(&s, "netdiag_wait");
    s.pingResult = 0;
    gallery::grab(&s, "netdiag_ok");
    s.pingTarget = "host.example";
    s.pingResult = 1;
    // Clearing the three link flags and setting a jabber count gives the failure picture its PHY
    // error state.
    cf->ethPhyOk = 0;
    cf->ethLinkUp = 0;
    cf->ethNegOk = 0;
    cf->ethErrJabber = 3;
    gallery::grab(&s, "netdiag_fail_phy_error");
    // This tap is inside the logging box, so the DHCP picture shows logging on.
    tap(s, {50, 170});
    strcpy(cf->nwMode, "DHCP");
    {
        std::ofstream f(netdiag::dhcpStatusPath);
        f << "state BOUND\nlease 10.9.0.5\nserver 10.9.0.1\nrenew 3600 s\n";
    }
    gallery::grab(&s, "netdiag_logging_dhcp");
    // The list is opened last, because the open list covers part of the screen.
    tap(s, s.controls.center(d::idTarget));
    gallery::grab(&s, "netdiag_list_open");
}

} // namespace
