// A shared block with a protected page right after its 0x18000 bytes, so
// that a read or write past the end of the block faults at once inside the
// test instead of passing unnoticed. Either a fresh zeroed block of its own
// (mmap, then mprotect of the last page), or the stand-in engine's block
// attached again at such a place (the engine keeps writing it).
#pragma once

#include "core/sharedConfig.h"

#include <cstddef>

class guardedBlock {
public:
    guardedBlock() = default;
    ~guardedBlock();
    guardedBlock(const guardedBlock&) = delete;
    guardedBlock& operator=(const guardedBlock&) = delete;

    // A zeroed block of its own; null when it could not be made.
    SharedConfig* fresh();
    // The engine's block (key 42528) attached before the guard page; null
    // when there is no such segment.
    SharedConfig* attachShared();

    SharedConfig* block() const { return cfg; }
    // The first byte past the block: reading or writing it faults.
    volatile char* guard() const;

    static std::size_t pageSize();

private:
    void release();
    void* base = nullptr;
    std::size_t length = 0;
    bool attached = false;
    SharedConfig* cfg = nullptr;
};
