#include "fieldScript.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace standin {

namespace {

struct intField {
    const char* name;
    int32_t SharedConfig::*member;
};

// The surround, routing and film settings screens share.
const intField intFields[] = {
    {"numChans", &SharedConfig::numChans},
    {"source", &SharedConfig::source},
    {"esMode", &SharedConfig::esMode},
    {"matrixEn", &SharedConfig::matrixEn},
    {"obeEn", &SharedConfig::obeEn},
    {"micRoute", &SharedConfig::micRoute},
    {"nsRoute", &SharedConfig::nsRoute},
    {"nrMode", &SharedConfig::nrMode},
    {"hiMode", &SharedConfig::hiMode},
    {"viMode", &SharedConfig::viMode},
    {"esRoute78", &SharedConfig::esRoute78},
    {"matrix7", &SharedConfig::matrix7},
    {"micLevel", &SharedConfig::micLevel},
    {"nsMicEn", &SharedConfig::nsMicEn},
    // the setup shell's validity and menu rules
    {"navMode", &SharedConfig::navMode},
    {"modelCode", &SharedConfig::modelCode},
    {"diracOption", &SharedConfig::diracOption},
    {"diracVersion", &SharedConfig::diracVersion},
    {"k890Present", &SharedConfig::k890Present},
    {"k618Present", &SharedConfig::k618Present},
    {"hdmiBoardPresent", &SharedConfig::hdmiBoardPresent},
    {"micPower", &SharedConfig::micPower},
    {"hdmiInput", &SharedConfig::hdmiInput},
};

struct textField {
    const char* name;
    char (SharedConfig::*member)[20];
};

const textField textFields[] = {
    {"productName", &SharedConfig::productName},
    {"format", &SharedConfig::format},
};

} // namespace

bool fieldScript::set(SharedConfig* cf, const std::string& args, std::string* why)
{
    const size_t space = args.find(' ');
    const std::string name = args.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : args.substr(space + 1);
    for (const intField& f : intFields) {
        if (name != f.name)
            continue;
        char* end = nullptr;
        errno = 0;
        const long v = strtol(value.c_str(), &end, 10);
        if (value.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX)
            return *why = "expected a decimal value", false;
        cf->*f.member = int32_t(v);
        return true;
    }
    for (const textField& f : textFields) {
        if (name != f.name)
            continue;
        char* dst = cf->*f.member;
        memset(dst, 0, sizeof(cf->*f.member));
        strncpy(dst, value.c_str(), sizeof(cf->*f.member) - 1);
        return true;
    }
    return *why = "no such field", false;
}

} // namespace standin
