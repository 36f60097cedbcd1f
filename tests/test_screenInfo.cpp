// The info pages: version text, board rows, HDMI line, temperatures,
// voltage lines and their colours, page taps, the serial-number request,
// and pictures of each page.
#include "core/guiColors.h"
#include "core/zk.h"
#include "core/zkNet.h"
#include "gallery.h"
#include "pixelCount.h"
#include "sandboxTest.h"
#include "screens/screenInfo.h"
#include "core/platform/netIf.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace {

using pixelCount::count;

// Collects each row's label in order, for comparison with a QStringList.
QStringList labels(const std::vector<screenInfo::boardRow>& rows)
{
    QStringList l;
    for (const auto& r : rows)
        l << r.label;
    return l;
}

// The row of text whose baseline is y.
QRect textRow(int y, int x0 = 15, int x1 = 650)
{
    // The box runs from 13 px above the baseline to 2 px below it; for example, y = 146 gives
    // 133..148.
    return QRect(QPoint(x0, y - 13), QPoint(x1, y + 2));
}

// Owns a SharedConfig and a theme and points cf and st.theme at them, filling in a version text
// that parses, a serial number, 16 channels, temperatures and twelve board records whose voltages
// are all marked good.
struct Info : testing::Test {
    std::unique_ptr<SharedConfig> block = std::make_unique<SharedConfig>();
    GuiColors theme;

    void SetUp() override
    {
        cf = block.get();
        st.theme = &theme;
        strcpy(block->version, "REL-1.5.07\nVER_DATE 2024-03-01 10:22\n");
        strcpy(block->serialNo, "ZK4712345");
        block->unitChans = 16;
        block->tempMain = 45;
        block->tempSecond = 50;
        block->tempK615 = 40;
        block->fanSpeed = 35;
        block->modelCode = 7;
        for (int i = 0; i < 12; ++i) {
            boardInfo& b = block->boards[i];
            b.id = 10 + i;
            b.busAddress = i;
            b.hwRevision = 2;
            b.loaderVersion = 3;
            b.loaderChecksum = 0xbeef;
            b.fwVersion = 0x0100 + i;
            b.fwChecksum = 26;
            b.voltageOk = 1;
            // Every board gets the same five values in this order; the expected lines below show
            // each board placing them under its own labels.
            const float v[5] = {5.01f, 15.1f, -15.2f, -5.02f, 1.0f};
            memcpy(b.voltages, v, sizeof v);
        }
    }
    void TearDown() override
    {
        st.theme = nullptr;
        cf = nullptr;
    }
    // Marks every optional board as present and picks K711 as the main board and K712 as the
    // second.
    void fitAll()
    {
        block->k612Present = block->k618Present = block->k719Present = 1;
        block->k720Present = block->k890Present = block->hdmiBoardPresent = 1;
        block->mainIsK711 = block->secondIsK712 = 1;
    }
    QImage picture(screenInfo& s, const QString& name)
    {
        // A fixed size keeps the pixel positions used by the checks the same in every picture.
        s.resize(800, 420);
        return gallery::grab(&s, name);
    }
    void tap(screenInfo& s, QPoint p)
    {
        // Only a press is sent, with no release; the page tests expect the press alone to flip the
        // page.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), QPointF(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&s, &e);
    }
};

} // namespace

TEST(InfoMac, AskedOfTheNetworkLayerForEth0)
{
    // The fake records the interface name it is asked about; netIf::use installs it, and
    // use(nullptr) removes it before the fake goes out of scope.
    struct fakeIf : netIf {
        std::string asked;
        std::string mac(const char* ifName) override
        {
            asked = ifName;
            return "00:1B:2C:3D:4E:5F";
        }
    } eth;
    netIf::use(&eth);
    EXPECT_EQ(screenInfo::getMyMac(), "00:1B:2C:3D:4E:5F");
    EXPECT_EQ(eth.asked, "eth0");
    netIf::use(nullptr);
}

