// One automation action: the step of a macro, or the own action of an event.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

struct macroAction {
    // Action types (id).
    enum : int32_t {
        noAction = 0, delay = 1, gpo = 2, format = 3, network = 4, mute = 5, fader = 6,
        serial = 7, setVariable = 8, runMacro = 9, trigger = 10, runCommand = 11,
        lastType = runCommand
    };

    int32_t id = 0;
    int32_t arg1 = 0;
    int32_t arg2 = 0;
    std::string arg3;
    int32_t execState = 0;      // 0 always, 1 when execVar is false, 2 when true
    std::string execVar;
    QString text;               // summary, rebuilt from the fields above

    // A "No Action" with its summary built.
    macroAction();

    // Stores a new type and rebuilds the summary.
    void setId(int newId);
};
