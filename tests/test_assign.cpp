// Format Button Assignments against the stand-in engine: the format and
// button lists, "Assign" with the whole table sent (empty slots, slots 8
// and 9 passing through, unterminated slots cut at 20 bytes), the "More"
// switch and the area the open format list covers, the position kept by
// number over a refresh, the knob, and pictures.
#include "core/zk.h"
#include "gallery.h"
#include "nameTableFill.h"
#include "pixelCount.h"
#include "screenFixture.h"
#include "setup/setupAssign.h"
#include "widgets/paintKit.h"
#include "widgets/zkCombo.h"

#include <memory>

using namespace nameTableFill;

namespace {

// Every test starts with formats in slots 0 and 2 only, slot 1 empty, all ten button slots cleared
// and the More switch off.
struct Assign : screenFixture {
    void SetUp() override
    {
        screenFixture::SetUp();
        fill(cf->formatNames, {{0, "DCP 5.1"}, {2, "Analog"}});
        memset(cf->fmtButtons, 0, sizeof cf->fmtButtons);
        cf->enableFmtPopup = 0;
    }
    void choose(setupAssign& s, int list, int row)
    {
        // The assertion stops the test before a row tap could land on the screen beneath a list
        // that failed to open.
        pressControl(s, s.controls, list);
        ASSERT_TRUE(s.controls.combo(list).open);
        tap(s, rowPoint(s.controls.combo(list), row));
    }
    texts since(size_t before)
    {
        // queue() returns everything sent so far. since() drops the first before messages, leaving
        // only those sent by the step under test.
        texts t = queue();
        return texts(t.begin() + long(before), t.end());
    }
};

} // namespace

// Each of the ten slots is followed by a comma, so an all-empty table is ten commas. The 20-letter
// name has no terminator and is read as exactly 20 bytes.
TEST_F(Assign, ValuesTextHoldsTenSlots)
{
    struct valuesCase {
        const char* name;
        std::vector<std::pair<int, const char*>> filled;
        std::string text;
    } const cases[] = {
        {"all empty", {}, ",,,,,,,,,,"},
        {"slot 0 empty", {{1, "B"}}, ",B,,,,,,,,,"},
        {"slots 8 and 9 pass", {{0, "A"}, {8, "Nine"}, {9, "Ten"}}, "A,,,,,,,,Nine,Ten,"},
        {"unterminated slot", {{3, "ABCDEFGHIJKLMNOPQRST"}, {4, "E"}},
         ",,,ABCDEFGHIJKLMNOPQRST,E,,,,,,"},
    };
    for (const valuesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero-filled so unfilled slots read as empty strings. strncpy with 20 leaves the
        // 20-letter name without a terminator.
        char table[10][20] = {};
        for (const auto& sl : c.filled)
            strncpy(table[sl.first], sl.second, 20);
        EXPECT_EQ(setupAssign::valuesText(table), c.text);
    }
}

TEST_F(Assign, ListsFromTheTable)
{
    setupAssign s;
    // The format list starts with an empty item and then holds only the used slots in table order,
    // so empty slot 1 gives no row. The constructor builds the lists before any show.
    EXPECT_EQ(names(s.controls.combo(setupAssign::idFormat)),
              (std::vector<std::string>{"", "DCP 5.1", "Analog"}));
    std::vector<std::string> buttons;
    for (int n = 1; n <= 8; ++n)
        buttons.push_back("Button " + std::to_string(n));
    EXPECT_EQ(names(s.controls.combo(setupAssign::idButton)), buttons);
    // Eight buttons but seven visible rows, so reaching button 8 takes a scroll.
    EXPECT_EQ(s.controls.combo(setupAssign::idButton).rows, 7u);
    EXPECT_EQ(s.controls.combo(setupAssign::idFormat).current, 0u);
}

