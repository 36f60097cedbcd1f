// The command queue pair of execHost: a client sends shell command lines,
// the daemon runs each and answers with its status.
#include "core/zkutil.h"

#include "core/ipcMsg.h"
#include "core/util.h"

#include <fcntl.h>
#include <sys/msg.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int shmKey = 42528;     // the engine's shared block
constexpr int engineKey = 42529;  // the engine's notice queue
constexpr size_t maxLine = sizeof(ipcMsg::mtext) - 1;

bool trustedOwner(uid_t uid)
{
    return uid == 0 || uid == geteuid();
}

// Opens or creates a queue and makes sure that only this user can reach
// it, since whoever can send to it has a shell.
int openPrivateQueue(int key)
{
    int id = msgget(key, IPC_CREAT | 0600);
    if (id < 0)
        return -1;
    msqid_ds ds;
    if (msgctl(id, IPC_STAT, &ds) != 0)
        return -1;
    // The creator keeps the owner's rights whoever it hands the queue to.
    if (ds.msg_perm.uid != geteuid() || ds.msg_perm.cuid != geteuid() ||
        (ds.msg_perm.mode & 077) != 0) {
        syslog(LOG_ERR, "cmdInit queue %d not private (owner %d creator %d mode %o)", key,
               int(ds.msg_perm.uid), int(ds.msg_perm.cuid), unsigned(ds.msg_perm.mode & 0777));
        return -1;
    }
    return id;
}

bool keyAllowed(int key)
{
    // 0 is the private key: such a queue could never be found again.
    if (key == 0)
        return false;
    for (int taken : {shmKey, engineKey})
        if (key == taken || key + 1 == taken)
            return false;
    return true;
}

// A directory on the way to the daemon: only a trusted owner may change
// it; above the daemon's own folder a sticky one will do.
bool safeDir(const std::string& dir, bool own)
{
    struct stat sb;
    if (lstat(dir.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode) || !trustedOwner(sb.st_uid))
        return false;
    bool othersWrite = (sb.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !othersWrite || (!own && (sb.st_mode & S_ISVTX));
}

// Opens the daemon's program when it and every folder above it can be
// changed by nobody but root or this user; -1 otherwise.
int openDaemon(const std::string& path)
{
    char real[PATH_MAX];
    if (path.empty() || path[0] != '/' || !realpath(path.c_str(), real)) {
        syslog(LOG_ERR, "cmdStart no daemon at %s", path.c_str());
        return -1;
    }
    std::string file(real);
    size_t slash = file.rfind('/');
    bool dirsOk = safeDir(slash ? file.substr(0, slash) : "/", true);
    for (size_t pos = file.find('/', 1); dirsOk && pos < slash; pos = file.find('/', pos + 1))
        dirsOk = safeDir(file.substr(0, pos), false);
    dirsOk = dirsOk && (slash == 0 || safeDir("/", false));
    int fd = dirsOk ? open(real, O_RDONLY | O_CLOEXEC | O_NOFOLLOW) : -1;
    struct stat sb;
    if (fd >= 0 && fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && trustedOwner(sb.st_uid) &&
        (sb.st_mode & (S_IWGRP | S_IWOTH)) == 0 && (sb.st_mode & S_IXUSR))
        return fd;
    if (fd >= 0)
        close(fd);
    syslog(LOG_ERR, "cmdStart refuses %s: not an installed program", real);
    return -1;
}

} // namespace

int ZkUtil::cmdKey(const char* ident)
{
    unsigned sum = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(ident); p && *p; ++p)
        sum += *p;
    return int(sum & 0xffff);
}

int ZkUtil::cmdOpen(const char* ident)
{
    int key = cmdKey(ident);
    if (!keyAllowed(key)) {
        syslog(LOG_ERR, "cmdInit key %d of <%s> refused", key, ident ? ident : "");
        return -1;
    }
    cmdSend = openPrivateQueue(key);
    cmdResp = cmdSend < 0 ? -1 : openPrivateQueue(key + 1);
    return cmdSend < 0 || cmdResp < 0 ? -1 : 0;
}

int ZkUtil::cmdInit(const char* ident)
{
    myname = ident ? ident : "";
    if (cmdOpen(myname.c_str()) != 0) {
        syslog(LOG_ERR, "%s failed to create ipc msg q", "cmdInit");
        exit(1);
    }
    return 0;
}

int ZkUtil::cmdStart()
{
    int exe = openDaemon(daemonPath);
    if (exe < 0)
        return -1;
    const char* argv[] = {"execHost", myname.c_str(), nullptr};
    pid_t pid = fork();
    if (pid < 0) {
        syslog(LOG_ERR, "failed cmdInit");
        close(exe);
        return -1;
    }
    if (pid > 0) {
        close(exe);
        return 0;
    }
    setsid();
    // Nothing of the client but the standard streams reaches the daemon
    // (the program's file itself is kept open for fexecve).
    if (exe > 3)
        close_range(3, unsigned(exe) - 1, 0);
    close_range(unsigned(exe) + 1, ~0U, 0);
    fexecve(exe, const_cast<char* const*>(argv), environ);
    _exit(127);
}

