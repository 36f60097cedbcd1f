// The engine link over a real loopback socket, with a bare listener of the
// test's own in the engine's place.
#include "core/cmd.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkInput.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "dispatchRecorder.h"
#include "linkBytes.h"
#include "sandboxTest.h"

#include <gtest/gtest.h>
#include <QTest>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <memory>

using linkBytes::le32;
using linkBytes::listenOn;
using linkBytes::textFrame;

namespace {

// cf is pointed at this process-local block, and the tests set mgrRdy and power in it directly.
SharedConfig block;
// Written to the auth file and expected to follow "_AUTH " in the second frame of every link.
const char* const token = "ab12CD";

// True only if poll reports the descriptor ready within ms; a timeout or an error both give false.
bool readable(int fd, int ms)
{
    pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, ms) == 1;
}

// The engine's end of one link.
struct peer {
    // Stays -1 when no connection arrives in time. port is the link's local port as seen from this
    // end.
    int fd = -1;
    int port = 0;

    // Reads one 136-byte frame; its text, or "<closed>".
    std::string frame()
    {
        char f[zkNet::frameSize];
        int got = 0;
        // TCP may deliver a frame in several reads, so reading goes on until all 136 bytes are in.
        // It gives "<timeout>" after three seconds without data and "<closed>" on end of stream or
        // an error.
        while (got < zkNet::frameSize) {
            if (!readable(fd, 3000))
                return "<timeout>";
            ssize_t n = read(fd, f + got, size_t(zkNet::frameSize - got));
            if (n <= 0)
                return "<closed>";
            got += int(n);
        }
        EXPECT_EQ(std::string(f, 8), le32(1027) + le32(136));
        // The text is read up to the first NUL in the 128-byte text area.
        return std::string(f + 8, strnlen(f + 8, 128));
    }
    void write(const std::string& bytes)
    {
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void hangUp()
    {
        close(fd);
        fd = -1;
    }
};

struct knobHolder : zkInput {
    std::vector<int> got;
    void knobEvent(int d) override { got.push_back(d); }
};

// SetUp writes a private token file and points ZK47_AUTH_FILE at it. It then zeroes the block and
// marks the engine ready with power on, so touch starts unsuspended, and listens on 14500 in the
// engine's place.
struct Link : testing::Test {
    int listener = -1;
    zkCmd cmd;
    dispatchRecorder recorder{&cmd};
    std::vector<std::string>& events = recorder.events;
    std::unique_ptr<zkNet> link;
    zkKnob hub;
    knobHolder screen;

    void SetUp() override
    {
        REQUIRE_SANDBOX();
        int fd = open("/tmp/zk47.auth", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, token, 6), 6);
        close(fd);
        setenv("ZK47_AUTH_FILE", "/tmp/zk47.auth", 1);
        memset(static_cast<void*>(&block), 0, sizeof block);
        block.mgrRdy = 1;
        block.power = 1;
        cf = &block;
        // st is global and outlives each test, so the fields the tests check are reset here.
        st.projIn = 0;
        st.procDefer = 0;
        cmdProc = &cmd;
        knob = &hub;
        hub.grab(&screen);
        listener = listenOn(14500);
        ASSERT_GE(listener, 0);
    }
    void start()
    {
        // The link is built only on demand, so a test can first take a port or close the listener.
        link = std::make_unique<zkNet>();
    }
    void TearDown() override
    {
        link.reset();
        cmdProc = nullptr;
        knob = nullptr;
        cf = nullptr;
        if (listener >= 0)
            close(listener);
        windowServer::instance()->resumeMouse();
    }

    // Waits up to three seconds for the link to connect and records the link's source port.
    peer accept()
    {
        peer p;
        if (!readable(listener, 3000))
            return p;
        sockaddr_in a = {};
        socklen_t len = sizeof a;
        p.fd = ::accept(listener, reinterpret_cast<sockaddr*>(&a), &len);
        p.port = ntohs(a.sin_port);
        return p;
    }

    // Sends a text on a new link and checks that the link registers first.
    peer sendOnNewLink(const std::string& text)
    {
        EXPECT_EQ(link->send(text), zkNet::frameSize);
        peer p = accept();
        EXPECT_GE(p.fd, 0);
        EXPECT_EQ(p.frame(), "*REG UPD");
        EXPECT_EQ(p.frame(), std::string("_AUTH ") + token);
        EXPECT_EQ(p.frame(), text.substr(0, 127));
        return p;
    }

