/*
 * Reads and rewrites the site settings file as a list of lines. Every value and set call reads the
 * whole file again, so the next value call sees a change made by set at once.
 */
#include "siteSettings.h"

#include "util.h"

#include <fstream>
#include <sstream>
#include <vector>

std::string siteSettings::path = "/rwm/zk47.site";

namespace {

struct fallback {
    const char* key;
    const char* value;
};

const fallback defaults[] = {
    {siteKey::stickPartition, "/dev/sda1"},
    {siteKey::stickDisk, "/dev/sda"},
    {siteKey::updateKeyring, "/qmx/etc/zk47-update.gpg"},
};

// Longest line taken from the file; a longer one is ignored.
constexpr size_t siteSettingsMaxLine = 1024;

std::vector<std::string> readLines()
{
    std::vector<std::string> lines;
    std::ifstream in(siteSettings::path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The key of a "key=value" line, or "" for a comment or a malformed line.
std::string keyOf(const std::string& line)
{
    // Lines over the limit are not keys: value skips them and set copies them through unchanged.
    if (line.empty() || line[0] == '#' || line.size() > siteSettingsMaxLine)
        return {};
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

bool hasBreak(const std::string& s)
{
    return s.find_first_of("\r\n") != std::string::npos;
}

} // namespace

std::string siteSettings::value(const std::string& key)
{
    for (const std::string& line : readLines()) {
        if (!key.empty() && keyOf(line) == key) {
            // The value is everything after the first '='. A trailing '\r' from a line written
            // with CRLF ends is dropped.
            std::string v = line.substr(key.size() + 1);
            if (!v.empty() && v.back() == '\r')
                v.pop_back();
            return v;
        }
    }
    for (const fallback& f : defaults)
        if (key == f.key)
            return f.value;
    return {};
}

int siteSettings::set(const std::string& key, const std::string& value)
{
    // This is the same limit keyOf reads by, so every stored line can be found again.
    if (key.empty() || key.find('=') != std::string::npos || hasBreak(key) || hasBreak(value) ||
        key.size() + value.size() + 1 > siteSettingsMaxLine)
        return -1;
    std::ostringstream out;
    bool done = false;
    for (const std::string& line : readLines()) {
        // The first line of the key gets the new value and any later duplicates are dropped:
        // "a=1", "b=2", "a=3" with a set to 9 become "a=9", "b=2".
        if (keyOf(line) == key) {
            if (!done)
                out << key << '=' << value << '\n';
            done = true;
        } else {
            out << line << '\n';
        }
    }
    if (!done)
        out << key << '=' << value << '\n';
    return writeFileAtomically(path, out.str()) ? 0 : -1;
}
