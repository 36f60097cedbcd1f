// Settings that tests put into the unit through the stand-in's script:
// "set <field> <value>" writes one field of the shared block by its name
// (integers in decimal, texts as the rest of the line); arrays take an
// index first: "set mapChs 3 5", "set chanName 0 Left"; "set board2Revision
// 6" is the hardware revision of board record 2.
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
