// The painted controls: geometry, combo result bits, list and combo knob
// scrolling, edit-box lines and cursor, source names.
#include "core/zk.h"
#include "widgets/misc.h"
#include "widgets/src.h"
#include "widgets/zkCombo.h"
#include "widgets/zkEditBox.h"
#include "widgets/zkList.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>

namespace {

// Builds the names "item0", "item1", … that each fixture fills its lists with, so an index can be
// checked against the name stored at it.
QString n(int i)
{
    return QStringLiteral("item%1").arg(i);
}

} // namespace

// ---- geometry, button, slider ------------------------------------------

TEST(Geometry, CentredRectanglesAndButtonResize)
{
    // The expected edges fit left = c - w/2 (integer division) and right = left + w - 1. For
    // example, 10/4 gives 8..11, so an even width has two pixels below the centre and one above,
    // while 0/3 gives -1..1, reaching past zero.
    struct { int c, w, first, last; } cases[] = {
        {10, 5, 8, 12}, {10, 4, 8, 11}, {100, 40, 80, 119}, {100, 41, 80, 120}, {0, 3, -1, 1},
    };
    for (auto& c : cases) {
        QRect r = centeredRect(c.c, c.c, c.w, c.w);
        EXPECT_EQ(r.left(), c.first) << c.c << "/" << c.w;
        EXPECT_EQ(r.right(), c.last) << c.c << "/" << c.w;
        EXPECT_EQ(r.top(), c.first);
        EXPECT_EQ(r.bottom(), c.last);
    }
    // The button is centred at (100,50) with the same rule as centeredRect. resize keeps that
    // centre, so 41×21 grows the right and bottom edges by one pixel each.
    lwButton b(100, 50, 40, 20);
    EXPECT_EQ(b.rect, QRect(QPoint(80, 40), QPoint(119, 59)));
    b.resize(41, 21);
    EXPECT_EQ(b.rect, QRect(QPoint(80, 40), QPoint(120, 60)));
}

TEST(Button, PictureFitsTheButtonOrIsStretched)
{
    QPixmap pic(64, 32);
    pic.fill(Qt::red);
    // In the first setup, the rect takes the picture's 64×32 size about the centre (200,100):
    // 200-32=168 to 231, and 100-16=84 to 115.
    lwButton fit(200, 100, 100, 40);
    fit.setImage(0, &pic, 0);
    EXPECT_TRUE(fit.hasImage);
    EXPECT_EQ(fit.rect, QRect(QPoint(168, 84), QPoint(231, 115)));

    // In the second setup, the rect keeps the button's 100×40 size. The picture is scaled into
    // image2 at that size, and image stays empty.
    lwButton stretch(200, 100, 100, 40);
    stretch.setImage(1, &pic, 1);
    EXPECT_EQ(stretch.rect, QRect(QPoint(150, 80), QPoint(249, 119)));
    EXPECT_EQ(stretch.image2.size(), QSize(100, 40));
    EXPECT_TRUE(stretch.image.isNull());
}

TEST(Slider, ThumbAndReadout)
{
    // With the default range, ±60 puts the thumb half-2 = 23 pixels either side of the centre row
    // 200. After setRange(-200, 100), the top value 100 still sits 23 above the centre, while -100
    // lands only 11 below it, since it is not the range's minimum.
    vSlider s(100, 200, 40, 50, QStringLiteral("Bass"));   // rows 175..224
    int half = 25, mid = 175 + half;
    EXPECT_EQ(s.thumbY(0), mid);
    EXPECT_EQ(s.thumbY(60), mid - (half - 2));
    EXPECT_EQ(s.thumbY(-60), mid + (half - 2));
    s.setRange(-200, 100);
    EXPECT_EQ(s.thumbY(-100), mid + 11);
    EXPECT_EQ(s.thumbY(100), mid - 23);
    // readout takes tenths of a dB and prints them with one decimal: -35 becomes "-3.5dB" and 0
    // becomes "0.0dB".
    EXPECT_EQ(vSlider::readout(-35), QStringLiteral("-3.5dB"));
    EXPECT_EQ(vSlider::readout(120), QStringLiteral("12.0dB"));
    EXPECT_EQ(vSlider::readout(0), QStringLiteral("0.0dB"));
}

// ---- combo ---------------------------------------------------------------

struct Combo : testing::Test {
    // The screen is the combo's parent, and its 420-pixel height caps how many rows the drop list
    // shows.
    QWidget screen;
    std::unique_ptr<zkCombo> combo;

