// The matrix decoder and bass enhancement switches (cf.matrixEn, cf.obeEn)
// are single settings of the processor that several setup screens show:
// the film options, the matrix and the non-sync screens. They all toggle
// and draw them by this one rule: a switch is on for any non-zero value, a
// tap turns 0 into 1 and any other value into 0, writing the field first
// and sending its notice right after.
#pragma once

#include "core/notice.h"

class controlSet;

class sharedSwitch {
public:
    // The value a tap leaves: 1 from 0, else 0.
    static int toggled(int value) { return value == 0 ? 1 : 0; }
    // Drawn on (blue) for any non-zero value.
    static bool isOn(int value) { return value != 0; }

    // Toggles the field of a notice (notices::matrixEn, notices::obeEn)
    // and sends the notice; false when there is no block.
    static bool toggle(const notice& n);
    // The field's current value (0 without a block).
    static int value(const notice& n);
    // Gives a square control of a screen the look of the field's value.
    static void show(controlSet& controls, int id, const notice& n);
};
