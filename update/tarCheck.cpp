/*
 * Checks an uncompressed tar archive before it is unpacked over /rwm. rwmTree walks the 512-byte
 * headers in order and verifies each checksum and numeric field. It carries a name from a GNU
 * long-name ('L') or pax ('x') record over to the next member. It refuses any member that is not a
 * plain file or directory, that lies outside rwm/, or that has set-id bits. On refusal it returns
 * false and puts the reason in why, if why is non-null.
 */
#include "update/tarCheck.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace tarCheck {
namespace {

// Tar headers and padded member data both come in units of this size.
constexpr size_t block = 512;
// L, x and g records are read whole into memory, so larger ones are refused.
constexpr uint64_t longNameMax = 65536;     // a GNU long name or a pax record set

bool fail(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
    return false;
}

// A numeric header field: octal digits (space or NUL ended), or base-256
// when the first byte has its top bit set. False when it is neither.
bool number(const unsigned char* f, size_t n, uint64_t* v)
{
    *v = 0;
    // Only a first byte of exactly 0x80 is taken, so negative values are refused; the other n-1
    // bytes are big-endian.
    if (f[0] & 0x80) {
        if (f[0] != 0x80)
            return false;       // negative or too large for us
        for (size_t i = 1; i < n; ++i) {
            // Checked before each 8-bit shift so that no high bits are lost.
            if (*v >> 55)
                return false;
            *v = *v << 8 | f[i];
        }
        return true;
    }
    size_t i = 0;
    while (i < n && f[i] == ' ')
        ++i;
    bool digits = false;
    for (; i < n && f[i] >= '0' && f[i] <= '7'; ++i) {
        // Below 2^60, so *8+7 still fits in 64 bits.
        if (*v >> 60)
            return false;
        *v = *v * 8 + uint64_t(f[i] - '0');
        digits = true;
    }
    // Only spaces or NULs may follow the digits: "0000644 \0" gives 420, while "64a" fails.
    for (; i < n; ++i)
        if (f[i] != ' ' && f[i] != 0)
            return false;
    // A field of spaces only is refused, not read as zero.
    return digits;
}

// A 100-byte name that fills its field has no NUL, hence strnlen.
std::string field(const unsigned char* f, size_t n)
{
    return std::string(reinterpret_cast<const char*>(f), strnlen(reinterpret_cast<const char*>(f), n));
}

bool checksumOk(const unsigned char* h)
{
    uint64_t stored;
    if (!number(h + 148, 8, &stored))
        return false;
    uint64_t sum = 0;
    // The eight checksum bytes (148..155) count as spaces, as they did when the sum was written.
    for (size_t i = 0; i < block; ++i)
        sum += (i >= 148 && i < 156) ? ' ' : h[i];
    return sum == stored;
}

// The "path" of a set of pax records ("<len> key=value\n" each), "" if none.
std::string paxPath(const std::string& records)
{
    std::string path;
    size_t pos = 0;
    while (pos < records.size()) {
        size_t space = records.find(' ', pos);
        if (space == std::string::npos)
            break;
        // The length covers the whole record; e.g. "15 path=rwm/ab\n" is 15 bytes and gives
        // "rwm/ab".
        unsigned long len = strtoul(records.substr(pos, space - pos).c_str(), nullptr, 10);
        // A zero or overrunning length ends parsing and keeps any path already found.
        if (len == 0 || pos + len > records.size())
            break;
        std::string rec = records.substr(space + 1, pos + len - space - 1);
        if (!rec.empty() && rec.back() == '\n')
            rec.pop_back();
        // A later path record replaces an earlier one.
        if (rec.compare(0, 5, "path=") == 0)
            path = rec.substr(5);
        pos += len;
    }
    return path;
}

} // namespace

bool rwmPath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos)
        return false;
    std::string p = path;
    // Drops trailing slashes, as in "rwm/eq/".
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    size_t start = 0;
    bool first = true;
    for (;;) {
        size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty component (from "//"), "." or ".." is refused, so "rwm/eq/../x" fails, while
        // "rwm" alone passes.
        if (part.empty() || part == "." || part == "..")
            return false;
        if (first && part != "rwm")
            return false;
        first = false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

bool rwmTree(const std::string& tarPath, std::string* why)
{
    std::ifstream in(tarPath, std::ios::binary);
    if (!in)
        return fail(why, "cannot read the archive");
    unsigned char h[block];
    // Applies only to the next ordinary member.
    std::string nextName;   // from a GNU long name or a pax header
    int members = 0;
    for (;;) {
        in.read(reinterpret_cast<char*>(h), block);
        if (in.gcount() != std::streamsize(block))
            return fail(why, members ? "archive cut short" : "empty archive");
        bool zero = true;
        for (unsigned char c : h)
            zero = zero && c == 0;
        // The first all-zero block ends the walk; nothing after it is read.
        if (zero)
            break;
        if (!checksumOk(h))
            return fail(why, "damaged header");
        uint64_t size, mode;
        if (!number(h + 124, 12, &size) || !number(h + 100, 8, &mode))
            return fail(why, "damaged header");
        const char type = char(h[156]);
        // Rounds up to whole blocks: 600 becomes 1024, and 0 stays 0.
        const uint64_t padded = (size + block - 1) / block * block;

        // A 'g' record is read and skipped; its path is not used.
        if (type == 'L' || type == 'x' || type == 'g') {
            if (size > longNameMax)
                return fail(why, "oversized header record");
            std::string data(size_t(padded), '\0');
            in.read(&data[0], std::streamsize(padded));
            if (in.gcount() != std::streamsize(padded))
                return fail(why, "archive cut short");
            data.resize(size_t(size));
            // c_str() stops the name at the first NUL in the data.
            if (type == 'L')
                nextName = std::string(data.c_str());
            else if (type == 'x') {
                std::string p = paxPath(data);
                if (!p.empty())
                    nextName = p;
            }
            continue;
        }

        std::string name = nextName;
        nextName.clear();
        if (name.empty()) {
            name = field(h, 100);
            // POSIX ustar keeps a prefix; the GNU header ("ustar  ") does not.
            if (memcmp(h + 257, "ustar\0", 6) == 0) {
                std::string prefix = field(h + 345, 155);
                if (!prefix.empty())
                    name = prefix + "/" + name;
            }
        }
        // Links, devices and fifos are refused along with every other type.
        const bool file = type == '0' || type == '\0' || type == '7';
        const bool dir = type == '5';
        if (!file && !dir)
            return fail(why, "not a plain file or directory: " + name);
        if (!rwmPath(name))
            return fail(why, "outside rwm/: " + name);
        // 06000 is set-user-id and set-group-id; other mode bits are allowed.
        if (mode & 06000)
            return fail(why, "set-id mode: " + name);
        if (dir && size != 0)
            return fail(why, "damaged header");
        ++members;
        // Skips the member's data, padding included, without reading it.
        in.seekg(std::streamoff(padded), std::ios::cur);
        if (!in)
            return fail(why, "archive cut short");
    }
    // Refuses an archive that holds only the end block or only L, x or g records.
    if (members == 0)
        return fail(why, "no rwm/ in the archive");
    return true;
}

} // namespace tarCheck
