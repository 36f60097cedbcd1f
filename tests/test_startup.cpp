// zk47app started as a program against the stand-in engine: its start-up
// lines, the wait for the engine and a running event loop afterwards.
#include "core/sharedConfig.h"
#include "pollFor.h"
#include "sandboxTest.h"
#include "standinEngine.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Each start begins without a shared block from an earlier test.
void removeBlock()
{
    int id = shmget(42528, 0, 0);
    if (id >= 0)
        shmctl(id, IPC_RMID, nullptr);
}

std::unique_ptr<childProcess> startPanel(const char* lang)
{
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
    if (lang)
        env.push_back(std::string("LANG=") + lang);
    else
        unsetenv("LANG");
    return std::make_unique<childProcess>(std::vector<std::string>{ZK47APP_PATH}, env);
}

// The panel answers an engine command on its GUI thread: SCR OFF with the dim
// saver makes it tell the engine "SCREENSAVE ON".
void expectEventLoop(standinEngine& engine, childProcess& panel)
{
    SharedConfig* cf = engine.block();
    cf->ssMode = 1;
    cf->ssTime = 60;
    engine.control("send SCR OFF");
    EXPECT_TRUE(engine.waitMessage("SCREENSAVE ON", 10000)) << panel.output();
    engine.control("send SCR ON");
    EXPECT_TRUE(engine.waitMessage("SCREENSAVE OFF", 10000)) << panel.output();
    EXPECT_TRUE(panel.running()) << panel.output();
}

struct langCase {
    const char* name;
    const char* value;      // null: unset
    const char* line;
};

void PrintTo(const langCase& c, std::ostream* os)
{
    *os << c.name;
}

class startAfterEngine : public testing::TestWithParam<langCase> {};

TEST_P(startAfterEngine, reusesBlockAndComesUp)
{
    REQUIRE_SANDBOX();
    removeBlock();
    const langCase& c = GetParam();
    standinEngine engine;
    auto panel = startPanel(c.value);
    ASSERT_TRUE(panel->waitLine("gui:reuse", 10000)) << panel->output();
    ASSERT_TRUE(panel->waitLine(c.line, 10000)) << panel->output();
    EXPECT_TRUE(engine.waitMessage("MONITORLEVEL", 10000, "tcp")) << panel->output();
    ASSERT_TRUE(pollFor([&] { return engine.block()->guiRdy == 1; })) << panel->output();
    EXPECT_EQ(panel->output().find("gui sleeping"), std::string::npos);
    EXPECT_EQ(panel->output().find("gui:fresh"), std::string::npos);
    expectEventLoop(engine, *panel);
}

const langCase langCases[] = {
    {"unset", nullptr, "LANG en\n"},
    {"german", "de_DE.UTF-8", "LANG de_DE.UTF-8\n"},
    {"plainC", "C", "LANG C\n"},
};

INSTANTIATE_TEST_SUITE_P(lang, startAfterEngine, testing::ValuesIn(langCases),
                         [](const testing::TestParamInfo<langCase>& i) { return i.param.name; });

TEST(startBeforeEngine, createsBlockAndWaitsForEngine)
{
    REQUIRE_SANDBOX();
    removeBlock();
    testAuthToken();   // installed with the unit
    auto panel = startPanel("en_GB");
    ASSERT_TRUE(panel->waitLine("gui:fresh", 10000)) << panel->output();
    ASSERT_TRUE(panel->waitLine("gui sleeping mgrRdy=0 mgrRunning=0\n", 10000))
        << panel->output();
    // The monitor pop-up's first message found no engine and was lost.
    EXPECT_NE(panel->output().find("connect fail\n"), std::string::npos) << panel->output();
    EXPECT_TRUE(panel->running());
    int id = shmget(42528, 0x18000, 0);
    ASSERT_GE(id, 0);
    auto* cf = static_cast<SharedConfig*>(shmat(id, nullptr, 0));
    ASSERT_NE(cf, reinterpret_cast<SharedConfig*>(-1));
    EXPECT_EQ(cf->guiRdy, 0);

    // The engine comes up later: the panel sees it ready and goes on.
    standinEngine engine;
    ASSERT_TRUE(pollFor([&] { return cf->guiRdy == 1; })) << panel->output();
    // The link opens again with the main screen's first request once shown.
    ASSERT_TRUE(engine.waitMessage("^READVU", 10000, "tcp")) << panel->output();
    expectEventLoop(engine, *panel);
    shmdt(cf);
}

TEST(startBeforeEngine, busyEngineHoldsStartUp)
{
    REQUIRE_SANDBOX();
    removeBlock();
    standinEngine engine({"--not-ready"});
    auto panel = startPanel(nullptr);
    ASSERT_TRUE(panel->waitLine("gui sleeping mgrRdy=0", 10000)) << panel->output();
    EXPECT_EQ(engine.block()->guiRdy, 0);
    engine.control("ready 1");
    ASSERT_TRUE(pollFor([&] { return engine.block()->guiRdy == 1; })) << panel->output();
    EXPECT_TRUE(panel->running());
}

} // namespace
