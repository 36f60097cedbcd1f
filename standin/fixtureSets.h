// Unit settings a test script may change: "set <name> <value>" writes one
// word of the block by its field name. Only the words listed in
// fixtureSets.cpp can be set.
#pragma once

#include "core/sharedConfig.h"

#include <string>

namespace standin {

// Writes the word; false (and the block unchanged) for an unknown name.
bool fixtureSet(SharedConfig* cf, const std::string& name, long value);

// A new current format: its name and input source, as the engine leaves
// them before it announces CONFIGCHANGED. The name is cut to 19 characters.
void newFormat(SharedConfig* cf, int source, const std::string& name);

} // namespace standin
