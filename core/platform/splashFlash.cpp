/*
 * Names the splash flash device, erases blocks with the flash_erase tool run through the shell,
 * and reads the erase block size from the MTD driver.
 */
#include "core/platform/splashFlash.h"

#include <fcntl.h>
#include <mtd/mtd-user.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

const char* splashFlash::device()
{
    return "/dev/mtd0";
}

int splashFlash::erase(long offset, int count)
{
    char cmd[96];
    snprintf(cmd, sizeof cmd, "flash_erase %s 0x%lx %d", device(), offset, count);
    int status = system(cmd);
    // A failure to run the shell, a death by signal and a nonzero exit all give -1.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

long splashFlash::eraseSize()
{
    int fd = open(device(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    mtd_info_user info = {};
    bool known = ioctl(fd, MEMGETINFO, &info) == 0 && info.erasesize > 0;
    close(fd);
    return known ? long(info.erasesize) : -1;
}