TEST(InfoVersion, PartsFoundAndMissing)
{
    // A "REL-" prefix and 70 digits: 74 characters in all, more than 63.
    const std::string over63 = "REL-" + std::string(70, '9');
    struct {
        std::string text;
        bool parsed;
        QString version, date;
    } cases[] = {
        {"REL-1.5.07\nVER_DATE 2024-03-01 10:22\n", true, "1.5.07", "2024-03-01 10:22"},
        {"REL-1.5.07", false, "1.5.07", ""},
        {"REL-1.5.07\nbuilt today\n", false, "1.5.07", ""},
        {"REL-1.5.07\nVER_DATE 2024-03-01", false, "1.5.07", "2024-03-01"},
        {"ab\nVER_DATE d\n", true, "", "d"},
        {"abcd", false, "abcd", ""},
        // past the 63 characters that a short copy would keep
        {over63 + "\nVER_DATE 2024\n", true, QString(70, '9'), "2024"},
    };
    // The cases show that parsed is true only with a VER_DATE line ending in a newline, and that a
    // date with no newline is still taken; text without "REL-" gives an empty version when the
    // date parses, but is kept whole when nothing parses.
    for (const auto& c : cases) {
        screenInfo::versionText v = screenInfo::parseVersion(c.text);
        EXPECT_EQ(v.parsed, c.parsed) << c.text;
        EXPECT_EQ(v.version, c.version) << c.text;
        EXPECT_EQ(v.date, c.date) << c.text;
    }
    // The "$Name:" prefix and the closing "$" are dropped while the spaces next to the tag stay,
    // so a bare "$Name$" gives an empty string.
    EXPECT_EQ(screenInfo::buildTag("$Name: ciZK47v10507_rel $"), " ciZK47v10507_rel ");
    EXPECT_EQ(screenInfo::buildTag("$Name$"), "");
}

TEST_F(Info, VersionFieldWithoutEndIsReadToItsSize)
{
    // Neither field has a terminator; fieldText stops at the field's size, giving a version of 124
    // 'x' characters, and the picture shows that the page still builds.
    memset(block->version, 'x', sizeof block->version);
    memset(block->serialNo, 'y', sizeof block->serialNo);
    screenInfo::versionText v = screenInfo::parseVersion(fieldText(block->version));
    EXPECT_EQ(v.version, QString(124, 'x'));
    screenInfo s;
    picture(s, "info_unterminated_fields");
}

TEST_F(Info, BoardRowsFollowTheFittedBoards)
{
    struct {
        const char* what;
        int k612, k712, k711, k618, k719, k720, k890;
        QStringList rows;
    } cases[] = {
        {"only the fixed boards", 0, 1, 0, 0, 0, 0, 0, {"K611", "K615", "K616", "K617in", "K617out"}},
        {"second board K612", 1, 0, 0, 0, 0, 0, 0, {"K611", "K612", "K615", "K616", "K617in", "K617out"}},
        {"all", 1, 1, 1, 1, 1, 1, 1,
         {"K711", "K712", "K615", "K616", "K617in", "K617out", "K618", "K719", "K720", "K890"}},
        {"no gap", 0, 0, 0, 0, 1, 0, 1, {"K611", "K615", "K616", "K617in", "K617out", "K719", "K890"}},
    };
    // The cases show the rows: the main board is named K711 or K611, a second row appears only
    // when k612Present is set (as K712 or K612), and the optional boards follow in a fixed order
    // with no gaps.
    for (const auto& c : cases) {
        block->k612Present = c.k612;
        block->secondIsK712 = c.k712;
        block->mainIsK711 = c.k711;
        block->k618Present = c.k618;
        block->k719Present = c.k719;
        block->k720Present = c.k720;
        block->k890Present = c.k890;
        EXPECT_EQ(labels(screenInfo::boardRows()), c.rows) << c.what;
    }
    fitAll();
    std::vector<screenInfo::boardRow> all = screenInfo::boardRows();
    EXPECT_EQ(all.back().record, 11) << "record 10 is never shown";
}

TEST_F(Info, BoardCells)
{
    boardInfo b = {};
    b.id = 5;
    b.busAddress = 17;
    b.hwRevision = 3;
    b.loaderVersion = 12;
    b.loaderChecksum = 26;
    b.fwVersion = 0x0203;
    b.fwChecksum = 0x12345;
    // The cells, in order: id, bus address, hardware revision and loader version in decimal; the
    // loader checksum as four hex digits (26 gives "001a"); the firmware as high.low bytes (0x0203
    // gives "2.3"); and the firmware checksum in hex.
    std::vector<QString> want = {"5", "17", "3", "12", "001a", "2.3", "12345"};
    EXPECT_EQ(screenInfo::boardCells(b), want);
    // -1 gives "-1.255": a high part of -1 and a low byte of 255.
    b.fwVersion = -1;
    EXPECT_EQ(screenInfo::boardCells(b)[5], "-1.255");
}

