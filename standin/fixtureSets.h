// A format change as the engine makes it, for the stand-in's script.
#pragma once

#include "core/sharedConfig.h"

#include <string>

namespace standin {

// A new current format: its name and input source, as the engine leaves
// them before it announces CONFIGCHANGED. The name is cut to 19 characters.
void newFormat(SharedConfig* cf, int source, const std::string& name);

} // namespace standin
