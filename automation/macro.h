// A named list of actions that events, buttons and other macros run.
#pragma once

#include "macroAction.h"

#include <string>
#include <vector>

struct macro {
    std::string name;           // never empty in a loaded model
    std::vector<macroAction> actions;
};
