#include "setup/filterSlotName.h"

#include <climits>
#include <cstring>

namespace {

const char suffix[] = ".filter";
constexpr size_t suffixLen = sizeof suffix - 1;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A cursor over the bytes of the name; never reads at or past end.
struct reader {
    const char* p;
    const char* end;

    bool more() const { return p < end; }
    char peek() const { return *p; }
    void skipBlanks()
    {
        while (more() && isBlank(peek()))
            ++p;
    }
    // Optional sign: true when it was a minus.
    bool sign()
    {
        if (more() && (peek() == '+' || peek() == '-'))
            return *p++ == '-';
        return false;
    }
    bool take(char c)
    {
        if (!more() || peek() != c)
            return false;
        ++p;
        return true;
    }
};

// Like "%d": blanks, a sign, at least one digit; refuses values outside int.
bool readDecimal(reader& r, int* out)
{
    r.skipBlanks();
    const bool minus = r.sign();
    long long v = 0;
    int digits = 0;
    while (r.more() && r.peek() >= '0' && r.peek() <= '9') {
        v = v * 10 + (*r.p++ - '0');
        if (v > (long long)INT_MAX + 1)
            return false;
        ++digits;
    }
    if (!digits)
        return false;
    v = minus ? -v : v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    *out = int(v);
    return true;
}

// Like "%x": blanks, a sign, an optional "0x", at least one digit (the
// "0" of a "0x" without digits after it counts); refuses more than 32 bits.
bool readHex(reader& r, uint32_t* out)
{
    r.skipBlanks();
    const bool minus = r.sign();
    uint64_t v = 0;
    int digits = 0;
    if (r.more() && r.peek() == '0' && r.end - r.p >= 3 && (r.p[1] == 'x' || r.p[1] == 'X') &&
        hexDigit(r.p[2]) >= 0)
        r.p += 2;
    while (r.more() && hexDigit(r.peek()) >= 0) {
        v = v * 16 + uint64_t(hexDigit(*r.p++));
        if (v > UINT32_MAX)
            return false;
        ++digits;
    }
    if (!digits)
        return false;
    *out = minus ? uint32_t(0u - uint32_t(v)) : uint32_t(v);
    return true;
}

} // namespace

std::optional<filterSlotName> filterSlotName::parse(const char* name, size_t len)
{
    if (!name)
        return std::nullopt;
    // Cut at the first ".filter"; a name without one is no filter file.
    size_t cut = len;
    bool found = false;
    for (size_t i = 0; i + suffixLen <= len; ++i)
        if (memcmp(name + i, suffix, suffixLen) == 0) {
            cut = i;
            found = true;
            break;
        }
    if (!found)
        return std::nullopt;
    // A zero byte ends the name as it would end a C string.
    const void* nul = memchr(name, 0, cut);
    if (nul)
        cut = size_t(static_cast<const char*>(nul) - name);

    reader r{name, name + cut};
    filterSlotName f;
    if (!readDecimal(r, &f.slot) || !r.take('_') || !readHex(r, &f.mask) || !r.take('_'))
        return std::nullopt;
    const size_t rest = size_t(r.end - r.p);
    if (rest == 0)
        return std::nullopt;
    f.setName.assign(r.p, rest < maxSetName ? rest : maxSetName);
    const long long row = (long long)f.slot + 100LL * (long long)f.mask;
    if (row < INT_MIN || row > INT_MAX)
        return std::nullopt;
    return f;
}

int filterSlotName::rowValue() const
{
    return int((long long)slot + 100LL * (long long)mask);
}

std::string filterSlotName::slotText() const
{
    return std::to_string(slot) + ":";
}

std::string filterSlotName::channelText() const
{
    std::string text;
    for (int bit = 0; bit < 16; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        if (!text.empty())
            text += ',';
        text += std::to_string(bit + 1);
    }
    return text;
}
