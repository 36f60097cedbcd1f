// Inbound command dispatch: each command's effect, the refresh signals it
// leads to and the hand-over of GUI work from the receive thread.
#include "automation/automation.h"
#include "core/cmd.h"
#include "core/screenManager.h"
#include "core/traceLog.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkInput.h"
#include "core/zkKnob.h"
#include "setup/setup.h"
#include "widgets/alertBox.h"
#include "widgets/errorBox.h"
#include "dispatchRecorder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// This is the configuration every Dispatch test runs against. reset zeroes it and installs it as
// cf.
SharedConfig block;

// Counts the paints of a widget.
struct paintCounter : QObject {
    // Counts every Paint event. eventFilter returns false, so the paint still reaches the widget.
    int paints = 0;
    explicit paintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Stands in for the screen holding the knob and records each step delivered to knobEvent.
struct knobHolder : zkInput {
    std::vector<int> got;
    void knobEvent(int d) override { got.push_back(d); }
};

// Records every signal of the dispatcher in the order the GUI thread
// receives them, and the knob steps that reach the screen holding the knob.
struct Dispatch : testing::Test {
    // The recorder listens to this dispatcher's signals, and events refers to its list.
    zkCmd cmd;
    dispatchRecorder recorder{&cmd};
    std::vector<std::string>& events = recorder.events;
    zkKnob hub;
    knobHolder screen;
    std::vector<int>& knobSteps = screen.got;

    void reset()
    {
        // Each case starts from a zeroed configuration and known st values. diracCoefs holds
        // {"old"} so that a line which does not replace the list can be told apart.
        memset(static_cast<void*>(&block), 0, sizeof block);
        cf = &block;
        st.procDefer = 0;
        st.projIn = 0;
        st.autInLo = st.autInHi = 0;
        st.diracCoefs = {"old"};
        events.clear();
        knobSteps.clear();
    }

    void SetUp() override
    {
        reset();
        // The commands reach the GUI through these globals. TearDown clears them again so no later
        // test sees this fixture's objects.
        cmdProc = &cmd;
        knob = &hub;
        // The screen grabs the knob so that KNOBCLICK steps arrive in knobSteps.
        hub.grab(&screen);
    }
    void TearDown() override
    {
        cmdProc = nullptr;
        knob = nullptr;
        // Deletes whatever overlays or automation a test created; the pointers are null when none
        // was made.
        delete alert;
        delete err;
        delete aut;
        alert = nullptr;
        err = nullptr;
        aut = nullptr;
    }

    // Runs the lines on a thread of their own, as the receive thread does,
    // then lets the GUI thread take what was handed to it.
    void receive(std::vector<std::string> lines)
    {
        // The thread captures lines by reference. join returns before the posted work is
        // delivered, so everything handed over is queued first.
        std::thread rx([&] {
            for (const auto& l : lines)
                cmd.processCommand(l);
        });
        rx.join();
        // Delivers, on this GUI thread, the work and signals the receive thread posted.
        QCoreApplication::sendPostedEvents();
    }
};

using strings = std::vector<std::string>;

struct lineCase {
    const char* line;
    strings events;
    std::function<void()> check;
};

} // namespace

