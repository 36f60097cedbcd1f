/*
 * Places a shared configuration block right in front of an inaccessible page. fresh() maps private
 * anonymous memory of block size plus one page and protects that last page. attachShared()
 * reserves the same length as PROT_NONE and lays the existing System V segment over its start.
 * release() undoes either, so each call starts from nothing.
 */
#include "guardedBlock.h"

#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

std::size_t guardedBlock::pageSize()
{
    return std::size_t(sysconf(_SC_PAGESIZE));
}

guardedBlock::~guardedBlock()
{
    release();
}

void guardedBlock::release()
{
    // Only an attached segment needs shmdt; the munmap then drops the whole reservation, guard
    // page included.
    if (attached && cfg)
        shmdt(cfg);
    if (base)
        munmap(base, length);
    base = nullptr;
    cfg = nullptr;
    attached = false;
}

SharedConfig* guardedBlock::fresh()
{
    release();
    length = shmSize + pageSize();
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    base = p;
    // Anonymous mappings come zeroed, so the block starts zeroed; only the page after it loses
    // access.
    if (mprotect(static_cast<char*>(p) + shmSize, pageSize(), PROT_NONE) != 0) {
        release();
        return nullptr;
    }
    cfg = static_cast<SharedConfig*>(p);
    return cfg;
}

SharedConfig* guardedBlock::attachShared()
{
    release();
    const int id = shmget(shmKey, shmSize, 0);
    if (id < 0)
        return nullptr;
    // Reserve the block and its guard page inaccessible, then lay the
    // segment over the first part of the reservation.
    length = shmSize + pageSize();
    void* p = mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    base = p;
    // SHM_REMAP lets shmat replace the reserved mapping at p instead of refusing an address
    // already in use.
    void* at = shmat(id, p, SHM_REMAP);
    if (at == reinterpret_cast<void*>(-1)) {
        release();
        return nullptr;
    }
    attached = true;
    cfg = static_cast<SharedConfig*>(at);
    return cfg;
}

volatile char* guardedBlock::guard() const
{
    // Null when nothing is mapped.
    return cfg ? reinterpret_cast<volatile char*>(cfg) + shmSize : nullptr;
}
