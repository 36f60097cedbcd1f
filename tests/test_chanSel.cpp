// The channel selector: buttons by configuration, never more counted than
// built, marked channels, labels from the name table and the output map
// (bounded), the mouse held until a choice, and its pictures.
#include "core/zk.h"
#include "gallery.h"
#include "widgets/chanSel.h"
#include "widgets/lwButton.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Each test gets its own config block in cf, with 16 names "Name1" to "Name16" and 24 output map
// entries pointing at channel i % 16 with id 'A' + i.
struct Channels : testing::Test {
    std::unique_ptr<SharedConfig> block = std::make_unique<SharedConfig>();
    QWidget top;
    // Built by the first launch and reused by later ones; TearDown deletes it.
    chanSel* sel = nullptr;
    std::vector<int> chosen;

    void SetUp() override
    {
        cf = block.get();
        top.resize(800, 480);
        top.show();
        for (int i = 0; i < 16; ++i)
            snprintf(cf->chanNames[i], sizeof cf->chanNames[i], "Name%d", i + 1);
        for (int i = 0; i < 24; ++i) {
            cf->mapChs[i] = i % 16;
            cf->mapIds[i] = 'A' + i;
        }
    }
    void TearDown() override
    {
        delete sel;
        cf = nullptr;
    }
    void launch(int mask)
    {
        // The connect runs only while sel was still null, so each choice is recorded once even
        // after relaunches.
        const bool first = !sel;
        chanSel::launch(&sel, mask, &top);
        if (first)
            QObject::connect(sel, &chanSel::sel, &top, [this](int c) { chosen.push_back(c); });
    }
    // Sends a left press straight to the selector at a point in its own coordinates.
    void press(QPoint inSelector)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(inSelector), QPointF(inSelector), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(sel, &e);
    }
    void config(int chans, int outputs, int rtaInput)
    {
        cf->numChans = chans;
        cf->numOutputs = outputs;
        cf->rtaInput = rtaInput;
    }
};

} // namespace

// With rtaInput 0, the shown count is numChans bounded by numOutputs (8 and 4 give 4). With
// rtaInput 2 it is numOutputs cut to 24. Negative counts show none. Height is 200 for the 8 and -5
// channel rows and 350 for the 16 channel rows. Rows with 24 outputs lay buttons 40 high, the
// others 50.
TEST_F(Channels, ButtonsFollowTheConfiguration)
{
    struct row {
        int chans, outputs, rtaInput;
        int shown, height;
        QRect last;          // rectangle of the last shown button
    };
    const row rows[] = {
        {8, 8, 0, 8, 200, QRect(440, 105, 100, 50)},
        {16, 16, 0, 16, 350, QRect(440, 265, 100, 50)},
        {16, 24, 2, 24, 350, QRect(440, 295, 100, 40)},
        {16, 24, 0, 16, 350, QRect(440, 189, 100, 40)},
        {8, 4, 0, 4, 200, QRect(440, 25, 100, 50)},      // never more than built
        {16, 99, 2, 24, 350, QRect(440, 295, 100, 40)},    // outputs beyond the table: cut to it
        {16, 0, 2, 0, 350, QRect()},
        {-5, 8, 0, 0, 200, QRect()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.chans << " chans " << r.outputs << " outputs rta " << r.rtaInput);
        config(r.chans, r.outputs, r.rtaInput);
        launch(0);
        EXPECT_EQ(sel->shownCount(), r.shown);
        // The selector always sits at 100,50 and is 600 wide.
        EXPECT_EQ(sel->geometry(), QRect(100, 50, 600, r.height));
        if (r.shown) {
            EXPECT_EQ(sel->button(r.shown - 1)->rect, r.last);
            EXPECT_EQ(QWidget::mouseGrabber(), sel);
        } else {
            EXPECT_NE(QWidget::mouseGrabber(), sel) << "nothing to choose: the touch screen stays free";
            press({300, 100});
            EXPECT_TRUE(sel->isHidden()) << "any touch closes an empty selector";
        }
        // Past the last button nothing can be chosen.
        chosen.clear();
        // Only tried when a built button exists beyond the last shown one.
        if (r.shown && r.shown < 24 && sel->button(r.shown)) {
            press(sel->button(r.shown)->rect.center());
            EXPECT_TRUE(chosen.empty());
        }
        sel->hide();
        // Releases the grab so that the next row starts with the mouse free.
        sel->releaseMouse();
    }
}

