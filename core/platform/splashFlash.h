// The boot flash /dev/mtd0 that holds the splash image, erased with the
// flash_erase tool before it is written.
#pragma once

#include "core/platform/platformSlot.h"

class splashFlash : public platformSlot<splashFlash> {
public:
    virtual ~splashFlash() = default;

    // The flash device that the image is written to.
    virtual const char* device();

    // Erases count erase blocks from offset; 0, or -1 when the erase failed.
    virtual int erase(long offset, int count);

    // The size of one erase block of the device, or -1 when unknown.
    virtual long eraseSize();
};
