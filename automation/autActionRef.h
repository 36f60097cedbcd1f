// Which action the action editor is to edit (st.autEditAction): an action
// of a macro by position, or the own action of the event editor's working
// copy. Positions are only good for the model load they were taken in
// (automation::generation()); a reload makes the handle stale.
#pragma once

#include <cstdint>

struct autActionRef {
    enum kind_t : int32_t { none = 0, macroStep = 1, eventDraft = 2 };

    kind_t kind = none;
    int32_t macroIndex = -1;
    int32_t actionIndex = -1;
    uint32_t generation = 0;

    bool isSet() const { return kind != none; }
    void clear() { *this = autActionRef(); }
};
