/*
 * Remounts the flash file system at /rwm in place, switching it between read-only and writable.
 */
#include "core/platform/rwmMount.h"

#include <sys/mount.h>

int rwmMount::remount(bool writable)
{
    unsigned long flags = MS_REMOUNT | (writable ? 0 : MS_RDONLY);
    return mount("/dev/mtdblock6", "/rwm", "jffs2", flags, nullptr);
}
