// The knob hub: summing across threads, hand-over to the knob holder,
// overlay blocking, the saver kick and the calibration gesture.
#include "core/screenManager.h"
#include "core/zk.h"
#include "core/zkInput.h"
#include "core/zkKnob.h"
#include "sandboxTest.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A clock the tests set by hand; startMs is far from zero, so "since the last kick" intervals
// cannot depend on a zero start.
int64_t fakeNow = 0;
int64_t fakeClock() { return fakeNow; }
constexpr int64_t startMs = 1'700'000'000'000;

// Records each delivered delta and the thread it ran on, so a test can check both the coalescing
// and that delivery happens on the GUI thread.
struct holder : zkInput {
    std::vector<int> got;
    std::vector<QThread*> threads;
    void knobEvent(int d) override
    {
        got.push_back(d);
        threads.push_back(QThread::currentThread());
    }
};

// Knob steps of the real knob, made on a thread of their own as the
// receive thread does.
void fromReceiveThread(const std::vector<int>& deltas)
{
    // The thread is joined before returning, so every step is posted before the caller runs
    // deliverQueued.
    std::thread t([&] {
        for (int d : deltas)
            knob->processKnob(d, 0);
    });
    t.join();
}

void deliverQueued()
{
    // Posted events go first, then the remaining events are processed, so steps posted from other
    // threads reach the holder.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct KnobHub : testing::Test {
    std::unique_ptr<SharedConfig> block = std::make_unique<SharedConfig>();
    std::unique_ptr<zkKnob> hub;
    holder screen;
    // Counts setSsTime emissions, the saver kicks.
    int kicks = 0;

    void SetUp() override
    {
        fakeNow = startMs;
        zkKnob::nowMs = fakeClock;
        cf = block.get();
        cf->ssMode = 1;
        cf->ssTime = 60;
        hub = std::make_unique<zkKnob>();
        knob = hub.get();
        QObject::connect(hub.get(), &zkKnob::setSsTime, [this] { ++kicks; });
        hub->grab(&screen);
    }
    void TearDown() override
    {
        // knob is cleared before the hub it points at is destroyed.
        knob = nullptr;
        hub.reset();
        cf = nullptr;
        zkKnob::nowMs = timeMs;
    }
};

} // namespace

TEST_F(KnobHub, StepsOfSeveralThreadsReachTheHolderOnceOnTheGuiThread)
{
    std::vector<std::thread> threads;
    // Four threads of 250 steps each give 1000 steps. They are summed into one delivery on the GUI
    // thread, and nothing arrives until the GUI thread processes events.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 250; ++i)
                knob->processKnob(1, 0);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(screen.got.empty()) << "delivered before the GUI thread ran";
    deliverQueued();
    EXPECT_EQ(screen.got, std::vector<int>{1000});
    ASSERT_EQ(screen.threads.size(), 1u);
    EXPECT_EQ(screen.threads[0], QCoreApplication::instance()->thread());
}

TEST_F(KnobHub, StepsWaitingForTheGuiThreadAreCoalesced)
{
    struct row {
        std::vector<int> deltas;
        std::vector<int> delivered;
    };
    // A zero sum delivers nothing, and INT32_MAX plus 5 does not wrap.
    const row rows[] = {
        {{1, 1, 1}, {3}},
        {{2, -2}, {}},
        {{2, -2, 1}, {1}},  // the second hand-over finds nothing left
        {{-5}, {-5}},
        {{0}, {}},
        // A huge engine count saturates; the screen gets at most maxDelivered.
        {{INT32_MAX, 5}, {zkKnob::maxDelivered}},
    };
    for (const row& r : rows) {
        screen.got.clear();
        fromReceiveThread(r.deltas);
        deliverQueued();
        EXPECT_EQ(screen.got, r.delivered) << "first delta " << r.deltas[0];
    }
}

TEST_F(KnobHub, GuiStepReachesTheHolderBeforeTheCallReturns)
{
    // With the second argument 1, the step is delivered synchronously.
    knob->processKnob(-1, 1);
    EXPECT_EQ(screen.got, std::vector<int>{-1});
}

TEST_F(KnobHub, StepsWithoutHolderAreDroppedNotKept)
{
    // A step posted with no holder is discarded: grabbing again and delivering does not bring the
    // 3 back.
    knob->release(&screen);
    fromReceiveThread({3});
    deliverQueued();
    knob->grab(&screen);
    deliverQueued();
    knob->processKnob(1, 1);
    EXPECT_EQ(screen.got, std::vector<int>{1});
}

