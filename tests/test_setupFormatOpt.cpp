// The format options menu: the four places per source, what a touch on
// each asks for, the edges of the places, the show line and the pictures.
#include "core/screenIds.h"
#include "gallery.h"
#include "pixelCount.h"
#include "screenFixture.h"
#include "setup/setup.h"
#include "setup/setupFormatOpt.h"

#include <QSignalSpy>
#include <memory>

namespace {

// The fixture owns the menu and resets it in TearDown before the base teardown runs, and build()
// replaces any earlier menu.
struct FormatOptions : screenFixture {
    std::unique_ptr<setupFormatOpt> menu;

    void build()
    {
        menu = std::make_unique<setupFormatOpt>();
        show(*menu);
    }
    void TearDown() override
    {
        menu.reset();
        screenFixture::TearDown();
    }
};

// These are the labels the places must show, with the button's line breaks.
const char* const globalDelay = "Global Delay\nand\nSurroundOffset";
const char* const extSurr = "Extended\nSurround\nOptions";
const char* const decoder = "Decoder\nSetup";
const char* const dcOpts = "Digital Cinema\nFormat\nOptions";

} // namespace

// Place 2 stays blank for every source, and sources 0, 15 and -2 leave all four places blank and
// silent.
TEST_F(FormatOptions, PlacesPerSource)
{
    const struct {
        int source;
        std::vector<QString> labels;   // places 1..4
        std::vector<int> ids;          // what a touch on each asks for (0: nothing)
    } cases[] = {
        {1, {globalDelay, "", "", extSurr}, {2, 0, 0, 3}},
        {2, {globalDelay, "", "Nonsync Level\nand\nRouting", extSurr}, {2, 0, 4, 3}},
        {3, {globalDelay, "", "Nonsync Level\nand\nRouting", extSurr}, {2, 0, 4, 3}},
        {4, {globalDelay, "", "Mic Level\nand\nRouting", extSurr}, {2, 0, 5, 3}},
        {5, {globalDelay, "", "Film\nOptions", extSurr}, {2, 0, 11, 3}},
        {6, {globalDelay, "", "", dcOpts}, {2, 0, 0, 7}},
        {7, {globalDelay, "", "", dcOpts}, {2, 0, 0, 7}},
        {8, {globalDelay, "", "", dcOpts}, {2, 0, 0, 7}},
        {9, {globalDelay, "", decoder, ""}, {2, 0, 8, 0}},
        {10, {globalDelay, "", decoder, ""}, {2, 0, 8, 0}},
        {11, {globalDelay, "", decoder, ""}, {2, 0, 8, 0}},
        {12, {globalDelay, "", decoder, ""}, {2, 0, 8, 0}},
        {13, {globalDelay, "", decoder, ""}, {2, 0, 8, 0}},
        {14, {globalDelay, "", decoder, ""}, {2, 0, 8, 0}},
        {0, {"", "", "", ""}, {0, 0, 0, 0}},
        {15, {"", "", "", ""}, {0, 0, 0, 0}},
        {-2, {"", "", "", ""}, {0, 0, 0, 0}},
    };
    build();
    QSignalSpy asked(menu.get(), &zkInput::cs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        engine("set source " + std::to_string(c.source));
        // A picture is taken before the labels are read, so they reflect the source just set.
        picture(*menu);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(menu->controls.text(setupFormatOpt::place1 + k), c.labels[size_t(k)]) << "place " << k + 1;
            asked.clear();
            tap(*menu, menu->controls.center(setupFormatOpt::place1 + k));
            // A place whose expected id is 0 must emit nothing when tapped.
            EXPECT_EQ(asked.count(), c.ids[size_t(k)] ? 1 : 0) << "place " << k + 1;
            if (asked.count()) {
                EXPECT_EQ(asked[0][0].toInt(), c.ids[size_t(k)]);
            }
            // Every screen offered is one the shell allows for the source.
            if (c.ids[size_t(k)]) {
                // The menu and the shell's screenValid must agree: each screen offered has to
                // return 1 for that source.
                EXPECT_EQ(screenSetup::screenValid(c.ids[size_t(k)], c.source), 1);
            }
        }
    }
}

