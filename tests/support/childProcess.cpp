#include "childProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>

childProcess::childProcess(std::vector<std::string> argv, std::vector<std::string> env)
{
    runProgram::options o;
    o.input = runProgram::stream::pipe;
    o.output = runProgram::stream::pipe;
    o.errors = runProgram::stream::joined;
    o.env = std::move(env);
    o.newGroup = true;
    o.endWithParent = true;
    if (pipe2(stopFds, O_CLOEXEC) != 0 || !program.start(argv, o))
        return;
    reader = std::thread(&childProcess::readOutput, this);
}

childProcess::~childProcess()
{
    // What the program left in its group dies with it; whatever it left
    // elsewhere may hold the output open for ever, so the reader is told
    // to stop rather than waited on for the end of the output.
    program.signalGroup(SIGKILL);
    program.signal(SIGKILL);
    program.finished(-1);
    if (stopFds[1] >= 0)
        (void)!write(stopFds[1], "x", 1);
    if (reader.joinable())
        reader.join();
    for (int fd : stopFds)
        if (fd >= 0)
            close(fd);
}

void childProcess::readOutput()
{
    pollfd fds[2] = {{program.output(), POLLIN, 0}, {stopFds[0], POLLIN, 0}};
    char buf[4096];
    for (;;) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[1].revents)
            break;
        if (!fds[0].revents)
            continue;
        const ssize_t n = program.readOutput(buf, sizeof buf);
        if (n <= 0)
            break;
        std::lock_guard<std::mutex> g(lock);
        captured.append(buf, size_t(n));
        grew.notify_all();
    }
    std::lock_guard<std::mutex> g(lock);
    outputClosed = true;
    grew.notify_all();
}

bool childProcess::waitLine(const std::string& needle, int timeoutMs)
{
    std::unique_lock<std::mutex> g(lock);
    return grew.wait_for(g, std::chrono::milliseconds(timeoutMs),
                         [&] { return captured.find(needle) != std::string::npos; });
}

std::string childProcess::output()
{
    std::lock_guard<std::mutex> g(lock);
    return captured;
}

void childProcess::writeLine(const std::string& line)
{
    const std::string l = line + "\n";
    program.writeAll(l.data(), l.size());
}

int childProcess::wait(int timeoutMs)
{
    if (program.pid() <= 0 || !program.finished(timeoutMs))
        return -1;
    // What the child wrote last may still be in the pipe: take it in before
    // the caller looks at the output (a grandchild may keep the pipe open,
    // so the wait is bounded).
    std::unique_lock<std::mutex> g(lock);
    grew.wait_for(g, std::chrono::milliseconds(1000), [&] { return outputClosed; });
    return program.status();
}

void childProcess::signal(int sig)
{
    program.signal(sig);
}

pid_t childProcess::pid() const
{
    return program.pid();
}

bool childProcess::running()
{
    return program.pid() > 0 && !program.finished(0);
}

bool childProcess::ends(pid_t pid, int timeoutMs)
{
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd p = {fd, POLLIN, 0};
    int r;
    while ((r = poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    close(fd);
    return r > 0;
}
