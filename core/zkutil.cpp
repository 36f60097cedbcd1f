#include "core/zkutil.h"

#include <cstdio>

const char* ZkUtil::hdmiCommonFormat(int hRes, int vRes, int interlaced)
{
    static const struct {
        int h, v, i;
        const char* desc;
    } names[] = {{1920, 1080, 0, "1080p"}, {1920, 1080, 1, "1080i"}, {1280, 720, 0, "720p"}};
    for (const auto& n : names)
        if (n.h == hRes && n.v == vRes && n.i == interlaced)
            return n.desc;
    static char buf[30];
    snprintf(buf, sizeof buf, "%dx%d%c", hRes, vRes, interlaced ? 'i' : 'p');
    return buf;
}
