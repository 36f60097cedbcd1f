/*
 * Starts a program with fork and execvpe, connecting its standard streams to pipes, a file,
 * /dev/null or this process's own, and then follows it until it is reaped. start builds every
 * argument, the environment and the descriptors before the fork, and a close-on-exec report pipe
 * tells the parent whether exec succeeded. The object keeps the child's pid, its pipe ends and its
 * result; readOutput, writeAll, closeInput, finished and wait use them after start. The destructor
 * kills and reaps whatever still runs, and run and capture wrap one object for a program run to
 * its end.
 */
#include "core/platform/runProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Example: a program ended by SIGTERM (15) gives 143; a status that is neither an exit nor a death
// by signal gives -1.
int decode(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

void closeFd(int& fd)
{
    // Setting -1 afterwards makes a second call on the same variable do nothing.
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// The environment with the entries "NAME=value" added or replaced.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const char* eq = strchr(*e, '=');
        // n covers the name and its '=', so HOME=/tmp in extra replaces HOME=/root (n = 5) but
        // leaves HOMEDIR=/x alone; an entry with no '=' is compared whole.
        const size_t n = eq ? size_t(eq - *e) + 1 : strlen(*e);
        bool replaced = false;
        for (const std::string& x : extra)
            replaced |= x.compare(0, n, *e, n) == 0;
        if (!replaced)
            env.push_back(*e);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& words)
{
    // The pointers point into the strings of words, which must stay alive and unchanged until
    // exec; the final null ends the list as exec requires.
    std::vector<char*> p;
    for (std::string& w : words)
        p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

// In the child, between fork and exec: async-signal-safe calls only.
// Puts `fd` (or /dev/null opened with `flags`, for -1) on `target`.
bool place(int fd, int target, int nullFlags)
{
    if (fd < 0) {
        fd = open("/dev/null", nullFlags);
        if (fd < 0)
            return false;
    }
    // When fd already equals target, no dup2 is needed.
    return fd == target || dup2(fd, target) == target;
}

} // namespace

runProgram::options runProgram::options::quiet()
{
    options o;
    o.output = stream::null;
    o.errors = stream::null;
    return o;
}

runProgram::options runProgram::options::intoFile(std::string path, mode_t mode, bool withErrors)
{
    options o;
    o.output = stream::file;
    o.file = std::move(path);
    o.fileMode = mode;
    if (withErrors)
        o.errors = stream::joined;
    return o;
}

runProgram::~runProgram()
{
    closeInput();
    closeFd(outFd);
    // A program that was never started, or whose exec failed, has child -1 and nothing to kill.
    if (child <= 0)
        return;
    signalGroup(SIGKILL);   // with a group, also what the program left in it
    // SIGKILL cannot be caught, so the blocking reap that follows waits only for the kernel to end
    // the process.
    if (!ended) {
        signal(SIGKILL);
        reap(0);
    }
}

bool runProgram::start(const std::vector<std::string>& argv, const options& o)
{
    // child stays positive after the program ends, so one object starts at most one program; a
    // failed start leaves child at -1, and start may be called again.
    if (argv.empty() || argv[0].empty() || child > 0)
        return false;
    // Everything the child needs is built before the fork.
    std::vector<std::string> words = argv;
    std::vector<char*> args = pointers(words);
    std::vector<std::string> envText = environmentWith(o.env);
    std::vector<char*> envp = pointers(envText);

    // Every pipe is close-on-exec, so only the copies that dup2 makes on 0, 1 and 2 survive exec;
    // a successful exec closes the report's write end, and the parent then reads end of file.
    int in[2] = {-1, -1}, out[2] = {-1, -1}, report[2] = {-1, -1};
    int file = -1;
    auto closeAll = [&] {
        for (int* fd : {&in[0], &in[1], &out[0], &out[1], &report[0], &report[1], &file})
            closeFd(*fd);
    };
    const bool fileWanted = o.output == stream::file;
    if ((o.input == stream::pipe && pipe2(in, O_CLOEXEC) != 0) ||
        (o.output == stream::pipe && pipe2(out, O_CLOEXEC) != 0) || pipe2(report, O_CLOEXEC) != 0 ||
        (fileWanted &&
         (file = open(o.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, o.fileMode)) < 0)) {
        closeAll();
        return false;
    }
    // Output first, then errors: `joined` copies whatever output became.
    const int outTarget = o.output == stream::pipe ? out[1] : o.output == stream::file ? file : -1;
    const bool errorsJoined = o.errors == stream::joined || o.errors == stream::pipe || o.errors == stream::file;
    // The parent's pid, for the check that follows prctl in the child.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        if (o.endWithParent) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // If the parent ended before prctl ran, no signal would ever come, so the child leaves
            // at once.
            if (getppid() != parent)
                _exit(127);
        }
        // Both sides call setpgid, so the group exists whichever of the two runs first.
        if (o.newGroup)
            setpgid(0, 0);
        bool ok = true;
        if (o.input != stream::inherit)
            ok = place(o.input == stream::pipe ? in[0] : -1, STDIN_FILENO, O_RDONLY);
        if (ok && o.output != stream::inherit)
            ok = place(outTarget, STDOUT_FILENO, O_WRONLY);
        // Errors are placed last: dup2 of stdout onto stderr copies wherever the output went,
        // whether pipe, file, /dev/null or the inherited stream.
        if (ok && o.errors == stream::null)
            ok = place(-1, STDERR_FILENO, O_WRONLY);
        else if (ok && errorsJoined)
            ok = dup2(STDOUT_FILENO, STDERR_FILENO) == STDERR_FILENO;
        int err = ok ? 0 : errno;
        // Nothing of this program's reaches the child but the three
        // streams and the report, which closes itself at exec.
        if (!err && report[1] > 3)
            close_range(3, unsigned(report[1]) - 1, 0);
        if (!err)
            close_range(unsigned(report[1]) + 1, ~0U, 0);
        sigset_t none;
        sigemptyset(&none);
        // The mask and handlers inherited from this process are reset; sigaction is refused for
        // SIGKILL and SIGSTOP, which keep their defaults.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction dfl = {};
        dfl.sa_handler = SIG_DFL;
        for (int s = 1; s < NSIG; ++s)
            sigaction(s, &dfl, nullptr);
        if (!err && !o.dir.empty() && chdir(o.dir.c_str()) != 0)
            err = errno;
        if (!err) {
            // execvpe returns only on failure, and its errno goes into the report.
            execvpe(args[0], args.data(), envp.data());
            err = errno;
        }
        (void)!write(report[1], &err, sizeof err);
        // _exit skips atexit handlers and stdio flushing, so buffered output copied from the
        // parent is not written twice.
        _exit(127);
    }
    // The parent drops the child's ends: while it held out[1], reading out[0] would never reach
    // end of file.
    closeFd(in[0]);
    closeFd(out[1]);
    closeFd(report[1]);
    closeFd(file);
    if (pid < 0) {
        closeAll();
        return false;
    }
    if (o.newGroup)
        setpgid(pid, pid);   // also here: a signal right after start reaches the group
    int err = 0;
    ssize_t n;
    // 0 bytes means exec succeeded and closed the report; a full int is the errno the child gave
    // up with.
    while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    closeFd(report[0]);
    child = pid;
    ended = false;
    result = -1;
    if (n > 0) {
        // It never ran: reap the child that could not exec.
        reap(0);
        child = -1;
        closeAll();
        return false;
    }
    group = o.newGroup;
    inFd = in[1];
    outFd = out[0];
    return true;
}