TEST_F(Dispatch, EachCommandHasItsEffectAndRefresh)
{
    const std::string longName(600, 'A');
    // Read from the cases: command names are matched case-sensitively; PROJ clamps an overflowing
    // number to INT32_MAX and takes a non-number as 0; KNOBCLICK passes on no 0 or non-number;
    // MOUSECLICK needs both coordinates; DIRACCOEF LIST keeps only entries ended by a comma, so
    // "a,b,c" keeps a and b, while ",," gives two empty ones.
    const lineCase cases[] = {
        {"PROJ 2", {"changed"}, [] { EXPECT_EQ(st.projIn, 2); }},
        {"PROJ two", {"changed"}, [] { EXPECT_EQ(st.projIn, 0); }},
        {"PROJ 99999999999", {"changed"}, [] { EXPECT_EQ(st.projIn, INT32_MAX); }},
        {"PROCDEFER 1", {}, [] { EXPECT_EQ(st.procDefer, 1); }},
        {"AUTIN 0 0 0 1A 2", {"changed"}, [] {
             // The fifth field is read as hex: "1A" gives 26.
             EXPECT_EQ(st.autInLo, 26u);
             EXPECT_EQ(st.autInHi, 2u);
         }},
        {"AUTIN 0 0 0 1A", {}, [] {
             // Without a sixth field, the high part stays 0 and no refresh is sent, though the low
             // part is still taken.
             EXPECT_EQ(st.autInLo, 26u);
             EXPECT_EQ(st.autInHi, 0u);
         }},
        {"AUTIN", {}, nullptr},
        {"HDMISTATUS", {"changed"}, nullptr},
        {"SCR ON", {"scr 1", "changed"}, nullptr},
        {"SCR on", {"scr 0", "changed"}, nullptr},
        {"SCR", {"scr 0", "changed"}, nullptr},
        {"GUI LEVELS", {"screen 31"}, nullptr},
        {"GUI EQ", {"screen 26"}, nullptr},
        {"GUI BACK", {"screen 60"}, nullptr},
        {"GUI HOME", {}, nullptr},
        {"MOUSECLICK 400 240", {"mouse 400,240"}, nullptr},
        {"MOUSECLICK 400", {}, nullptr},
        {"KNOBCLICK -3", {}, [this] { EXPECT_EQ(knobSteps, std::vector<int>{-3}); }},
        {"KNOBCLICK 0", {}, [this] { EXPECT_TRUE(knobSteps.empty()); }},
        {"KNOBCLICK x", {}, [this] { EXPECT_TRUE(knobSteps.empty()); }},
        {"DIRACCOEF LIST a,b,c", {"df"}, [] { EXPECT_EQ(st.diracCoefs, (strings{"a", "b"})); }},
        {"DIRACCOEF LIST a,b,c,", {"df"}, [] { EXPECT_EQ(st.diracCoefs, (strings{"a", "b", "c"})); }},
        {"DIRACCOEF LIST ,,", {"df"}, [] { EXPECT_EQ(st.diracCoefs, (strings{"", ""})); }},
        {"DIRACCOEF LIST", {"df"}, [] { EXPECT_TRUE(st.diracCoefs.empty()); }},
        {"DIRACCOEF LIST ", {"df"}, [] { EXPECT_TRUE(st.diracCoefs.empty()); }},
        {"DIRACCOEF SHOW", {}, [] { EXPECT_EQ(st.diracCoefs, strings{"old"}); }},
        {"CONFIGCHANGED", {"config", "changed"}, nullptr},
        {"AUTCHANGED", {"changed"}, nullptr},
        {"LCDTEST RED", {}, nullptr},
        {"STS", {}, nullptr},
        {"ERR", {}, nullptr},
        {"proj 2", {}, [] { EXPECT_EQ(st.projIn, 0); }},
        {"PROJ", {"changed"}, [] { EXPECT_EQ(st.projIn, 0); }},
        {longName.c_str(), {}, nullptr},
        {"", {}, nullptr},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters are traced, so the 600-character name does not flood a
        // failure message.
        SCOPED_TRACE(std::string(c.line).substr(0, 40));
        reset();
        receive({c.line});
        EXPECT_EQ(events, c.events);
        if (c.check)
            c.check();
    }
}

TEST_F(Dispatch, LongLineIsCutBeforeItsArguments)
{
    // The name ends at the first blank within 511 characters; what lies
    // beyond is never read.
    std::string line = "PROJ 7" + std::string(600, '0');
    receive({line});
    // The digits run on past the limit and overflow, so PROJ takes INT32_MAX.
    EXPECT_EQ(st.projIn, INT32_MAX);
    // A name 511 characters long matches nothing, so " PROJ 5" is not reached and projIn keeps the
    // value from the line before.
    receive({std::string(511, 'X') + " PROJ 5"});
    EXPECT_EQ(st.projIn, INT32_MAX);
}

TEST_F(Dispatch, DeferralHoldsRefreshUntilItEnds)
{
    // While deferred, PROJ and HDMISTATUS send no refresh of their own. config and scr 1 still
    // arrive in line order, and a single changed follows PROCDEFER 0.
    receive({"PROCDEFER 1", "PROJ 3", "HDMISTATUS", "CONFIGCHANGED", "SCR ON", "PROCDEFER 0"});
    EXPECT_EQ(st.projIn, 3);
    EXPECT_EQ(events, (strings{"config", "scr 1", "changed"}));
}

