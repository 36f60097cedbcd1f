#include "util.h"

#include <sys/stat.h>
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
