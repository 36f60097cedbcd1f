// The screen saver in the running panel, against the stand-in engine over
// the real link: for each mode, the saver started by the idle timer or by
// the engine's SCR OFF and ended by a touch, a knob turn, an alert (the main
// screen re-applies the saver interval) or SCR ON. What the engine hears,
// and whether the input that ends the saver reaches the screen beneath.
#include "screenFixture.h"

#include "core/screenManager.h"
#include "core/screenPic.h"
#include "core/windowServer.h"
#include "core/zkBlank.h"
#include "core/zkPic.h"
#include "core/zkSs.h"
#include "screens/mainScreenBase.h"
#include "widgets/alertBox.h"
#include "widgets/errorBox.h"

#include <QTest>
#include <string>

namespace {

enum class startBy { idle, scrOff };
enum class wakeBy { touch, knob, alert, scrOn };

struct wakeCase {
    const char* name;
    int mode;
    startBy start;
    wakeBy wake;
    int offs;           // "SCREENSAVE OFF" the engine gets from start to wake-up
    bool inputReaches;  // nothing was up: the touch or turn is the screen's
};

const wakeCase wakeCases[] = {
    // The idle timer: the host swallows the waking touch, the knob hub the
    // waking turn; restoring tells the engine twice in the dim and black
    // modes (the notice, then hiding the windows), once in the graphic one.
    {"IdleDimTouch", 1, startBy::idle, wakeBy::touch, 2, false},
    {"IdleGraphicTouch", 2, startBy::idle, wakeBy::touch, 1, false},
    {"IdleBlackTouch", 3, startBy::idle, wakeBy::touch, 2, false},
    {"IdleDimKnob", 1, startBy::idle, wakeBy::knob, 2, false},
    {"IdleGraphicKnob", 2, startBy::idle, wakeBy::knob, 1, false},
    {"IdleBlackKnob", 3, startBy::idle, wakeBy::knob, 2, false},
    {"IdleDimAlert", 1, startBy::idle, wakeBy::alert, 2, false},
    {"IdleGraphicAlert", 2, startBy::idle, wakeBy::alert, 1, false},
    {"IdleBlackAlert", 3, startBy::idle, wakeBy::alert, 2, false},
    {"IdleDimScrOn", 1, startBy::idle, wakeBy::scrOn, 2, false},
    {"IdleGraphicScrOn", 2, startBy::idle, wakeBy::scrOn, 1, false},
    {"IdleBlackScrOn", 3, startBy::idle, wakeBy::scrOn, 2, false},
    // SCR OFF: the host knows nothing of this saver. SCR ON restores it;
    // in mode 0 nothing was shown and only hiding the windows tells.
    {"ScrOffDisabledScrOn", 0, startBy::scrOff, wakeBy::scrOn, 1, false},
    {"ScrOffDimScrOn", 1, startBy::scrOff, wakeBy::scrOn, 2, false},
    {"ScrOffGraphicScrOn", 2, startBy::scrOff, wakeBy::scrOn, 1, false},
    {"ScrOffBlackScrOn", 3, startBy::scrOff, wakeBy::scrOn, 2, false},
    // A touch lands on the saver's own window, which hides itself and
    // tells the engine once; in mode 0 it is the screen's.
    {"ScrOffDisabledTouch", 0, startBy::scrOff, wakeBy::touch, 0, true},
    {"ScrOffDimTouch", 1, startBy::scrOff, wakeBy::touch, 1, false},
    {"ScrOffGraphicTouch", 2, startBy::scrOff, wakeBy::touch, 1, false},
    {"ScrOffBlackTouch", 3, startBy::scrOff, wakeBy::touch, 1, false},
    // A knob turn restores the saver and goes no further.
    {"ScrOffDisabledKnob", 0, startBy::scrOff, wakeBy::knob, 0, true},
    {"ScrOffDimKnob", 1, startBy::scrOff, wakeBy::knob, 2, false},
    {"ScrOffGraphicKnob", 2, startBy::scrOff, wakeBy::knob, 1, false},
    {"ScrOffBlackKnob", 3, startBy::scrOff, wakeBy::knob, 2, false},
};

void PrintTo(const wakeCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string off = "SCREENSAVE OFF";

// What the engine hears when the saver comes up in a mode, or "".
std::string saveNotice(int mode)
{
    return mode == 1 ? "SCREENSAVE ON" : mode == 3 ? "SCREENSAVE BLACK" : "";
}

// The panel as zk47app builds it: the screen manager with the overlays,
// the saver in the host and the main screen, in one 800x480 window.
class SaverWake : public screenFixture, public testing::WithParamInterface<wakeCase> {
protected:
    windowServer* ws = windowServer::instance();

    void SetUp() override
    {
        screenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cf->systemOk = 1;
        top.setFixedSize(800, 480);
        ws->setTopWindow(&top);
        sm = new screenManager;
        sm->init(&top);
        top.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
        // The engine's READY takes the start-up wait down.
        ASSERT_TRUE(waitFor([] { return alert->isHidden(); }));
        ASSERT_TRUE(waitFor([this] { return knob->holder() == main(); }));
        // The main screen has seen the system state: its timer re-applies
        // the saver interval only when that changes.
        ASSERT_TRUE(waitFor([this] { return main()->lastSystemOk == 1; }));
        cf->fader = 50;
        cf->muted = 0;
    }
    void TearDown() override
    {
        if (sm) {
            ws->setScreenSaver(nullptr);
            ws->screenSaverActivate(false);
            ws->setScreenSaverInterval(0);
            delete sm->stack;
            delete alert;
            alert = nullptr;
            delete err;
            err = nullptr;
            delete sm;
            sm = nullptr;
            delete ss;
            ss = nullptr;
        }
        screenFixture::TearDown();
    }

    mainScreenBase* main() const { return static_cast<mainScreenBase*>(sm->mainScreen); }
    bool saverShown() const { return ss->pictures && ss->pictures->shown(); }

    // A finger on the panel over the Mute button, through the window.
    void touchMute()
    {
        const QPoint at = main()->mapTo(&top, main()->muteButton->rect.center());
        QTest::mouseClick(top.windowHandle(), Qt::LeftButton, {}, at);
    }

    // Runs the event loop until the engine got the text n times, then
    // checks that it got it exactly n times.
    void expectGot(const std::string& channel, const std::string& text, int n)
    {
        if (n > 0)
            waitFor([&] { return count(channel, text) >= n; });
        EXPECT_EQ(count(channel, text), n) << text;
    }
};

} // namespace

TEST_P(SaverWake, EngineHearsAndTheWakingInputGoesNoFurther)
{
    const wakeCase& c = GetParam();
    cf->ssMode = c.mode;
    cf->ssTime = c.start == startBy::idle ? 1 : 600;
    main()->changed();  // applies the saver settings, as on an engine refresh

    if (c.start == startBy::idle) {
        ASSERT_TRUE(waitFor([this] { return saverShown(); }));
        EXPECT_TRUE(ws->screenSaverActive());
        // What applies the delay from now on (the knob's kick, the alert)
        // applies a long one: the saver does not come back meanwhile.
        cf->ssTime = 600;
    } else {
        engine("send SCR OFF");
        ASSERT_TRUE(waitFor([] { return ss->pictures != nullptr; }));
        EXPECT_EQ(saverShown(), c.mode != 0);
        EXPECT_FALSE(ws->screenSaverActive()) << "SCR OFF is not the host's saver";
    }
    const std::string saved = saveNotice(c.mode);
    for (const std::string& n : {std::string("SCREENSAVE ON"), std::string("SCREENSAVE BLACK")})
        expectGot("tcp", n, n == saved ? 1 : 0);
    EXPECT_EQ(count("tcp", off), 0);

    switch (c.wake) {
    case wakeBy::touch:
        touchMute();
        break;
    case wakeBy::knob:
        engine("send KNOBCLICK 3");
        if (c.inputReaches)
            ASSERT_TRUE(waitFor([this] { return count("q", "^FADER") >= 1; }));
        else
            ASSERT_TRUE(waitFor([this] { return !saverShown(); }));
        break;
    case wakeBy::alert:
        cf->systemOk = 0;
        ASSERT_TRUE(waitFor([this] { return !saverShown(); }));
        break;
    case wakeBy::scrOn:
        engine("send SCR ON");
        ASSERT_TRUE(waitFor([&] { return count("tcp", off) >= c.offs; }));
        break;
    }
    EXPECT_FALSE(saverShown());
    EXPECT_FALSE(ws->screenSaverActive());
    expectGot("tcp", off, c.offs);
    const bool touched = c.wake == wakeBy::touch && c.inputReaches;
    const bool turned = c.wake == wakeBy::knob && c.inputReaches;
    EXPECT_EQ(count("q", "^MUTED"), touched ? 1 : 0);
    EXPECT_EQ(count("q", "^FADER"), turned ? 1 : 0);
    EXPECT_EQ(count("q", "_MUTED"), 0);

    // The saver is over: with the long delay applied, the next touch and
    // the next turn are the screen's, and the engine hears nothing more.
    sm->setSsTime();
    touchMute();
    expectGot("q", "^MUTED", touched ? 2 : 1);
    engine("send KNOBCLICK 2");
    ASSERT_TRUE(waitFor([&] { return count("q", "^FADER") >= (turned ? 2 : 1); }));
    expectGot("q", "^FADER", turned ? 2 : 1);
    EXPECT_EQ(count("tcp", off), c.offs);
}

INSTANTIATE_TEST_SUITE_P(Paths, SaverWake, testing::ValuesIn(wakeCases),
                         [](const testing::TestParamInfo<wakeCase>& i) { return i.param.name; });
