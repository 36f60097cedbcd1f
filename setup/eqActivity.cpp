/*
 * Scans the block's 16 channels for any non-zero EQ value. The public tests combine the three
 * per-channel helpers in different ways and add the room correction switch and the crossover
 * slopes.
 */
#include "setup/eqActivity.h"

#include "core/sharedConfig.h"

namespace eqActivity {

namespace {

constexpr int channels = 16;

bool bandGain(const SharedConfig& c, int ch)
{
    // Any non-zero band among the 31 counts, whatever its sign.
    for (int b = 0; b < 31; ++b)
        if (c.eqBands[ch][b])
            return true;
    return false;
}

bool shelfGain(const SharedConfig& c, int ch)
{
    return c.bassGains[ch] || c.trebleGains[ch];
}

bool filterOn(const SharedConfig& c, int ch)
{
    for (int f = 0; f < 3; ++f)
        if (c.pFilters[ch][f].on)
            return true;
    return false;
}

} // namespace

bool anyEqActive(const SharedConfig& c)
{
    // Room correction alone makes EQ active, even with every channel flat.
    if (c.diracEnable)
        return true;
    for (int ch = 0; ch < channels; ++ch)
        if ((c.eqEnable && bandGain(c, ch)) || shelfGain(c, ch) || filterOn(c, ch))
            return true;
    return false;
}

bool thirdOctaveActive(const SharedConfig& c)
{
    // When off, there is no scan at all, whatever the channels hold.
    if (!c.eqEnable)
        return false;
    for (int ch = 0; ch < channels; ++ch)
        if (bandGain(c, ch) || shelfGain(c, ch))
            return true;
    return false;
}

bool parametricOn(const SharedConfig& c)
{
    for (int ch = 0; ch < channels; ++ch)
        if (filterOn(c, ch))
            return true;
    return false;
}

bool crossoverSet(const SharedConfig& c)
{
    for (int o = 0; o < channels; ++o)
        if (c.loPassSlopes[o] || c.hiPassSlopes[o])
            return true;
    return false;
}

} // namespace eqActivity
