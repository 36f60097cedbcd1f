// Engine link throughput: inbound frames per second through the real
// receive thread and dispatcher, until the GUI thread has taken in all that
// they handed over, beside a bare loopback reader of the same bytes; and the
// cost of one outbound notice on the TCP link and on the notice queue. Runs
// in private namespaces (fixed port and queue key).
//
// The rate is measured in rounds, each a bare run and a link run one after
// the other, so that both meet the same load of the machine; the figure is
// the median and the worst of the rounds' ratios. Usage:
// bench_engineLink [rounds] (default 7, after one round to warm up).
#include "core/cmd.h"
#include "core/ipcMsg.h"
#include "core/linkFrame.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "core/zkNet.h"
#include "benchApp.h"
#include "benchSupport.h"
#include "linkBytes.h"

#include <QEventLoop>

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
#include <cstdlib>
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

// Until the GUI thread has taken in all that the frames handed over: the
// refresh that the last frame asks for comes after everything before it.
// The GUI thread waits in its event loop, as the panel's does.
double linkRate(const std::vector<std::string>& frames, int engineFd)
{
    st.projIn = 0;
    QEventLoop loop;
    QObject lastRefresh;
    QObject::connect(cmdProc, &zkCmd::changed, &lastRefresh, [&] {
        if (st.projIn == sentinel)
            loop.quit();
    });
    const auto t0 = std::chrono::steady_clock::now();
    std::thread writer(writeFrames, engineFd, std::cref(frames));
    loop.exec();
    double s = benchSupport::secondsSince(t0);
    writer.join();
    QCoreApplication::processEvents();
    return frames.size() / s;
}

struct roundRates {
    double bare;    // frames/s
    double link;
    double ratio() const { return bare > 0 ? link / bare : 0; }
};

struct ratioSummary {
    double median;
    double worst;
};

ratioSummary summarise(const std::vector<roundRates>& rounds)
{
    std::vector<double> r;
    for (const auto& x : rounds)
        r.push_back(x.ratio());
    std::sort(r.begin(), r.end());
    const size_t n = r.size();
    const double median = n % 2 ? r[n / 2] : (r[n / 2 - 1] + r[n / 2]) / 2;
    return {median, r.front()};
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
    const int rounds = std::max(1, argc > 1 ? atoi(argv[1]) : 7);
    ipc = new zkIpc;
    int changes = 0, analyser = 0;
    QObject screen;    // a receiver on the GUI thread, as the screens are
    QObject::connect(cmdProc, &zkCmd::changed, &screen, [&] { ++changes; });
    QObject::connect(cmdProc, &zkCmd::rtaChanged, &screen, [&] { ++analyser; });

    int listener = listenOn(14500);
    if (listener < 0)
        return 0;
    const std::vector<std::string> frames = inboundMix();

    std::vector<roundRates> taken;
    double tcpCost = 0, queueCost = 0;
    {
        benchSupport::quietOutput quiet;   // the link's trace lines
        const int engine = benchSupport::openPanelLink(listener);
        // The first round warms the loopback path and the link.
        bareReaderRate(frames, listener);
        linkRate(frames, engine);
        changes = analyser = 0;
        for (int i = 0; i < rounds; ++i) {
            const double bare = bareReaderRate(frames, listener);
            taken.push_back({bare, linkRate(frames, engine)});
        }
        tcpCost = tcpNoticeCost(engine);
        queueCost = queueNoticeCost();
    }

    printf("inbound frames (%d, mixed STS, PROCDEFER, KNOBCLICK, CONFIGCHANGED, analyser), %d rounds\n",
           frameCount, rounds);
    printf("  round   bare frames/s   link frames/s   link/bare\n");
    for (size_t i = 0; i < taken.size(); ++i)
        printf("  %5zu %15.0f %15.0f %10.0f%%\n", i + 1, taken[i].bare, taken[i].link, 100 * taken[i].ratio());
    const ratioSummary r = summarise(taken);
    printf("  zkNet + zkCmd against the bare reader: median %.0f%%, worst %.0f%%\n", 100 * r.median, 100 * r.worst);
    printf("  refreshes %d, analyser %d (per round %d and %d)\n", changes, analyser, changes / rounds,
           analyser / rounds);
    printf("outbound notice cost\n");
    printf("  TCP frame (zkNet::send) : %7.2f us\n", tcpCost);
    printf("  queue message (zkIpc)   : %7.2f us\n", queueCost);
    return 0;
}