// Replies that nobody waits for (their client died) would otherwise be
// taken as the answer to the next request.
void ZkUtil::cmdDrainReplies()
{
    ipcMsg stale;
    while (msgrcv(cmdResp, &stale, sizeof stale.mtext, 0, IPC_NOWAIT | MSG_NOERROR) >= 0)
        syslog(LOG_ERR, "cmdExec dropped a stale reply");
}

int ZkUtil::cmdExec(const char* cmd)
{
    if (!cmd)
        cmd = "";
    // A cut line would run something else than asked for (a lost redirect,
    // a shorter path to remove): it is refused whole.
    size_t length = strnlen(cmd, maxLine + 1);
    if (length > maxLine) {
        syslog(LOG_ERR, "%s refuses a line longer than %zu characters", "cmdExec", maxLine);
        printf("%s refused: line longer than %zu characters\n", "cmdExec", maxLine);
        return -1;
    }
    pthread_mutex_lock(&cmdLock);
    cmdDrainReplies();
    ipcMsg msg;
    msg.mtype = cmdRequestType;
    memcpy(msg.mtext, cmd, length + 1);
    size_t size = length + 1;
    int rc;
    while ((rc = msgsnd(cmdSend, &msg, size, 0)) < 0 && errno == EINTR) {
    }
    if (rc < 0) {
        syslog(LOG_ERR, "%s IPC send error %s", "cmdExec", strerror(errno));
        pthread_mutex_unlock(&cmdLock);
        return -1;
    }
    ssize_t n;
    while ((n = msgrcv(cmdResp, &msg, sizeof msg.mtext, 0, MSG_NOERROR)) < 0 && errno == EINTR) {
    }
    int status = -1;
    if (n < 0)
        syslog(LOG_ERR, "ipc rx fail %s", strerror(errno));
    else if (n != sizeof status)
        syslog(LOG_ERR, "ipc resp wrong len");
    else
        memcpy(&status, msg.mtext, sizeof status);
    pthread_mutex_unlock(&cmdLock);
    if (n == sizeof status)
        printf("%s <%s> <%d>\n", "cmdExec", traceText(cmd).c_str(), status);
    return status;
}

void ZkUtil::cmdAnswer(int status)
{
    ipcMsg reply;
    reply.mtype = cmdReplyType;
    memcpy(reply.mtext, &status, sizeof status);
    for (int tries = 0; tries < 2; ++tries) {
        int rc;
        while ((rc = msgsnd(cmdResp, &reply, sizeof status, 0)) < 0 && errno == EINTR) {
        }
        if (rc == 0)
            return;
        int e = errno;
        syslog(LOG_ERR, "%s IPC send error %s", "cmdLoop", strerror(e));
        // The reply queue was removed and made again: answer on the new one.
        if ((e != EIDRM && e != EINVAL) || cmdReopen() != 0)
            return;
    }
}

// After the queues were removed: the pair of the same identifier again.
int ZkUtil::cmdReopen()
{
    if (cmdOpen(myname.c_str()) != 0) {
        syslog(LOG_ERR, "%s failed to create ipc msg q", "cmdInit");
        return -1;
    }
    return 0;
}

void ZkUtil::cmdLoop()
{
    printf("%s start\n", "cmdLoop");
    prctl(PR_SET_NAME, "execHost", 0, 0, 0);
    ipcMsg msg;
    for (;;) {
        ssize_t n = msgrcv(cmdSend, &msg, sizeof msg.mtext, 0, 0);
        if (n < 0) {
            int e = errno;
            if (e == EINTR)
                continue;
            if (e == E2BIG) {
                // Longer than any command line: take it off the queue
                // unrun, and answer so that its sender is not left waiting.
                if (msgrcv(cmdSend, &msg, sizeof msg.mtext, 0, IPC_NOWAIT | MSG_NOERROR) >= 0) {
                    syslog(LOG_ERR, "cmdLoop dropped an oversized request");
                    cmdAnswer(-1);
                }
                continue;
            }
            syslog(LOG_ERR, "ipc rx fail %s", strerror(e));
            if ((e == EIDRM || e == EINVAL) && cmdReopen() != 0)
                exit(1);
            if (e != EIDRM && e != EINVAL)
                sleep(1);
            continue;
        }
        // A request is its text and the NUL that ends it; one without the
        // NUL may have been cut and is not run.
        if (!memchr(msg.mtext, 0, size_t(n))) {
            syslog(LOG_ERR, "cmdLoop refuses a request without its terminating NUL");
            printf("MSG: %d refused: no terminating NUL\n", int(n));
            fflush(stdout);
            cmdAnswer(-1);
            continue;
        }
        std::string line(msg.mtext, strnlen(msg.mtext, size_t(n)));
        printf("MSG: %d\n", int(n));
        printf("MSG: %s\n", traceText(line).c_str());
        fflush(stdout);
        cmdAnswer(system(line.c_str()));
    }
}
