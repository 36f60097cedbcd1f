/*
 * Writes one field of the shared block, named by the first word of a scripting argument. An
 * "aes67" prefix is handed to setAes67 first; the other names are tried in a fixed order: plain
 * 32-bit integers, hdmi2Support, bit words, indexed arrays, channel names, board 2's revision,
 * then fixed texts. The first entry whose name matches decides how the rest is parsed, so a name
 * found in an earlier table never reaches a later one. Every failure returns false with a reason
 * in why and leaves the block unchanged.
 */
#include "fieldScript.h"

#include "aes67Fields.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace standin {

namespace {

// Maps a script name to a signed 32-bit member of SharedConfig, written through the pointer to
// member as cf->*member.
struct fieldScriptIntField {
    const char* name;
    int32_t SharedConfig::*member;
};

// The surround, routing and film settings screens share.
const fieldScriptIntField fieldScriptIntFields[] = {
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
    // System Setup, HDMI status and surround decoder
    {"ssTime", &SharedConfig::ssTime},
    {"ssMode", &SharedConfig::ssMode},
    {"digOutRate", &SharedConfig::digOutRate},
    {"digOutEnable", &SharedConfig::digOutEnable},
    {"mapLoChanToHi", &SharedConfig::mapLoChanToHi},
    {"mapK719Out", &SharedConfig::mapK719Out},
    {"faderModeFmt", &SharedConfig::faderModeFmt},
    {"lcdBright", &SharedConfig::lcdBright},
    {"k719Present", &SharedConfig::k719Present},
    {"numOutputs", &SharedConfig::numOutputs},
    {"hdmiBoardType", &SharedConfig::hdmiBoardType},
    {"hdmiStatusChanged", &SharedConfig::hdmiStatusChanged},
    {"hdmiReplyReady", &SharedConfig::hdmiReplyReady},
    {"dtsOptions", &SharedConfig::dtsOptions},
    {"spkrs", &SharedConfig::spkrs},
    {"neo6", &SharedConfig::neo6},
    {"neo6Mode", &SharedConfig::neo6Mode},
    {"phantomCenter", &SharedConfig::phantomCenter},
    {"directMode", &SharedConfig::directMode},
    {"decoderNative", &SharedConfig::decoderNative},
    {"decoderLfeBoost", &SharedConfig::decoderLfeBoost},
    // delays, fades, bass extension, channels and outputs
    {"globalDelay", &SharedConfig::globalDelay},
    {"surrOffset", &SharedConfig::surrOffset},
    {"surroundDelay", &SharedConfig::surroundDelay},
    {"fmtTrim", &SharedConfig::fmtTrim},
    {"hiDelay", &SharedConfig::hiDelay},
    {"fadeIn", &SharedConfig::fadeIn},
    {"fadeOut", &SharedConfig::fadeOut},
    {"optAltInput", &SharedConfig::optAltInput},
    {"obeGain", &SharedConfig::obeGain},
    {"obeFreq", &SharedConfig::obeFreq},
    {"numOutputs", &SharedConfig::numOutputs},
    // levels and third-octave EQ
    {"rtaInput", &SharedConfig::rtaInput},
};

// Maps a script name to an unsigned 32-bit member; the value is read in decimal only,
// 0..UINT32_MAX.
struct bitsField {
    const char* name;
    uint32_t SharedConfig::*member;
};

const bitsField bitsFields[] = {
    {"obePink", &SharedConfig::obePink},
    {"vuChans", &SharedConfig::vuChans},
    {"chansDisable", &SharedConfig::chansDisable},
};

// Per-channel and per-output settings: "set <name> <index> <value>".
struct arrayField {
    // The arguments after the name are an index and then a value.
    const char* name;
    // Returns the array's first element for this block; count bounds the index, e.g. chDelays
    // takes 0..15 and rejects 16.
    int32_t* (*at)(SharedConfig* cf);
    int count;
};

const arrayField arrayFields[] = {
    {"mapChs", [](SharedConfig* cf) { return cf->mapChs; }, 24},
    {"mapIds", [](SharedConfig* cf) { return cf->mapIds; }, 24},
    {"chDelays", [](SharedConfig* cf) { return cf->chDelays; }, 16},
    {"outputDelays", [](SharedConfig* cf) { return cf->outputDelays; }, 24},
};

// Reads the whole text as a decimal number within lo..hi inclusive: empty text, trailing
// characters or overflow (errno set by strtoll) fail and leave out untouched, so "-1" with lo 0 or
// "7x" is refused.
bool parseInt(const std::string& text, long long lo, long long hi, int64_t* out)
{
    char* end = nullptr;
    errno = 0;
    const long long v = strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end || errno || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// A member that is an array of 20 chars, so sizeof(cf->*member) is 20 and a text keeps at most 19
// characters and its NUL.
struct textField {
    const char* name;
    char (SharedConfig::*member)[20];
};

const textField textFields[] = {
    {"productName", &SharedConfig::productName},
    {"format", &SharedConfig::format},
    {"profile", &SharedConfig::profile},
};

} // namespace

bool fieldScript::set(SharedConfig* cf, const std::string& args, std::string* why)
{
    // Splits at the first space only: without one the whole argument is the name and the value is
    // empty, which every numeric kind then refuses.
    const size_t space = args.find(' ');
    const std::string name = args.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : args.substr(space + 1);
    // Any name starting with "aes67" goes to setAes67, even one that no other table knows.
    if (name.rfind("aes67", 0) == 0)
        return setAes67(cf, name, value, why);
    for (const fieldScriptIntField& f : fieldScriptIntFields) {
        if (name != f.name)
            continue;
        char* end = nullptr;
        errno = 0;
        // strtol gives a long, which may be wider than 32 bits, so the explicit INT32 bounds are
        // what reject "3000000000"; *end rejects "12x".
        const long v = strtol(value.c_str(), &end, 10);
        if (value.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX)
            return *why = "expected a decimal value", false;
        cf->*f.member = int32_t(v);
        return true;
    }
    if (name == "hdmi2Support") {
        char* end = nullptr;
        errno = 0;
        // Base 0 takes the C prefixes, so "0x10" and "16" both store 16, and a leading 0 means
        // octal.
        const unsigned long v = strtoul(value.c_str(), &end, 0);
        if (value.empty() || *end || errno || v > UINT32_MAX)
            return *why = "expected a number", false;
        cf->hdmi2Support = uint32_t(v);
        return true;
    }
    for (const bitsField& f : bitsFields) {
        int64_t v = 0;
        if (name != f.name)
            continue;
        if (!parseInt(value, 0, UINT32_MAX, &v))
            return *why = "expected a decimal value", false;
        cf->*f.member = uint32_t(v);
        return true;
    }
    // The indexed forms split the value again: "set mapChs 3 5" gives indexText "3" and rest "5".
    const size_t gap = value.find(' ');
    const std::string indexText = value.substr(0, gap);
    const std::string rest = gap == std::string::npos ? std::string() : value.substr(gap + 1);
    for (const arrayField& f : arrayFields) {
        int64_t index = 0, v = 0;
        if (name != f.name)
            continue;
        // The index is range-checked against this array's count before the write, so it never goes
        // past the array.
        if (!parseInt(indexText, 0, f.count - 1, &index) || !parseInt(rest, INT32_MIN, INT32_MAX, &v))
            return *why = "expected an index and a decimal value", false;
        f.at(cf)[index] = int32_t(v);
        return true;
    }
    // Both spellings reach the same table of 16 names, indexed 0..15.
    if (name == "chanName" || name == "chanNames") {
        int64_t index = 0;
        if (!parseInt(indexText, 0, 15, &index))
            return *why = "expected a channel index 0..15", false;
        // Zeroing first and copying at most size-1 bytes keeps the name NUL-terminated and padded;
        // longer names are cut, and the rest may hold spaces.
        memset(cf->chanNames[index], 0, sizeof cf->chanNames[index]);
        strncpy(cf->chanNames[index], rest.c_str(), sizeof cf->chanNames[index] - 1);
        return true;
    }
    if (name == "board2Revision") {   // the hardware revision of board record 2
        int64_t v = 0;
        if (!parseInt(value, INT32_MIN, INT32_MAX, &v))
            return *why = "expected a decimal value", false;
        // Only the hardware revision of board record 2 is scriptable here.
        cf->boards[2].hwRevision = int32_t(v);
        return true;
    }
    for (const textField& f : textFields) {
        if (name != f.name)
            continue;
        char* dst = cf->*f.member;
        // The value is the whole rest of the line, spaces included, cut to 19 characters and
        // zero-padded.
        memset(dst, 0, sizeof(cf->*f.member));
        strncpy(dst, value.c_str(), sizeof(cf->*f.member) - 1);
        return true;
    }
    // Reached only when no table or special name matched.
    return *why = "no such field", false;
}

} // namespace standin
