#include "zkIpc.h"

#include "ipcMsg.h"
#include "util.h"

#include <sys/ipc.h>
#include <sys/msg.h>
#include <syslog.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The shared block next to this queue carries passwords; the engine runs
// as the same user or in the same group.
constexpr int queueMode = 0660;
// How often the sender looks for room while the queue is full.
constexpr auto fullRetry = std::chrono::milliseconds(5);

std::string firstWord(const std::string& text)
{
    return text.substr(0, text.find(' '));
}

} // namespace

zkIpc::zkIpc()
{
    sendQ = msgget(queueKey, IPC_CREAT | queueMode);
    if (sendQ < 0) {
        syslog(LOG_ERR, "failed to create ipc msg q");
        exit(1);
    }
}

zkIpc::~zkIpc()
{
    {
        std::lock_guard<std::mutex> g(lock);
        stopping = true;
        if (!backlog.empty())
            syslog(LOG_ERR, "IPC %zu notices dropped at exit", backlog.size());
    }
    wake.notify_all();
    if (sender.joinable())
        sender.join();
}

int zkIpc::send(std::string text)
{
    char cut[maxText + 1];
    strnncpy(cut, text.c_str(), maxText);
    std::string notice(cut);

    std::lock_guard<std::mutex> g(lock);
    if (backlog.empty()) {
        outcome r = putLocked(notice);
        if (r == outcome::taken)
            return 0;
        if (r == outcome::failed)
            return -1;
    }
    if (backlog.size() >= maxWaiting) {
        syslog(LOG_ERR, "IPC send error: %zu notices wait for the engine, %s dropped", backlog.size(),
               firstWord(notice).c_str());
        printf("IPC send error: %zu notices wait for the engine, %s dropped\n", backlog.size(),
               firstWord(notice).c_str());
        fflush(stdout);
        return -1;
    }
    backlog.push_back(std::move(notice));
    if (!sender.joinable())
        sender = std::thread(&zkIpc::senderLoop, this);
    wake.notify_one();
    return 0;
}

size_t zkIpc::waiting()
{
    std::lock_guard<std::mutex> g(lock);
    return backlog.size();
}

// One try without waiting. A queue that was removed (and perhaps made
// again by the engine) is looked up again and tried once more.
zkIpc::outcome zkIpc::putLocked(const std::string& text)
{
    int error = 0;
    outcome r = tryPutLocked(text, &error);
    if (r == outcome::failed && (error == EINVAL || error == EIDRM)) {
        int again = msgget(queueKey, IPC_CREAT | queueMode);
        if (again >= 0) {
            sendQ = again;
            r = tryPutLocked(text, &error);
        }
    }
    if (r == outcome::failed)
        syslog(LOG_ERR, "IPC send error %s", strerror(error));
    return r;
}

zkIpc::outcome zkIpc::tryPutLocked(const std::string& text, int* error)
{
    ipcMsg msg;
    msg.mtype = noticeType;
    memcpy(msg.mtext, text.c_str(), text.size() + 1);
    int r;
    do {
        r = msgsnd(sendQ, &msg, text.size() + 1, IPC_NOWAIT);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return outcome::taken;
    *error = errno;
    return *error == EAGAIN ? outcome::full : outcome::failed;
}

void zkIpc::senderLoop()
{
    std::unique_lock<std::mutex> g(lock);
    while (!stopping) {
        if (backlog.empty()) {
            wake.wait(g);
            continue;
        }
        outcome r = putLocked(backlog.front());
        if (r == outcome::full)
            wake.wait_for(g, fullRetry);
        else
            backlog.pop_front();    // taken, or refused and dropped
    }
}
