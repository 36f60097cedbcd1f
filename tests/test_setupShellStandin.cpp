// The setup shell inside the screen manager against the stand-in engine over
// the real link: "GUI" requests turn the shell's page while the main screen
// is up, and a new format whose source refuses the shown screen returns the
// shell to its root with a fresh back list.
#include "core/screenIds.h"
#include "core/screenManager.h"
#include "core/windowServer.h"
#include "core/zkNet.h"
#include "screenFixture.h"
#include "setup/setup.h"
#include "standin/fieldScript.h"
#include "standin/fixtureSets.h"

#include <cstring>
#include <memory>

namespace {

// Builds an 800x480 frameless top window, registers it with the window server and hands it to a
// new screenManager, which is also published through sm.
struct ShellWithEngine : screenFixture {
    std::unique_ptr<QWidget> window;
    screenManager* manager = nullptr;

    void SetUp() override
    {
        screenFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window->setFixedSize(800, 480);
        windowServer::instance()->setTopWindow(window.get());
        // Held by a raw pointer: TearDown deletes it after the window is gone.
        manager = new screenManager;
        sm = manager;
        manager->init(window.get());
        window->show();
        strcpy(cf->pwSetup, "-");
        // Open the link: the engine's commands come in on it.
        net->send("SOURCE");
    }
    void TearDown() override
    {
        // sm is cleared, then the window and the manager are destroyed, in the reverse order of
        // SetUp.
        sm = nullptr;
        window.reset();
        delete manager;
        screenFixture::TearDown();
    }
    // The tests check this for null after setScreen(2) before they use it.
    screenSetup* shell() const { return manager->setupScreen; }
};

} // namespace

TEST_F(ShellWithEngine, GuiRequestsTurnTheShellPageWhileTheMainScreenIsUp)
{
    engine("set navMode 0");
    engine("set source 6");
    // Screen 2 opens setup so the shell exists; screen 0 then brings the main screen back while
    // the shell stays alive.
    manager->setScreen(2);
    ASSERT_NE(shell(), nullptr);
    manager->setScreen(0);
    ASSERT_EQ(manager->current, 0);

    // Each command arrives over the link: EQ shows 26, LEVELS 31, and BACK pops one entry, so two
    // Backs return to root 18 and the next LEVELS starts again from {18, 31}.
    const struct {
        const char* command;
        int current;
        std::vector<int> backList;
    } steps[] = {
        {"send GUI EQ", 26, {18, 26}},
        {"send GUI LEVELS", 31, {18, 26, 31}},
        {"send GUI BACK", 26, {18, 26}},
        {"send GUI BACK", 18, {18}},
        {"send GUI LEVELS", 31, {18, 31}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.command);
        engine(s.command);
        // Waits on the back list because the command reaches the shell asynchronously; a timeout
        // means it never arrived.
        ASSERT_TRUE(waitFor([&] { return shell()->backList() == s.backList; })) << "the request never arrived";
        EXPECT_EQ(shell()->currentScreen(), s.current);
        EXPECT_EQ(manager->currentSetup(), s.current);
        EXPECT_EQ(shell()->shownPage(), shell()->page(s.current));
        EXPECT_EQ(manager->current, 0) << "the main screen stays up";
    }
}

TEST_F(ShellWithEngine, NewFormatWhoseSourceRefusesTheShownScreenReturnsToTheRoot)
{
    const struct {
        int navMode;
        int root;
    } cases[] = {{0, screenId::general}, {1, screenId::flat}};
    // The counter keeps every format name unique across both cases, so the wait below can only be
    // met by the newformat just sent.
    int format = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        engine("set navMode " + std::to_string(c.navMode));
        engine("set source 6");
        manager->setScreen(2);
        ASSERT_NE(shell(), nullptr);
        ASSERT_EQ(manager->current, 2);
        // Screen 6 is reached through eq, leaving the root, eq and matrix on the back list.
        shell()->setScreen(screenId::eq);
        shell()->setScreen(screenId::matrix);
        ASSERT_EQ(shell()->currentScreen(), screenId::matrix);

        // A new format on a source that allows screen 6: nothing moves.
        engine("newformat 7 Digital" + std::to_string(++format));
        ASSERT_TRUE(waitFor([&] { return cmdProc->lastFormat == "Digital" + std::to_string(format); }));
        // Lets any reaction to the new format run before the screen is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(shell()->currentScreen(), screenId::matrix);

        // One on the analog source: the shell goes to the root, the back
        // list starting afresh with it.
        engine("newformat 1 Analog" + std::to_string(++format));
        // Source 1 refuses screen 6, so the shell drops to the root of the mode: 18 in mode 0, the
        // flat menu in mode 1.
        ASSERT_TRUE(waitFor([&] { return shell()->currentScreen() == c.root; }));
        EXPECT_EQ(shell()->backList(), std::vector<int>{c.root});
        EXPECT_EQ(shell()->shownPage(), shell()->page(c.root));
    }
}

TEST(StandinFixtureSets, KnownWordsOnlyAndBoundedFormatNames)
{
    auto block = std::make_unique<SharedConfig>();
    // A zeroed block gives each field a known value to compare against.
    memset(static_cast<void*>(block.get()), 0, sizeof *block);
    const struct {
        const char* name;
        long value;
        bool known;
        // Pointer to the field each name should set; it is read before and after the call.
        int32_t SharedConfig::*field;
    } cases[] = {
        {"navMode", 1, true, &SharedConfig::navMode},
        {"source", 14, true, &SharedConfig::source},
        {"numChans", 8, true, &SharedConfig::numChans},
        {"modelCode", 25, true, &SharedConfig::modelCode},
        {"diracOption", 1, true, &SharedConfig::diracOption},
        {"diracVersion", 2, true, &SharedConfig::diracVersion},
        {"k890Present", 1, true, &SharedConfig::k890Present},
        {"k618Present", 1, true, &SharedConfig::k618Present},
        {"hdmiBoardPresent", 1, true, &SharedConfig::hdmiBoardPresent},
        {"Source", 3, false, &SharedConfig::source},
        {"", 3, false, &SharedConfig::source},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = (*block).*c.field;
        std::string why;
        // Names must match exactly: "Source" with a capital and the empty name are refused and
        // leave the field as it was.
        EXPECT_EQ(standin::fieldScript::set(block.get(), std::string(c.name) + " " + std::to_string(c.value), &why), c.known);
        EXPECT_EQ((*block).*c.field, c.known ? int32_t(c.value) : before);
    }
    standin::newFormat(block.get(), 5, "A very long format name indeed");
    EXPECT_EQ(block->source, 5);
    // The name is read no further than the field's size; 19 characters survive, and index 19 holds
    // the terminator.
    EXPECT_EQ(std::string(block->format, strnlen(block->format, sizeof block->format)), "A very long format ");
    EXPECT_EQ(block->format[19], 0);
}