TEST_F(Assign, AssignWritesTheSlotAndSendsTheTable)
{
    struct assignCase {
        const char* name;
        int formatRow;    // row of the format list, -1 keep the empty item
        int buttonRow;
        int slot;
        const char* written;
    } const cases[] = {
        {"button 3", 2, 2, 2, "Analog"},
        {"button 1", 1, 0, 0, "DCP 5.1"},
        {"the empty item empties button 8", 0, 7 - 1, 7, ""},   // row 6 after scrolling one
    };
    // Slots 8 and 9 have no button on the screen. Slot 7 holds "Old" so that choosing the empty
    // item for button 8 has something to clear.
    strncpy(cf->fmtButtons[8], "Nine", 20);
    strncpy(cf->fmtButtons[9], "Ten", 20);
    strncpy(cf->fmtButtons[7], "Old", 20);
    setupAssign s;
    show(s);
    for (const assignCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = queue().size();
        if (c.formatRow >= 0)
            choose(s, setupAssign::idFormat, c.formatRow);
        // Button 8 lies past the seven visible rows. One knob turn on the open list scrolls by
        // one, so row 6 then holds button 8.
        if (c.slot == 7) {
            pressControl(s, s.controls, setupAssign::idButton);
            turn(s, 1);
            tap(s, rowPoint(s.controls.combo(setupAssign::idButton), c.buttonRow));
        } else {
            choose(s, setupAssign::idButton, c.buttonRow);
        }
        EXPECT_EQ(int(s.controls.combo(setupAssign::idButton).current), c.slot);
        // Choosing in either list sends nothing. Only Assign writes the slot and sends the whole
        // table as one "_FMTBUTTONS" message.
        EXPECT_TRUE(since(before).empty()) << "a choice alone sent something";
        pressControl(s, s.controls, setupAssign::idAssign);
        EXPECT_EQ(fieldText(cf->fmtButtons[c.slot]), c.written);
        EXPECT_EQ(since(before), (texts{"_FMTBUTTONS " + setupAssign::valuesText(cf->fmtButtons)}));
        EXPECT_EQ(fieldText(cf->fmtButtons[8]), "Nine");
        EXPECT_EQ(fieldText(cf->fmtButtons[9]), "Ten");
    }
    // After the three cases, slot 0 holds "DCP 5.1" and slot 2 "Analog", slot 7 is emptied, and
    // slots 8 and 9 have passed through.
    EXPECT_EQ(setupAssign::valuesText(cf->fmtButtons), "DCP 5.1,,Analog,,,,,,Nine,Ten,");
}

TEST_F(Assign, TheEngineKeepsTheSentTable)
{
    // The panel works on a block of its own here, so that what the engine
    // holds afterwards came only through the message.
    strncpy(cf->fmtButtons[9], "Ten", 20);
    // The copy takes "Ten" along, so slot 9 in the engine's block must survive the table the panel
    // sends.
    auto own = std::make_unique<SharedConfig>(*cf);
    SharedConfig* engineBlock = cf;
    cf = own.get();
    {
        setupAssign s;
        show(s);
        choose(s, setupAssign::idFormat, 2);
        choose(s, setupAssign::idButton, 4);
        pressControl(s, s.controls, setupAssign::idAssign);
        queue();
    }
    cf = engineBlock;
    // Slot 4 reads "Analog" in the engine's block only because the sent table carried it.
    EXPECT_EQ(fieldText(cf->fmtButtons[4]), "Analog");
    EXPECT_EQ(fieldText(cf->fmtButtons[9]), "Ten");
    EXPECT_EQ(fieldText(cf->fmtButtons[0]), "");
}

TEST_F(Assign, AssignWhileAListIsOpenClosesItAndAssigns)
{
    setupAssign s;
    show(s);
    choose(s, setupAssign::idFormat, 1);
    pressControl(s, s.controls, setupAssign::idButton);
    const size_t before = queue().size();
    // Assign with the button list open closes the list and still assigns, sending exactly one
    // message. The button list is still on its first item, so slot 0 is written.
    pressControl(s, s.controls, setupAssign::idAssign);
    EXPECT_FALSE(s.controls.combo(setupAssign::idButton).open);
    EXPECT_EQ(fieldText(cf->fmtButtons[0]), "DCP 5.1");
    EXPECT_EQ(since(before).size(), 1u);
}

