#include "fixtureSets.h"

#include <cstring>

namespace standin {

namespace {

const struct {
    const char* name;
    int32_t SharedConfig::*field;
} words[] = {
    {"navMode", &SharedConfig::navMode},
    {"source", &SharedConfig::source},
    {"numChans", &SharedConfig::numChans},
    {"modelCode", &SharedConfig::modelCode},
    {"diracOption", &SharedConfig::diracOption},
    {"diracVersion", &SharedConfig::diracVersion},
    {"k890Present", &SharedConfig::k890Present},
    {"k618Present", &SharedConfig::k618Present},
    {"hdmiBoardPresent", &SharedConfig::hdmiBoardPresent},
    {"micPower", &SharedConfig::micPower},
    {"micRoute", &SharedConfig::micRoute},
    {"nsRoute", &SharedConfig::nsRoute},
    {"hdmiInput", &SharedConfig::hdmiInput},
};

} // namespace

bool fixtureSet(SharedConfig* cf, const std::string& name, long value)
{
    for (const auto& w : words)
        if (name == w.name) {
            cf->*w.field = int32_t(value);
            return true;
        }
    return false;
}

void newFormat(SharedConfig* cf, int source, const std::string& name)
{
    char text[sizeof cf->format] = {};
    strncpy(text, name.c_str(), sizeof text - 1);
    memcpy(cf->format, text, sizeof text);
    cf->source = source;
}

} // namespace standin