    void SetUp() override
    {
        screen.resize(800, 420);
        // Item i carries the value i*10, so values and indices can be told apart in the lookups
        // below.
        combo = std::make_unique<zkCombo>(100, 100, 200, 30, &screen);
        fill(20);
    }
    void fill(int count)
    {
        combo->clear();
        for (int i = 0; i < count; ++i)
            combo->addItem(n(i), i * 10);
    }
    // A point inside visible row r (0 = first row under the box).
    static QPoint row(int r) { return QPoint(150, 100 + 30 * (r + 1) + 5); }
};

TEST_F(Combo, VisibleRowsFollowTheScreenHeight)
{
    // The box's bottom row is 129. Nine 30-pixel rows end at 129+270=399, inside the 420-high
    // screen, while a tenth would end at 429. With only five items, rows falls to the item count.
    EXPECT_EQ(combo->rows, 9u);
    EXPECT_EQ(combo->dropRect.bottom(), 129 + 270);
    fill(5);
    EXPECT_EQ(combo->rows, 5u);

    // A box whose top lies less than a row above the limit shows every item.
    zkCombo low(0, 400, 100, 30, nullptr);
    for (int i = 0; i < 6; ++i)
        low.addItem(n(i), i);
    // With no parent there is no cap, so the drop reaches 429+180=609, below where the screen
    // would end.
    EXPECT_EQ(low.rows, 6u);
    EXPECT_EQ(low.dropRect.bottom(), 429 + 180);
}

TEST_F(Combo, ClickResultBits)
{
    // Read from the cases below, 0x8000 comes back whenever an open list is touched or a closed
    // box opens. 0x2000 is added when this combo takes the touch, 0x4000 only when current
    // changes, and the low 13 bits (mask 0x1fff) hold the item index. A flag already holding
    // 0x2000 means the touch is not taken again.
    struct Case {
        const char* what;
        bool openBefore;
        unsigned top, current;
        QPoint at;
        int flag;
        unsigned result;
        bool openAfter;
        unsigned currentAfter;
    } cases[] = {
        {"closed, touch elsewhere", false, 0, 2, {50, 50}, 0, 0, false, 2},
        {"closed, touch on box", false, 0, 2, {150, 110}, 0, 0xA000, true, 2},
        {"closed, touch taken before", false, 0, 2, {150, 110}, 0x2000, 0, false, 2},
        {"open, touch on box", true, 0, 2, {150, 110}, 0, 0x8000, false, 2},
        {"open, touch outside", true, 0, 2, {500, 300}, 0, 0x8000, false, 2},
        {"open, touch taken before", true, 0, 2, row(4), 0x2000, 0x8000, false, 2},
        {"open, same item again", true, 0, 2, row(2), 0, 0xA000 + 2, false, 2},
        {"open, another item", true, 0, 2, row(5), 0, 0xE000 + 5, false, 5},
        {"open, scrolled", true, 3, 2, row(1), 0, 0xE000 + 4, false, 4},
        {"open, last visible row", true, 11, 0, row(8), 0, 0xE000 + 19, false, 19},
    };
    // Each case sets open, top and current directly, so no case depends on the one before it.
    for (auto& c : cases) {
        combo->open = c.openBefore;
        combo->top = c.top;
        combo->current = c.current;
        EXPECT_EQ(combo->click(c.at, c.flag), c.result) << c.what;
        EXPECT_EQ(bool(combo->open), c.openAfter) << c.what;
        EXPECT_EQ(combo->current, c.currentAfter) << c.what;
    }
}

TEST_F(Combo, KnobScrollsOnlyAnOpenList)
{
    // The delta is added to top and clamped to 0..count-rows = 0..11 for 20 items in 9 rows. For
    // example, 2-5 gives 0, 0+100 gives 11, and 4+3 gives 7. A closed list returns 0 and keeps
    // top.
    struct { int open; unsigned top; int delta; unsigned result, topAfter; } cases[] = {
        {1, 2, -5, 0x8000, 0}, {1, 0, 100, 0x8000, 11}, {1, 4, 3, 0x8000, 7},
        {1, 11, 1, 0x8000, 11}, {0, 4, 3, 0, 4},
    };
    for (auto& c : cases) {
        combo->open = c.open;
        combo->top = c.top;
        EXPECT_EQ(combo->knobClick(c.delta), c.result);
        EXPECT_EQ(combo->top, c.topAfter) << c.top << " " << c.delta;
    }
}

