// The AES67 network screen: the colour of a configured address (valid
// black, refused red, read within its field), a notice on every mode tap
// (also when the mode does not change) and on every keyboard close (Cancel
// too), the Reset notice and its flash, the address buttons inert in DHCP
// mode, the request for fresh network figures when built; pictures.
#include "aes67Fixture.h"
#include "pixelCount.h"

#include "aes67/setupAes67Net.h"
#include "gallery.h"

#include <cstring>

namespace {

struct Aes67Net : aes67Fixture {};

TEST_F(Aes67Net, AddressColourTable)
{
    const QColor red(255, 0, 0), black(Qt::black);
    struct colourCase {
        const char* text;
        QColor pen;
    } cases[] = {
        {"192.168.1.300", red}, {"10.0.0", red},       {"10.0.0.1", black}, {"", red},
        {"255.255.255.255", black}, {"1.2.3.4.", red}, {"a.b.c.d", red},    {"1..2.3", red},
    };
    for (const colourCase& c : cases) {
        char field[20] = {};
        strncpy(field, c.text, sizeof field - 1);
        EXPECT_EQ(setupAes67Net::addressPen(field, sizeof field), c.pen) << '"' << c.text << '"';
    }
    // A field the engine left without its zero is read within the field.
    char zeros[20];
    memset(zeros, '0', sizeof zeros);
    EXPECT_EQ(setupAes67Net::addressPen(zeros, sizeof zeros), red);
    char full[20];
    memcpy(full, "10.100.100.100000000", 20);
    EXPECT_EQ(setupAes67Net::addressPen(full, sizeof full), red);
}

TEST_F(Aes67Net, BuildingAsksForNetworkFigures)
{
    setupAes67Net s;
    EXPECT_EQ(queue(), texts{"^NETSTATS"});
}

TEST_F(Aes67Net, EveryModeTapWritesAndSends)
{
    setupAes67Net s;
    show(s);
    cf->aes67NetMode = 1;
    struct modeCase {
        QPoint at;
        int before, after;
        bool sent;
    } cases[] = {
        {{100, 110}, 1, 1, true},    // DHCP while DHCP: written and sent again
        {{76, 110}, 0, 1, true},     // 18 left of the indicator's edge
        {{74, 84}, 7, 1, true},      // the grown corner
        {{73, 110}, 0, 0, false},
        {{200, 110}, 1, 0, true},    // Static
        {{225, 135}, 1, 0, true},
        {{226, 135}, 1, 1, false},
    };
    texts expected{"^NETSTATS"};
    for (const modeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        cf->aes67NetMode = c.before;
        tap(s, c.at);
        EXPECT_EQ(cf->aes67NetMode, c.after);
        if (c.sent)
            expected.push_back("^AWNW");
        EXPECT_EQ(queue(), expected);
    }
}

TEST_F(Aes67Net, AddressButtonsInertInDhcpMode)
{
    engine("set aes67NetMode 1");
    setupAes67Net s;
    show(s);
    for (QPoint p : {QPoint(180, 210), QPoint(400, 210), QPoint(620, 210)}) {
        EXPECT_EQ(s.addressAt(p), -1);
        tap(s, p);
    }
    EXPECT_TRUE(keyboard == nullptr || !keyboard->isVisible());
    EXPECT_EQ(queue(), texts{"^NETSTATS"});
    // After a tap on Static the buttons take presses.
    tap(s, QPoint(200, 110));
    EXPECT_EQ(queue(), (texts{"^NETSTATS", "^AWNW"}));
    EXPECT_EQ(s.addressAt(QPoint(90, 175)), setupAes67Net::address);
    EXPECT_EQ(s.addressAt(QPoint(489, 244)), setupAes67Net::mask);
    EXPECT_EQ(s.addressAt(QPoint(709, 200)), setupAes67Net::gateway);
    EXPECT_EQ(s.addressAt(QPoint(290, 200)), -1);
}

TEST_F(Aes67Net, EveryKeyboardCloseSendsTheNotice)
{
    engine("set aes67NetMode 0");
    engine("set aes67CfgAddr 1 255.255.0.0");
    setupAes67Net s;
    show(s);
    struct entryCase {
        QPoint at;
        const char* title;
        int field;
        const char* typed;
        bool ok;
        const char* stored;
    } cases[] = {
        {{180, 210}, "IP Address", 0, "10.1.2.3", true, "10.1.2.3"},
        {{400, 210}, "Network Mask", 1, "1.1.1.1", false, "255.255.0.0"},       // Cancel
        {{620, 210}, "Gateway", 2, "192.168.100.100.100.1", true, "192.168.100.100.100"},   // 19 kept
    };
    texts expected{"^NETSTATS"};
    for (const entryCase& c : cases) {
        SCOPED_TRACE(c.title);
        tap(s, c.at);
        ASSERT_NE(keyboard, nullptr);
        EXPECT_TRUE(keyboard->isVisible());
        EXPECT_EQ(keyboard->title, QLatin1String(c.title));
        EXPECT_EQ(keyboard->mode, int(kb::LettersOnly));
        EXPECT_EQ(s.pendingKey(), "^AWNW");
        EXPECT_EQ(queue(), expected) << "nothing is sent while the keyboard is open";
        typeAndClose(c.typed, c.ok);
        expected.push_back("^AWNW");
        EXPECT_EQ(queue(), expected);
        EXPECT_STREQ(cf->aes67CfgAddrs[c.field], c.stored);
    }
    // The button text follows at the next refresh; the colour at once.
    s.changed();
    EXPECT_EQ(s.addressButton(setupAes67Net::gateway).text, QStringLiteral("192.168.100.100.100"));
}

TEST_F(Aes67Net, ResetSendsAndFlashes)
{
    setupAes67Net s;
    show(s);
    tap(s, QPoint(755, 100));       // 5 outside: nothing
    EXPECT_EQ(queue(), texts{"^NETSTATS"});
    EXPECT_FALSE(s.resetFlashing());
    tap(s, QPoint(749, 119));
    EXPECT_EQ(queue(), (texts{"^NETSTATS", "^AWRESET"}));
    ASSERT_TRUE(s.resetFlashing());
    const QImage green = gallery::grab(&s, "aes67_net_reset_flash");
    // The active look: the green gradient's upper part.
    EXPECT_GT(pixelCount::pixelsOf(green, QRect(660, 82, 80, 6), QColor(0xb0, 0xe0, 0xb0), 40), 100);
    EXPECT_TRUE(waitFor([&] { return !s.resetFlashing(); }, 5000));
    const QImage grey = picture(s);
    EXPECT_EQ(pixelCount::pixelsOf(grey, QRect(660, 82, 80, 6), QColor(0xb0, 0xe0, 0xb0), 40), 0);
    turn(s, 4);
    EXPECT_EQ(queue(), (texts{"^NETSTATS", "^AWRESET"}));
}

TEST_F(Aes67Net, InvalidAddressShowsRed)
{
    engine("set aes67NetMode 0");
    engine("set aes67CfgAddr 0 192.168.1.300");
    engine("set aes67CfgAddr 1 255.255.255.0");
    setupAes67Net s;
    show(s);
    const QImage img = gallery::grab(&s, "aes67_net_static_invalid");
    const QColor red(255, 0, 0);
    EXPECT_GT(pixelCount::pixelsOf(img, QRect(110, 195, 140, 30), red, 60), 20);
    EXPECT_EQ(pixelCount::pixelsOf(img, QRect(330, 195, 140, 30), red, 60), 0);
}

TEST_F(Aes67Net, Pictures)
{
    setupAes67Net s;
    show(s);
    const QRect current(95, 288, 300, 75);   // the address, mask and gateway rows
    const QImage up = gallery::grab(&s, "aes67_net_dhcp");
    EXPECT_EQ(up.pixelColor(100, 110), QColor(0, 0, 255)) << "DHCP on";
    EXPECT_EQ(up.pixelColor(200, 110), QColor(Qt::white)) << "static off";
    EXPECT_GT(pixelCount::pixelsOf(up, current, Qt::black), 400);
    engine("set aes67Link 0");
    const QImage down = gallery::grab(&s, "aes67_net_dhcp_link_down");
    EXPECT_EQ(pixelCount::pixelsOf(down, current, Qt::black), 0) << "no addresses while the link is down";
}

} // namespace
