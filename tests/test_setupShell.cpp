// The setup shell: its root per navigation mode, the page stack built on
// demand, the back list under sequences of requests, the validity rule of
// the screens and sources, and the navigation bar.
#include "core/screenIds.h"
#include "gallery.h"
#include "pixelCount.h"
#include "screenFixture.h"
#include "setup/setup.h"
#include "setup/setupFlat.h"

#include <QSignalSpy>
#include <memory>

namespace {

// Each test sets engine fields before build(), so the new shell starts with them; the shell then
// lives until TearDown or the next build().
struct SetupShell : screenFixture {
    std::unique_ptr<screenSetup> shell;

    void build()
    {
        // Assigning a new shell destroys the previous one, so every build() starts with a fresh
        // page stack and back list; the loop in the first test relies on this when it expects one
        // built page per case.
        shell = std::make_unique<screenSetup>();
        shell->resize(800, 480);
        shell->show();
        // Lets the show and resize events run before the test reads pages or presses points on the
        // 800x480 widget.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The shell goes first, while whatever the base fixture set up is still in place.
        shell.reset();
        screenFixture::TearDown();
    }
    int builtPages() const
    {
        int n = 0;
        // Counts the ids 0..idSlots-1 that have a built page; each bool adds 0 or 1, so with only
        // the root built the result is 1.
        for (int id = 0; id < screenSetup::idSlots; ++id)
            n += shell->page(id) != nullptr;
        return n;
    }
    void pressAt(QPoint p) { press(shell.get(), p); }
    std::vector<QString> labels() const
    {
        // Order matches the label columns of NavigationBarPerScreen: the title first, then
        // contexts 0, 1 and 2.
        return {shell->titleText(), shell->context(0).label, shell->context(1).label, shell->context(2).label};
    }
    std::vector<int> targets() const
    {
        // Targets in the same context order; in the tables a blank context pairs with target 0.
        return {shell->context(0).target, shell->context(1).target, shell->context(2).target};
    }
};

} // namespace

TEST_F(SetupShell, BuildsOnlyTheRootOfTheNavigationMode)
{
    const struct {
        int navMode;
        int root;
    } cases[] = {{0, screenId::general}, {1, screenId::flat}, {7, screenId::flat}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.navMode);
        engine("set navMode " + std::to_string(c.navMode));
        build();
        EXPECT_EQ(shell->currentScreen(), c.root);
        // The back list starts out holding the root alone.
        EXPECT_EQ(shell->backList(), std::vector<int>{c.root});
        ASSERT_NE(shell->page(c.root), nullptr);
        EXPECT_EQ(shell->shownPage(), shell->page(c.root));
        EXPECT_EQ(builtPages(), 1) << "only the root is built at start";
        // The navigation buttons start enabled.
        EXPECT_EQ(shell->navButtonsEnabled(), 1);
    }
    // After the loop the shell is the one built for mode 7; its flat page must be a setupFlat, the
    // type FollowsTheCsOfScreensMarkedInTheTable casts it to.
    EXPECT_NE(dynamic_cast<setupFlat*>(shell->page(screenId::flat)), nullptr);
}

