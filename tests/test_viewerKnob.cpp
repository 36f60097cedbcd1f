// The knob from a VNC viewer: zk47app runs on Qt's VNC platform against the
// stand-in engine, and an RFB client turns the knob on the main screen in
// each way the README names. Every way must move the fader by its steps and
// announce it with "^FADER".
#include "core/sharedConfig.h"
#include "rfbClient.h"
#include "sandboxTest.h"
#include "standinEngine.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <thread>

namespace {

constexpr int vncPort = 5900;
constexpr int startMs = 60000;
constexpr int effectMs = 10000;
constexpr int startFader = 50;

// Places on the main screen: the fader square and the knob arrows, which
// the main screen shows 95 pixels below their usual place.
constexpr int faderX = 730, faderY = 70;
constexpr int leftArrowX = 350, rightArrowX = 450, arrowY = 120;

bool waitFor(const std::function<bool()>& cond, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void removeBlock()
{
    int id = shmget(42528, 0, 0);
    if (id >= 0)
        shmctl(id, IPC_RMID, nullptr);
}

// A horizontal drag with the right button held, through the given x.
bool rightDrag(rfbClient& v, std::initializer_list<int> xs)
{
    const int y = 300;
    bool ok = true;
    int last = 0;
    for (int x : xs)
        ok = ok && v.pointer(last = x, y, rfbClient::right);
    return ok && v.pointer(last, y, 0);
}

// A double tap on the fader shows the arrows; then one arrow is tapped.
bool arrowTap(rfbClient& v, int arrowX)
{
    return v.tap(faderX, faderY) && v.tap(faderX, faderY) && v.tap(arrowX, arrowY);
}

struct knobWay {
    const char* name;
    std::function<bool(rfbClient&)> turn;
    int steps;
};

void PrintTo(const knobWay& w, std::ostream* os)
{
    *os << w.name;
}

const knobWay ways[] = {
    {"cursorUp", [](rfbClient& v) { return v.press(rfbClient::keyUp); }, 1},
    {"cursorDown", [](rfbClient& v) { return v.press(rfbClient::keyDown); }, -1},
    {"pageUp", [](rfbClient& v) { return v.press(rfbClient::keyPageUp); }, 10},
    {"pageDown", [](rfbClient& v) { return v.press(rfbClient::keyPageDown); }, -10},
    // 25 pixels give 2 steps; the next 35 measure from 125 and give 3.
    {"rightDragRight", [](rfbClient& v) { return rightDrag(v, {100, 125, 160}); }, 5},
    {"rightDragLeft", [](rfbClient& v) { return rightDrag(v, {300, 260, 245}); }, -5},
    {"rightArrow", [](rfbClient& v) { return arrowTap(v, rightArrowX); }, 1},
    {"leftArrow", [](rfbClient& v) { return arrowTap(v, leftArrowX); }, -1},
};

class ViewerKnob : public testing::TestWithParam<knobWay> {};

} // namespace

TEST_P(ViewerKnob, MovesTheFaderThroughTheVncServer)
{
    REQUIRE_SANDBOX();
    removeBlock();
    standinEngine engine;
    childProcess panel({ZK47APP_PATH}, {"QT_QPA_PLATFORM=vnc:size=800x480:port=5900"});
    SharedConfig* cf = engine.block();
    ASSERT_TRUE(waitFor([&] { return cf->guiRdy == 1; }, startMs)) << panel.output();
    ASSERT_TRUE(engine.waitMessage("*REG UPD", startMs, "tcp")) << panel.output();

    rfbClient viewer;
    std::string why;
    ASSERT_TRUE(viewer.open(vncPort, startMs, &why)) << why << "\n" << panel.output();
    EXPECT_EQ(viewer.width(), 800);
    EXPECT_EQ(viewer.height(), 480);

    auto faders = [&] {
        int n = 0;
        for (const engineLogEntry& e : engine.log())
            n += e.channel == "q" && e.text == "^FADER";
        return n;
    };
    cf->fader = startFader;
    const int announced = faders();
    const knobWay& way = GetParam();
    ASSERT_TRUE(way.turn(viewer));
    const int expected = startFader + way.steps;
    EXPECT_TRUE(waitFor([&] { return cf->fader == expected; }, effectMs))
        << "fader " << cf->fader << ", expected " << expected << "\n" << panel.output();

    // Events are handled in order: once one more Up has arrived, nothing of
    // the way's events is left to come.
    ASSERT_TRUE(viewer.press(rfbClient::keyUp));
    EXPECT_TRUE(waitFor([&] { return cf->fader == expected + 1; }, effectMs))
        << "fader " << cf->fader << ", expected " << expected + 1;
    EXPECT_TRUE(waitFor([&] { return faders() >= announced + 2; }, effectMs))
        << "no \"^FADER\" for the turn";
}

INSTANTIATE_TEST_SUITE_P(ways, ViewerKnob, testing::ValuesIn(ways),
                         [](const testing::TestParamInfo<knobWay>& i) { return i.param.name; });
