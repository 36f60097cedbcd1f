// Writing a splash image into the boot flash.
#include "core/zkutil.h"

#include "core/platform/splashFlash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Reads up to n bytes, short only at the end of the file; -1 on error.
ssize_t readFull(int fd, char* buf, size_t n)
{
    size_t got = 0;
    while (got < n) {
        ssize_t r = read(fd, buf + got, n - got);
        if (r == 0)
            break;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        got += size_t(r);
    }
    return ssize_t(got);
}

// The file, opened; closed again with the object.
struct openFile {
    int fd;
    explicit openFile(int f) : fd(f) {}
    ~openFile()
    {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

int ZkUtil::loadSplash(const char* filename)
{
    openFile in(open(filename, O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) {
        syslog(LOG_ERR, "loadSplash open-in bad %s\n", strerror(errno));
        return -1;
    }
    char page[splashPage];
    ssize_t n = readFull(in.fd, page, sizeof page);
    if (n < splashPage) {
        syslog(LOG_ERR, n < 0 ? "read fail" : "short file\n");
        return -1;
    }
    uint32_t marker = uint32_t(uint8_t(page[0])) | uint32_t(uint8_t(page[1])) << 8 |
                      uint32_t(uint8_t(page[2])) << 16 | uint32_t(uint8_t(page[3])) << 24;
    if (marker != splashMarker) {
        syslog(LOG_ERR, "splash-file bad magic");
        return -1;
    }
    splashFlash& flash = splashFlash::get();
    struct stat sb;
    long block = flash.eraseSize();
    if (fstat(in.fd, &sb) != 0 || block <= 0) {
        syslog(LOG_ERR, "splash area size unknown");
        return -1;
    }
    // Whole pages are written, so the padded size must fit.
    long padded = (long(sb.st_size) + splashPage - 1) / splashPage * splashPage;
    if (padded > block * splashBlocks) {
        syslog(LOG_ERR, "splash file too large (%ld bytes)", long(sb.st_size));
        return -1;
    }
    if (lseek(in.fd, 0, SEEK_SET) != 0) {
        syslog(LOG_ERR, "read fail");
        return -1;
    }

    syslog(LOG_INFO, "erasing splash flash");
    if (flash.erase(splashOffset, splashBlocks) != 0) {
        syslog(LOG_ERR, "erase splash flash fail");
        return -1;
    }
    syslog(LOG_INFO, "writing splash flash");
    openFile out(open(flash.device(), O_WRONLY | O_CLOEXEC));
    if (out.fd < 0 || lseek(out.fd, splashOffset, SEEK_SET) != splashOffset) {
        syslog(LOG_ERR, "open mtd0 fail");
        return -1;
    }
    for (;;) {
        n = readFull(in.fd, page, sizeof page);
        if (n < 0) {
            syslog(LOG_ERR, "read fail");
            return -1;
        }
        if (n == 0)
            break;
        memset(page + n, 0xff, sizeof page - size_t(n));  // as erased flash
        ssize_t w = write(out.fd, page, sizeof page);
        printf("ret %d\n", int(w));
        if (w != splashPage) {
            syslog(LOG_ERR, "write fail");
            return -1;
        }
        if (n < splashPage)
            break;
    }
    if (close(out.fd) != 0) {
        out.fd = -1;
        syslog(LOG_ERR, "write fail");
        return -1;
    }
    out.fd = -1;
    return 0;
}
