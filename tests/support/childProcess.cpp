#include "childProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

extern char** environ;

namespace {

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extra)
            replaced |= x.substr(0, x.find('=')) == name;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& v)
{
    std::vector<char*> p;
    for (std::string& s : v)
        p.push_back(&s[0]);
    p.push_back(nullptr);
    return p;
}

} // namespace

childProcess::childProcess(std::vector<std::string> argv, std::vector<std::string> env)
{
    std::vector<std::string> envAll = mergedEnvironment(env);
    std::vector<char*> args = pointers(argv);
    std::vector<char*> envp = pointers(envAll);
    int in[2], out[2];
    if (argv.empty() || pipe2(in, O_CLOEXEC) != 0)
        return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    pid_t parent = getpid();
    child = fork();
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    inFd = in[1];
    outFd = out[0];
    if (child < 0) {
        close(inFd);
        close(outFd);
        inFd = outFd = -1;
        return;
    }
    reader = std::thread(&childProcess::readOutput, this);
}

childProcess::~childProcess()
{
    if (child > 0 && status < 0) {
        kill(child, SIGKILL);
        reap(0);
    }
    if (inFd >= 0)
        close(inFd);
    if (reader.joinable())
        reader.join();
    if (outFd >= 0)
        close(outFd);
}

void childProcess::readOutput()
{
    char buf[4096];
    for (;;) {
        ssize_t n = read(outFd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        std::lock_guard<std::mutex> g(lock);
        if (n <= 0) {
            outputClosed = true;
            grew.notify_all();
            break;
        }
        captured.append(buf, size_t(n));
        grew.notify_all();
    }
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
    if (inFd < 0)
        return;
    std::string l = line + "\n";
    size_t done = 0;
    while (done < l.size()) {
        ssize_t n = ::write(inFd, l.data() + done, l.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

bool childProcess::reap(int options)
{
    if (status >= 0)
        return true;
    int st = 0;
    pid_t r;
    do
        r = waitpid(child, &st, options);
    while (r < 0 && errno == EINTR);
    if (r != child)
        return false;
    status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return true;
}

int childProcess::wait(int timeoutMs)
{
    if (child <= 0)
        return -1;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!reap(WNOHANG)) {
        if (std::chrono::steady_clock::now() >= end)
            return -1;
        usleep(2000);
    }
    // What the child wrote last may still be in the pipe: take it in before
    // the caller looks at the output (a grandchild may keep the pipe open,
    // so the wait is bounded).
    std::unique_lock<std::mutex> g(lock);
    grew.wait_for(g, std::chrono::milliseconds(1000), [&] { return outputClosed; });
    return status;
}

void childProcess::signal(int sig)
{
    if (child > 0 && status < 0)
        kill(child, sig);
}

pid_t childProcess::pid() const
{
    return child;
}

bool childProcess::running()
{
    return child > 0 && !reap(WNOHANG);
}
