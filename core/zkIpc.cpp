#include "zkIpc.h"

#include "ipcMsg.h"
#include "util.h"

#include <sys/ipc.h>
#include <sys/msg.h>
#include <syslog.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The shared block next to this queue carries passwords; the engine runs
// as the same user or in the same group.
constexpr int queueMode = 0660;

} // namespace

zkIpc::zkIpc()
{
    sendQ = msgget(queueKey, IPC_CREAT | queueMode);
    if (sendQ < 0) {
        syslog(LOG_ERR, "failed to create ipc msg q");
        exit(1);
    }
}

int zkIpc::send(std::string text)
{
    ipcMsg msg;
    msg.mtype = noticeType;
    strnncpy(msg.mtext, text.c_str(), maxText);
    size_t size = strlen(msg.mtext) + 1;
    int r;
    do {
        r = msgsnd(sendQ, &msg, size, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        syslog(LOG_ERR, "IPC send error %s", strerror(errno));
        return -1;
    }
    return 0;
}