TEST_F(Info, HdmiLineByVariantAndType)
{
    block->hdmiTxVersion[0] = 1, block->hdmiTxVersion[1] = 2, block->hdmiTxVersion[2] = 3;
    block->hdmiRxVersion[0] = 4, block->hdmiRxVersion[1] = 5, block->hdmiRxVersion[2] = 6;
    struct {
        int variant, type;
        QString text;
    } cases[] = {
        {44, 44, "KVR27-2            F/W Version 44 Release 2 Rev 7    Tx 1.2.3  Rx 4.5.6"},
        {42, 42, "KVR64-2            F/W Version 42 Release 2 Rev 7    Tx 1.2.3  Rx 4.5.6"},
        {44, 56, "KVR27-2            F/W Version 44 Release 2 Rev 7    HDMI f/w 4.5.6"},
        {8, 8, "KVR3               F/W Version 8 Release 2 Rev 7"},
        {200, 0, "KVR  F/W Version 200 Release 2 Rev 7"},
    };
    for (const auto& c : cases) {
        // Packs the revision from bit 16, the release in bits 8..15 and the variant in the low
        // byte; (7<<16)|(2<<8)|44 reads "Version 44 Release 2 Rev 7", variant 200 gets a bare
        // "KVR", type 56 shows only the Rx version, and types 8 and 0 show no HDMI versions.
        block->boards[9].fwVersion = (7 << 16) | (2 << 8) | c.variant;
        block->hdmiBoardType = c.type;
        EXPECT_EQ(screenInfo::hdmiText(), c.text);
    }
}

TEST_F(Info, TemperatureLine)
{
    struct {
        int second, k712, k711, tempSecond;
        QString line;
    } cases[] = {
        {1, 1, 1, 50, "K615: 40C    K711: 45C     K712: 50C"},
        {0, 0, 0, 50, "K615: 40C    K611: 45C     K612: 50C"},
        {0, 0, 0, -273, "K615: 40C    K611: 45C     "},
        {0, 0, 0, INT_MIN, "K615: 40C    K611: 45C     K612: -21474836"},
    };
    for (const auto& c : cases) {
        block->k612Present = c.second;
        block->secondIsK712 = c.k712;
        block->mainIsK711 = c.k711;
        block->tempSecond = c.tempSecond;
        EXPECT_EQ(screenInfo::temperatureLine(), c.line);
    }
}

TEST_F(Info, VoltageLinesAndTheirColours)
{
    fitAll();
    block->secondIsK712 = 0;
    struct {
        const char* what;
        std::vector<int> bad;       // records whose voltages are flagged bad
        std::vector<bool> red;      // K616 main K612 K719 K720 K615 K618 K890
        bool hint;
    } cases[] = {
        {"all good", {}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"K719 bad: K720 follows", {7}, {0, 0, 0, 1, 1, 0, 0, 0}, false},
        {"K720's own flag is not read", {8}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"K615 bad: the hint too", {2}, {0, 0, 0, 0, 0, 1, 0, 0}, true},
        {"main and K890", {0, 11}, {0, 1, 0, 0, 0, 0, 0, 1}, false},
    };
    // Every flag is set good each pass before the listed records are marked bad; the cases show
    // that K719's flag also turns the K720 line red, that record 8 is ignored, and that a bad K615
    // turns the hint red too.
    for (const auto& c : cases) {
        for (auto& b : block->boards)
            b.voltageOk = 1;
        for (int r : c.bad)
            block->boards[r].voltageOk = 0;
        std::vector<screenInfo::voltageLine> lines = screenInfo::voltageLines();
        ASSERT_EQ(lines.size(), c.red.size()) << c.what;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].red, c.red[i]) << c.what << ": " << lines[i].text.toStdString();
        EXPECT_EQ(screenInfo::hintRed(), c.hint) << c.what;
    }
    std::vector<screenInfo::voltageLine> lines = screenInfo::voltageLines();
    // The K616 line puts the fourth value, -5.02, under "+48V" as -5.0 and shows the fifth value
    // only as a CPU mark, VOK here.
    EXPECT_EQ(lines[0].text, "K616    +5V: 5.01V   +15V: 15.1V   -15V: -15.2V   +48V: -5.0V   CPU:VOK");
    EXPECT_EQ(lines[3].text, "K719    +5V: 5.01V   +15V: -15.2V   -15V: -5.0V   -5V: 15.10V")
        << "the K719 keeps -5V in its second value";
    EXPECT_EQ(lines[7].text, "K890    1.2V: 5.01V   5V: 15.10V");

    block->secondIsK712 = 1;
    block->k719Present = block->k720Present = block->k618Present = block->k890Present = 0;
    // A zero fifth value in record 3 turns the first line's mark into VBAD.
    block->boards[3].voltages[4] = 0.0f;
    lines = screenInfo::voltageLines();
    // With K712 as the second board and no optional boards, four lines remain, and the K712 line
    // has only three values.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text.right(8), "CPU:VBAD");
    EXPECT_EQ(lines[2].text, "K712    +5V: 5.01V   +15V: 15.1V   -15V: -15.2V");
}