void runProgram::closeInput()
{
    closeFd(inFd);
}

ssize_t runProgram::readOutput(char* buf, size_t n)
{
    ssize_t got;
    // Retried after a signal interrupts it; without an output pipe, outFd is -1 and read fails.
    while ((got = read(outFd, buf, n)) < 0 && errno == EINTR) {
    }
    return got;
}

bool runProgram::writeAll(const char* data, size_t n)
{
    // SIGPIPE is held back for this thread alone while it writes; one the
    // write raised is taken away again.
    sigset_t pipeOnly, old, pending;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
    sigpending(&pending);
    // A SIGPIPE pending before the write did not come from it, so it is left for the thread when
    // the mask is restored.
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    bool ok = inFd >= 0;
    bool broken = false;
    while (ok && n > 0) {
        const ssize_t w = write(inFd, data, n);
        if (w < 0 && errno == EINTR)
            continue;
        broken = w < 0 && errno == EPIPE;
        ok = w > 0;
        if (ok) {
            data += w;
            n -= size_t(w);
        }
    }
    if (broken && !wasPending) {
        const timespec now = {0, 0};
        // A zero timeout takes the SIGPIPE this write raised without waiting, so restoring the
        // mask does not deliver it.
        while (sigtimedwait(&pipeOnly, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

bool runProgram::reap(int flags)
{
    if (ended || child <= 0)
        return true;
    int st = 0;
    pid_t r;
    // With WNOHANG, waitpid returns 0 while the program runs, and ended stays false.
    while ((r = waitpid(child, &st, flags)) < 0 && errno == EINTR) {
    }
    if (r == child) {
        result = decode(st);
        ended = true;
    } else if (r < 0) {
        ended = true;   // reaped elsewhere: the result is lost
        result = -1;
    }
    return ended;
}

bool runProgram::finished(int timeoutMs)
{
    if (ended || child <= 0)
        return true;
    if (timeoutMs < 0)
        return reap(0);
    if (reap(WNOHANG) || timeoutMs == 0)
        return ended;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto left = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now()).count();
        return int(std::max<long long>(0, ms));
    };
    // A pidfd lets poll sleep until the exit itself; each wake-up, early or not, is checked again
    // with reap.
    const int pidFd = int(syscall(SYS_pidfd_open, child, 0));
    if (pidFd >= 0) {
        // Readable when the program ends.
        pollfd p = {pidFd, POLLIN, 0};
        while (!reap(WNOHANG) && left() > 0)
            poll(&p, 1, left());
        close(pidFd);
        return ended;
    }
    // Without a pidfd the program is checked every 2 ms or less, so a 50 ms timeout means about 25
    // checks.
    while (!reap(WNOHANG) && left() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(2, left())));
    return ended;
}

int runProgram::wait()
{
    // Input is closed first, so a program reading its input to the end can finish instead of
    // waiting for more.
    closeInput();
    finished(-1);
    return result;
}

void runProgram::signal(int sig)
{
    // No signal after the reap, since the pid may by then belong to another process.
    if (child > 0 && !ended)
        kill(child, sig);
}

void runProgram::signalGroup(int sig)
{
    // The group's number stays taken while any member is left.
    if (child > 0 && group)
        kill(-child, sig);
    else
        signal(sig);
}

int runProgram::run(const std::vector<std::string>& argv, const options& o)
{
    // Pipes become /dev/null because nothing here reads or writes them, and an unread output pipe
    // would stall the program once it filled.
    options plain = o;
    if (plain.input == stream::pipe)
        plain.input = stream::null;
    if (plain.output == stream::pipe)
        plain.output = stream::null;
    runProgram p;
    if (!p.start(argv, plain))
        return -1;
    return p.wait();
}

int runProgram::run(const std::vector<std::string>& argv)
{
    return run(argv, options());
}

int runProgram::capture(const std::vector<std::string>& argv, std::string* out, size_t maxBytes)
{
    out->clear();
    options o;
    o.output = stream::pipe;
    o.errors = stream::null;
    runProgram p;
    if (!p.start(argv, o))
        return -1;
    // Example: with maxBytes 65536 and 70000 bytes of output, the first 65536 are kept and the
    // rest is read and dropped.
    char buf[4096];
    ssize_t n;
    // Read to the end all the same, so that the program never blocks.
    while ((n = p.readOutput(buf, sizeof buf)) > 0)
        if (out->size() < maxBytes)
            out->append(buf, std::min(size_t(n), maxBytes - out->size()));
    return p.wait();
}

std::string runProgram::describe(const std::vector<std::string>& argv)
{
    std::string line;
    for (const std::string& a : argv) {
        if (!line.empty())
            line += ' ';
        // An empty word is never plain, so it shows as ''.
        bool plain = !a.empty();
        for (char c : a)
            plain = plain && (isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' ||
                              c == '/' || c == '_' || c == ':');
        if (plain) {
            line += a;
            continue;
        }
        // A quote inside becomes '\'', which closes the quoting, adds an escaped quote and reopens
        // it: it's shows as 'it'\''s'.
        line += '\'';
        for (char c : a)
            line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += '\'';
    }
    return line;
}