TEST_F(Combo, LookupsAndOutOfRange)
{
    // Index 20 is one past the last of the 20 items, so getValue gives -1 and getName gives an
    // empty string.
    EXPECT_EQ(combo->getValue(20), -1);
    EXPECT_EQ(combo->getName(20), "");
    EXPECT_EQ(combo->getName(3), "item3");
    // Names are matched case-sensitively: "ITEM3" finds nothing, returns -1 and leaves current at
    // 0.
    EXPECT_EQ(combo->setCurrentByName(QStringLiteral("ITEM3")), -1);
    EXPECT_EQ(combo->current, 0u);
    EXPECT_EQ(combo->setCurrentByName(QStringLiteral("item3")), 3);
    combo->setCurrentByValue(70);
    EXPECT_EQ(combo->current, 7u);
    // A value with no item (71) and an index past the end (20) both leave current at 7.
    combo->setCurrentByValue(71);
    combo->setCurrent(20);
    EXPECT_EQ(combo->current, 7u);
}

// A list cleared or refilled while open and scrolled never reports a row
// without an item.
TEST_F(Combo, ClearedOrRefilledWhileScrolledReportsNoMissingItem)
{
    // Touching the box opens it; the knob then scrolls to the last position, 20-9=11.
    combo->click(QPoint(150, 110), 0);
    combo->knobClick(100);
    ASSERT_EQ(combo->top, 11u);

    combo->clear();
    // The touch lands on a row with no item, so only the bare 0x8000 comes back. The touch also
    // closes the list, which is why the knob after it returns 0.
    EXPECT_EQ(combo->click(row(3), 0), 0x8000u);
    EXPECT_EQ(combo->knobClick(1), 0u);

    combo->click(QPoint(150, 110), 0);
    EXPECT_EQ(combo->knobClick(5), 0x8000u);
    EXPECT_EQ(combo->click(row(3), 0), 0x8000u) << "still empty";

    // top is still 11 from before. Reopening must pull it back so that top+rows stays within the
    // 12 items.
    fill(12);   // fewer items than the old scroll position needs
    combo->click(QPoint(150, 110), 0);
    EXPECT_LE(combo->top + combo->rows, 12u);
    // Each row click closes the list, so open is set again before every click.
    for (int r = 0; r < 9; ++r) {
        combo->open = 1;
        unsigned res = combo->click(row(r), 0);
        ASSERT_TRUE(res & 0x2000) << r;
        EXPECT_LT(res & 0x1fff, 12u);
        // Visible row r must name item top+r.
        EXPECT_EQ(combo->getName(res & 0x1fff), n(int(combo->top) + r).toStdString());
    }
}

// ---- list ------------------------------------------------------------------

TEST(ListGeometry, VisibleRows)
{
    // The cases fit rows = (h - 9) / 20. For example, 209 gives 10, and one pixel less gives 9.
    struct { int h, rows; } cases[] = {{300, 14}, {209, 10}, {208, 9}, {29, 1}};
    for (auto& c : cases)
        EXPECT_EQ(zkList(0, 0, 200, c.h).rows, c.rows) << c.h;
}

struct List : testing::Test {
    zkList list{10, 10, 300, 300};   // 14 visible rows
    void fill(int count)
    {
        list.clear();
        for (int i = 0; i < count; ++i)
            list.addItem(n(i), QString(), QString(), QString(), i);
    }
    void draw()
    {
        // The image exists only to give draw a target. What is checked afterwards is draw's effect
        // on top.
        QImage img(400, 400, QImage::Format_RGB32);
        QPainter p(&img);
        list.draw(&p);
    }
};

TEST_F(List, KnobMovesCurrentAndScrolls)
{
    // current moves by delta, clamped to 0..count-1, and top follows so that current stays among
    // the 14 visible rows. For example, 13+1=14 needs top 1, and 0+100 stops at 19 with top
    // 19-13=6. An empty list ends at 0/0 and still returns 0x8000.
    struct { int count; unsigned current, top; int delta; unsigned currentAfter, topAfter; } cases[] = {
        {5, 3, 0, 3, 4, 0},
        {5, 3, 0, -10, 0, 0},
        {20, 13, 0, 1, 14, 1},
        {20, 5, 6, -2, 3, 3},
        {20, 0, 0, 100, 19, 6},
        {0, 4, 0, 1, 0, 0},
    };
    for (auto& c : cases) {
        fill(c.count);
        list.current = c.current;
        list.top = c.top;
        EXPECT_EQ(list.knobClick(c.delta), 0x8000u);
        EXPECT_EQ(list.current, c.currentAfter) << c.count << " " << c.current << " " << c.delta;
        EXPECT_EQ(list.top, c.topAfter) << c.count << " " << c.current << " " << c.delta;
    }
    fill(0);
    EXPECT_EQ(list.getCurrent(), -1);
}