TEST_F(SetupShell, RequestSequencesAndTheBackList)
{
    // Steps: a request of an id, or ('s', n) the engine switching to source n.
    struct step {
        char kind;
        int value;
    };
    // Each row starts on root 18 (mode 0), and 60 acts as Back. Requesting 27 three times stores
    // it once, since a request for the shown screen adds nothing; A-B-A gives {18, 27, 15, 27},
    // because an earlier copy is not removed. Back pops the last entry and shows the new last, so
    // two Backs after A-B-A leave {18, 27}. In the row where the source switches, {18, 7, 27}
    // drops to {18, 7} and shows 7, although source 1 would refuse a request for 7.
    const struct {
        const char* name;
        int source;
        std::vector<step> steps;
        std::vector<int> backList;
        int current;
    } cases[] = {
        {"repeat", 6, {{'r', 27}, {'r', 27}, {'r', 27}}, {18, 27}, 27},
        {"A-B-A", 6, {{'r', 27}, {'r', 15}, {'r', 27}}, {18, 27, 15, 27}, 27},
        {"A-B-A Back", 6, {{'r', 27}, {'r', 15}, {'r', 27}, {'r', 60}}, {18, 27, 15}, 15},
        {"A-B-A Back Back", 6, {{'r', 27}, {'r', 15}, {'r', 27}, {'r', 60}, {'r', 60}}, {18, 27}, 27},
        {"invalid for the source", 1, {{'r', 27}, {'r', 7}}, {18, 27}, 27},
        {"valid for the source", 6, {{'r', 7}}, {18, 7}, 7},
        {"no screen or out of range", 6,
         {{'r', 27}, {'r', 1}, {'r', 13}, {'r', 17}, {'r', -1}, {'r', 59}, {'r', 61}, {'r', 1000}, {'r', -60}},
         {18, 27}, 27},
        {"zero ignored", 6, {{'r', 27}, {'r', 0}}, {18, 27}, 27},
        {"back to a screen now invalid", 6, {{'r', 7}, {'r', 27}, {'s', 1}, {'r', 60}}, {18, 7}, 7},
        {"back on a list of one", 6, {{'r', 60}, {'r', 60}}, {18}, 18},
        {"back past the root", 6, {{'r', 27}, {'r', 60}, {'r', 60}}, {18}, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine("set navMode 0");
        engine("set source " + std::to_string(c.source));
        build();
        for (const step& s : c.steps) {
            // An 's' step changes the engine's source between requests, so a later Back meets a
            // list built under another source.
            if (s.kind == 's')
                engine("set source " + std::to_string(s.value));
            else
                shell->setScreen(s.value);
        }
        EXPECT_EQ(shell->backList(), c.backList);
        EXPECT_EQ(shell->currentScreen(), c.current);
        EXPECT_EQ(shell->shownPage(), shell->page(c.current));
        // Ids 1, 13 and 17 never get a page, whichever row asked for them.
        for (int id : {1, 13, 17})
            EXPECT_EQ(shell->page(id), nullptr) << id;
    }
}

TEST_F(SetupShell, KeepsTheLastTwentyAndWalksBackToTheOldest)
{
    engine("set source 6");
    build();
    // 25 distinct ids, each valid for source 6, none of them the root.
    const std::vector<int> ids = {2,  6,  7,  14, 15, 16, 19, 20, 21, 22, 23, 24, 25,
                                  26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 37, 38};
    // The root 18 is pushed out along with the five oldest requests, so the kept list holds
    // requested ids only.
    for (int id : ids)
        shell->setScreen(id);
    // The last twenty of the 25 ids, from ids[5] (16) to ids[24] (38).
    const std::vector<int> last20(ids.end() - 20, ids.end());
    EXPECT_EQ(shell->backList(), last20);
    // After k Backs the shown screen is last20[19 - k]: the first Back goes from 38 to 37, and the
    // nineteenth reaches 16.
    for (int k = 1; k <= 19; ++k) {
        shell->setScreen(screenId::back);
        ASSERT_EQ(shell->currentScreen(), last20[size_t(19 - k)]) << "Back " << k;
        EXPECT_EQ(shell->shownPage(), shell->page(last20[size_t(19 - k)]));
    }
    // A twentieth Back finds one entry left and keeps it shown, instead of emptying the list.
    shell->setScreen(screenId::back);
    EXPECT_EQ(shell->currentScreen(), last20.front()) << "the oldest kept one stays";
    EXPECT_EQ(shell->backList(), std::vector<int>{last20.front()});
}

TEST_F(SetupShell, BackOnAnEmptiedListTracesMinusOneAndChangesNothing)
{
    build();
    shell->setScreen(27);
    // Empties the back list while 27 stays shown.
    shell->clearBackList();
    // The capture brackets only the Back request, so the trace line found comes from it.
    testing::internal::CaptureStdout();
    shell->setScreen(screenId::back);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("backup queue 0 current -1"), std::string::npos) << out;
    EXPECT_EQ(shell->currentScreen(), 27);
    EXPECT_TRUE(shell->backList().empty());
    // The root request that follows the emptying starts the list again.
    shell->setScreen(screenId::general);
    EXPECT_EQ(shell->backList(), std::vector<int>{18});
}

