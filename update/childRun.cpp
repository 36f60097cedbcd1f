#include "update/childRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

childRun::~childRun()
{
    closeInput();
    if (outFd >= 0)
        close(outFd);
    if (child > 0) {
        kill(child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

bool childRun::start(const std::vector<std::string>& argv, const options& o)
{
    if (argv.empty() || child > 0)
        return false;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Built before the fork: the child only calls what is safe there.
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const char* eq = strchr(*e, '=');
        const size_t n = eq ? size_t(eq - *e) + 1 : strlen(*e);
        bool replaced = false;
        for (const std::string& x : o.env)
            replaced |= x.compare(0, n, *e, n) == 0;
        if (!replaced)
            envText.push_back(*e);
    }
    for (const std::string& x : o.env)
        envText.push_back(x);
    std::vector<char*> envp;
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2] = {-1, -1}, in[2] = {-1, -1}, report[2] = {-1, -1};
    if ((o.readOutput && pipe2(out, O_CLOEXEC) != 0) || (o.writeInput && pipe2(in, O_CLOEXEC) != 0) ||
        pipe2(report, O_CLOEXEC) != 0) {
        for (int fd : {out[0], out[1], in[0], in[1], report[0], report[1]})
            if (fd >= 0)
                close(fd);
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        if (o.readOutput) {
            dup2(out[1], 1);
            if (o.joinErrors)
                dup2(out[1], 2);
        }
        if (o.writeInput)
            dup2(in[0], 0);
        else {
            const int nul = open("/dev/null", O_RDONLY);
            if (nul >= 0)
                dup2(nul, 0);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        int err = 0;
        if (!o.dir.empty() && chdir(o.dir.c_str()) != 0)
            err = errno;
        if (!err) {
            execvpe(args[0], args.data(), envp.data());
            err = errno;
        }
        (void)!write(report[1], &err, sizeof err);
        _exit(127);
    }
    close(report[1]);
    if (o.readOutput)
        close(out[1]);
    if (o.writeInput)
        close(in[0]);
    if (pid < 0) {
        close(report[0]);
        if (o.readOutput)
            close(out[0]);
        if (o.writeInput)
            close(in[1]);
        return false;
    }
    child = pid;
    outFd = o.readOutput ? out[0] : -1;
    inFd = o.writeInput ? in[1] : -1;
    int err = 0;
    ssize_t n;
    while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n > 0) {
        // Not started: reap the child that could not exec.
        wait();
        return false;
    }
    return true;
}

void childRun::closeInput()
{
    if (inFd >= 0)
        close(inFd);
    inFd = -1;
}

bool childRun::readByte(char* c)
{
    if (outFd < 0)
        return false;
    for (;;) {
        const ssize_t n = read(outFd, c, 1);
        if (n == 1)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}

bool childRun::writeAll(const char* data, size_t n)
{
    // A reader that stops early must not end this program.
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    bool ok = inFd >= 0;
    while (ok && n > 0) {
        const ssize_t w = write(inFd, data, n);
        if (w < 0 && errno == EINTR)
            continue;
        ok = w > 0;
        if (ok) {
            data += w;
            n -= size_t(w);
        }
    }
    sigaction(SIGPIPE, &old, nullptr);
    return ok;
}

int childRun::wait()
{
    closeInput();
    if (outFd >= 0) {
        close(outFd);
        outFd = -1;
    }
    if (child <= 0)
        return -1;
    int status = 0;
    pid_t r;
    while ((r = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    child = -1;
    return r < 0 ? -1 : status;
}

int childRun::run(const std::vector<std::string>& argv)
{
    childRun c;
    if (!c.start(argv))
        return -1;
    return c.wait();
}

bool childRun::succeeded(int status)
{
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
