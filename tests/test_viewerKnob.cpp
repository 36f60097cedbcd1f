// The knob from a VNC viewer: zk47app runs on Qt's VNC platform against the
// stand-in engine, and an RFB client turns the knob on the main screen in
// each way the README names. Every way must move the fader by its steps and
// announce it with "^FADER". A right click is a touch.
#include "core/sharedConfig.h"
#include "pollFor.h"
#include "rfbClient.h"
#include "sandboxTest.h"
#include "standinEngine.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <thread>

namespace {

constexpr int vncPort = 5900;
constexpr int startMs = 60000;
constexpr int effectMs = 10000;
constexpr int startFader = 50;

// Places on the main screen: the fader square and the knob arrows, which
// the main screen shows 95 pixels below their usual place.
constexpr int faderX = 730, faderY = 70, muteY = 170;
constexpr int leftArrowX = 350, rightArrowX = 450, arrowY = 120;

void removeBlock()
{
    int id = shmget(42528, 0, 0);
    if (id >= 0)
        shmctl(id, IPC_RMID, nullptr);
}

// A horizontal drag with the right button held from (x, y) through the
// given x.
bool rightDrag(rfbClient& v, int x, int y, std::initializer_list<int> xs)
{
    bool ok = v.pointer(x, y, rfbClient::right);
    for (int to : xs)
        ok = ok && v.pointer(x = to, y, rfbClient::right);
    return ok && v.pointer(x, y, 0);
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
    {"rightDragRight", [](rfbClient& v) { return rightDrag(v, 100, 300, {125, 160}); }, 5},
    {"rightDragLeft", [](rfbClient& v) { return rightDrag(v, 300, 300, {260, 245}); }, -5},
    {"rightArrow", [](rfbClient& v) { return arrowTap(v, rightArrowX); }, 1},
    {"leftArrow", [](rfbClient& v) { return arrowTap(v, leftArrowX); }, -1},
};

// The stand-in engine, the panel on Qt's VNC platform with its main screen
// up, and a viewer connected to it.
class Viewed : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_SANDBOX();
        removeBlock();
        engine = std::make_unique<standinEngine>();
        panel = std::make_unique<childProcess>(std::vector<std::string>{ZK47APP_PATH},
                                               std::vector<std::string>{"QT_QPA_PLATFORM=vnc:size=800x480:port=5900"});
        cf = engine->block();
        ASSERT_TRUE(pollFor([&] { return cf->guiRdy == 1; }, startMs)) << panel->output();
        ASSERT_TRUE(engine->waitMessage("*REG UPD", startMs, "tcp")) << panel->output();
        std::string why;
        ASSERT_TRUE(viewer.open(vncPort, startMs, &why)) << why << "\n" << panel->output();
        EXPECT_EQ(viewer.width(), 800);
        EXPECT_EQ(viewer.height(), 480);
    }
    // How often the engine's queue got the text.
    int queued(const std::string& text)
    {
        int n = 0;
        for (const engineLogEntry& e : engine->log())
            n += e.channel == "q" && e.text == text;
        return n;
    }

    std::unique_ptr<standinEngine> engine;
    std::unique_ptr<childProcess> panel;
    SharedConfig* cf = nullptr;
    rfbClient viewer;
};

class ViewerKnob : public Viewed, public testing::WithParamInterface<knobWay> {};

} // namespace

TEST_P(ViewerKnob, MovesTheFaderThroughTheVncServer)
{
    auto faders = [&] { return queued("^FADER"); };
    cf->fader = startFader;
    const int announced = faders();
    const knobWay& way = GetParam();
    ASSERT_TRUE(way.turn(viewer));
    const int expected = startFader + way.steps;
    EXPECT_TRUE(pollFor([&] { return cf->fader == expected; }, effectMs))
        << "fader " << cf->fader << ", expected " << expected << "\n" << panel->output();

    // Events are handled in order: once one more Up has arrived, nothing of
    // the way's events is left to come.
    ASSERT_TRUE(viewer.press(rfbClient::keyUp));
    EXPECT_TRUE(pollFor([&] { return cf->fader == expected + 1; }, effectMs))
        << "fader " << cf->fader << ", expected " << expected + 1;
    EXPECT_TRUE(pollFor([&] { return faders() >= announced + 2; }, effectMs))
        << "no \"^FADER\" for the turn";
}

INSTANTIATE_TEST_SUITE_P(ways, ViewerKnob, testing::ValuesIn(ways),
                         [](const testing::TestParamInfo<knobWay>& i) { return i.param.name; });

// A right drag from Mute turns the knob and touches nothing; a right click
// on Mute is a touch and mutes.
TEST_F(Viewed, RightClickOnMuteMutesWhereARightDragDoesNot)
{
    cf->fader = startFader;
    cf->muted = 0;
    ASSERT_TRUE(rightDrag(viewer, faderX, muteY, {faderX + 30}));
    EXPECT_TRUE(pollFor([&] { return cf->fader == startFader + 3; }, effectMs))
        << "fader " << cf->fader << "\n" << panel->output();
    ASSERT_TRUE(viewer.pointer(faderX, muteY, rfbClient::right) && viewer.pointer(faderX, muteY, 0));
    // Had the drag touched Mute, the click would have unmuted.
    EXPECT_TRUE(pollFor([&] { return queued("^MUTED") == 1 && cf->muted == 1; }, effectMs))
        << "muted " << cf->muted << ", ^MUTED " << queued("^MUTED") << " times\n" << panel->output();
    EXPECT_EQ(cf->fader, startFader + 3);
}
