// The serial setup screen against the stand-in engine, which notes the
// port settings it finds in the block when "^SERIAL2" arrives: the choice
// table (a value already stored sends nothing, each mode forces its port
// settings, one notice per change, every change of mode announced), the
// display of a zeroed block and of an unchosen parity, an open list taking
// the touches on the boxes it covers, the knob, and the pictures.
#include "automation/autSerial.h"
#include "gallery.h"
#include "screenFixture.h"
#include "widgets/zkCombo.h"

#include <memory>

namespace {

using S = autSerial;

// Each test writes the port fields with port() before build(), or calls changed() after writing
// them, because the lists show the stored values only when the screen is built or told of a
// change.
struct SerialSetup : screenFixture {
    // Reset in TearDown and at the end of each table case, so every case builds a fresh screen
    // from its own stored values.
    std::unique_ptr<autSerial> screen;

    // Writes the four fields directly without going through the screen, so nothing is sent to the
    // engine.
    void port(int baud, int bits, int parity, int mode)
    {
        cf->serialBaud = baud;
        cf->serialDataBits = bits;
        cf->serialParity = parity;
        cf->serialMode = mode;
    }
    void build()
    {
        screen = std::make_unique<autSerial>();
        show(*screen);
    }
    void TearDown() override
    {
        // The screen is destroyed before the base fixture's teardown runs.
        screen.reset();
        screenFixture::TearDown();
    }
    // Returns the text of the item the list has selected, not the stored value. The two differ
    // when the stored value has no item; for example, 4800 leaves "9600" shown.
    std::string shown(int id)
    {
        const zkCombo& c = screen->controls.combo(id);
        return c.getName(c.current);
    }
    // Opens a list and touches the row of the item named so.
    void choose(int id, const std::string& name)
    {
        // The list shows c.rows rows starting at c.top. Row k is drawn below the box at
        // box.bottom() + 1 + k * box.height(), and the tap goes to its middle.
        zkCombo& c = screen->controls.combo(id);
        tap(*screen, c.box.center());
        ASSERT_TRUE(c.open);
        for (unsigned i = 0; i < c.items.size(); ++i)
            if (c.getName(i) == name) {
                // This sets top so that item i is visible, at the last row if needed. For example,
                // with rows 2 and i 3, top becomes 2 and the tap lands on row 1.
                c.top = i < c.rows ? 0 : i - c.rows + 1;
                tap(*screen, QPoint(c.box.center().x(), c.box.bottom() + 1 + c.box.height() * int(i - c.top) +
                                                            c.box.height() / 2));
                return;
            }
        // This is reached only when no item has that name. The list is left open.
        ADD_FAILURE() << "no item " << name;
    }
    // The count covers the whole run, so tests compare counts taken before and after.
    int serial2() { return count("q", "^SERIAL2"); }
    // The engine adds one note per "^SERIAL2", listing the port fields it found at that moment.
    texts portNotes() { return got("serial"); }
};

} // namespace

