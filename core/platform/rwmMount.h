// The persistent flash file system: jffs2 on /dev/mtdblock6, mounted at
// /rwm, normally read-only.
#pragma once

#include "core/platform/platformSlot.h"

class rwmMount : public platformSlot<rwmMount> {
public:
    virtual ~rwmMount() = default;

    // Remounts /rwm writable or read-only; 0, or -1 with errno set.
    virtual int remount(bool writable);
};
