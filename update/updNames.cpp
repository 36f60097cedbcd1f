/*
 * Turns update file names, package details files and version texts into list and label strings and
 * into plain integers, and builds a signature name and an FTP URL, holding no state between calls.
 * Versions become five-digit numbers, 1.05.03 as 10503, the form in which modelRefusal compares
 * them with its bounds. readDetails only opens the file and bounds the read, then hands the text
 * to parseDetails. Malformed input yields -1, 0, "Unknown" or empty text.
 */
#include "update/updNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace updNames {

namespace {

constexpr size_t versionChars = 5;
// Fewer characters between the prefix and ".upd" than this and the file is
// not offered.
constexpr size_t minRest = 3;
constexpr size_t maxDetailsBytes = 65536;
// Longest part of a details line that is kept; the rest of a longer line is dropped, together with
// any colon and value past the cut.
constexpr size_t maxDetailsLine = 127;

bool digits(const std::string& s, size_t from, size_t n)
{
    if (s.size() < from + n)
        return false;
    for (size_t i = from; i < from + n; ++i)
        if (!isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

} // namespace

int parseFileName(const std::string& name, int showMode, std::string* text)
{
    const size_t prefixLen = strlen(prefix);
    if (name.compare(0, prefixLen, prefix) != 0) {
        if (showMode == 2) {
            *text = "<" + name + ">";
            return 0;
        }
        return -1;
    }
    const std::string rest = name.substr(prefixLen);
    // Counted up to the suffix: "ciZK47v1.upd" has one character there.
    if (std::min(rest.find(suffix), rest.size()) < minRest)
        return -1;
    // A short rest gives what it has: the version reads up to its end and
    // the tag stays empty.
    std::string t = rest.substr(0, 1) + "." + rest.substr(1, 2) + "." + rest.substr(3, 2) + " ";
    std::string tag = rest.size() > versionChars + 1 ? rest.substr(versionChars + 1) : std::string();
    const size_t at = tag.find(suffix);
    if (at != std::string::npos)
        tag.erase(at, strlen(suffix));
    if (tag != "rel")
        t += tag;
    *text = t;
    // Example: "ciZK47v10503_beta.upd" gives the text "1.05.03 beta" and is offered only in modes
    // 1 and 2, while "ciZK47v10503_rel.upd" gives "1.05.03 " and is offered in every mode.
    return tag == "rel" || showMode != 0 ? 0 : -1;
}

details parseDetails(const std::string& text)
{
    details d;
    d.opened = true;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, std::min(end - pos, maxDetailsLine));
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t colon = line.find(':');
        // Lines with no colon or with nothing after it are skipped; keys are case sensitive, and a
        // later DATE or REL line overwrites an earlier one.
        if (colon == std::string::npos || colon + 1 >= line.size())
            continue;
        const std::string key = line.substr(0, colon);
        const std::string value = line.substr(colon + 1);
        if (key == "DATE") {
            d.date = value;
        } else if (key == "REL") {
            // Only five digits make a version; anything else leaves "Unknown".
            if (value.size() == versionChars && digits(value, 0, versionChars))
                d.version = value.substr(0, 1) + "." + value.substr(1, 2) + "." + value.substr(3, 2);
            else
                d.version = "Unknown";
        }
    }
    return d;
}

details readDetails(const std::string& path)
{
    // O_NOFOLLOW makes a symbolic link fail to open, and O_NONBLOCK keeps the open from waiting on
    // a FIFO; the file type itself is checked next.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat s;
    if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        close(fd);
        return {};
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    // A read can pass the cap by up to one buffer, and that excess is cut off below; a read error
    // ends the loop and the text read so far is parsed.
    while (text.size() < maxDetailsBytes && (n = read(fd, buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    close(fd);
    if (text.size() > maxDetailsBytes)
        text.resize(maxDetailsBytes);
    return parseDetails(text);
}

std::string selectedText(const details& d)
{
    return "V" + d.version + " " + d.date;
}

int versionNumber(const std::string& dotted)
{
    if (dotted.size() != 7 || dotted[1] != '.' || dotted[4] != '.' || !digits(dotted, 0, 1) ||
        !digits(dotted, 2, 2) || !digits(dotted, 5, 2))
        return 0;
    const std::string n = dotted.substr(0, 1) + dotted.substr(2, 2) + dotted.substr(5, 2);
    return std::stoi(n);
}

int installedVersion(const std::string& v)
{
    // digits also checks the length, so a text shorter than ten characters gives 0; the character
    // at 7 is not looked at, so "abcd105x03" gives 10503.
    if (!digits(v, 4, 3) || !digits(v, 8, 2))
        return 0;
    return std::stoi(v.substr(4, 3) + v.substr(8, 2));
}

std::string signatureName(const std::string& packageName)
{
    const size_t at = packageName.rfind(suffix);
    if (at == std::string::npos)
        return packageName + ".sig";
    std::string s = packageName;
    s.replace(at, strlen(suffix), ".sig");
    return s;
}

std::string ftpUrl(const std::string& host, const std::string& name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "ftp://" + host + "/";
    for (unsigned char c : name) {
        // Every other byte becomes %XX in upper-case hex, so a space becomes %20 and a '/' becomes
        // %2F, which keeps the name a single path segment.
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            url += char(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

std::string buildVersionText(const std::string& fileText)
{
    std::string first, second;
    bool hasSecond = false;
    const size_t nl = fileText.find('\n');
    if (fileText.empty())
        return {};
    // With no line feed, min yields 63, so each line is cut at 63 characters; a carriage return is
    // stripped only when it falls inside that cut.
    first = fileText.substr(0, std::min<size_t>(nl, 63));
    if (nl != std::string::npos && nl + 1 < fileText.size()) {
        hasSecond = true;
        const size_t nl2 = fileText.find('\n', nl + 1);
        second = fileText.substr(nl + 1, nl2 == std::string::npos ? 63 : std::min<size_t>(nl2 - nl - 1, 63));
    }
    if (!first.empty() && first.back() == '\r')
        first.pop_back();
    if (!second.empty() && second.back() == '\r')
        second.pop_back();
    std::string t;
    // The first line needs at least five characters: "10503" gives "V1.05.03". A shorter first
    // line leaves only the second line, with a blank in front of it.
    if (first.size() > 4)
        t = "V" + first.substr(0, 1) + "." + first.substr(1, 2) + "." + first.substr(3, 2);
    if (hasSecond)
        t += " " + second;
    return t;
}

} // namespace updNames

namespace updNames {

const char* modelRefusal(int version, int modelCode, int k615Revision)
{
    // The checks run in order and the first match wins; each one covers packages at or below its
    // version, so version 10401 with model code 22 gets the first text.
    if (version <= 10401 && modelCode == 22)
        return "Invalid Update for ZK47L";
    if (version <= 10503 && modelCode == 25)
        return "Invalid Update for ZK58";
    if (version <= 10499 && k615Revision > 5)
        return "s/w ver not supported on this h/w";
    return nullptr;
}

} // namespace updNames
