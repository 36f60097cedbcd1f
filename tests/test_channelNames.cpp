// Channel names: the rows built once from the channel count (one column
// for 8, two for 16, never past the rows built), Ok and Cancel on the
// keyboard both sending "^CHANNAMES", the meter toggle, no knob, deferred
// repaints on engine changes, and pictures.
#include "screenFixture.h"

#include "core/windowServer.h"
#include "core/zk.h"
#include "gallery.h"
#include "setup/setupCh.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <cstring>

namespace {

// Each test runs with a top window open. TearDown drops the on-screen keyboard before the base
// teardown.
struct ChannelNames : screenFixture {
    void SetUp() override
    {
        screenFixture::SetUp();
        openTopWindow();
    }
    void TearDown() override
    {
        dropKeyboard();
        screenFixture::TearDown();
    }
};

// Rows run from y 65 to y 387, 46 apart. With 8 channels there is one column: caption at 250, name
// at 400, meter at 500. With 16 channels there are two columns at 150/300/400 and 500/650/750,
// channel 8 starting the second. 20 channels still build 16 rows, and no name control exists at
// idName + rows.
TEST_F(ChannelNames, RowsLaidOutByChannelCount)
{
    struct layoutCase {
        int numChans;
        int rows;
        int channel;
        int captionX, nameX, vuX, y;
    } cases[] = {
        {8, 8, 0, 250, 400, 500, 65},    {8, 8, 7, 250, 400, 500, 387},
        {16, 16, 0, 150, 300, 400, 65},  {16, 16, 8, 500, 650, 750, 65},
        {16, 16, 15, 500, 650, 750, 387}, {20, 16, 15, 500, 650, 750, 387},
    };
    for (const layoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.numChans << " channels, channel " << c.channel);
        engine("set numChans " + std::to_string(c.numChans));
        setupCh s;
        EXPECT_EQ(s.rows, c.rows);
        EXPECT_EQ(s.controls.rect(setupCh::idName + c.channel), centred(c.nameX, c.y, 100, 40));
        EXPECT_EQ(s.controls.rect(setupCh::idVu + c.channel), centred(c.vuX, c.y, 35, 35));
        EXPECT_EQ(setupCh::captionRect(c.numChans, c.channel), centred(c.captionX, c.y, 70, 40));
        EXPECT_FALSE(s.controls.has(setupCh::idName + c.rows));
    }
}

// Ok stores the typed text, cut to 19 characters (23 typed letters become "A" through "S"). Cancel
// keeps the old name. sent grows by one each case, so Cancel sends "^CHANNAMES" as Ok does. An
// empty text on Ok clears channel 3's "Sub".
TEST_F(ChannelNames, OkAndCancelBothSendTheNotice)
{
    struct editCase {
        int channel;
        const char* typed;
        bool ok;
        const char* stored;
    } cases[] = {
        {0, "Left", true, "Left"},
        {0, "Other", false, "Left"},
        {15, "ABCDEFGHIJKLMNOPQRSTUVW", true, "ABCDEFGHIJKLMNOPQRS"},
        {3, "", true, ""},
    };
    engine("set numChans 16");
    engine("set chanName 3 Sub");
    setupCh s;
    show(s);
    size_t sent = 0;
    for (const editCase& c : cases) {
        SCOPED_TRACE(c.typed);
        pressControl(s, s.controls, setupCh::idName + c.channel);
        ASSERT_NE(keyboard, nullptr);
        EXPECT_TRUE(keyboard->isVisible());
        EXPECT_EQ(keyboard->title, QStringLiteral("Channel %1").arg(c.channel + 1));
        EXPECT_EQ(keyboard->mode, int(kb::LettersOnly));
        keyboard->text = c.typed;
        keyboardTap(c.ok ? keyboard->okButton : keyboard->cancelButton);
        EXPECT_STREQ(cf->chanNames[c.channel], c.stored);
        EXPECT_EQ(queue(), texts(++sent, "^CHANNAMES"));
        EXPECT_EQ(s.controls.text(setupCh::idName + c.channel), QString::fromLatin1(c.stored));
    }
}