TEST_F(Dispatch, ListIsReplacedOnTheGuiThread)
{
    std::thread rx([&] { cmd.processCommand("DIRACCOEF LIST x,y,"); });
    rx.join();
    // processCommand has returned, but the list stays as it was until the GUI thread takes the
    // posted work.
    EXPECT_EQ(st.diracCoefs, strings{"old"}) << "replaced off the GUI thread";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(st.diracCoefs, (strings{"x", "y"}));
    EXPECT_EQ(events, strings{"df"});
}

TEST_F(Dispatch, ConfigurationWorkRunsBeforeTheRefresh)
{
    // With aut set, AUTCHANGED also sends config. Without it, the first table shows only changed.
    aut = new automation;
    QThread* workThread = nullptr;
    QObject::connect(&cmd, &zkCmd::configChanged, &recorder, [&] { workThread = QThread::currentThread(); });
    receive({"AUTCHANGED", "CONFIGCHANGED"});
    EXPECT_EQ(events, (strings{"config", "changed", "config", "changed"}));
    EXPECT_EQ(workThread, QThread::currentThread());
}

TEST_F(Dispatch, FormatChangeChecksTheShownSetupScreenOnce)
{
    // Source 1 with format "5.1" is the starting state; the later change to "7.1" must be noticed.
    strcpy(block.format, "5.1");
    block.source = 1;
    testing::internal::CaptureStdout();
    receive({"CONFIGCHANGED", "CONFIGCHANGED"});
    strcpy(block.format, "7.1");
    receive({"CONFIGCHANGED"});
    std::string out = testing::internal::GetCapturedStdout();
    // Checked at the first change and at the new name, not in between.
    std::string line = "             screenValid 1\n";
    size_t first = out.find(line);
    ASSERT_NE(first, std::string::npos) << out;
    size_t second = out.find(line, first + line.size());
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_EQ(out.find("screenValid", second + line.size()), std::string::npos) << out;
    EXPECT_EQ(cmd.lastFormat, "7.1");
}

TEST_F(Dispatch, FormatChangeLeavesASetupScreenTheSourceRefuses)
{
    // Setup screen 6 is shown (a digital source); the engine then switches
    // to source 1, which does not allow it.
    const struct {
        int navMode;
        const char* root;
        std::vector<int> backList;
    } cases[] = {{0, "screen 18", {18}}, {1, "screen 46", {46}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        reset();
        screenManager manager;
        sm = &manager;
        block.source = 6;
        manager.setupScreen = new screenSetup;
        manager.setupScreen->setScreen(6);
        ASSERT_EQ(manager.currentSetup(), 6);
        block.source = 1;
        block.navMode = c.navMode;
        strcpy(block.format, c.root);
        receive({"CONFIGCHANGED"});
        EXPECT_EQ(events, (strings{"config", c.root, "changed"}));
        EXPECT_EQ(manager.setupScreen->backList(), c.backList) << "back list not emptied";
        delete manager.setupScreen;
        sm = nullptr;
    }
}

TEST_F(Dispatch, FireAlertShowsOnceAndClears)
{
    // fireAlert stays 1 over two configuration changes, but the alert is shown only once. Clearing
    // the flag hides it once.
    alert = new alertBox;
    QSignalSpy shown(alert, &alertBox::_sigon), hidden(alert, &alertBox::_sigoff);
    block.fireAlert = 1;
    receive({"CONFIGCHANGED", "CONFIGCHANGED"});
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown[0][0].toString().startsWith("Fire Alert Mode Activated.\nZK47 has been disabled.\n"));
    EXPECT_EQ(hidden.count(), 0);
    block.fireAlert = 0;
    receive({"CONFIGCHANGED"});
    EXPECT_EQ(hidden.count(), 1);
}