    void waitClosed()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !link->connected(); }, 3000));
    }
};

} // namespace

TEST_F(Link, FirstLinkRegistersFromPort15001AndNeverPrintsTheToken)
{
    start();
    testing::internal::CaptureStdout();
    peer p = sendOnNewLink("MONITORLEVEL");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(p.port, 15001);
    // The bind message is printed, but the token must never appear in the output.
    EXPECT_NE(out.find("zkNet: bind to port 15001"), std::string::npos) << out;
    EXPECT_EQ(out.find(token), std::string::npos);

    // On the open link a long send goes out as a single frame with no new registration.
    EXPECT_EQ(link->send(std::string(300, 'L')), zkNet::frameSize);
    EXPECT_EQ(p.frame(), std::string(127, 'L'));
}

TEST_F(Link, PortsRotateAndEveryNewLinkRegistersAgain)
{
    start();
    // Ports run from 15001 up to 15009 and then wrap to 15000. Each hang-up closes the link, so
    // every send opens a new one.
    const int ports[] = {15001, 15002, 15003, 15004, 15005, 15006, 15007, 15008, 15009, 15000, 15001};
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        peer p = sendOnNewLink("PING " + std::to_string(i));
        EXPECT_EQ(p.port, ports[i]);
        p.hangUp();
        waitClosed();
    }
}

TEST_F(Link, AnUnboundablePortIsSkipped)
{
    // Binding 15001 without listening makes the link's own bind to that port fail.
    int squatter = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(15001);
    ASSERT_EQ(bind(squatter, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    start();
    peer p = sendOnNewLink("MONITORLEVEL");
    EXPECT_EQ(p.port, 15002);
    close(squatter);
}

TEST_F(Link, EngineNotListeningLosesTheFrameAndTheNextSendConnects)
{
    close(listener);
    listener = -1;
    start();
    testing::internal::CaptureStdout();
    // With no listener the connect fails and send returns -1. The frame is lost, because the next
    // link carries only its own text.
    EXPECT_EQ(link->send("LOST"), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("connect fail"), std::string::npos);
    EXPECT_FALSE(link->connected());
    listener = listenOn(14500);
    peer p = sendOnNewLink("FOUND");
    // The failed attempt still used up 15001.
    EXPECT_EQ(p.port, 15002);
}

TEST_F(Link, InboundFramesAreDispatchedInOrder)
{
    start();
    peer p = sendOnNewLink("MONITORLEVEL");
    // An analyser frame of 2048 bytes, then a long header of 22 bytes whose 8 extra bytes come
    // before "GUI EQ". The bare header of unknown type 99 dispatches nothing, so the stream yields
    // four events.
    std::string rta = le32(8201) + le32(2048) + std::string(2040, '\x01');
    std::string longHeader = le32(0) + le32(16 + 6) + "12345678" + "GUI EQ";
    std::string stream = textFrame("PROJ 4") + rta + longHeader + le32(99) + le32(8) + textFrame("HDMISTATUS");
    p.write(stream);
    // The first pass must finish before the same bytes are fed one at a time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() >= 4; }, 3000));
    // The same again, one byte at a time.
    for (char c : stream)
        p.write(std::string(1, c));
    const std::vector<std::string> once = {"changed", "rta", "screen 26", "changed"};
    std::vector<std::string> want = once;
    want.insert(want.end(), once.begin(), once.end());
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() >= want.size(); }, 3000));
    EXPECT_EQ(events, want);
    EXPECT_EQ(st.projIn, 4);
    EXPECT_EQ(link->lastText, "HDMISTATUS");
}

TEST_F(Link, BadLengthClosesTheLinkAndTheNextSendStartsClean)
{
    start();
    // 4096 is above the 2048 maximum and 7 is below the header size. Each time PROJ 5 is
    // dispatched, PROJ 6 is dropped and the peer sees the close.
    for (uint32_t bad : {4096u, 7u}) {
        SCOPED_TRACE(bad);
        st.projIn = 0;
        peer p = sendOnNewLink("MONITORLEVEL");
        p.write(textFrame("PROJ 5") + le32(1027) + le32(bad) + textFrame("PROJ 6"));
        EXPECT_EQ(p.frame(), "<closed>");
        waitClosed();
        QTest::qWait(10);
        EXPECT_EQ(st.projIn, 5);
    }
    peer p = sendOnNewLink("AFTER");
    // The two closed links used 15001 and 15002.
    EXPECT_EQ(p.port, 15003);
}

