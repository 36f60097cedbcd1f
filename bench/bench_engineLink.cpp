// Engine link throughput: inbound frames per second through the real
// receive thread and dispatcher, beside a bare loopback reader of the same
// bytes, and the cost of one outbound notice on the TCP link and on the
// notice queue. Runs in private namespaces (fixed port and queue key).
#include "core/cmd.h"
#include "core/ipcMsg.h"
#include "core/linkFrame.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "linkBytes.h"
#include "sandbox.h"
#include "widgets/alertBox.h"

#include <QApplication>
#include <arpa/inet.h>
#include <fcntl.h>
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
#include <string>
#include <thread>
#include <vector>

using linkBytes::le32;
using linkBytes::listenOn;
using linkBytes::textFrame;

namespace {

using clock_t_ = std::chrono::steady_clock;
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

int dial(int port)
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? s : -1;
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

double seconds(clock_t_::time_point since)
{
    return std::chrono::duration<double>(clock_t_::now() - since).count();
}

double bareReaderRate(const std::vector<std::string>& frames, int listener)
{
    size_t total = 0;
    for (const auto& f : frames)
        total += f.size();
    int out = dial(14500);
    int in = accept(listener, nullptr, nullptr);
    auto t0 = clock_t_::now();
    std::thread writer(writeFrames, out, std::cref(frames));
    char buf[4096];
    size_t got = 0;
    while (got < total) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    double s = seconds(t0);
    writer.join();
    close(out);
    close(in);
    return frames.size() / s;
}

double linkRate(const std::vector<std::string>& frames, int engineFd)
{
    st.projIn = 0;
    auto t0 = clock_t_::now();
    std::thread writer(writeFrames, engineFd, std::cref(frames));
    while (st.projIn != sentinel)
        QCoreApplication::processEvents();
    double s = seconds(t0);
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

double tcpNoticeCost(int engineFd)
{
    std::atomic<bool> stop{false};
    std::thread reader(drain, engineFd, &stop);
    const int n = 50000;
    auto t0 = clock_t_::now();
    for (int i = 0; i < n; ++i)
        net->send("^SSMODE");
    double s = seconds(t0);
    stop = true;
    reader.join();
    return s / n * 1e6;
}

double queueNoticeCost()
{
    int q = msgget(zkIpc::queueKey, 0);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        ipcMsg m;
        while (!stop || msgrcv(q, &m, sizeof m.mtext, 0, IPC_NOWAIT) >= 0)
            msgrcv(q, &m, sizeof m.mtext, 0, IPC_NOWAIT);
    });
    const int n = 50000;
    auto t0 = clock_t_::now();
    for (int i = 0; i < n; ++i)
        ipc->send("^SSMODE");
    double s = seconds(t0);
    stop = true;
    reader.join();
    return s / n * 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    std::string why;
    if (!sandbox::enter(&why)) {
        printf("bench_engineLink: needs its own namespaces (%s)\n", why.c_str());
        return 0;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    int fd = open("/tmp/zk47.auth", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || write(fd, "bench1", 6) != 6)
        return 0;
    close(fd);
    setenv("ZK47_AUTH_FILE", "/tmp/zk47.auth", 1);

    block.mgrRdy = 1;
    block.power = 1;
    cf = &block;
    alert = new alertBox;
    knob = new zkKnob;
    cmdProc = new zkCmd;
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

    // Quiet the link's trace lines while it runs.
    fflush(stdout);
    int saved = dup(1);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    net = new zkNet;
    net->send("MONITORLEVEL");
    int engine = accept(listener, nullptr, nullptr);
    char first[3 * zkNet::frameSize];
    size_t got = 0;
    while (got < sizeof first) {
        ssize_t n = read(engine, first + got, sizeof first - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    double link = std::max(linkRate(frames, engine), linkRate(frames, engine));
    double tcpCost = tcpNoticeCost(engine);
    double queueCost = queueNoticeCost();
    fflush(stdout);
    dup2(saved, 1);

    printf("inbound frames (%d, mixed STS, PROCDEFER, KNOBCLICK, CONFIGCHANGED, analyser)\n", frameCount);
    printf("  bare loopback reader : %10.0f frames/s\n", bare);
    printf("  zkNet + zkCmd        : %10.0f frames/s  (%.0f%% of bare)\n", link, 100.0 * link / bare);
    printf("  refreshes %d, analyser %d\n", changes, analyser);
    printf("outbound notice cost\n");
    printf("  TCP frame (zkNet::send) : %7.2f us\n", tcpCost);
    printf("  queue message (zkIpc)   : %7.2f us\n", queueCost);
    return 0;
}
