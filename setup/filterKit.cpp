#include "setup/filterKit.h"
#include "widgets/paintKit.h"

#include "widgets/lwButton.h"

#include <cerrno>
#include <cstdlib>

namespace filterKit {

void style(lwButton& b, fill f)
{
    switch (f) {
    case fill::focus: paintKit::style(b, paintKit::look::focus); break;
    case fill::pink: paintKit::style(b, paintKit::look::pink); break;
    case fill::enabled: paintKit::style(b, paintKit::look::enabled); break;
    default: paintKit::style(b, paintKit::look::channelOff); break;
    }
}

QColor labelColor()
{
    return paintKit::colour(paintKit::role::filterLabel);
}

const gridLine grid[10] = {
    {"20", 20}, {"50", 50}, {"100", 100}, {"200", 200}, {"500", 500},
    {"1K", 1000}, {"2K", 2000}, {"5K", 5000}, {"10K", 10000}, {"20K", 20000},
};

bool doubleTap(int64_t last, int64_t now)
{
    if (last == 0)
        return false;
    const int32_t gap = int32_t(uint32_t(uint64_t(now)) - uint32_t(uint64_t(last)));
    return gap < doubleTapMs;
}

bool typedFrequency(const char* text, int* freq)
{
    // As "%d" reads it (leading blanks, a sign, digits), without its
    // overflow: a number too long for an int is simply out of range.
    if (!text)
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = strtol(text, &end, 10);
    if (end == text || errno || v < minFreq || v > maxFreq)
        return false;
    *freq = int(v);
    return true;
}

} // namespace filterKit