TEST_F(KnobHub, OverlayBlocksStepsButStillKicksTheSaver)
{
    knob->overlayShown();
    fromReceiveThread({2, 2});
    // All three steps are blocked, but only one kick is emitted, because the fake clock does not
    // move between them.
    knob->processKnob(1, 1);
    deliverQueued();
    EXPECT_TRUE(screen.got.empty());
    EXPECT_EQ(kicks, 1);

    knob->overlayHidden();
    knob->overlayHidden();  // a second hide does not go below zero
    // overlayCount stays at 0 after the extra hide, so one later show blocks again.
    EXPECT_EQ(knob->overlayCount.load(), 0);
    fromReceiveThread({1});
    deliverQueued();
    EXPECT_EQ(screen.got, std::vector<int>{1});
}

TEST_F(KnobHub, SaverKickInterval)
{
    struct row {
        int ssMode, ssTime, gapMs;
        std::vector<int> kickedAt;  // indices of the steps that kick
    };
    // The kick interval works out to ssTime × 200 ms, and the gap must exceed it. With ssTime 10
    // and 1000 ms gaps, step 2 is exactly 2000 ms after step 0 and does not kick, so steps 0, 3
    // and 6 do. ssTime 0 kicks on every step.
    const row rows[] = {
        {1, 10, 1000, {0, 3, 6}},  // more than 2000 ms apart
        {0, 10, 1000, {0, 3, 6}},  // saver off still restarts the delay
        {3, 60, 6000, {0, 3, 6}},  // more than 12 s apart
        {4, 10, 1000, {}},         // modes above 3 never kick
        {1, 0, 1, {0, 1, 2, 3, 4, 5, 6}},
        {1, -1, 100000, {0}},      // a negative delay is a huge one
    };
    for (const row& r : rows) {
        // Each row gets a new hub, so no earlier kick time carries over.
        hub = std::make_unique<zkKnob>();
        knob = hub.get();
        std::vector<int> kickedAt;
        int step = 0;
        QObject::connect(hub.get(), &zkKnob::setSsTime, [&] { kickedAt.push_back(step); });
        cf->ssMode = r.ssMode;
        cf->ssTime = r.ssTime;
        for (step = 0; step < 7; ++step) {
            fakeNow = startMs + int64_t(step) * r.gapMs;
            // Steps alternate between the thread path and the GUI path, and both count toward
            // kicks.
            knob->processKnob(1, step % 2);
        }
        EXPECT_EQ(kickedAt, r.kickedAt) << "mode " << r.ssMode << " delay " << r.ssTime;
    }
}

TEST_F(KnobHub, GrabReleaseAndRestore)
{
    holder popup;
    // grab returns the previous holder.
    EXPECT_EQ(knob->grab(&popup), &screen);
    knob->release(&screen);  // not the holder: nothing changes
    EXPECT_EQ(knob->holder(), &popup);
    knob->release(&popup);
    EXPECT_EQ(knob->holder(), nullptr);
    knob->restore(&screen);
    EXPECT_EQ(knob->holder(), &screen);
    {
        holder gone;
        knob->grab(&gone);
    }
    // The destroyed holder left the hub with no holder; the following step then has nowhere to go.
    EXPECT_EQ(knob->holder(), nullptr) << "a deleted screen still held the knob";
    fromReceiveThread({1});
    deliverQueued();  // must not reach the deleted screen
}

