/*
 * Receives each message already waiting in the notice queue, without blocking, as texts in arrival
 * order.
 */
#include "noticeLog.h"

#include "core/ipcMsg.h"
#include "core/zkIpc.h"

#include <sys/ipc.h>
#include <sys/msg.h>
#include <cstring>

std::vector<std::string> noticeLog::drain()
{
    std::vector<std::string> out;
    int q = msgget(zkIpc::queueKey, 0);
    if (q < 0)
        return out;
    ipcMsg m;
    ssize_t n;
    while ((n = msgrcv(q, &m, sizeof m.mtext, 0, IPC_NOWAIT)) > 0)
        out.emplace_back(m.mtext, strnlen(m.mtext, size_t(n)));
    return out;
}
