/*
 * Reads a switch through notices::field, which yields null without a block; toggle writes the
 * flipped value through notices::commit.
 */
#include "setup/sharedSwitch.h"

#include "widgets/controlSet.h"

bool sharedSwitch::toggle(const notice& n)
{
    const int32_t* f = notices::field(n);
    if (!f)
        return false;
    notices::commit(n, toggled(*f));
    return true;
}

int sharedSwitch::value(const notice& n)
{
    const int32_t* f = notices::field(n);
    return f ? *f : 0;
}

void sharedSwitch::show(controlSet& controls, int id, const notice& n)
{
    controls.setOn(id, isOn(value(n)));
}
