// Words of a text line, as the stand-in reads the panel's messages and its
// own scripting lines.
#pragma once

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace standin {

// The line up to its first blank, and what follows that blank.
inline std::string firstWord(const std::string& s)
{
    return s.substr(0, s.find(' '));
}

inline std::string afterFirstWord(const std::string& s)
{
    size_t blank = s.find(' ');
    return blank == std::string::npos ? std::string() : s.substr(blank + 1);
}

// Hexadecimal bytes, blanks and commas between them allowed.
inline bool parseHexBytes(const std::string& s, std::string* out)
{
    std::string digits;
    for (char c : s) {
        if (c == ' ' || c == ',')
            continue;
        if (!isxdigit(static_cast<unsigned char>(c)))
            return false;
        digits += c;
    }
    if (digits.size() % 2)
        return false;
    for (size_t i = 0; i < digits.size(); i += 2)
        out->push_back(char(strtol(digits.substr(i, 2).c_str(), nullptr, 16)));
    return true;
}

// A whole number in the base; false for an empty text or trailing characters.
inline bool parseInt(const std::string& s, int base, long* v)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    *v = strtol(s.c_str(), &end, base);
    return errno == 0 && *end == 0;
}

} // namespace standin
