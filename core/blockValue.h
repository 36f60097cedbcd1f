// Numbers read from the shared block, made safe to compute with. The block
// is outside input: whatever writes the segment may leave any bit pattern
// in a field (INT_MIN, a count of two billion, a NaN). A screen takes such a
// value through these before arithmetic or drawing, so that nothing can
// overflow or land off the screen: a value outside its field's range is
// taken as the nearest value of the range. Nothing is written back.
#pragma once

#include <cmath>
#include <cstdint>

namespace blockValue {

// v held within lo..hi (lo <= hi); wide, so that a sum or product of block
// values can be held too.
constexpr int clamp(long long v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : int(v);
}

// A float held within lo..hi; an infinity goes to its end of the range and
// a NaN, which has no nearest value, to `nan`.
inline float clamp(float v, float lo, float hi, float nan)
{
    if (std::isnan(v))
        return nan;
    return v < lo ? lo : v > hi ? hi : v;
}

// True when v lies within lo..hi.
constexpr bool inRange(long long v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

// An index read from the block: v when it lies within 0..count-1, else -1.
constexpr int index(long long v, int count)
{
    return v >= 0 && v < count ? int(v) : -1;
}

} // namespace blockValue
