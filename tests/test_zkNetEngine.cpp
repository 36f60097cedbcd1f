// The engine link against the stand-in engine: registration and port
// rotation as the engine sees them, inbound commands and their refreshes,
// knob input reaching the knob holder, framing errors and the power word.
#include "core/cmd.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkInput.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "dispatchRecorder.h"
#include "sandboxTest.h"
#include "standinEngine.h"

#include <gtest/gtest.h>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

namespace {

// Upper bound in milliseconds for every wait in these tests.
constexpr int waitMs = 5000;

// Records each knob delta it is handed, in order, so tests can compare the whole sequence.
struct knobHolder : zkInput {
    std::vector<int> got;
    void knobEvent(int d) override { got.push_back(d); }
};

// The globals cf, cmdProc and knob are pointed at the engine's block, the recorded command
// processor and the hub before the link is built. TearDown destroys the link before clearing them.
struct Engine : testing::Test {
    std::unique_ptr<standinEngine> engine;
    std::unique_ptr<zkNet> link;
    zkCmd cmd;
    dispatchRecorder recorder{&cmd};
    std::vector<std::string>& events = recorder.events;
    zkKnob hub;
    knobHolder screen;

    void SetUp() override
    {
        REQUIRE_SANDBOX();
        // mkfifo fails if the path already exists, so each run must start without /tmp/knob. The
        // FIFO is made before the link so the link can open it.
        ASSERT_EQ(mkfifo("/tmp/knob", 0600), 0);
        engine = std::make_unique<standinEngine>();
        cf = engine->block();
        cmdProc = &cmd;
        knob = &hub;
        // From here on, screen receives the knob steps that reach the hub.
        hub.grab(&screen);
        link = std::make_unique<zkNet>();
    }
    void TearDown() override
    {
        link.reset();
        cmdProc = nullptr;
        knob = nullptr;
        cf = nullptr;
        // A power-off test would otherwise leave touch suspended for the next test.
        windowServer::instance()->resumeMouse();
    }

    // Sends a text and returns the port the engine saw it on, after
    // checking that this link registered first.
    int sendAndSee(const std::string& text)
    {
        // A successful send returns the size of one fixed-size frame.
        EXPECT_EQ(link->send(text), zkNet::frameSize);
        auto seen = engine->waitMessage(text, waitMs, "tcp");
        EXPECT_TRUE(seen.has_value()) << text;
        if (!seen)
            return -1;
        std::vector<std::string> onPort;
        for (const auto& e : engine->log())
            if (e.channel == "tcp" && e.port == seen->port)
                onPort.push_back(e.text);
        EXPECT_GE(onPort.size(), 3u);
        if (onPort.size() >= 3) {
            EXPECT_EQ(onPort[0], "*REG UPD");
            EXPECT_EQ(onPort[1], "_AUTH ***");
        }
        return seen->port;
    }

    bool waitEvents(size_t n)
    {
        return QTest::qWaitFor([&] { return events.size() >= n; }, waitMs);
    }
};

} // namespace