// Touches on the title, the frame or a gap between buttons leave the selector up and holding the
// mouse. A button emits its 1-based channel (the second gives 2), hides the selector and releases
// the mouse.
TEST_F(Channels, TouchChoosesAndHides)
{
    config(16, 16, 0);
    launch(5);
    struct row {
        QPoint at;
        std::vector<int> chosen;
        bool up;
    };
    const row rows[] = {
        {{15, 10}, {}, true},         // the title
        {{3, 300}, {}, true},         // the frame
        {{125, 100}, {}, true},       // between two buttons
        {{210, 50}, {2}, false},      // the second button
    };
    for (const auto& r : rows) {
        chosen.clear();
        press(r.at);
        EXPECT_EQ(chosen, r.chosen);
        EXPECT_EQ(!sel->isHidden(), r.up);
        EXPECT_EQ(QWidget::mouseGrabber() == sel, r.up);
    }
    // Relaunching reuses the same selector and connection; the press at 490,290 lands on channel
    // 16.
    launch(0);
    press({490, 290});
    EXPECT_EQ(chosen, std::vector<int>({2, 16}));
}

// A label is "Chan n" plus a newline and a name. With rtaInput 2, mapChs picks the name and the
// low byte of mapIds follows a '-' (0x7f4C gives 'L'). A map value outside 0..15 gives no name,
// and an index of 24 or more gives an empty label.
TEST_F(Channels, Labels)
{
    struct row {
        int rtaInput, index, mapCh, mapId;
        const char* label;
    };
    const row rows[] = {
        {0, 2, 0, 0, "Chan 3\nName3"},
        {2, 8, 4, 'R', "Chan 9\nName5-R"},
        {2, 8, 16, 'R', "Chan 9\n-R"},          // map value outside the name table
        {2, 8, -7, 'R', "Chan 9\n-R"},
        {2, 8, 1, 0x7f4C, "Chan 9\nName2-L"},   // low byte only
        {0, 99, 0, 0, ""},
    };
    config(16, 24, 0);
    launch(0);
    for (const auto& r : rows) {
        cf->rtaInput = r.rtaInput;
        // Only indexes inside the 24-entry map arrays are written.
        if (r.index < 24) {
            cf->mapChs[r.index] = r.mapCh;
            cf->mapIds[r.index] = r.mapId;
        }
        EXPECT_EQ(sel->label(r.index), QString::fromLatin1(r.label));
    }
    memset(cf->chanNames[0], 0, sizeof cf->chanNames[0]);
    // An unterminated name is read only up to the field size, which is 20 characters here.
    memset(cf->chanNames[1], 'z', sizeof cf->chanNames[1]);   // no terminator
    cf->rtaInput = 0;
    EXPECT_EQ(sel->label(0), QStringLiteral("Chan 1\n"));
    EXPECT_EQ(sel->label(1), QStringLiteral("Chan 2\n") + QString(20, 'z'));
}

// Mask 5 marks buttons 0 and 2 green, and unmarked buttons are grey with equal red and green. The
// point 350,430 lies below the selector, which ends at 50 + 350 = 400, so it shows the window
// background.
TEST_F(Channels, Pictures)
{
    config(16, 16, 0);
    launch(5);
    QImage img = gallery::grab(&top, "chansel_16_marked");
    // Button rectangles are in selector coordinates; shifting them by the selector's 100,50
    // position plus 6,25 samples a point inside the button in the window image.
    auto mid = [&](int i) { return sel->button(i)->rect.translated(100, 50).topLeft() + QPoint(6, 25); };
    EXPECT_GT(img.pixelColor(mid(0)).green(), img.pixelColor(mid(0)).red() + 20) << "marked green";
    EXPECT_GT(img.pixelColor(mid(2)).green(), img.pixelColor(mid(2)).red() + 20);
    EXPECT_EQ(img.pixelColor(mid(1)).green(), img.pixelColor(mid(1)).red()) << "unmarked grey";
    EXPECT_EQ(img.pixelColor(350, 430), QColor(top.palette().color(QPalette::Window)));

    sel->hide();
    delete sel;
    // Set to null so that the next launch builds a new selector and connects it again.
    sel = nullptr;
    config(16, 24, 2);
    // With rtaInput 2 the buttons list outputs; bit 8 marks output 9, which is index 8.
    launch(1 << 8);
    QImage outs = gallery::grab(&top, "chansel_24_outputs");
    auto greenish = [&](int i) {
        QColor c = outs.pixelColor(mid(i));
        return c.green() > c.red() + 20;
    };
    EXPECT_TRUE(greenish(8)) << "output 9 marked";
    for (int i : {0, 7, 9, 23})
        EXPECT_FALSE(greenish(i)) << i;
    EXPECT_EQ(outs.pixelColor(mid(23)).red(), outs.pixelColor(mid(23)).green()) << "sixth row inside the window";
}