TEST_F(FormatOptions, TouchAreaOfThePlaces)
{
    // Source 5 fills places 1, 3 and 4, so three touch areas can be probed.
    engine("set source 5");
    build();
    QSignalSpy asked(menu.get(), &zkInput::cs);
    const struct {
        QPoint at;
        int id;
    } cases[] = {
        {{25, 320}, 2},   {{174, 399}, 2},  {{24, 360}, 0},   {{175, 360}, 0},  {{100, 319}, 0},
        {{100, 400}, 0},  {{425, 320}, 11}, {{574, 399}, 11}, {{625, 360}, 3},  {{774, 399}, 3},
        {{775, 360}, 0},  {{300, 360}, 0},  {{200, 360}, 0},  {{400, 100}, 0},
    };
    for (const auto& c : cases) {
        asked.clear();
        tap(*menu, c.at);
        // ASSERT stops the loop on a wrong count, so asked[0] below is read only when a signal
        // exists.
        ASSERT_EQ(asked.count(), c.id ? 1 : 0) << c.at.x() << "," << c.at.y();
        if (c.id) {
            EXPECT_EQ(asked[0][0].toInt(), c.id);
        }
    }
}

TEST_F(FormatOptions, PrintsItsLineOnEveryShowAndFollowsTheEngine)
{
    engine("set source 1");
    menu = std::make_unique<setupFormatOpt>();
    // Show writes formatoptshow to stdout, and a hide and a second show must print it again.
    testing::internal::CaptureStdout();
    show(*menu);
    menu->hide();
    show(*menu);
    const std::string out = testing::internal::GetCapturedStdout();
    size_t n = 0;
    // The search resumes one character past each match, so every occurrence is counted once.
    for (size_t at = out.find("formatoptshow"); at != std::string::npos; at = out.find("formatoptshow", at + 1))
        ++n;
    EXPECT_EQ(n, 2u) << out;

    // While shown, the engine's refresh relabels the places.
    picture(*menu);
    // Source 1 leaves place 3 blank.
    EXPECT_EQ(menu->controls.text(setupFormatOpt::place3), "");
    engine("set source 4");
    // The relabel arrives through the engine's changed signal, so the test waits for the new text
    // instead of reading it at once.
    emit cmdProc->changed();
    ASSERT_TRUE(waitFor([&] { return menu->controls.text(setupFormatOpt::place3) == "Mic Level\nand\nRouting"; }));
}

TEST_F(FormatOptions, Pictures)
{
    const struct {
        const char* name;
        int source;
    } cases[] = {
        {"setupFormatOpt_analog", 1}, {"setupFormatOpt_nonSync", 2}, {"setupFormatOpt_mic", 4},
        {"setupFormatOpt_optical", 5}, {"setupFormatOpt_digital", 7}, {"setupFormatOpt_twoChannel", 11},
        {"setupFormatOpt_noSource", 0},
    };
    build();
    for (const auto& c : cases) {
        engine("set source " + std::to_string(c.source));
        const QImage img = gallery::grab(menu.get(), c.name);
        // A place with a label shows its text; an empty place a blank button.
        for (int k = 0; k < 4; ++k) {
            const int id = setupFormatOpt::place1 + k;
            // The 5-pixel inset keeps the outline out of the count, so more than 20 black pixels
            // means the place drew text.
            const QRect inside = menu->controls.rect(id).adjusted(5, 5, -5, -5);
            EXPECT_EQ(pixelCount::pixelsOf(img, inside, Qt::black) > 20, !menu->controls.text(id).isEmpty())
                << c.name << " place " << k + 1;
        }
    }
    EXPECT_TRUE(menu->controls.text(setupFormatOpt::place1 + 1).isEmpty()) << "no source: blank places";
}
