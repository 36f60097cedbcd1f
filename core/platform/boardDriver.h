// The board driver /dev/zk: a microsecond timer and test points, reached
// through ioctl requests.
#pragma once

#include "core/platform/platformSlot.h"

class boardDriver : public platformSlot<boardDriver> {
public:
    virtual ~boardDriver() = default;

    // Opens the driver read-write; the descriptor, or -1.
    virtual int open();

    // One request on an open descriptor; arg is null for a request that
    // carries no data. The ioctl's result.
    virtual int request(int fd, unsigned long code, int* arg);
};