TEST_F(Link, EngineHangingUpCostsNoBusyLoop)
{
    start();
    peer p = sendOnNewLink("MONITORLEVEL");
    p.write(textFrame("PROJ 1").substr(0, 10));   // half a frame, then gone
    p.hangUp();
    waitClosed();
    unsigned long before = link->passes;
    QTest::qWait(1000);
    // With nothing to read the loop wakes about every 300 ms.
    EXPECT_LE(link->passes - before, 8u);
    peer again = sendOnNewLink("AGAIN");
    again.write(textFrame("PROJ 9"));
    // PROJ 9 parses only if the 10 leftover bytes of the old link were thrown away.
    EXPECT_TRUE(QTest::qWaitFor([] { return st.projIn == 9; }, 3000)) << "half frame of the old link dropped";
}

TEST_F(Link, KnobFifoBytesReachTheKnobHolder)
{
    ASSERT_EQ(mkfifo("/tmp/knob", 0600), 0);
    start();
    // Retries until the link has reopened the FIFO for reading.
    auto openWriter = [] {
        int fd = -1;
        (void)QTest::qWaitFor([&] { return (fd = open("/tmp/knob", O_WRONLY | O_NONBLOCK)) >= 0; }, 3000);
        return fd;
    };
    auto steps = [this] { return screen.got; };
    int w = openWriter();
    ASSERT_GE(w, 0);
    // The sums are 1, 0 and -56. The zero step gives no event, so two writes add only one entry.
    const unsigned char up[] = {2, 255}, none[] = {1, 255}, down[] = {100, 100};
    ASSERT_EQ(write(w, up, 2), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return steps().size() == 1; }, 3000));
    ASSERT_EQ(write(w, none, 2), 2);
    ASSERT_EQ(write(w, down, 2), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return steps().size() == 2; }, 3000));
    close(w);

    // The writer went away: the FIFO is opened again and still works.
    w = openWriter();
    ASSERT_GE(w, 0);
    const unsigned char three[] = {3};
    ASSERT_EQ(write(w, three, 1), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return steps().size() == 3; }, 3000));
    close(w);
    EXPECT_EQ(steps(), (std::vector<int>{1, -56, 3}));
    unsigned long before = link->passes;
    QTest::qWait(700);
    // Once the writer has closed, the FIFO must not keep the loop waking without a pause.
    EXPECT_LE(link->passes - before, 6u) << "a closed writer must not spin the loop";
}

TEST_F(Link, TouchFollowsThePowerOnlyOnceTheEngineIsReady)
{
    windowServer* ws = windowServer::instance();
    block.mgrRdy = 0;
    // Not ready and power off: touch must be left alone.
    block.power = 0;             // a block just created by the interface
    start();
    unsigned long before = link->passes;
    EXPECT_TRUE(QTest::qWaitFor([&] { return link->passes > before + 1; }, 3000));
    EXPECT_FALSE(ws->mouseSuspended());

    block.mgrRdy = 1;            // the engine is up and reports the power off
    EXPECT_TRUE(QTest::qWaitFor([&] { return ws->mouseSuspended(); }, 3000));

    block.power = 1;             // ...and on again; its next message wakes the loop
    sendOnNewLink("MONITORLEVEL");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ws->mouseSuspended(); }, 3000));
}

TEST_F(Link, AFailedWriteClosesTheLinkAndTheNextSendRegistersAgain)
{
    start();
    peer p = sendOnNewLink("MONITORLEVEL");
    // A zero linger timeout makes close reset the connection instead of closing it cleanly.
    linger reset = {1, 0};
    setsockopt(p.fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    p.hangUp();
    // Whether the write fails or the receive thread saw the reset first,
    // no frame may go out on the dead link and the next one starts clean.
    int r = link->send("LATE");
    // On -1 the link is down and the next send registers on a new one. Otherwise the link had
    // already seen the reset, so LATE goes out only after a new registration.
    if (r == -1) {
        EXPECT_FALSE(link->connected());
        sendOnNewLink("NEXT");
    } else {
        peer q = accept();
        EXPECT_EQ(q.frame(), "*REG UPD");
        EXPECT_EQ(q.frame(), std::string("_AUTH ") + token);
        EXPECT_EQ(q.frame(), "LATE");
    }
}
