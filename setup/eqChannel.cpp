/*
 * Maps the screen's channel number to a 1-based EQ channel and derives the band notice, pink mask
 * and activity bits from it. Each function gives none, -1, 0 or an empty string when cf is null or
 * a number leaves its range.
 */
#include "setup/eqChannel.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"

int eqChannel::feed(int out)
{
    if (!cf || out < 0 || out >= outputs)
        return -1;
    const int p = cf->mapChs[out];
    return p >= 0 && p < channels ? p : -1;
}

int eqChannel::of(int number, int input)
{
    // Example: number 3 on the line output reads mapChs[2]. An entry of 5 gives 6, while -1 or 16
    // gives feed -1 and so none.
    if (input == lineOut)
        return number >= 1 ? feed(number - 1) + 1 : none;
    return valid(number) ? number : none;
}

int eqChannel::current()
{
    return cf ? of(st.curChannel, cf->rtaInput) : none;
}

std::string eqChannel::bandNotice(int chan)
{
    if (!valid(chan))
        return std::string();
    // 10 gives '9', 11 gives 'A' and 16 gives 'F'.
    const char c = chan <= 10 ? char('0' + chan - 1) : char('A' + chan - 11);
    return std::string(notices::eqBands.text) + c;
}

uint32_t eqChannel::pinkMask(int chan)
{
    return valid(chan) ? uint32_t(1) << (chan - 1) : 0;
}

bool eqChannel::hasEq(int chan)
{
    if (!cf || !valid(chan))
        return false;
    const int i = chan - 1;
    if (cf->bassGains[i] || cf->trebleGains[i])
        return true;
    for (int b = 0; b < bands; ++b)
        if (cf->eqBands[i][b])
            return true;
    return false;
}

uint32_t eqChannel::activityMask()
{
    if (!cf)
        return 0;
    const int n = cf->numOutputs < 0 ? 0 : cf->numOutputs > outputs ? outputs : cf->numOutputs;
    uint32_t mask = 0;
    for (int i = 0; i < n; ++i)
        if (hasEq(feed(i) + 1))
            mask |= uint32_t(1) << i;
    return mask;
}