TEST_F(Info, OnlyThePageBoxFlipsThePage)
{
    screenInfo s;
    struct {
        QPoint p;
        int page;
    } taps[] = {
        {{100, 50}, 0},  {{600, 50}, 0},  {{400, 300}, 1}, {{400, 300}, 0}, {{5, 105}, 1},
        {{794, 409}, 0}, {{795, 300}, 0}, {{400, 410}, 0}, {{400, 104}, 0},
    };
    for (const auto& t : taps) {
        tap(s, t.p);
        EXPECT_EQ(s.currentPage(), t.page) << t.p.x() << "," << t.p.y();
    }
    s.hide();
    s.show();
    // Showing the screen again goes back to the first page.
    EXPECT_EQ(s.currentPage(), 0);
}

TEST_F(Info, BoardPagePictures)
{
    fitAll();
    block->boards[9].fwVersion = (7 << 16) | (2 << 8) | 44;
    block->hdmiBoardType = 44;
    const QColor text = theme.generalText;
    {
        screenInfo s;
        QImage img = picture(s, "info_boards_all");
        EXPECT_EQ(img.pixelColor(2, 2), theme.generalBackgroundSystem);
        EXPECT_EQ(img.pixelColor(300, 400), theme.generalBackgroundSystemLite);
        // The board rows are 22 px apart from baseline 146 (heading at 124), so the tenth row sits
        // at 146 + 22 * 9 = 344 and the HDMI line below it at 366.
        EXPECT_GT(count(img, textRow(366, 15, 60), text), 10) << "HDMI line under ten boards";
        EXPECT_GT(count(img, textRow(344), text), 10) << "tenth board row";
        EXPECT_GT(count(img, textRow(25, 15, 390), text), 10) << "version line";
    }
    block->k612Present = block->k618Present = block->k719Present = 0;
    block->k720Present = block->k890Present = block->hdmiBoardPresent = 0;
    {
        screenInfo s;
        QImage img = picture(s, "info_boards_some");
        // With five boards, the fifth row is at 146 + 22 * 4 = 234, and the row at 256 must be
        // empty.
        EXPECT_GT(count(img, textRow(234), text), 10) << "fifth row";
        EXPECT_EQ(count(img, textRow(256), text), 0) << "nothing under the fifth row";
    }
}

