#include "panelFixture.h"

#include "core/cmd.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "screens/mainScreenBase.h"

#include <QTest>
#include <QThread>
#include <algorithm>

// Replaces the main screen's sleep: it counts the call and runs the hook, and it sleeps for real
// only while realSleep is set.
void panelFixture::countSleep(int ms)
{
    ++sleeps;
    if (onSleep)
        onSleep();
    if (realSleep)
        QThread::msleep(ulong(ms));
}

panelFixture::panelFixture() = default;
panelFixture::~panelFixture() = default;

void panelFixture::SetUp()
{
    // If SetUp stops here, standin stays empty and TearDown returns at once.
    REQUIRE_SANDBOX();
    standin = std::make_unique<standinEngine>();
    cf = standin->block();
    ASSERT_NE(cf, nullptr);
    queueOwner = std::make_unique<zkIpc>();
    ipc = queueOwner.get();
    dispatcher = std::make_unique<zkCmd>();
    cmdProc = dispatcher.get();
    linkOwner = std::make_unique<zkNet>();
    net = linkOwner.get();
    hub = std::make_unique<zkKnob>();
    knob = hub.get();
    // These statics outlive a test, so each is reset here rather than keeping an earlier test's
    // values.
    fakeNow = 1000000;
    zkKnob::nowMs = fakeClock;
    mainScreenBase::sleepMs = countSleep;
    sleeps = 0;
    realSleep = false;
    onSleep = nullptr;
}

void panelFixture::TearDown()
{
    if (!standin)
        return;
    hub.reset();
    knob = nullptr;
    linkOwner.reset();
    net = nullptr;
    dispatcher.reset();
    cmdProc = nullptr;
    queueOwner.reset();
    ipc = nullptr;
    zkKnob::nowMs = timeMs;
    standin.reset();
    cf = nullptr;
}

void panelFixture::openLink(const std::string& first)
{
    // The first send opens the link; anything but a full frame means it did not open.
    ASSERT_EQ(net->send(first), zkNet::frameSize) << "the link did not open";
    ASSERT_TRUE(standin->waitMessage(first, 15000, "tcp")) << "the engine missed " << first;
}

void panelFixture::sync()
{
    // A numbered marker keeps each sync distinct, so a wait cannot be satisfied by an earlier
    // marker.
    const std::string marker = "^SYNC " + std::to_string(++syncs);
    ipc->send(marker);
    ASSERT_TRUE(standin->waitMessage(marker, 5000, "q")) << "the engine missed " << marker;
}

void panelFixture::linkSync()
{
    const std::string marker = "LINKSYNC " + std::to_string(++linkSyncs);
    net->send(marker);
    ASSERT_TRUE(standin->waitMessage(marker, 5000, "tcp")) << "the engine missed " << marker;
}

texts panelFixture::got(const std::string& channel)
{
    sync();
    // The link's texts too are all in when a marker sent after them is
    // (when the link is up; a send would open a closed one).
    if (channel == "tcp" && net && net->connected()) {
        const std::string marker = "LINKSYNC " + std::to_string(++linkSyncs);
        // A failed send skips the wait instead of failing the test.
        if (net->send(marker) >= 0) {
            EXPECT_TRUE(standin->waitMessage(marker, 5000, "tcp")) << "the engine missed " << marker;
        }
    }
    texts out;
    for (const engineLogEntry& e : standin->log())
        if (e.channel == channel && e.text.rfind("^SYNC ", 0) != 0 && e.text.rfind("LINKSYNC ", 0) != 0)
            out.push_back(e.text);
    return out;
}

texts panelFixture::queueFrom(size_t n)
{
    const texts q = queue();
    // An n past the end gives an empty list, not a begin beyond end.
    return texts(q.begin() + long(std::min(n, q.size())), q.end());
}

int panelFixture::count(const std::string& channel, const std::string& text)
{
    const texts t = got(channel);
    return int(std::count(t.begin(), t.end(), text));
}

bool panelFixture::waitCount(const std::string& channel, const std::string& text, int n)
{
    // Polls every 10 ms over 10 s of sleeps; each count also runs a full sync, so the whole wait
    // can take longer.
    for (int waited = 0; waited < 10000; waited += 10) {
        const int now = count(channel, text);
        // Stops at the first count that reaches n: exactly n succeeds, an overshoot fails at once.
        if (now >= n)
            return now == n;
        QThread::msleep(10);
    }
    return false;
}

bool panelFixture::waitFor(const std::function<bool()>& cond, int ms)
{
    return QTest::qWaitFor(cond, ms);
}
