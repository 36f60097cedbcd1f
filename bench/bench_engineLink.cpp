// Engine link throughput: inbound frames per second through the real
// receive thread and dispatcher, beside a bare loopback reader of the same
// bytes, and the cost of one outbound notice on the TCP link and on the
// notice queue. Runs in private namespaces (fixed port and queue key).
#include "core/cmd.h"
#include "core/ipcMsg.h"
#include "core/linkFrame.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "core/zkNet.h"
#include "benchApp.h"
#include "benchSupport.h"
#include "linkBytes.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/msg.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using linkBytes::le32;
using linkBytes::listenOn;
using linkBytes::textFrame;

namespace {

constexpr int frameCount = 200000;
constexpr int sentinel = 424242;

SharedConfig block;

// A realistic mix: status texts, deferral around a configuration change,
// knob clicks and analyser announcements; the last frame is a sentinel.
std::vector<std::string> inboundMix()
{
    const std::string rta = le32(linkFrame::rtaType) + le32(linkFrame::headerSize + 124) +
                            std::string(124, '\0');
    const std::vector<std::string> cycle = {
        rta, textFrame("KNOBCLICK 1"), rta, textFrame("STS Loading preset"),
        textFrame("PROCDEFER 1"), textFrame("CONFIGCHANGED"), textFrame("PROCDEFER 0"),
        rta, textFrame("KNOBCLICK -1"), textFrame("STS"),
    };
    std::vector<std::string> frames;
    for (int i = 0; i + 1 < frameCount; ++i)
        frames.push_back(cycle[size_t(i) % cycle.size()]);
    frames.push_back(textFrame("PROJ " + std::to_string(sentinel)));
    return frames;
}

// The engine writes each frame with its own write.
void writeFrames(int fd, const std::vector<std::string>& frames)
{
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    for (const auto& f : frames)
        if (write(fd, f.data(), f.size()) != ssize_t(f.size()))
            return;
}

double bareReaderRate(const std::vector<std::string>& frames, int listener)
{
    size_t total = 0;
    for (const auto& f : frames)
        total += f.size();
    const double s = benchSupport::bareReadSeconds(listener, 14500, total,
                                                   [&](int fd) { writeFrames(fd, frames); });
    return frames.size() / s;
}

double linkRate(const std::vector<std::string>& frames, int engineFd)
{
    st.projIn = 0;
    const auto t0 = std::chrono::steady_clock::now();
    std::thread writer(writeFrames, engineFd, std::cref(frames));
    while (st.projIn != sentinel)
        QCoreApplication::processEvents();
    double s = benchSupport::secondsSince(t0);
    writer.join();
    QCoreApplication::processEvents();
    return frames.size() / s;
}

void drain(int fd, std::atomic<bool>* stop)
{
    char buf[4096];
    while (!*stop) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 50) == 1 && read(fd, buf, sizeof buf) <= 0)
            return;
    }
}

// Microseconds of one notice while `reader` takes them off the other end.
double noticeCostUs(const std::function<void()>& send, const std::function<void(std::atomic<bool>*)>& reader)
{
    std::atomic<bool> stop{false};
    std::thread taker(reader, &stop);
    const double us = benchSupport::meanUs(50000, send);
    stop = true;
    taker.join();
    return us;
}

double tcpNoticeCost(int engineFd)
{
    return noticeCostUs([] { net->send("^SSMODE"); }, [engineFd](std::atomic<bool>* stop) { drain(engineFd, stop); });
}

double queueNoticeCost()
{
    const int q = msgget(zkIpc::queueKey, 0);
    return noticeCostUs([] { ipc->send("^SSMODE"); }, [q](std::atomic<bool>* stop) {
        ipcMsg m;
        while (!*stop || msgrcv(q, &m, sizeof m.mtext, 0, IPC_NOWAIT) >= 0)
            msgrcv(q, &m, sizeof m.mtext, 0, IPC_NOWAIT);
    });
}

} // namespace

int main(int argc, char** argv)
{
    benchSupport::benchApp application(argc, argv, "bench_engineLink");
    if (!application.sandboxed() || !benchSupport::wirePanel(&block))
        return 0;
    ipc = new zkIpc;
    int changes = 0, analyser = 0;
    QObject screen;    // a receiver on the GUI thread, as the screens are
    QObject::connect(cmdProc, &zkCmd::changed, &screen, [&] { ++changes; });
    QObject::connect(cmdProc, &zkCmd::rtaChanged, &screen, [&] { ++analyser; });

    int listener = listenOn(14500);
    if (listener < 0)
        return 0;
    const std::vector<std::string> frames = inboundMix();
    // Best of two runs each: the first warms the loopback path.
    double bare = std::max(bareReaderRate(frames, listener), bareReaderRate(frames, listener));

    double link = 0, tcpCost = 0, queueCost = 0;
    {
        benchSupport::quietOutput quiet;   // the link's trace lines
        const int engine = benchSupport::openPanelLink(listener);
        link = std::max(linkRate(frames, engine), linkRate(frames, engine));
        tcpCost = tcpNoticeCost(engine);
        queueCost = queueNoticeCost();
    }

    printf("inbound frames (%d, mixed STS, PROCDEFER, KNOBCLICK, CONFIGCHANGED, analyser)\n", frameCount);
    printf("  bare loopback reader : %10.0f frames/s\n", bare);
    printf("  zkNet + zkCmd        : %10.0f frames/s  (%.0f%% of bare)\n", link, 100.0 * link / bare);
    printf("  refreshes %d, analyser %d\n", changes, analyser);
    printf("outbound notice cost\n");
    printf("  TCP frame (zkNet::send) : %7.2f us\n", tcpCost);
    printf("  queue message (zkIpc)   : %7.2f us\n", queueCost);
    return 0;
}