TEST_F(SetupShell, RefusalsPrintTheirLineAndTouchNothing)
{
    // Source 1 refuses screens 7, 1 and 13 but allows 27.
    engine("set source 1");
    build();
    shell->setScreen(27);
    // There are two kinds of refusal: 7, 1 and 13 are screens that source 1 does not allow, while
    // 17 has no screen and 59 and -3 lie outside the ids. Each prints its own line and leaves the
    // current screen and the back list {18, 27} as they were.
    const struct {
        int id;
        const char* line;
    } cases[] = {{7, "invalid screen for this format"}, {1, "invalid screen for this format"},
                 {13, "invalid screen for this format"}, {17, "no setup screen 17"},
                 {59, "no setup screen 59"}, {-3, "no setup screen -3"}};
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        shell->setScreen(c.id);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.line), std::string::npos) << c.id << ": " << out;
        EXPECT_EQ(shell->currentScreen(), 27);
        EXPECT_EQ(shell->backList(), (std::vector<int>{18, 27}));
    }
    testing::internal::CaptureStdout();
    // 0 produces no line at all, unlike each refusal above.
    shell->setScreen(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "0 is ignored without a line";
}

TEST_F(SetupShell, ScreensAreBuiltOnFirstRequestAndKept)
{
    build();
    // Only the root exists before the first request for 27.
    EXPECT_EQ(shell->page(27), nullptr);
    shell->setScreen(27);
    QWidget* audio = shell->page(27);
    ASSERT_NE(audio, nullptr);
    // The page's position in the stack, compared again after the later requests.
    const int pos = shell->pageOf(27);
    shell->setScreen(15);
    shell->setScreen(27);
    shell->setScreen(60);
    shell->setScreen(27);
    EXPECT_EQ(shell->page(27), audio);
    EXPECT_EQ(shell->pageOf(27), pos);
    // Three pages: root 18, 27 and 15; the Back requests build nothing, and the repeated 27 reuses
    // its page.
    EXPECT_EQ(builtPages(), 3);
    // An id that was never requested reports -1 as its position.
    EXPECT_EQ(shell->pageOf(12), -1);
}

TEST_F(SetupShell, FollowsTheCsOfScreensMarkedInTheTable)
{
    engine("set navMode 1");
    engine("set source 6");
    build();
    // Mode 1 with source 6 makes the flat menu the root, built at start.
    auto* flat = shell->page(screenId::flat);
    ASSERT_NE(flat, nullptr);
    // The flat menu is connected: its buttons lead on.
    auto* menu = static_cast<setupFlat*>(flat);
    // A tap at the centre of the xv button makes the shell show that screen, so the menu's cs
    // reaches the shell.
    tap(*menu, menu->controls.center(screenId::xv));
    EXPECT_EQ(shell->currentScreen(), screenId::xv);
    // Screen 35 is not: its cs(int) goes nowhere.
    emit static_cast<zkInput*>(shell->page(screenId::xv))->cs(screenId::info);
    EXPECT_EQ(shell->currentScreen(), screenId::xv);
    // A grey button still asks, and the shell refuses it.
    shell->setScreen(screenId::flat);
    // Source 5 is set after the menu is shown; the tap on hdmi still asks, the shell refuses, and
    // flat stays shown.
    engine("set source 5");
    tap(*menu, menu->controls.center(screenId::hdmi));
    EXPECT_EQ(shell->currentScreen(), screenId::flat);
}

TEST(SetupShellRule, ScreenValidMatrix)
{
    // Rows: ids 1..13; columns: sources 0..15 ('x' = valid).
    const char* const rows[14] = {
        nullptr,
        "................",  // 1
        ".xxxxxxxxxxxxxx.",  // 2
        ".xxxxx..........",  // 3
        "..xx............",  // 4
        "..xxx...........",  // 5
        "......xxx.......",  // 6
        "......xxx.......",  // 7
        ".........xxxxxx.",  // 8
        ".........xxxxxx.",  // 9
        ".....x..........",  // 10
        ".....x..........",  // 11
        "..xx.x..........",  // 12
        "................",  // 13
    };
    // Ids 0..60 against sources 0..15. rows[0] is never read, because id < 1 decides first, so id
    // 0 counts as valid.
    for (int id = 0; id <= 60; ++id)
        for (int source = 0; source <= 15; ++source) {
            // Outside 1..13 every id is valid for every listed source, 17 and 59 included,
            // although setScreen rejects those for having no screen: validity and existence are
            // separate checks.
            const bool want = id < 1 || id > 13 || rows[id][source] == 'x';
            EXPECT_EQ(screenSetup::screenValid(id, source), want ? 1 : 0) << id << " " << source;
        }
    // Sources outside 0..15 make even id 2, valid for sources 1..14, invalid.
    for (int source : {-1, -100, 24, 31, 32, 1 << 20})
        EXPECT_EQ(screenSetup::screenValid(2, source), 0) << source;
}

