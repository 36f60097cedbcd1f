// One automation event: a trigger and what it runs (a macro by name, or an
// action of its own). Names and match strings keep a line break as the two
// characters backslash and n.
#pragma once

#include "macroAction.h"

#include <QString>
#include <cstdint>
#include <string>

struct autEvent {
    // Trigger types (id).
    enum : int32_t { noEvent = 0, gpi = 1, formatChange = 2, serial = 3, button = 4, lastType = 5 };

    int32_t id = 0;
    int32_t arg1 = 0;
    int32_t arg2 = 0;
    std::string arg3;           // format name of a format-change trigger
    std::string match;          // match string of a serial trigger
    std::string macro;          // macro run when hasAction is 0
    std::string name;
    QString evText;             // trigger summary
    QString runText;            // summary of what runs
    int32_t hasAction = 0;
    macroAction action;         // run when hasAction is non-zero
};