TEST_F(Assign, TheMoreSwitchAndTheAreaTheOpenListCovers)
{
    entries many;
    static const char* const n[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    for (int i = 0; i < 8; ++i)
        many.push_back({i, n[i]});
    fill(cf->formatNames, many);
    setupAssign s;
    show(s);
    const size_t before = queue().size();
    // The label counts; twice goes 0, 1, 0.
    tap(s, QPoint(380, 380));
    EXPECT_EQ(cf->enableFmtPopup, 1);
    tap(s, QPoint(176, 356));
    EXPECT_EQ(cf->enableFmtPopup, 0);
    // The label and the switch each send one "^ENABLEFMTPOPUP".
    EXPECT_EQ(since(before), (texts{"^ENABLEFMTPOPUP", "^ENABLEFMTPOPUP"}));

    struct coverCase {
        const char* name;
        QPoint at;
        int row;            // current row of the format list before the touch
        bool toggles;
        int currentAfter;
    } const cases[] = {
        // Rows of the open list reach down to y 399: the current row there
        // only closes the list; another row there is chosen.
        {"current row over the switch", QPoint(200, 380), 6, false, 6},
        {"other row over the switch", QPoint(200, 380), 2, false, 6},
        {"below the list", QPoint(200, 402), 2, true, 2},
        {"right of the list", QPoint(380, 380), 2, true, 2},
    };
    for (const coverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With eight names plus the empty item, the open format list runs down to y 399.
        // setCurrent puts the list on the case's row before it opens.
        s.controls.combo(setupAssign::idFormat).setCurrent(unsigned(c.row));
        const int was = cf->enableFmtPopup;
        pressControl(s, s.controls, setupAssign::idFormat);
        tap(s, c.at);
        // Every touch closes the list. A touch outside it also reaches the control beneath, which
        // is why the More switch toggles below and to the right of the list.
        EXPECT_FALSE(s.controls.combo(setupAssign::idFormat).open);
        EXPECT_EQ(cf->enableFmtPopup != was, c.toggles);
        EXPECT_EQ(int(s.controls.combo(setupAssign::idFormat).current), c.currentAfter);
    }
}

TEST_F(Assign, TheFormatPositionSurvivesARefreshByNumber)
{
    fill(cf->formatNames, {{0, "A"}, {1, "B"}, {2, "C"}});
    setupAssign s;
    show(s);
    choose(s, setupAssign::idFormat, 2);   // "B"
    // The position is kept by number: once "A" goes, row 2 is "C", not "B".
    fill(cf->formatNames, {{1, "B"}, {2, "C"}});
    s.changed();
    EXPECT_EQ(s.controls.combo(setupAssign::idFormat).getName(s.controls.combo(setupAssign::idFormat).current), "C");
    fill(cf->formatNames, {{1, "B"}});
    s.changed();
    EXPECT_EQ(s.controls.combo(setupAssign::idFormat).current, 0u) << "beyond the list: the empty item";
}

TEST_F(Assign, TheKnobScrollsWithoutChoosing)
{
    entries many;
    static const char* const n[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    for (int i = 0; i < 10; ++i)
        many.push_back({i, n[i]});
    fill(cf->formatNames, many);
    setupAssign s;
    show(s);
    expectKnobScrollsOpenListOnly(s, s.controls, setupAssign::idFormat, 2);
    // The knob scrolled the open list, yet the current item stays on the empty one.
    EXPECT_EQ(s.controls.combo(setupAssign::idFormat).current, 0u);
}

TEST_F(Assign, Pictures)
{
    fill(cf->formatNames, {{0, "DCP 5.1"}, {1, "DCP 7.1"}, {2, "Analog"}, {3, "NonSync"},
                           {4, "Optical SR"}, {5, "Dolby Digital"}, {6, "HDMI"}, {7, "Mic"}});
    static const char* const shown[] = {"DCP 5.1", "DCP 7.1", "Analog", "NonSync", "Optical SR",
                                        "", "HDMI", "ABCDEFGHIJKLMNOPQRS"};
    for (int i = 0; i < 8; ++i)
        strncpy(cf->fmtButtons[i], shown[i], 20);
    cf->enableFmtPopup = 1;
    setupAssign s;
    show(s);
    const QImage filled = picture(s);
    gallery::save(filled, "setupAssign_filled");
    // The 19-character name of button 8 whole, button 6 blank, More on.
    const int longest = pixelCount::inkWidth(filled, QRect(510, 300, 290, 25), Qt::black);
    // The long name's ink must be nearly its text width at size 18, within 8 pixels, and end
    // before x 800. So it is neither cut short nor run off the screen.
    EXPECT_GE(longest, pixelCount::textWidth(QStringLiteral("ABCDEFGHIJKLMNOPQRS"), 18) - 8);
    EXPECT_LT(520 + longest, 800);
    EXPECT_EQ(pixelCount::pixelsOf(filled, QRect(510, 222, 290, 25), Qt::black), 0);
    EXPECT_EQ(filled.pixelColor(200, 379), QColor(0, 0, 255));

    const QColor dim = paintKit::colour(paintKit::role::dim);
    const auto rows = [&s](int id) {
        const zkCombo& c = s.controls.combo(id);
        // The rectangle leaves out the closed box and the list edges, so only the rows are checked
        // for the dim colour.
        return c.dropRect.adjusted(10, c.box.height() + 5, -12, -5);
    };
    pressControl(s, s.controls, setupAssign::idFormat);
    const QImage formats = picture(s);
    gallery::save(formats, "setupAssign_formatOpen");
    EXPECT_TRUE(pixelCount::mostly(formats, rows(setupAssign::idFormat), dim));
    EXPECT_FALSE(pixelCount::mostly(filled, rows(setupAssign::idFormat), dim));
    // The tap at (780, 20) closes the format list before the button list opens, and the last check
    // shows only one list open at a time.
    tap(s, QPoint(780, 20));
    pressControl(s, s.controls, setupAssign::idButton);
    const QImage buttons = picture(s);
    gallery::save(buttons, "setupAssign_buttonOpen");
    EXPECT_TRUE(pixelCount::mostly(buttons, rows(setupAssign::idButton), dim));
    EXPECT_FALSE(pixelCount::mostly(buttons, rows(setupAssign::idFormat), dim)) << "the first list closed";
}