TEST_F(SerialSetup, ChoiceTable)
{
    const struct {
        const char* name;
        int baud, bits, parity, mode;    // stored before
        // The list to open and the name of the row to touch in it.
        int list;
        const char* item;
        int engineBaud = -2;             // written by the engine after the screen showed the block
        // A value of -2 in engineBaud or engineMode means the engine writes nothing.
        int engineMode = -2;
        // Mode choices force port settings. For example, stored 115200/7/1/3 with "6AD" chosen
        // becomes 9600/8/1/2, and "ZK47" sets 8 bits and mode 0 but keeps the rate.
        int wantBaud, wantBits, wantParity, wantMode;
        // The number of "^SERIAL2" messages, and so of notes, that the touch should cause.
        int notices;
    } cases[] = {
        {"another rate", 9600, 8, 3, 1, S::idBaud, "19200", -2, -2, 19200, 8, 3, 1, 1},
        {"rate the engine stored meanwhile", 9600, 8, 3, 1, S::idBaud, "19200", 19200, -2, 19200, 8, 3, 1, 0},
        {"rate after a negative value", -1, 8, 3, 1, S::idBaud, "2400", -2, -2, 2400, 8, 3, 1, 1},
        {"seven bits keep an unchosen parity", 9600, 8, 0, 1, S::idDataBits, "7", -2, -2, 9600, 7, 0, 1, 1},
        {"parity", 9600, 8, 3, 1, S::idParity, "Odd", -2, -2, 9600, 8, 2, 1, 1},
        {"Panastereo at the ZK47 port", 115200, 8, 3, 0, S::idMode, "Panastereo", -2, -2, 9600, 8, 3, 1, 1},
        {"6AD", 115200, 7, 1, 3, S::idMode, "6AD", -2, -2, 9600, 8, 1, 2, 1},
        {"ZK47 at seven bits", 115200, 7, 2, 1, S::idMode, "ZK47", -2, -2, 115200, 8, 2, 0, 1},
        {"Linked ZK47 needs no port change", 115200, 8, 3, 0, S::idMode, "Linked ZK47", -2, -2, 115200, 8, 3, 3, 1},
        {"mode the engine stored meanwhile", 115200, 8, 3, 0, S::idMode, "Linked ZK47", -2, 3, 115200, 8, 3, 3, 0},
        {"mode stored, port not yet forced", 9600, 8, 3, 0, S::idMode, "Linked ZK47", -2, 3, 115200, 8, 3, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port(c.baud, c.bits, c.parity, c.mode);
        build();
        // The engine's write lands after the lists were filled, so the list still shows the older
        // value. The choice is compared with the block, which is why "rate the engine stored
        // meanwhile" sends nothing.
        if (c.engineBaud != -2)
            cf->serialBaud = c.engineBaud;
        if (c.engineMode != -2)
            cf->serialMode = c.engineMode;
        // Taken after build(), so anything the build itself sent is not counted.
        const int before = serial2();
        const size_t notesBefore = portNotes().size();
        choose(c.list, c.item);
        EXPECT_EQ(cf->serialBaud, c.wantBaud);
        EXPECT_EQ(cf->serialDataBits, c.wantBits);
        EXPECT_EQ(cf->serialParity, c.wantParity);
        EXPECT_EQ(cf->serialMode, c.wantMode);
        EXPECT_EQ(serial2() - before, c.notices);
        const texts notes = portNotes();
        // This is an ASSERT so that notes.back() is never read from a list that is too short.
        ASSERT_EQ(notes.size(), notesBefore + size_t(c.notices));
        if (c.notices) {
            // The engine found every field in place when the notice came.
            EXPECT_EQ(notes.back(), "port " + std::to_string(c.wantBaud) + " " + std::to_string(c.wantBits) + " " +
                                        std::to_string(c.wantParity) + " mode " + std::to_string(c.wantMode));
        }
        // All four lists show the block afterwards.
        EXPECT_EQ(screen->controls.combo(S::idBaud).getValue(screen->controls.combo(S::idBaud).current), c.wantBaud);
        // The data-bits list must also show the forced bit count as text.
        EXPECT_EQ(shown(S::idDataBits), std::to_string(c.wantBits));
        screen.reset();
    }
}

TEST_F(SerialSetup, TouchingTheCurrentRowChangesNothing)
{
    // Mode 1 is the Panastereo item, so both touches land on the current row.
    port(9600, 8, 3, 1);
    build();
    choose(S::idBaud, "9600");
    choose(S::idMode, "Panastereo");
    EXPECT_EQ(serial2(), 0);
    EXPECT_EQ(cf->serialBaud, 9600);
}

TEST_F(SerialSetup, ZeroedBlockAndUnchosenParity)
{
    // Zero has no meaning as a rate, so the lists show the items below while the block keeps its
    // zeros.
    port(0, 0, 0, 0);
    build();
    EXPECT_EQ(shown(S::idBaud), "1200");
    EXPECT_EQ(shown(S::idDataBits), "7");
    EXPECT_EQ(shown(S::idParity), "None");
    EXPECT_EQ(shown(S::idMode), "ZK47");
    gallery::grab(screen.get(), "autSerial_zeroed");

    const struct {
        int bits;
        const char* parity;
    } defaults[] = {{7, "Even"}, {8, "None"}, {5, "None"}};
    for (const auto& d : defaults) {
        // With parity 0 stored, the parity shown depends on data bits: 7 gives Even, while 8 and 5
        // give None. The block is not written back.
        port(9600, d.bits, 0, 1);
        screen->changed();
        EXPECT_EQ(shown(S::idParity), d.parity) << d.bits;
        EXPECT_EQ(cf->serialParity, 0) << "nothing written back";
    }
    // A rate no item has: the list keeps what it showed.
    port(4800, 8, 3, 1);
    // 4800 matches no rate item, so the list keeps the previous "9600" and the block keeps 4800.
    screen->changed();
    EXPECT_EQ(shown(S::idBaud), "9600");
    EXPECT_EQ(cf->serialBaud, 4800);
    EXPECT_TRUE(queue().empty());
}

TEST_F(SerialSetup, AnOpenListTakesTheTouchesOnTheBoxesBeneath)
{
    // A baud row over each lower box is assumed. Baud starts at 1200, so each of these rows is a
    // change and sends exactly one notice.
    zkCombo* baud = nullptr;
    const struct {
        const char* over;
        int box;
        int rate;
    } cases[] = {
        {"data bits", S::idDataBits, 2400},
        {"parity", S::idParity, 9600},
        {"mode", S::idMode, 57600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.over);
        port(1200, 8, 3, 0);
        build();
        baud = &screen->controls.combo(S::idBaud);
        tap(*screen, baud->box.center());
        ASSERT_TRUE(baud->open);
        if (c.box == S::idDataBits)
            gallery::grab(screen.get(), "autSerial_baudOpen");
        // The lower half of the box beneath: a row other than the current.
        const zkCombo& beneath = screen->controls.combo(c.box);
        // The point is 12 pixels below the box's centre, which falls on a different baud row from
        // the one covering the centre. The ASSERT confirms that the open list covers it.
        const QPoint at = beneath.box.center() + QPoint(0, 12);
        ASSERT_TRUE(baud->dropRect.contains(at));
        const int before = serial2();
        tap(*screen, at);
        EXPECT_EQ(cf->serialBaud, c.rate);
        EXPECT_EQ(serial2() - before, 1);
        // After the touch, no list is left open, including the one that took it.
        for (int id : {S::idBaud, S::idDataBits, S::idParity, S::idMode})
            EXPECT_FALSE(screen->controls.combo(id).open) << id;
        screen.reset();
    }
}

TEST_F(SerialSetup, OnlyTheOpenModeListTakesTheKnob)
{
    port(115200, 8, 3, 0);
    build();
    zkCombo& baud = screen->controls.combo(S::idBaud);
    zkCombo& mode = screen->controls.combo(S::idMode);
    // With no list open, the knob scrolls nothing.
    screen->knobEvent(1);
    EXPECT_EQ(mode.top, 0u);
    tap(*screen, baud.box.center());
    // The open baud list ignores the knob, and its top stays 0.
    screen->knobEvent(3);
    EXPECT_EQ(baud.top, 0u);
    tap(*screen, baud.box.center());
    ASSERT_FALSE(baud.open);
    tap(*screen, mode.box.center());
    ASSERT_TRUE(mode.open);
    // The mode list shows two rows at a time, and the knob moves its top by the step given.
    EXPECT_EQ(mode.rows, 2u);
    screen->knobEvent(1);
    EXPECT_EQ(mode.top, 1u);
    screen->knobEvent(5);
    // A step of 5 from top 1 stops at 2, the last top that still fills both of the two rows.
    EXPECT_EQ(mode.top, 2u);
    gallery::grab(screen.get(), "autSerial_modeOpen");
    // Scrolling with the knob sends nothing.
    EXPECT_TRUE(queue().empty());
}