TEST_F(List, DrawPullsTheScrollPositionBackAfterRowsGo)
{
    // With 30 items, knob 29 makes current 29, and top becomes 29-13=16.
    fill(30);
    list.knobClick(29);
    ASSERT_EQ(list.top, 16u);
    fill(20);
    list.current = 0;
    list.top = 16;
    // draw, not fill, corrects top: with current 0, top returns to 0.
    draw();
    EXPECT_EQ(list.top, 0u) << "current row brought into view";
    list.current = 19;
    list.top = 16;
    // current 19 now lies past the 18 items, so getCurrent reports -1. draw puts the last row at
    // the bottom: 18-14=4.
    fill(18);
    draw();
    EXPECT_EQ(list.top, 4u) << "last row at the bottom";
    EXPECT_EQ(list.getCurrent(), -1);
    fill(6);
    list.current = 5;
    draw();
    EXPECT_EQ(list.top, 0u) << "all rows fit";
}

TEST_F(List, SortIsByCodeUnitAndStable)
{
    // The order {2,4,1,3,5} shows "B" before "a" (upper case sorts first by code unit) and the two
    // "same" rows keeping their insertion order.
    list.addItem("b", "", "", "", 1);
    list.addItem("B", "", "", "", 2);
    list.addItem("same", "", "", "", 3);
    list.addItem("a", "", "", "", 4);
    list.addItem("same", "", "", "", 5);
    // Row 0 holds "b" (value 1). Its colour must follow it to index 2 after the sort.
    list.setColor(0, Qt::yellow);
    list.sortByName();
    std::vector<int> up;
    for (auto& r : list.items)
        up.push_back(r.value);
    EXPECT_EQ(up, (std::vector<int>{2, 4, 1, 3, 5}));
    EXPECT_EQ(list.items[2].color, QColor(Qt::yellow)) << "whole rows move";
    // In reverse order, the equal "same" names still keep 3 before 5; they are not reversed.
    list.sortByNameReverse();
    std::vector<int> down;
    for (auto& r : list.items)
        down.push_back(r.value);
    EXPECT_EQ(down, (std::vector<int>{3, 5, 1, 4, 2}));

    // Index 5 is one past the five rows.
    EXPECT_EQ(list.getName(5), QString());
    EXPECT_EQ(list.getValue(5), -1);
    // After the reverse sort, "a" sits at index 3 and value 2 at index 4. setCurrent(9) is out of
    // range and ignored.
    list.setCurrentByName("a");
    EXPECT_EQ(list.getCurrent(), 3);
    list.setCurrentByValue(2);
    EXPECT_EQ(list.getCurrent(), 4);
    list.setCurrent(9);
    EXPECT_EQ(list.getCurrent(), 4);
    // A flag already holding 0x2000 comes back unchanged and leaves current alone.
    EXPECT_EQ(list.click(QPoint(20, 20), 0x2000), 0x2000u);
    EXPECT_EQ(list.getCurrent(), 4);
}

// ---- edit box ---------------------------------------------------------------

TEST(EditBox, LinesAndHeight)
{
    // Asking for 12 lines gives 10 lines and 10 line texts.
    zkEditBox big(0, 0, 300, 18, 12);
    EXPECT_EQ(big.lines, 10);
    EXPECT_EQ(big.lineText.size(), 10u);
    zkEditBox one(5, 7, 300, 18, 1);
    EXPECT_EQ(one.rect.topLeft(), QPoint(5, 7));
    // A one-line box is one line spacing plus the font's descent plus 20 pixels of frame tall.
    EXPECT_EQ(one.rect.height(), one.lineSpacing + one.metrics.descent() + 20);
}

