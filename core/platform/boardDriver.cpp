/*
 * Opens the board driver and forwards ioctl requests, returning each system call's result
 * unchanged.
 */
#include "core/platform/boardDriver.h"

#include <fcntl.h>
#include <sys/ioctl.h>

int boardDriver::open()
{
    return ::open("/dev/zk", O_RDWR | O_CLOEXEC);
}

int boardDriver::request(int fd, unsigned long code, int* arg)
{
    return arg ? ::ioctl(fd, code, arg) : ::ioctl(fd, code);
}
