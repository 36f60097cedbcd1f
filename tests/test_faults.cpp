// Faults the panel must survive, each against the stand-in engine in a
// sandbox of its own: the engine stopped and started again, a link dropped
// in the middle of a frame, a full and a replaced notice queue, a meter
// reading answered late, floods of commands, and a deferral left behind by
// an engine that went away. After each, the panel still works: a command
// from the engine arrives, and notices reach the engine in order.
#include "dispatchRecorder.h"
#include "paintLog.h"
#include "screenFixture.h"

#include "screens/screenMain.h"
#include "widgets/alertBox.h"

#include <gtest/gtest.h>
#include <QTest>
#include <algorithm>
#include <chrono>

namespace {

constexpr int waitMs = 15000;

struct Faults : screenFixture {
    std::unique_ptr<dispatchRecorder> recorder;
    int projSeq = 100;
    int noticeSeq = 0;

    void SetUp() override
    {
        screenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        st.procDefer = 0;
        st.projIn = 0;
        recorder = std::make_unique<dispatchRecorder>(cmdProc);
        // The first message opens the link; the engine greets it.
        openLink("MONITORLEVEL");
    }
    void TearDown() override
    {
        recorder.reset();
        delete alert;
        alert = nullptr;
        screenFixture::TearDown();
    }

    size_t changes() const
    {
        return size_t(std::count(recorder->events.begin(), recorder->events.end(), "changed"));
    }

    size_t registrations()
    {
        size_t n = 0;
        for (const engineLogEntry& e : standin->log())
            n += e.channel == "tcp" && e.text == "_AUTH ***";
        return n;
    }

    // The link is open again and the engine took its registration, so
    // that the engine's commands reach the panel.
    bool linkUp(size_t before)
    {
        return QTest::qWaitFor([&] { return net->connected() && registrations() > before; }, waitMs);
    }

    // The engine's command arrives and refreshes the screens; notices on
    // the queue and the link reach the engine in the order sent.
    void panelWorks()
    {
        size_t before = changes();
        int proj = ++projSeq;
        standin->control("send PROJ " + std::to_string(proj));
        EXPECT_TRUE(QTest::qWaitFor([&] { return st.projIn == proj; }, waitMs)) << "no command arrived";
        EXPECT_TRUE(QTest::qWaitFor([&] { return changes() > before; }, waitMs)) << "no refresh";

        std::vector<std::string> sent;
        for (int i = 0; i < 3; ++i) {
            sent.push_back("^FADER " + std::to_string(++noticeSeq));
            EXPECT_EQ(ipc->send(sent.back()), 0);
        }
        std::string linkText = "MONITORLEVEL " + std::to_string(noticeSeq);
        EXPECT_EQ(net->send(linkText), zkNet::frameSize);
        EXPECT_TRUE(standin->waitMessage(linkText, waitMs, "tcp"));
        const texts arrived = queue();
        texts tail(arrived.end() - long(std::min(arrived.size(), sent.size())), arrived.end());
        EXPECT_EQ(tail, sent);
    }
};

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(Faults, EngineStoppedAndStartedAgainTheLinkComesBackByItself)
{
    testing::internal::CaptureStdout();
    size_t before = registrations();
    standin->control("stop");
    ASSERT_TRUE(QTest::qWaitFor([] { return !net->connected(); }, waitMs));
    QTest::qWait(1500);     // several tries while the engine is away
    standin->control("start");
    // The engine's commands find the panel without the panel sending.
    EXPECT_TRUE(linkUp(before));
    standin->control("send PROJ 42");
    EXPECT_TRUE(QTest::qWaitFor([] { return st.projIn == 42; }, waitMs));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(occurrences(out, "zkNet: link to the engine lost\n"), 1u) << out;
    EXPECT_EQ(occurrences(out, "zkNet: link to the engine is back\n"), 1u) << out;
    EXPECT_EQ(occurrences(out, "connect fail"), 0u) << "one line per try";

    // The new link registered first, as every link does.
    std::vector<std::string> tcp;
    for (const engineLogEntry& e : standin->log())
        if (e.channel == "tcp")
            tcp.push_back(e.text);
    auto second = std::find(tcp.begin() + 1, tcp.end(), "*REG UPD");
    ASSERT_NE(second, tcp.end());
    ASSERT_LT(second + 1, tcp.end());
    EXPECT_EQ(*(second + 1), "_AUTH ***");
    panelWorks();
}

TEST_F(Faults, LinkDroppedMidFrameDispatchesNothingOfItAndComesBack)
{
    size_t before = registrations();
    standin->control("raw 03040000 88000000 50524f4a");   // "PROJ" of a frame never finished
    standin->control("close");
    EXPECT_TRUE(linkUp(before));
    standin->control("send PROJ 9");
    EXPECT_TRUE(QTest::qWaitFor([] { return st.projIn == 9; }, waitMs)) << "half frame of the old link dropped";
    panelWorks();
}

TEST_F(Faults, QueueFullThenDrainedLosesAndReordersNothing)
{
    standin->control("drain 0");
    standin->control("qbytes 64");
    std::vector<std::string> sent;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) {
        sent.push_back("^MONLEVEL " + std::to_string(i));
        EXPECT_EQ(ipc->send(sent.back()), 0);
    }
    // A blocked send would wait until the drain below: any bound far from
    // forever shows it did not.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10)) << "the GUI waited";
    EXPECT_GT(ipc->waiting(), 0u);
    standin->control("drain 1");
    ASSERT_TRUE(standin->waitMessage(sent.back(), waitMs, "q"));
    EXPECT_EQ(queue(), sent);
    panelWorks();
}

