#include "aes67Fields.h"
#include "blockText.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace standin {

namespace {

// Accepts only a whole decimal within lo..hi and writes *out only on success; trailing characters
// or an out-of-range strtoll result (errno set) are refused.
bool number(const std::string& t, long long lo, long long hi, long long* out)
{
    char* end = nullptr;
    errno = 0;
    const long long v = strtoll(t.c_str(), &end, 10);
    // The empty check is needed because strtoll reads "" as 0 with end already at the terminator.
    if (t.empty() || *end || errno || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// Splits at the first space: "3 name Main" gives "3" and "name Main"; with no space, rest is
// empty.
void split(const std::string& s, std::string* first, std::string* rest)
{
    const size_t gap = s.find(' ');
    *first = s.substr(0, gap);
    *rest = gap == std::string::npos ? std::string() : s.substr(gap + 1);
}

// A backslash followed by n becomes a line feed; any other backslash is kept as it is.
std::string lineFeeds(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

struct intField {
    const char* name;
    // A pointer to member lets one loop in setAes67 set any field of the table by its name.
    int32_t SharedConfig::*member;
};
const intField intFields[] = {
    {"aes67Link", &SharedConfig::aes67Link},
    {"aes67PtpState", &SharedConfig::aes67PtpState},
    {"aes67SampleRate", &SharedConfig::aes67SampleRate},
    {"aes67SrcChans", &SharedConfig::aes67SrcChans},
    {"aes67NetMode", &SharedConfig::aes67NetMode},
    {"aes67PtpDomain", &SharedConfig::aes67PtpDomain},
    {"aes67PtpPrefMaster", &SharedConfig::aes67PtpPrefMaster},
    {"aes67VolMode", &SharedConfig::aes67VolMode},
    {"aes67FwRev", &SharedConfig::aes67FwRev},
    {"aes67FwRevAvail", &SharedConfig::aes67FwRevAvail},
};

const char* const sdpText =
    "v=0\n"
    "o=- 1423986 1423994 IN IP4 192.168.10.20\n"
    "s=%s\n"
    "c=IN IP4 239.69.10.%d/32\n"
    "t=0 0\n"
    "a=clock-domain:PTPv2 0\n"
    "m=audio 5004 RTP/AVP 96\n"
    "a=rtpmap:96 L24/48000/8\n"
    "a=sync-time:0\n"
    "a=framecount:48\n"
    "a=ptime:1\n"
    "a=mediaclk:direct=0\n"
    "a=ts-refclk:ptp=IEEE1588-2008:00-1d-c1-ff-fe-12-34-56:0\n"
    "a=recvonly\n";

} // namespace

void fillAes67(SharedConfig* cf)
{
    cf->aes67FwRev = 112;
    cf->aes67FwRevAvail = 114;
    cf->aes67NetMode = 1;
    text(cf->aes67Addrs[0], "192.168.10.20");
    text(cf->aes67Addrs[1], "255.255.255.0");
    text(cf->aes67Addrs[2], "192.168.10.1");
    text(cf->aes67CfgAddrs[0], "192.168.10.20");
    text(cf->aes67CfgAddrs[1], "255.255.255.0");
    text(cf->aes67CfgAddrs[2], "192.168.10.1");
    cf->aes67Link = 1;
    cf->aes67PtpState = 9;
    cf->aes67PtpOffset = -312;
    const uint8_t gm[8] = {0x00, 0x1d, 0xc1, 0xff, 0xfe, 0x12, 0x34, 0x56};
    memcpy(cf->aes67GmId, gm, sizeof gm);
    const char* const names[4] = {"Screen Main", "Surround", "Booth Monitor", "Spare"};
    const int states[4] = {6, 9, 0, 1};
    for (int s = 0; s < 4; ++s) {
        aes67Stream& r = cf->aes67Streams[s];
        text(r.name, names[s]);
        r.enable = s < 2;
        r.autoConf = s != 1;
        // The SDP below uses the same s + 1 in its connection address, and snprintf truncates the
        // text to the size of r.sdp.
        text(r.address, "239.69.10." + std::to_string(s + 1));
        text(r.port, "5004");
        r.state = states[s];
        char sdp[sizeof r.sdp];
        snprintf(sdp, sizeof sdp, sdpText, names[s], s + 1);
        text(r.sdp, sdp);
    }
    cf->aes67PtpDomain = 0;
    cf->aes67PtpPrefMaster = 0;
    // Routes cycle through 0..15, so entries 16..23 repeat 0..7.
    for (int i = 0; i < 24; ++i)
        cf->aes67Routes[i] = i % 16;
    cf->aes67SampleRate = 48000;
    cf->aes67SrcChans = 16;
    cf->aes67VolMode = 0;
}

bool setAes67(SharedConfig* cf, const std::string& name, const std::string& value, std::string* why)
{
    long long v = 0;
    for (const intField& f : intFields) {
        if (name != f.name)
            continue;
        const bool word = name == "aes67FwRev" || name == "aes67FwRevAvail";
        // The firmware revisions also accept 2147483648..4294967295, the unsigned range of a
        // 32-bit word.
        if (!number(value, INT32_MIN, word ? UINT32_MAX : INT32_MAX, &v))
            return *why = "expected a decimal value", false;
        // The value keeps its 32-bit pattern, so 4294967295 is stored as -1.
        cf->*f.member = int32_t(uint32_t(v));
        return true;
    }
    if (name == "aes67PtpOffset") {
        if (!number(value, INT64_MIN, INT64_MAX, &v))
            return *why = "expected a decimal value", false;
        cf->aes67PtpOffset = v;
        return true;
    }
    if (name == "aes67GmId") {
        std::istringstream in(value);
        std::string b;
        uint8_t id[8];
        // Exactly eight words are read and any after the eighth are ignored; the stored id changes
        // only when all eight parse.
        for (int i = 0; i < 8; ++i) {
            if (!(in >> b) || !number(b, 0, 255, &v))
                return *why = "expected 8 bytes in decimal", false;
            id[i] = uint8_t(v);
        }
        memcpy(cf->aes67GmId, id, sizeof id);
        return true;
    }
    std::string index, rest;
    split(value, &index, &rest);
    if (name == "aes67Route") {
        long long i = 0;
        // The value must be one word: "5 1 2" fails because rest "1 2" has trailing text.
        if (!number(index, 0, 23, &i) || !number(rest, INT32_MIN, INT32_MAX, &v))
            return *why = "expected an entry 0..23 and a decimal value", false;
        cf->aes67Routes[i] = int32_t(v);
        return true;
    }
    if (name == "aes67Addr" || name == "aes67CfgAddr") {
        long long i = 0;
        if (!number(index, 0, 2, &i))
            return *why = "expected an entry 0..2", false;
        // The text after the index is stored whole, spaces included, and may be empty.
        text(name == "aes67Addr" ? cf->aes67Addrs[i] : cf->aes67CfgAddrs[i], rest);
        return true;
    }
    if (name == "aes67Stream") {
        long long s = 0;
        std::string field, arg;
        split(rest, &field, &arg);
        if (!number(index, 0, 3, &s))
            return *why = "expected a stream 0..3", false;
        aes67Stream& r = cf->aes67Streams[s];
        if (field == "name")
            return text(r.name, arg), true;
        if (field == "address")
            return text(r.address, arg), true;
        if (field == "port")
            return text(r.port, arg), true;
        if (field == "sdp")
            return text(r.sdp, lineFeeds(arg)), true;
        // The integer fields are picked by pointer so one parse serves all three; any other field
        // name is refused.
        int32_t* word = field == "enable" ? &r.enable : field == "autoConf" ? &r.autoConf
                      : field == "state" ? &r.state : nullptr;
        if (!word)
            return *why = "no such stream field", false;
        if (!number(arg, INT32_MIN, INT32_MAX, &v))
            return *why = "expected a decimal value", false;
        *word = int32_t(v);
        return true;
    }
    return *why = "no such field", false;
}

} // namespace standin