TEST(EditBox, TextSplitsIntoLines)
{
    using V = std::vector<std::string>;
    // Each box first gets three "old" lines, so the cases show setText replacing every line. Extra
    // text lines are dropped, missing ones become empty, and "\n\nx" in two lines shows just the
    // two empty ones.
    struct { int lines; const char* text; V shown; } cases[] = {
        {1, "ab\ncd", {"ab"}},
        {3, "ab\ncd", {"ab", "cd", ""}},
        {3, "a\nb\nc\nd", {"a", "b", "c"}},
        {3, "", {"", "", ""}},
        {2, "\n\nx", {"", ""}},
    };
    for (auto& c : cases) {
        zkEditBox box(0, 0, 300, 18, c.lines);
        box.setText("old\nold\nold");
        box.setText(c.text);
        EXPECT_EQ(box.lineText, c.shown) << c.text;
    }
}

TEST(EditBox, CursorLineAndColumn)
{
    struct { int lines; const char* text; unsigned cursor; int line, column; } cases[] = {
        {1, "abc", 0, 0, 0},
        {1, "abc", 3, 0, 3},
        {3, "ab\ncd", 2, 0, 2},
        {3, "ab\ncd", 3, 1, 0},
        {3, "ab\ncd", 5, 1, 2},
        {3, "a\nb\nc\nd", 7, 2, 1},     // beyond the shown lines: end of the last
        {1, "ab\ncd", 5, 0, 2},
    };
    for (auto& c : cases) {
        zkEditBox box(0, 0, 300, 18, c.lines);
        box.setText(c.text);
        box.cursor = c.cursor;
        int line = -1, column = -1;
        box.cursorPlace(&line, &column);
        EXPECT_EQ(line, c.line) << c.text << " @" << c.cursor;
        EXPECT_EQ(column, c.column) << c.text << " @" << c.cursor;
    }
}

namespace {

// x of the red cursor bar in a drawn edit box, -1 if none.
int cursorX(zkEditBox& box, const std::string& text, int masked)
{
    // The image is 20 pixels larger than the box each way. It is filled black so that the first
    // pure red pixel on the scanned row can only be the cursor bar.
    QImage img(box.rect.right() + 20, box.rect.bottom() + 20, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    box.setText(text);
    box.draw(&p, masked);
    p.end();
    // Only one row is scanned: the middle of the first line, 11 pixels below the box top plus half
    // a line spacing.
    int y = box.rect.top() + box.lineSpacing / 2 + 11;
    for (int x = box.rect.left(); x <= box.rect.right(); ++x)
        if (img.pixelColor(x, y) == QColor(Qt::red))
            return x;
    return -1;
}

} // namespace

TEST(EditBox, CursorStaysInViewAndMaskKeepsLengths)
{
    zkEditBox box(100, 20, 300, 18, 1);
    box.cursor = 3;
    int plain = cursorX(box, "abc", 0);
    int masked = cursorX(box, "abc", 1);
    // Text starts 10 pixels in from x. Masking draws one '*' per character, so after "abc" the bar
    // sits at the end of three stars, unlike the plain text, whose glyphs have other widths.
    int stars = box.x + box.metrics.horizontalAdvance("***") + 10;
    EXPECT_NEAR(masked, stars, 1);
    EXPECT_NE(plain, masked);

    // 80 'W's are wider than the box. With the cursor at the end, the bar is held 30 pixels inside
    // the right edge; at offset 0 it sits at the text start, x+10.
    std::string longText(80, 'W');
    box.cursor = 80;
    EXPECT_NEAR(cursorX(box, longText, 0), box.rect.right() - 30, 1);
    box.cursor = 0;
    EXPECT_NEAR(cursorX(box, longText, 0), box.x + 10, 1);
}

// ---- source names -------------------------------------------------------------

TEST(SourceNames, CodesToTexts)
{
    // srcIdToTxt reads the global cf. It is pointed at a block of its own and restored afterwards,
    // so other tests keep the previous configuration.
    static SharedConfig block;
    SharedConfig* saved = cf;
    cf = &block;
    // Source 14 is named "HDMI" followed by the configured hdmiInput. Codes 0, 15 and -1 give an
    // empty name.
    struct { int id, hdmi; const char* text; } cases[] = {
        {1, 0, "Analog"}, {7, 0, "Dig1->8"}, {9, 0, "Dig1,2"}, {13, 0, "S/PDIF Coax"},
        {14, 2, "HDMI2"}, {14, 0, "HDMI0"}, {0, 0, ""}, {15, 0, ""}, {-1, 0, ""},
    };
    for (auto& c : cases) {
        block.hdmiInput = c.hdmi;
        EXPECT_EQ(src::srcIdToTxt(c.id), QString::fromLatin1(c.text)) << c.id;
    }
    cf = saved;
}
