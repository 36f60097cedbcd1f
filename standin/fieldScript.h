// Settings that tests put into the unit through the stand-in's script:
// "set <field> <value>" writes one field of the shared block by its name
// (integers in decimal, texts as the rest of the line). Tables take an
// index first: "set mapChs <output> <channel>", "set mapIds <output> <code>",
// "set chanNames <channel> <name>" (0-based).
#pragma once

#include "core/sharedConfig.h"

#include <string>

namespace standin {

class fieldScript {
public:
    // Writes the field named by the first word of args; false (with the
    // reason) for an unknown field or a bad value.
    static bool set(SharedConfig* cf, const std::string& args, std::string* why);
};

} // namespace standin