namespace {

// One calibration attempt: the knob deltas, whether they come from the GUI path, the top screen,
// and how long after start the fake clock stands.
struct gestureCase {
    const char* name;
    std::vector<int> deltas;
    int fromGui;
    int topScreen;  // -1: no screen manager
    int secondsAfterStart;
    bool fires;
};

std::vector<int> run(int size, int sign)
{
    return std::vector<int>(size_t(size), sign);
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The run lengths of the gesture, from zkKnob.
const int* const r = zkKnob::calRuns;

// Runs the case in a child process, because the gesture ends the event
// loop for good. Child status: the event loop's result, or 3 when the
// marker appeared before the last step.
int runGesture(const gestureCase& c, const char* planted = nullptr)
{
    // Any marker from an earlier case is removed first, so the check after the run sees only this
    // case's marker. A failed symlink returns 101, outside the child's codes.
    unlink("/tmp/docal");
    if (planted && symlink(planted, "/tmp/docal") != 0)
        return 101;
    pid_t pid = fork();
    if (pid == 0) {
        fakeNow = startMs;
        zkKnob::nowMs = fakeClock;
        SharedConfig block{};
        cf = &block;
        zkKnob hub;
        knob = &hub;
        screenManager manager;
        manager.current = c.topScreen;
        sm = c.topScreen >= 0 ? &manager : nullptr;
        // The fake clock is set after the hub is built, so this elapsed time counts as time since
        // start.
        fakeNow = startMs + c.secondsAfterStart * 1000LL;
        bool early = false;
        std::thread feeder([&] {
            for (size_t i = 0; i < c.deltas.size(); ++i) {
                hub.processKnob(c.deltas[i], c.fromGui);
                // The marker may appear only after the last delta, so its presence earlier sets
                // early.
                early |= i + 1 < c.deltas.size() && access("/tmp/docal", F_OK) == 0;
            }
        });
        feeder.join();
        QEventLoop loop;
        // If the gesture has not ended the loop within 300 ms, it exits with 0, so status 0 means
        // the gesture did not fire.
        QTimer::singleShot(300, &loop, [&] { loop.exit(0); });
        int rc = loop.exec();
        _exit(early ? 3 : rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal reports 100 plus the signal number, which no normal exit code
    // overlaps.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

} // namespace

TEST(KnobCalibration, GestureLeavesTheMarkerAndEndsWithStatusOne)
{
    REQUIRE_SANDBOX();
    // The gesture is four runs of alternating sign with lengths r[0] to r[3]. The mirrored form
    // flips the signs and sends the last run as one delta. The overshoot ends at -(r[3] + 1)
    // instead of -r[3].
    const auto gesture = join({run(r[0], 1), run(r[1], -1), run(r[2], 1), run(r[3], -1)});
    auto mirrorLastInOne = join({run(r[0], -1), run(r[1], 1), run(r[2], -1)});
    mirrorLastInOne.push_back(r[3]);
    auto overshoot = join({run(r[0], 1), run(r[1], -1), run(r[2], 1)});
    overshoot.push_back(-(r[3] - 1));
    overshoot.push_back(-2);
    const auto afterNoise = join({{1, 1, -1}, gesture});

    // It fires only at 30 s, not at 130 s, only on screen 0, only with a screen manager, and only
    // from the thread path, not the on-screen arrows.
    const gestureCase cases[] = {
        {"on the main screen 30 s after start", gesture, 0, 0, 30, true},
        {"after other turns", afterNoise, 0, 0, 30, true},
        {"mirrored, last run in one delta", mirrorLastInOne, 0, 0, 30, true},
        {"130 s after start", gesture, 0, 0, 130, false},
        {"on the setup screen", gesture, 0, 2, 30, false},
        {"without screen manager", gesture, 0, -1, 30, false},
        {"with the on-screen arrows", gesture, 1, 0, 30, false},
        {"last run jumps past its size", overshoot, 0, 0, 30, false},
    };
    for (const gestureCase& c : cases) {
        int status = runGesture(c);
        bool marker = access("/tmp/docal", F_OK) == 0;
        EXPECT_EQ(status, c.fires ? 1 : 0) << c.name;
        EXPECT_EQ(marker, c.fires) << c.name;
    }
}

// A link planted at /tmp/docal is not followed: the gesture still ends the
// program with status 1, and nothing appears where the link points.
TEST(KnobCalibration, MarkerIsNotWrittenThroughALink)
{
    REQUIRE_SANDBOX();
    const gestureCase gesture = {
        "with a link at the marker",
        join({run(r[0], 1), run(r[1], -1), run(r[2], 1), run(r[3], -1)}), 0, 0, 30, true};
    const char* const aim = "/tmp/docal-aim";
    unlink(aim);
    EXPECT_EQ(runGesture(gesture, aim), 1);
    // The program still ends with status 1, but the link stays a link and its target is never
    // created.
    EXPECT_NE(access(aim, F_OK), 0) << "the marker was written through the link";
    struct stat sb{};
    ASSERT_EQ(lstat("/tmp/docal", &sb), 0);
    EXPECT_TRUE(S_ISLNK(sb.st_mode));
    unlink("/tmp/docal");
}