TEST_F(SetupShell, NavigationBarPerScreen)
{
    // Each row sets navMode and k890Present before setNav, so one shell serves every row. In mode
    // 0 the root 18 has a blank title and three contexts; in mode 1 it is titled Setup and offers
    // AES67 only when k890Present is 1. Other screens are titled System in mode 0 and Setup in
    // mode 1, except 46 in mode 1, whose bar is blank.
    const struct {
        int navMode, k890, id;
        std::vector<QString> labels;   // title, context 1..3
        std::vector<int> targets;
    } cases[] = {
        {0, 0, 18, {"", "Formats", "Network", "Automation"}, {27, 15, 32}},
        {0, 1, 18, {"", "Formats", "Network", "Automation"}, {27, 15, 32}},
        {0, 1, 15, {"System", "", "Net Diag", "SNMP"}, {0, 16, 58}},
        {1, 1, 18, {"Setup", "", "AES67", ""}, {0, 21, 0}},
        {1, 0, 18, {"Setup", "", "", ""}, {0, 0, 0}},
        {0, 0, 19, {"System", "", "", ""}, {0, 0, 0}},
        {1, 0, 19, {"Setup", "", "", ""}, {0, 0, 0}},
        {0, 1, 19, {"System", "", "AES67", ""}, {0, 21, 0}},
        {1, 1, 46, {"", "", "", ""}, {0, 0, 0}},
        {0, 1, 46, {"System", "", "", ""}, {0, 0, 0}},
        {0, 0, 27, {"System", "", "", ""}, {0, 0, 0}},
        {0, 0, 26, {"System", "Levels", "", "Copy EQ"}, {31, 0, 45}},
        {1, 0, 28, {"Setup", "Levels", "", "Copy EQ"}, {31, 0, 45}},
        {0, 0, 31, {"System", "EQ", "Param EQ", ""}, {26, 28, 0}},
        {0, 0, 52, {"System", "Events", "", ""}, {50, 0, 0}},
        {0, 0, 50, {"System", "Macros", "", ""}, {52, 0, 0}},
        {0, 0, 11, {"System", "", "Film Setup", "Bass Enh"}, {0, 10, 12}},
        {0, 0, 4, {"System", "", "Mic", "Bass Enh"}, {0, 5, 12}},
        {0, 0, 6, {"System", "", "", "Bass Enh"}, {0, 0, 12}},
        {0, 0, 8, {"System", "", "HDMI", ""}, {0, 9, 0}},
        {0, 0, 38, {"System", "", "", "Spk Filt"}, {0, 0, 14}},
    };
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        engine("set navMode " + std::to_string(c.navMode));
        engine("set k890Present " + std::to_string(c.k890));
        shell->setNav(c.id);
        EXPECT_EQ(labels(), c.labels);
        EXPECT_EQ(targets(), c.targets);
    }
}

TEST_F(SetupShell, BarButtonsAtTheirEdges)
{
    // From screen 15 (reached from 27): what a press at a point leads to.
    const struct {
        // Buttons are 120 by 50 pixels with 10-pixel gaps, starting at x 14 and y 425. Home spans
        // 14..133 and emits cs(0) without changing the screen; 144..263 goes to root 18; 274..393
        // is the blank first context of screen 15 and does nothing; 404..523 leads to 16, 534..653
        // to 58, and 664..783 back to 27. Points at x 13, 138 and 784, and at y 424 and 475, miss.
        QPoint at;
        int current;    // screen shown afterwards
        bool home;      // cs(0) emitted
    } cases[] = {
        {{14, 425}, 15, true},   {{133, 474}, 15, true},  {{13, 450}, 15, false},
        {{74, 424}, 15, false},  {{74, 475}, 15, false},  {{144, 425}, 18, false},
        {{263, 474}, 18, false}, {{138, 450}, 15, false}, {{274, 450}, 15, false},  // blank context 1
        {{404, 425}, 16, false}, {{523, 474}, 16, false}, {{534, 425}, 58, false},
        {{653, 474}, 58, false}, {{664, 425}, 27, false}, {{783, 474}, 27, false},
        {{784, 450}, 15, false}, {{400, 200}, 15, false},
    };
    build();
    QSignalSpy home(shell.get(), &screenSetup::cs);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        // Each case starts from 15 with 27 just before it, so Back leads to 27 whatever the
        // previous case did.
        shell->setScreen(27);
        shell->setScreen(15);
        // Drops the emissions of earlier cases.
        home.clear();
        pressAt(c.at);
        EXPECT_EQ(shell->currentScreen(), c.current);
        EXPECT_EQ(home.count(), c.home ? 1 : 0);
        // Reads the argument of the first emission only when there was one, so a missing signal
        // fails on the count alone.
        if (c.home && home.count()) {
            EXPECT_EQ(home[0][0].toInt(), 0);
        }
    }
    // The title button follows the navigation mode of the moment.
    engine("set navMode 1");
    shell->setScreen(15);
    // The same title press that led to 18 in mode 0 now leads to the flat menu.
    pressAt(shell->barRect(screenSetup::title).center());
    EXPECT_EQ(shell->currentScreen(), screenId::flat);
}