TEST_F(Info, VoltagePagePictureShowsBadBoardsInRed)
{
    fitAll();
    block->secondIsK712 = 0;
    block->boards[7].voltageOk = 0;   // K719, and the K720 under it
    block->boards[2].voltageOk = 0;   // K615: the hint too
    screenInfo s;
    tap(s, {400, 300});
    QImage img = picture(s, "info_voltages_bad");
    const QColor red(255, 0, 0);
    const int y0 = 146, step = 22;
    const bool redRow[] = {false, false, false, true, true, true, false, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(count(img, textRow(y0 + i * step), red) > 10, redRow[i]) << "line " << i;
    EXPECT_GT(count(img, QRect(660, 200, 120, 60), red), 10) << "hint";
}

// The serial number and the channel count share a line: a long serial
// number moves the channel count along instead of running into it, and a
// long version stays inside the version box.
TEST_F(Info, LongSerialAndVersionStayClearOfTheirNeighbours)
{
    strcpy(block->serialNo, "ZK47123456");
    strcpy(block->version, "REL-1.5.07-hotfix-20240301-nightly\nVER_DATE 2024-03-01 10:22\n");
    const QColor text = theme.generalText;
    QImage with16, with8;
    {
        screenInfo s;
        with16 = picture(s, "info_long_serial_and_version");
    }
    block->unitChans = 8;
    {
        screenInfo s;
        with8 = picture(s, "info_long_serial_8chan");
    }
    // "16Chan" and "8Chan" start at the same place: the first column where
    // the pictures differ is the channel count's; the serial number must
    // end well before it.
    const QRect row = textRow(69, 15, 394);
    // Scans the columns left to right for the first pixel that differs between the 16-channel and
    // 8-channel pictures; that column is where the channel count starts.
    int firstDiff = -1;
    for (int x = row.left(); x <= row.right() && firstDiff < 0; ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (with16.pixel(x, y) != with8.pixel(x, y)) {
                firstDiff = x;
                break;
            }
    ASSERT_GT(firstDiff, 215);
    int lastSerial = -1;
    // lastSerial is the rightmost column with text before the channel count; it must lie more than
    // 5 px before it and beyond x = 200.
    for (int x = row.left(); x < firstDiff; ++x)
        if (count(with16, QRect(x, row.top(), 1, row.height()), text) > 0)
            lastSerial = x;
    EXPECT_LT(lastSerial, firstDiff - 5) << "serial number runs into the channel count";
    EXPECT_GT(lastSerial, 200) << "the serial number is drawn";
    // Columns 386..393 must stay blank, so the text ends by x = 385.
    EXPECT_EQ(count(with16, textRow(69, 386, 393), text), 0) << "channel count out of the box";

    EXPECT_GT(count(with16, textRow(25, 15, 385), text), 10);
    EXPECT_EQ(count(with16, textRow(25, 386, 393), text), 0) << "version line out of the box";
}

// A version text that cannot be parsed still leaves the rest of the page.
TEST_F(Info, BrokenVersionTextKeepsThePage)
{
    strcpy(block->version, "garbled version without a date");
    screenInfo s;
    QImage img = picture(s, "info_bad_version");
    const QColor text = theme.generalText;
    EXPECT_GT(count(img, textRow(124), text), 10) << "board heading";
    EXPECT_GT(count(img, textRow(146), text), 10) << "first board";
    EXPECT_GT(count(img, textRow(47, 425, 780), text), 10) << "temperatures";
    EXPECT_GT(count(img, textRow(69, 15, 200), text), 10) << "serial number";
}

TEST_F(Info, AsksTheEngineForTheSerialNumberOnce)
{
    REQUIRE_SANDBOX();
    // Writes a token file and points ZK47_AUTH_FILE at it, then listens on loopback port 14500 and
    // accepts the connection made there.
    int fd = open("/tmp/zk47.auth", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(write(fd, "tok123", 6), 6);
    close(fd);
    setenv("ZK47_AUTH_FILE", "/tmp/zk47.auth", 1);

    int l = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(14500);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(l, 4), 0);

    auto link = std::make_unique<zkNet>();
    net = link.get();
    {
        screenInfo s;
        // The constructor and this second show together must send only one request; the screen is
        // destroyed before the frames are read.
        s.hide();
        s.show();
    }
    int peer = accept(l, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    std::vector<std::string> texts;
    char f[zkNet::frameSize];
    pollfd pf = {peer, POLLIN, 0};
    // Reads whole frames while data arrives within 500 ms; the text starts at byte 8, and strnlen
    // stops at textSize if no terminator comes first.
    while (poll(&pf, 1, 500) == 1 && recv(peer, f, sizeof f, MSG_WAITALL) == ssize_t(sizeof f))
        texts.emplace_back(f + 8, strnlen(f + 8, zkNet::textSize));
    ASSERT_FALSE(texts.empty());
    // The request must be the last text sent and must appear exactly once.
    EXPECT_EQ(texts.back(), "SERIALNO");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "SERIALNO"), 1) << "once per screen";
    net = nullptr;
    link.reset();
    close(peer);
    close(l);
}
