/*
 * Attaches the process to the System V shared memory block it shares with the engine and publishes
 * it as cf. initCf tries to create the block exclusively and falls back to the existing one with
 * the same key. It zeroes only a block it created, then resets the fields that must not carry over
 * into a new run of this program.
 */
#include "sharedBlock.h"
#include "state.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

SharedConfig* cf = nullptr;

namespace {

// The block carries passwords: only this user and its group (the engine)
// may use it.
constexpr int shmMode = 0660;

[[noreturn]] void shmFailed()
{
    fprintf(stderr, "zk47 shm %s\n", strerror(errno));
    exit(1);
}

void resetStartupFields()
{
    cf->fader = 101;
    for (auto& name : cf->chanNames)
        name[0] = 0;
    for (auto& name : cf->autButtonNames)
        name[0] = 0;
    for (auto& name : cf->autButtonMacros)
        name[0] = 0;
    if (cf->restartPending) {
        cf->restartAck = 1;
        cf->vuEnable = 0;
        cf->restartAux = 0;
        cf->restartPending = 0;
    }
    st.loggedIn = 0;
    st.loginExpire = 0;
}

} // namespace

int initCf()
{
    bool fresh = true;
    // IPC_EXCL tells whether this process made the block, and so whether the block must be zeroed.
    int id = shmget(shmKey, shmSize, IPC_CREAT | IPC_EXCL | shmMode);
    if (id < 0) {
        fresh = false;
        id = shmget(shmKey, shmSize, shmMode);
        if (id < 0)
            shmFailed();
        // The lookup also accepts a larger block; its layout is not ours.
        struct shmid_ds ds;
        if (shmctl(id, IPC_STAT, &ds) != 0)
            shmFailed();
        if (ds.shm_segsz != size_t(shmSize)) {
            errno = EINVAL;
            shmFailed();
        }
    }
    puts(fresh ? "gui:fresh" : "gui:reuse");
    fflush(stdout);
    void* addr = shmat(id, nullptr, 0);
    if (addr == reinterpret_cast<void*>(-1))
        shmFailed();
    cf = static_cast<SharedConfig*>(addr);
    if (fresh)
        memset(addr, 0, shmSize);
    fprintf(stderr, "  zk47app%52sshm %lx\n", "", reinterpret_cast<unsigned long>(addr));
    // This must come after cf is set, because the reset writes through it.
    resetStartupFields();
    return 0;
}
