/*
 * Writes a new format into the shared block: the name cut and zero-padded to the field, then the
 * source.
 */
#include "fixtureSets.h"

#include <cstring>

namespace standin {

void newFormat(SharedConfig* cf, int source, const std::string& name)
{
    char text[sizeof cf->format] = {};
    strncpy(text, name.c_str(), sizeof text - 1);
    memcpy(cf->format, text, sizeof text);
    cf->source = source;
}

} // namespace standin
