// The EDID override screen: the combos read from the bits of
// cf.hdmi2Support, each choice setting or clearing its own bit with the
// others kept and sending the notice, a re-chosen item sending nothing, the
// knob ignored; pictures.
#include "screenFixture.h"

#include "core/zk.h"
#include "gallery.h"
#include "pixelCount.h"
#include "setup/setupEdid.h"
#include "widgets/paintKit.h"
#include "widgets/zkCombo.h"

#include <memory>

namespace {

using e = setupEdid;

// Fixture for the EDID screen; shown() reads back what every combo displays and choose() works a
// combo by touch only, so each test goes through the same path a user would.
struct Edid : screenFixture {
    // Collects the name of the current item of each input combo, in input order; the read cases
    // compare it against four names, one per input.
    static std::vector<std::string> shown(setupEdid& s)
    {
        std::vector<std::string> out;
        for (int i = 0; i < e::inputs; ++i) {
            const zkCombo& c = s.controls.combo(e::idInput1 + i);
            out.push_back(c.getName(c.current));
        }
        return out;
    }
    // Opens input i's list (0-based) and touches "1.4" or "2.0".
    void choose(setupEdid& s, int input, bool hdmi2)
    {
        // The list is opened by tapping the box centre, and its rows then sit whole box heights
        // below the box top: "1.4" one height down and "2.0" two, with 17 pixels added to land
        // inside the row. For a box with top 100 and height 40, "2.0" is tapped at y 197.
        zkCombo& c = s.controls.combo(e::idInput1 + input);
        tap(s, c.box.center());
        // An ASSERT in a void helper ends only choose(), not the calling test; gtest still records
        // the failure, and the caller goes on to its own checks.
        ASSERT_TRUE(c.open);
        tap(s, QPoint(c.box.center().x(), c.box.top() + c.box.height() * (hdmi2 ? 2 : 1) + 17));
        ASSERT_FALSE(c.open);
    }
};

// Each word's low four bits pick the inputs showing "2.0": 0x5 sets bits 0 and 2, so inputs 1 and
// 3; 0x30 has none of them, so all four show "1.4".
TEST_F(Edid, CombosShowTheBitsOfTheWord)
{
    struct readCase {
        const char* word;
        std::vector<std::string> shown;
    } cases[] = {
        {"0x5", {"2.0", "1.4", "2.0", "1.4"}},
        {"0x30", {"1.4", "1.4", "1.4", "1.4"}},
        {"0xffffffff", {"2.0", "2.0", "2.0", "2.0"}},
        {"0xa", {"1.4", "2.0", "1.4", "2.0"}},
    };
    for (const readCase& c : cases) {
        SCOPED_TRACE(c.word);
        // The word is set through the engine before a new screen is built, so the screen has to
        // read it when built or shown.
        engine(std::string("set hdmi2Support ") + c.word);
        setupEdid s;
        show(s);
        EXPECT_EQ(shown(s), c.shown);
    }
}

// Choosing "2.0" sets the input's bit and "1.4" clears it; no other bit moves. Input 3 (bit 3) on
// 0x30 gives 0x38, and input 2 (bit 2) cleared on 0xffffffff gives 0xfffffffb. Clearing a bit that
// is already clear, as on 0x0, sends nothing.
TEST_F(Edid, EachChoiceWritesItsBitKeepsTheOthersAndSends)
{
    struct choiceCase {
        uint32_t before;
        int input;
        bool hdmi2;
        uint32_t after;
        bool sent;
    } cases[] = {
        {0x5, 1, true, 0x7, true},
        {0x7, 0, false, 0x6, true},
        {0x30, 3, true, 0x38, true},
        {0x38, 3, true, 0x38, false},       // the shown item: nothing
        {0xfffffff0, 0, true, 0xfffffff1, true},
        {0xffffffff, 2, false, 0xfffffffb, true},
        {0x0, 2, false, 0x0, false},
    };
    for (const choiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.before << " input " << c.input);
        cf->hdmi2Support = c.before;
        setupEdid s;
        show(s);
        // The queue length is taken before the choice, so only the notice from this choice is
        // counted.
        const size_t before = queue().size();
        choose(s, c.input, c.hdmi2);
        EXPECT_EQ(cf->hdmi2Support, c.after);
        const texts q = queue();
        ASSERT_EQ(q.size(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            EXPECT_EQ(q.back(), "^HDMI2SUPPORT");
        }
    }
}

// Knob turns and a tap on empty space must leave the word and the queue untouched, whether the
// list is closed or open.
TEST_F(Edid, KnobAndStrayTouchesDoNothing)
{
    cf->hdmi2Support = 0x5;
    setupEdid s;
    show(s);
    turn(s, 3);
    tap(s, QPoint(400, 300));
    zkCombo& c = s.controls.combo(e::idInput2);
    tap(s, c.box.center());
    turn(s, 1);                  // an open list is not scrolled either
    // The open list's top index stays 0 after the turn.
    EXPECT_EQ(c.top, 0u);
    tap(s, QPoint(700, 380));    // outside: closes
    EXPECT_FALSE(c.open);
    EXPECT_EQ(cf->hdmi2Support, 0x5u);
    EXPECT_EQ(queue(), texts{});
}

// The update arrives over the link registered with "*REG CONFIG", so waitFor polls until the
// screen shows it; 0x9 sets bits 0 and 3, which gives "2.0" on inputs 1 and 4.
TEST_F(Edid, EngineChangesAreShownWhileShown)
{
    cf->hdmi2Support = 0;
    openLink("*REG CONFIG");
    setupEdid s;
    show(s);
    engine("set hdmi2Support 0x9");
    engine("changed");
    EXPECT_TRUE(waitFor([&] { return shown(s) == std::vector<std::string>{"2.0", "1.4", "1.4", "2.0"}; }));
}

TEST_F(Edid, Pictures)
{
    cf->hdmi2Support = 0x5;
    setupEdid s;
    show(s);
    const QColor dim = paintKit::colour(paintKit::role::dim);
    // Area of the list rows under the box: the drop rectangle with its top moved down by the box
    // height plus 3 pixels and inset by 5 pixels at the sides and 3 at the bottom.
    const auto rows = [&s](int id) {
        const zkCombo& c = s.controls.combo(id);
        return c.dropRect.adjusted(5, c.box.height() + 3, -5, -3);
    };
    const QImage closed = gallery::grab(&s, "setup_edid");
    tap(s, s.controls.combo(e::idInput3).box.center());
    const QImage open = gallery::grab(&s, "setup_edid_list_open");
    EXPECT_FALSE(pixelCount::mostly(closed, rows(e::idInput3), dim));
    EXPECT_TRUE(pixelCount::mostly(open, rows(e::idInput3), dim)) << "input 3's list open";
    // Copies of the region 0..400 by 0..420 must match pixel for pixel between the closed and open
    // pictures.
    EXPECT_EQ(open.copy(0, 0, 400, 420), closed.copy(0, 0, 400, 420)) << "inputs 1 and 2 unchanged";
}

} // namespace
