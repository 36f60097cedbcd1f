#include "setup.h"

#include "core/cmd.h"
#include "core/zk.h"

#include <cstdio>

namespace {

constexpr unsigned sources(int first, int last)
{
    unsigned bits = 0;
    for (int s = first; s <= last; ++s)
        bits |= 1u << s;
    return bits;
}

// Input sources (bit numbered by source id) that allow setup screens 1 to
// 13; the screens above 13 do not depend on the source.
constexpr unsigned validSources[14] = {
    0,                                  // unused
    0,                                  // 1
    sources(1, 14),                     // 2
    sources(1, 5),                      // 3
    sources(2, 3),                      // 4
    sources(2, 4),                      // 5
    sources(6, 8),                      // 6
    sources(6, 8),                      // 7
    sources(9, 14),                     // 8
    sources(9, 14),                     // 9
    sources(5, 5),                      // 10
    sources(5, 5),                      // 11
    sources(2, 3) | sources(5, 5),      // 12
    0,                                  // 13
};

} // namespace

screenSetup::screenSetup() : homeScreen("Setup")
{
    connect(this, &homeScreen::homePressed, this, [this] { emit cs(0); });
    if (cmdProc)
        connect(cmdProc, &zkCmd::setScreen, this, &screenSetup::setScreen);
    showScreen(rootScreen);
}

int screenSetup::screenValid(int id, int source)
{
    if (id <= 0 || id > 13)
        return 1;
    if (source < 0 || source > 31)
        return 0;
    return (validSources[id] >> source) & 1u;
}

void screenSetup::enableNavButtons(int on)
{
    navEnabled = on;
    homeEnabled = on != 0;
    update(0, 420, 800, 60);
}

void screenSetup::setScreen(int id)
{
    if (id == 0)
        return;
    if (!screenValid(id, cf ? cf->source : 0)) {
        puts("invalid screen for this format");
        return;
    }
    if (id == backScreen) {
        if (backIds.size() < 2)
            return;
        backIds.pop_back();
        current = backIds.back();
        return;
    }
    showScreen(id);
}

void screenSetup::showScreen(int id)
{
    current = id;
    if (backIds.empty() || backIds.back() != id)
        backIds.push_back(id);
    if (backIds.size() > size_t(backListSize))
        backIds.erase(backIds.begin());
}
