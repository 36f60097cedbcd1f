#include "util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/time.h>
#include <cstdio>
#include <cstring>

void strnncpy(char* dst, const char* src, int n)
{
    dst[n] = 0;
    strncpy(dst, src, n);
}

int64_t timeMs()
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    return int64_t(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

bool sameSecret(const char* a, size_t aSize, const char* b, size_t bSize)
{
    // Walks the longer of the two whole; a length difference counts too.
    const size_t n = aSize > bSize ? aSize : bSize;
    unsigned diff = aSize != bSize;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = i < aSize ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < bSize ? static_cast<unsigned char>(b[i]) : 0;
        diff |= unsigned(x ^ y);
    }
    return diff == 0;
}

void secureWipe(void* p, size_t n)
{
    if (p && n)
        explicit_bzero(p, n);
}

const char* utilImageFile(std::string name)
{
    static char path[128];
    static const char* const dirs[] = {"/tmp/%s", "/rwm/%s", "/qmx/img/%s"};
    for (const char* fmt : dirs) {
        snprintf(path, sizeof path, fmt, name.c_str());
        struct stat sb;
        if (stat(path, &sb) == 0)
            return path;
    }
    path[0] = 0;
    return path;
}

std::string fieldText(const char* field, size_t fieldSize)
{
    return std::string(field, strnlen(field, fieldSize));
}

// Writes the whole text to a fresh file beside the target and renames it
// over the target: a reader sees the old record or the new one, never a
// part of either.
bool writeFileAtomically(const std::string& file, const std::string& text)
{
    const std::string tmp = file + ".new";
    unlink(tmp.c_str());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, 0600) == 0 &&
              write(fd, text.data(), text.size()) == ssize_t(text.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(tmp.c_str(), file.c_str()) != 0) {
        unlink(tmp.c_str());
        return false;
    }
    const size_t slash = file.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}