// A mouse: a click of another button than the left one is a touch on the
// bar; a right drag touches nothing.
TEST_F(SetupShell, ClicksOfEveryButtonTouchTheBarAndDragsDoNot)
{
    const struct {
        const char* name;
        screenSetup::barButton button;
        Qt::MouseButton mouse;
        bool drag;
        int current;
        bool home;
    } cases[] = {
        {"right click on Home", screenSetup::home, Qt::RightButton, false, 15, true},
        {"middle click on Back", screenSetup::back, Qt::MiddleButton, false, 27, false},
        {"right click on the second context", screenSetup::nav2, Qt::RightButton, false, 16, false},
        {"right drag from Home", screenSetup::home, Qt::RightButton, true, 15, false},
        {"right drag from Back", screenSetup::back, Qt::RightButton, true, 15, false},
    };
    build();
    QSignalSpy home(shell.get(), &screenSetup::cs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell->setScreen(27);
        shell->setScreen(15);
        home.clear();
        // Presses land at the centre of the chosen button.
        const QPoint at = shell->barRect(c.button).center();
        if (c.drag)
            drag(shell.get(), c.mouse, {at, at + QPoint(30, 0)});
        else
            click(shell.get(), at, c.mouse);
        // A middle click on Back goes to 27 and a right click on the second context goes to 16, as
        // left presses do; neither drag changes the screen or emits cs.
        EXPECT_EQ(shell->currentScreen(), c.current);
        EXPECT_EQ(home.count(), c.home ? 1 : 0);
    }
}

TEST_F(SetupShell, DisabledBarIgnoresEveryPress)
{
    build();
    shell->setScreen(27);
    shell->setScreen(15);
    QSignalSpy home(shell.get(), &screenSetup::cs);
    // The enabled picture is taken first, for a pixel comparison with the disabled one.
    QImage enabledBar = gallery::grab(shell.get(), "setupShell_barEnabled");

    shell->enableNavButtons(0);
    EXPECT_EQ(shell->navButtonsEnabled(), 0);
    // Presses each bar button in turn; none changes the screen from 15 or emits cs.
    for (int b = 0; b < screenSetup::barButtons; ++b)
        pressAt(shell->barRect(screenSetup::barButton(b)).center());
    EXPECT_EQ(shell->currentScreen(), 15);
    EXPECT_EQ(home.count(), 0);
    QImage greyBar = gallery::grab(shell.get(), "setupShell_barDisabled");
    // Outlines turn from black to grey; the band's colours change.
    const QRect backRect = shell->barRect(screenSetup::back);
    // The top edge of Back at its centre column is black when enabled and #606060 when disabled.
    EXPECT_EQ(enabledBar.pixelColor(backRect.center().x(), backRect.top()), QColor(Qt::black));
    EXPECT_EQ(greyBar.pixelColor(backRect.center().x(), backRect.top()), QColor("#606060"));
    // Pixel (2, 478), near the bottom left of the 800x480 widget, differs between the two
    // pictures.
    EXPECT_NE(enabledBar.pixelColor(2, 478), greyBar.pixelColor(2, 478));
    EXPECT_GT(pixelCount::pixelsOf(greyBar, backRect.adjusted(10, 10, -10, -10), QColor("#606060"), 10), 10)
        << "the label is drawn grey";

    // Enabling again restores the buttons: Back leads to 27.
    shell->enableNavButtons(1);
    pressAt(shell->barRect(screenSetup::back).center());
    EXPECT_EQ(shell->currentScreen(), 27);
}