TEST_F(Faults, QueueReplacedIsFoundAgain)
{
    standin->control("requeue");
    EXPECT_EQ(ipc->send("^SSMODE"), 0);
    EXPECT_TRUE(standin->waitMessage("^SSMODE", waitMs, "q"));
    standin->control("requeue");
    panelWorks();
}

TEST_F(Faults, MeterReplyHeldThenSetResumesTheHandshake)
{
    cf->fader = 70;
    cf->systemOk = 1;
    auto s = std::make_unique<screenMain>();
    s->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.get()));
    standin->control("hold ^READVU");
    cf->vuEnable = 1;
    cf->vuReady = 1;
    // The first reading is asked for and never answered: it is lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("q", "^READVU") == 1 && cf->vuReady == 0; }, waitMs));
    QTest::qWait(300);
    EXPECT_EQ(count("q", "^READVU"), 1) << "no request while the flag is clear";
    // The held answer comes, late: the meter requests go on by themselves.
    standin->control("answer ^READVU");
    EXPECT_TRUE(QTest::qWaitFor([&] { return count("q", "^READVU") >= 3; }, waitMs));
    s.reset();
    panelWorks();
}

TEST_F(Faults, FloodIsAbsorbedWithOneRefreshPerTurnAndNothingLost)
{
    alert = new alertBox;
    alert->bootHold = 0;
    paintLog alertPaints;
    alert->installEventFilter(&alertPaints);
    const size_t before = changes();
    standin->control("flood 100000 PROJ 5");
    standin->control("flood 20000 STS Busy");
    standin->control("send STS Done");
    standin->control("send PROJ 6");
    ASSERT_TRUE(QTest::qWaitFor([] { return st.projIn == 6; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([] { return alert->text() == "Done"; }, waitMs));
    QTest::qWait(50);
    // Every command ran and every value was kept; the refreshes merged.
    EXPECT_GE(changes(), before + 1);
    EXPECT_LT(changes() - before, 5000u);
    EXPECT_LT(alertPaints.paints(), 2000);
    EXPECT_TRUE(alert->isVisible());
    panelWorks();
}

TEST_F(Faults, DeferralEndsWithTheLinkAndTheScreensRefreshAgain)
{
    standin->control("send PROCDEFER 1");
    ASSERT_TRUE(QTest::qWaitFor([] { return st.procDefer == 1; }, waitMs));
    size_t before = changes();
    size_t links = registrations();
    standin->control("stop");
    ASSERT_TRUE(QTest::qWaitFor([] { return st.procDefer == 0; }, waitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes() == before + 1; }, waitMs)) << "one refresh";
    QTest::qWait(50);
    EXPECT_EQ(changes(), before + 1);
    standin->control("start");
    EXPECT_TRUE(linkUp(links));
    panelWorks();
}
