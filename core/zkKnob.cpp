#include "zkKnob.h"

zkKnob::zkKnob() = default;

void zkKnob::processKnob(int, int) {}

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
