/*
 * Prepares the globals the screens read, stands in for the engine on loopback sockets against a
 * listener the caller owns, starts programs of this build, under the emulator when there is one,
 * and times calls. The socket helpers hand back raw descriptors for the caller to close, except
 * bareReadSeconds, which closes both of its own.
 */
#include "benchSupport.h"

#include "core/cmd.h"
#include "core/zk.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "nameTables.h"
#include "unitModel.h"
#include "widgets/alertBox.h"
#include "childProcess.h"

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

namespace benchSupport {

bool wirePanel(SharedConfig* block)
{
    const char* const secret = "/tmp/zk47.auth";
    // The secret file is truncated and readable only by its owner; the environment variable is set
    // even when writing fails, so the return value is the only sign of a failure.
    const int fd = open(secret, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool written = fd >= 0 && write(fd, "bench1", 6) == 6;
    if (fd >= 0)
        close(fd);
    setenv("ZK47_AUTH_FILE", secret, 1);
    block->mgrRdy = 1;
    block->power = 1;
    cf = block;
    alert = new alertBox;
    knob = new zkKnob;
    cmdProc = new zkCmd;
    return written;
}

void fillUnit(SharedConfig* block)
{
    memset(static_cast<void*>(block), 0, sizeof *block);
    standin::nameTables tables(block);
    standin::unitModel(block).fill(tables);
    block->mgrRdy = 1;
}

int dial(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return s;
    if (s >= 0)
        close(s);
    return -1;
}

int openPanelLink(int listener)
{
    net = new zkNet;
    net->send("MONITORLEVEL");
    const int engine = accept(listener, nullptr, nullptr);
    char first[3 * zkNet::frameSize];
    size_t got = 0;
    // Up to three frames of what the panel writes are read and dropped, stopping early on end of
    // stream or error.
    while (engine >= 0 && got < sizeof first) {
        const ssize_t n = read(engine, first + got, sizeof first - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    return engine;
}

double bareReadSeconds(int listener, int port, size_t total, const std::function<void(int fd)>& send)
{
    const int out = dial(port);
    const int in = accept(listener, nullptr, nullptr);
    // The clock starts after the connection is accepted, so setup is not timed; an early end of
    // stream still returns the time taken so far.
    const auto t0 = std::chrono::steady_clock::now();
    std::thread writer(send, out);
    char buf[4096];
    size_t got = 0;
    while (got < total) {
        const ssize_t n = read(in, buf, sizeof buf);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    const double s = secondsSince(t0);
    writer.join();
    close(out);
    close(in);
    return s;
}

bool emulated()
{
#ifdef ZK_TARGET_EMULATOR
    return true;
#else
    return false;
#endif
}

// With an emulator of "/usr/bin/qemu-arm -L /", program p and argument -x give the emulator's
// three words, then p, then -x.
std::vector<std::string> programCommand(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> command;
#ifdef ZK_TARGET_EMULATOR
    // The emulator's command, its words apart ("/usr/bin/qemu-arm -L /").
    std::istringstream words(ZK_TARGET_EMULATOR);
    for (std::string w; words >> w;)
        command.push_back(w);
#endif
    command.push_back(program);
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// The tests' child process, not QProcess: Qt's way of starting a program
// fails under qemu-user.
double startUpMs(const std::string& program, const std::vector<std::string>& args, const char* line,
                 const std::function<bool()>& check, int limitMs)
{
    const auto t0 = std::chrono::steady_clock::now();
    childProcess p(programCommand(program, args));
    auto elapsedMs = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    // With a line, each round waits for it through waitLine and tries check() only if it has not
    // appeared; without one, check() is polled about every millisecond.
    while (elapsedMs() < limitMs) {
        if ((line && p.waitLine(line, 2)) || check())
            return elapsedMs();
        if (!line)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double meanUs(int rounds, const std::function<void()>& call)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i)
        call();
    // Nanoseconds over rounds calls give microseconds per call: 2,000,000 ns over 1000 rounds is 2
    // us.
    return double(t.nsecsElapsed()) / 1000.0 / rounds;
}

double bestBatchUs(int rounds, const std::function<void()>& call, int warmUp)
{
    for (int i = 0; i < warmUp; ++i)
        call();
    double best = 1e18;
    // Each batch makes rounds / 10 calls, so rounds 1000 gives ten batches of 100.
    for (int batch = 0; batch < 10; ++batch)
        best = std::min(best, meanUs(rounds / 10, call));
    return best;
}

quietOutput::quietOutput()
{
    // Flushing first sends buffered output to the real standard output before descriptor 1 is
    // pointed at /dev/null.
    fflush(stdout);
    saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
}

quietOutput::~quietOutput()
{
    // Flushing here sends what was buffered in the quiet scope to /dev/null before descriptor 1 is
    // restored.
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
}

} // namespace benchSupport
