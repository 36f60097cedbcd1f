#include "core/zkKnob.h"

#include "core/zkInput.h"

zkKnob::zkKnob() = default;

void zkKnob::processKnob(int delta, int)
{
    if (!overlayCount && target && delta)
        target->knobEvent(delta);
}

zkInput* zkKnob::grab(zkInput* screen)
{
    zkInput* old = target;
    target = screen;
    return old;
}

void zkKnob::release(zkInput* screen)
{
    if (target == screen)
        target = nullptr;
}

void zkKnob::restore(zkInput* screen)
{
    target = screen;
}
