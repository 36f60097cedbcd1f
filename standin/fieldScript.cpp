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
    {"numOutputs", &SharedConfig::numOutputs},
    {"rtaInput", &SharedConfig::rtaInput},
};

// Per-output tables: "set mapChs <output> <value>", output 0-based.
struct arrayField {
    const char* name;
    int32_t (SharedConfig::*member)[24];
};

const arrayField arrayFields[] = {
    {"mapChs", &SharedConfig::mapChs},
    {"mapIds", &SharedConfig::mapIds},
};

bool parseLong(const std::string& text, long lo, long hi, long* v)
{
    char* end = nullptr;
    errno = 0;
    *v = strtol(text.c_str(), &end, 10);
    return !text.empty() && !*end && !errno && *v >= lo && *v <= hi;
}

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
        long v = 0;
        if (!parseLong(value, INT32_MIN, INT32_MAX, &v))
            return *why = "expected a decimal value", false;
        cf->*f.member = int32_t(v);
        return true;
    }
    const size_t gap = value.find(' ');
    const std::string first = value.substr(0, gap);
    const std::string rest = gap == std::string::npos ? std::string() : value.substr(gap + 1);
    for (const arrayField& f : arrayFields) {
        if (name != f.name)
            continue;
        long i = 0, v = 0;
        if (!parseLong(first, 0, 23, &i) || !parseLong(rest, INT32_MIN, INT32_MAX, &v))
            return *why = "expected an index 0..23 and a decimal value", false;
        (cf->*f.member)[i] = int32_t(v);
        return true;
    }
    if (name == "chanNames") {
        long i = 0;
        if (!parseLong(first, 0, 15, &i))
            return *why = "expected a channel index 0..15 and a name", false;
        memset(cf->chanNames[i], 0, sizeof cf->chanNames[i]);
        strncpy(cf->chanNames[i], rest.c_str(), sizeof cf->chanNames[i] - 1);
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
