// The debugging lock table: records who holds which mutex and gives up on
// a wait after a time-out instead of hanging the program.
#include "core/zkutil.h"

#include <syslog.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

timespec wallClockAfter(int ms)
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    ts.tv_sec += ms / 1000;
    ts.tv_nsec += long(ms % 1000) * 1000000;
    if (ts.tv_nsec >= 1000000000) {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000;
    }
    return ts;
}

bool passed(const timespec& deadline)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec > deadline.tv_sec ||
           (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec);
}

} // namespace

lockT* ZkUtil::lockLookup(pthread_mutex_t* lk)
{
    std::lock_guard<std::mutex> hold(lockReg);
    lockT* free = nullptr;
    for (lockT& e : lockTab) {
        if (e.lk == lk)
            return &e;
        if (!e.lk && !free)
            free = &e;
    }
    if (!free) {
        syslog(LOG_ERR, "CRITICAL lockTab full");
        sleep(unsigned(lockFullPauseS));
        exit(-9);
    }
    free->lk = lk;
    printf("new\n");
    return free;
}

int ZkUtil::lock(pthread_mutex_t* lk, const char* why)
{
    lockT* e = lockLookup(lk);
    const timespec deadline = wallClockAfter(lockTimeoutMs);
    for (;;) {
        int rc = pthread_mutex_timedlock(lk, &deadline);
        if (rc == 0) {
            e->why = why;
            e->locked = 1;
            e->tid = int(pthread_self());
            return 0;
        }
        if (rc == ETIMEDOUT && !passed(deadline)) {
            sleep(1);  // the wall clock was set back: wait on
            continue;
        }
        if (rc == ETIMEDOUT)
            syslog(LOG_ERR, "\n\n\n\n\n\n\nlock Timeout (%s)\n\n\n\n\n", why);
        else
            syslog(LOG_ERR, "\n\n\n\nlock fail %s (%s)\n\n\n\n", strerror(rc), why);
        syslog(LOG_ERR, "Lock is held by %d (%s)", e->tid, e->why ? e->why : "");
        return -1;
    }
}

void ZkUtil::unlock(pthread_mutex_t* lk, const char*)
{
    lockT* e = lockLookup(lk);
    e->locked = 0;
    pthread_mutex_unlock(lk);
}
