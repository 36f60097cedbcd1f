#include "scAut.h"

#include "automation.h"
#include "core/zk.h"

namespace {

constexpr int oldStyleButtons = 20;

bool oldStyleNames()
{
    if (!cf)
        return false;
    for (int i = 0; i < oldStyleButtons; ++i)
        if (cf->autButtonNames[i][0])
            return true;
    return false;
}

} // namespace

scAut::scAut() : homeScreen("Automation")
{
    connect(this, &homeScreen::homePressed, this, [this] { emit cs(0); });
    if (!aut && oldStyleNames())
        aut = new automation;
}