// After the engine closes the first connection, the next send must open a new one from the next
// port and register again.
TEST_F(Engine, FirstLinkRegistersFromPort15001AndReconnectsAfterADrop)
{
    EXPECT_EQ(sendAndSee("MONITORLEVEL"), 15001);
    std::vector<std::string> first;
    for (const auto& e : engine->log())
        if (e.channel == "tcp")
            first.push_back(e.text);
    EXPECT_EQ(first, (std::vector<std::string>{"*REG UPD", "_AUTH ***", "MONITORLEVEL"}));

    engine->control("close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->connected(); }, waitMs));
    EXPECT_EQ(sendAndSee("^SSMODE 2"), 15002);
}

TEST_F(Engine, InboundCommandsTakeEffectWithTheirRefreshes)
{
    // Connecting first means the engine has a link on which to push the inbound commands.
    sendAndSee("MONITORLEVEL");
    engine->control("send PROJ 2");
    // PROJ 2 must arrive on its own before the batch. In the expected list, the held refreshes of
    // PROJ 3 and HDMISTATUS under PROCDEFER 1 show up as a single "changed" after PROCDEFER 0.
    ASSERT_TRUE(waitEvents(1));
    for (const char* line : {"send PROCDEFER 1", "send PROJ 3", "send HDMISTATUS",
                             "send PROCDEFER 0", "send GUI LEVELS", "send DIRACCOEF LIST a,b,",
                             "send0 SCR ON", "rta", "send AUTIN 0 0 0 1A 2"})
        engine->control(line);
    const std::vector<std::string> want = {
        "changed", "changed", "screen 31", "df", "scr 1", "changed", "rta", "changed"};
    ASSERT_TRUE(waitEvents(want.size()));
    // A short extra wait lets any unexpected further event show up before the comparison.
    QTest::qWait(50);
    EXPECT_EQ(events, want);
    EXPECT_EQ(st.projIn, 3);
    // The third AUTIN field "1A" is read as hex: 0x1A is 26.
    EXPECT_EQ(st.autInLo, 26u);
    // The trailing comma in "a,b," adds no empty third entry.
    EXPECT_EQ(st.diracCoefs, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Engine, KnobClicksAndFifoBytesReachTheKnobHolder)
{
    sendAndSee("MONITORLEVEL");
    engine->control("send KNOBCLICK -2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.got.size() == 1; }, waitMs));
    int w = -1;
    // A non-blocking open for writing fails until the link has the FIFO open for reading, so it is
    // retried. The bytes 2+2+1 then arrive as one step of 5.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (w = open("/tmp/knob", O_WRONLY | O_NONBLOCK)) >= 0; }, waitMs));
    const unsigned char bytes[] = {2, 2, 1};
    ASSERT_EQ(write(w, bytes, 3), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.got.size() == 2; }, waitMs));

    // Under an overlay both sources are dropped, not kept for later.
    hub.overlayShown();
    ASSERT_EQ(write(w, bytes, 3), 3);
    engine->control("send KNOBCLICK 4");
    engine->control("send HDMISTATUS");
    // HDMISTATUS marks the point where the engine's earlier lines have been handled, so the
    // dropped KNOBCLICK 4 cannot still be on its way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, waitMs));
    hub.overlayHidden();
    engine->control("send KNOBCLICK 1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.got.size() == 3; }, waitMs));
    close(w);
    // Neither 4 nor the second FIFO sum of 5 appears, which shows that input under the overlay is
    // discarded rather than replayed.
    EXPECT_EQ(screen.got, (std::vector<int>{-2, 5, 1}));
}

TEST_F(Engine, BadFrameLengthDropsTheLinkAndNothingIsDispatched)
{
    sendAndSee("MONITORLEVEL");
    // A text frame header claiming 4096 bytes, then a valid frame.
    engine->control("raw 03040000 00100000");
    // This valid frame comes after the bad header and is lost with the connection, so projIn never
    // becomes 8.
    engine->control("send PROJ 8");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->connected(); }, waitMs));
    QTest::qWait(50);
    EXPECT_TRUE(events.empty());
    EXPECT_NE(st.projIn, 8);
    // The reconnection uses the next port, 15002.
    EXPECT_EQ(sendAndSee("AFTER"), 15002);
}

TEST_F(Engine, TouchIsSuspendedWhileThePowerIsOff)
{
    windowServer* ws = windowServer::instance();
    sendAndSee("MONITORLEVEL");
    // Once power reads 0 in the block, touch is suspended.
    engine->control("power 0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws->mouseSuspended(); }, waitMs));
    engine->control("power 1");
    // The message wakes the link's loop so it reads power 1 again.
    engine->control("send HDMISTATUS");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ws->mouseSuspended(); }, waitMs));
}

TEST_F(Engine, AnEngineNotYetReadyLeavesTouchAlone)
{
    engine->control("ready 0");
    engine->control("power 0");
    unsigned long before = link->passes;
    // Two more loop passes ensure the block has been read after the change. An engine that is not
    // ready must not suspend touch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link->passes > before + 1; }, waitMs));
    EXPECT_FALSE(windowServer::instance()->mouseSuspended());
}