TEST_F(Dispatch, StatusAndErrorTextsReachTheOverlays)
{
    alert = new alertBox;
    err = new errorBox;
    QSignalSpy alertOn(alert, &alertBox::_sigon), alertOff(alert, &alertBox::_sigoff);
    QSignalSpy errOn(err, &errorBox::_sigon), errOff(err, &errorBox::_sigoff);

    // An empty STS and STS READY each hide the alert, and READY also ends the start-up hold.
    for (const char* line : {"STS Loading", "STS", "STS READY"})
        receive({line});
    ASSERT_EQ(alertOn.count(), 1);
    EXPECT_EQ(alertOn[0][0].toString(), "Loading");
    EXPECT_EQ(alertOff.count(), 2);
    EXPECT_EQ(alert->bootHold, 0);

    // ERR shows red text on yellow and WRN orange on black. The bare forms hide the box, and none
    // of these lines sends a dispatcher signal.
    receive({"ERR Amp fault", "WRN Fan slow", "WRN", "ERR"});
    ASSERT_EQ(errOn.count(), 2);
    EXPECT_EQ(errOn[0][0].toString(), "Amp fault");
    EXPECT_EQ(errOn[0][1].value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(errOn[0][2].value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(errOn[1][0].toString(), "Fan slow");
    EXPECT_EQ(errOn[1][1].value<QColor>(), QColor("orange"));
    EXPECT_EQ(errOn[1][2].value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(errOff.count(), 2);
    EXPECT_TRUE(events.empty());
}

TEST_F(Dispatch, MouseClickTapsOnceOnTheGuiThread)
{
    struct tapTarget : QWidget {
        std::vector<QPoint> presses, releases;
        QThread* thread = nullptr;
        void mousePressEvent(QMouseEvent* e) override
        {
            presses.push_back(e->position().toPoint());
            thread = QThread::currentThread();
        }
        void mouseReleaseEvent(QMouseEvent* e) override { releases.push_back(e->position().toPoint()); }
    } top;
    top.resize(800, 480);
    top.show();
    // Taps go to the top window, so this widget must be it before the line arrives.
    windowServer::instance()->setTopWindow(&top);
    receive({"MOUSECLICK 400 240"});
    // sendPostedEvents in receive only runs the handed-over work. The press and release that work
    // injects still need this pass to be delivered.
    QCoreApplication::processEvents();
    EXPECT_EQ(top.presses, std::vector<QPoint>{QPoint(400, 240)});
    EXPECT_EQ(top.releases, std::vector<QPoint>{QPoint(400, 240)});
    EXPECT_EQ(top.thread, QThread::currentThread());
    // Clears the top window so later tests do not tap a widget that is gone.
    windowServer::instance()->setTopWindow(nullptr);
}

TEST(ScreenValid, SourcesAllowTheSourceBoundScreens)
{
    // Each source-bound setup screen is listed with the sources that allow it. Screens 1 and 13
    // are allowed for none.
    struct row {
        int id;
        std::vector<int> sources;
    };
    const row table[] = {
        {1, {}},
        {2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {3, {1, 2, 3, 4, 5}},
        {4, {2, 3}},
        {5, {2, 3, 4}},
        {6, {6, 7, 8}},
        {7, {6, 7, 8}},
        {8, {9, 10, 11, 12, 13, 14}},
        {9, {9, 10, 11, 12, 13, 14}},
        {10, {5}},
        {11, {5}},
        {12, {2, 3, 5}},
        {13, {}},
    };
    // Every source from -1 to 40 is checked against the table, so codes past 14 must be refused
    // too.
    for (const auto& r : table)
        for (int source = -1; source <= 40; ++source) {
            bool want = std::find(r.sources.begin(), r.sources.end(), source) != r.sources.end();
            EXPECT_EQ(screenSetup::screenValid(r.id, source) != 0, want) << r.id << " " << source;
        }
    // Ids that are not source-bound pass for any source, including 0 and 99.
    for (int id : {-5, 0, 14, 26, 58, 60})
        for (int source : {0, 1, 14, 99})
            EXPECT_NE(screenSetup::screenValid(id, source), 0) << id << " " << source;
}

TEST_F(Dispatch, HandOversKeepTheOrderOfTheLines)
{
    // Refreshes in a row merge into one; none overtakes work handed over.
    receive({"PROJ 1", "DIRACCOEF LIST a,", "SCR ON", "CONFIGCHANGED", "HDMISTATUS"});
    // The refreshes of PROJ merge with nothing before them, but df, scr 1 and config each split
    // the run. HDMISTATUS's refresh merges into the changed after config.
    EXPECT_EQ(events, (strings{"changed", "df", "scr 1", "changed", "config", "changed"}));
}

TEST_F(Dispatch, ARunOfCommandsRefreshesOnceWithEveryValueKept)
{
    std::vector<std::string> run;
    // 10000 lines on the receive thread produce one changed, yet projIn holds the last value.
    for (int i = 1; i <= 10000; ++i)
        run.push_back("PROJ " + std::to_string(i));
    receive(run);
    EXPECT_EQ(events, strings{"changed"});
    EXPECT_EQ(st.projIn, 10000);

    // On the GUI thread itself every command refreshes at once, as before.
    events.clear();
    cmd.processCommand("PROJ 3");
    cmd.processCommand("PROJ 4");
    EXPECT_EQ(events, (strings{"changed", "changed"}));
}

TEST_F(Dispatch, ARunOfStatusTextsShowsItsLastOnce)
{
    alert = new alertBox;
    QSignalSpy alertOn(alert, &alertBox::_sigon), alertOff(alert, &alertBox::_sigoff);
    std::vector<std::string> run(5000, "STS Busy");
    run.push_back("STS Done");
    receive(run);
    ASSERT_EQ(alertOn.count(), 1);
    EXPECT_EQ(alertOn[0][0].toString(), "Done");
    EXPECT_EQ(alertOff.count(), 0);
    // A run without READY leaves the start-up hold at 1.
    EXPECT_EQ(alert->bootHold, 1);

    // A READY inside a run still ends the start-up hold.
    receive({"STS Busy", "STS READY", "STS Loading"});
    EXPECT_EQ(alert->bootHold, 0);
    EXPECT_EQ(alert->text(), "Loading");
    receive({"STS Busy", "STS READY"});
    // A run ending in READY hides the alert.
    EXPECT_FALSE(alert->isVisible());

    // Work handed over in between splits the run; the last text stays up.
    err = new errorBox;
    // The error work handed over splits the status run into two, and the last text, "Two", stays
    // shown.
    receive({"STS One", "ERR Amp fault", "STS Two"});
    EXPECT_EQ(alert->text(), "Two");
    EXPECT_TRUE(alert->isVisible());
}

TEST_F(Dispatch, StatusTextsOfTheReceiveThreadArePaintedOncePerBurst)
{
    alert = new alertBox;
    paintCounter counter(alert);
    // The window must be exposed and painted once before counting starts, or that first paint
    // would be counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; })) << "the first paint";
    QSignalSpy requests(alert, &alertBox::_sigon);

    // A request on the GUI thread is painted before it returns: its caller
    // may go on with long work.
    counter.paints = 0;
    // on called on the GUI thread paints before it returns, so exactly one paint is counted.
    alert->on("Saving");
    EXPECT_EQ(counter.paints, 1);

    // Fifty runs of one text each, split by the refreshes in between: the
    // GUI thread takes them all in and paints the last text once, instead
    // of once a run while the receive thread's work waits behind it.
    strings burst;
    // Each STS is followed by a refresh, so the burst holds 50 separate runs of one text each.
    for (int i = 0; i < 50; ++i) {
        burst.push_back("STS Step " + std::to_string(i));
        burst.push_back("HDMISTATUS");
    }
    counter.paints = 0;
    receive(burst);
    EXPECT_EQ(alert->text(), "Step 49");
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; })) << "no paint of the last text";
    EXPECT_EQ(counter.paints, 1);
    // The 51 requests are the one from on("Saving") and one per run, against a single paint of
    // "Step 49".
    EXPECT_EQ(requests.count(), 51);
}

TEST_F(Dispatch, TraceLinesGoToStandardErrorWhileNoSystemLoggerListens)
{
    // With a system logger present, trace lines do not go to standard error, so there would be
    // nothing to capture.
    if (traceLog::loggerThere())
        GTEST_SKIP() << "a system logger listens here";
    testing::internal::CaptureStderr();
    receive({"KNOBCLICK 3", "MOUSECLICK 12 34"});
    const std::string out = testing::internal::GetCapturedStderr();
    // Trace lines name the command in lower case with its arguments; the click's coordinates are
    // joined by a comma.
    EXPECT_NE(out.find(": knobclick 3\n"), std::string::npos) << out;
    EXPECT_NE(out.find(": mouseclick 12,34\n"), std::string::npos) << out;
    EXPECT_EQ(knobSteps, std::vector<int>{3});
}