// vuChans holds one bit per channel. The meter's top-left corner and its centre both toggle bit 0
// (on, then off). Channel 8's meter sets 0x80. One pixel past the bottom-right corner and the name
// column change nothing. A notice is expected only when the value changed. An on meter paints
// green and an off meter grey.
TEST_F(ChannelNames, MeterToggleAndNoKnob)
{
    engine("set numChans 8");
    engine("set vuChans 0");
    setupCh s;
    show(s);
    EXPECT_NE(knob->holder(), &s) << "the screen takes no knob";
    struct toggleCase {
        QPoint at;
        uint32_t after;
    } cases[] = {
        {centred(500, 65, 35, 35).topLeft(), 1u},
        {{500, 65}, 0u},
        {{500, 387}, 0x80u},
        {centred(500, 387, 35, 35).bottomRight() + QPoint(1, 1), 0x80u},   // just outside
        {{300, 65}, 0x80u},                                                 // no toggle there
    };
    size_t sent = 0;
    for (const toggleCase& c : cases) {
        const uint32_t before = cf->vuChans;
        tap(s, c.at);
        EXPECT_EQ(cf->vuChans, c.after) << c.at.x() << "," << c.at.y();
        sent += before != c.after;
    }
    EXPECT_EQ(queue(), texts(sent, "^VUCHANS"));
    const QImage img = picture(s);
    EXPECT_EQ(img.pixelColor(500, 387 + 12), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(500, 65 + 12), QColor(160, 160, 164));
}

// Rows are fixed when the screen is built. After numChans becomes 16, the place of channel 9's
// meter does nothing. After it becomes 4, row 6 ignores taps. Channel 4's meter at y 65 + 3 * 46 =
// 203 sets bit 3, which is 8.
TEST_F(ChannelNames, RowsNeverPassThoseBuilt)
{
    engine("set numChans 8");
    engine("set vuChans 0");
    setupCh s;
    show(s);
    engine("set numChans 16");
    tap(s, {750, 65});   // where channel 9's toggle would be
    EXPECT_EQ(cf->vuChans, 0u);
    picture(s);          // paints without going past row 8
    engine("set numChans 4");
    tap(s, {500, 295});  // channel 6's toggle: built, but not shown now
    EXPECT_EQ(cf->vuChans, 0u);
    tap(s, {500, 203});  // channel 4's toggle
    EXPECT_EQ(cf->vuChans, 8u);
}

// changed() leaves the old text in place at first. waitFor polls until the new name appears.
TEST_F(ChannelNames, EngineChangesRepaintLater)
{
    engine("set numChans 8");
    engine("set chanName 0 Left");
    setupCh s;
    show(s);
    picture(s);
    engine("set chanName 0 Right");
    s.changed();
    EXPECT_EQ(s.controls.text(setupCh::idName), QStringLiteral("Left")) << "not repainted at once";
    EXPECT_TRUE(waitFor([&] { return s.controls.text(setupCh::idName) == QStringLiteral("Right"); }));
}

TEST_F(ChannelNames, Pictures)
{
    const char* names[] = {"Left", "Center", "Right", "Left Sur", "Right Sur", "LFE", "Back L", "Back R",
                           "Hearing", "Narr", "-", "Aux 1", "Aux 2", "Top L", "Top R", "Booth"};
    engine("set format Feature 7.1");
    engine("set profile Main House");
    for (int i = 0; i < 16; ++i)
        engine("set chanName " + std::to_string(i) + " " + names[i]);
    engine("set vuChans 175");
    for (int n : {8, 16}) {
        engine("set numChans " + std::to_string(n));
        setupCh s;
        show(s);
        const QImage img = gallery::grab(&s, QStringLiteral("setup_ch_%1").arg(n));
        // The meter buttons follow cf.vuChans (175: all but channels 5 and
        // 7 of the first eight): green when on; the names sit in white boxes.
        for (int c = 0; c < n; ++c) {
            const QRect vu = s.controls.rect(setupCh::idVu + c);
            const bool green = img.pixelColor(vu.topLeft() + QPoint(5, 5)) == QColor(0, 255, 0);
            // 175 sets no bit above 7, so every meter in the second column is off.
            EXPECT_EQ(green, c < 8 && (175 >> c & 1)) << "channel " << c + 1;
            const QRect name = s.controls.rect(setupCh::idName + c);
            EXPECT_EQ(img.pixelColor(name.topLeft() + QPoint(5, 5)), QColor(Qt::white)) << c + 1;
        }
    }
}

} // namespace
