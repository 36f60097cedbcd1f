// Trace lines show command lines without their secrets.
#include "core/zkutil.h"

#include <cctype>

namespace {

const char* const secretWords[] = {"pass", "pwd", "token", "secret", "auth"};
const char* const mask = "***";

bool wordChar(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

bool authScheme(std::string word)
{
    for (char& c : word)
        c = char(tolower(static_cast<unsigned char>(c)));
    for (const char* scheme : {"basic", "bearer", "digest", "token", "negotiate"})
        if (word == scheme)
            return true;
    return false;
}

bool secretWord(std::string word)
{
    for (char& c : word)
        c = char(tolower(static_cast<unsigned char>(c)));
    for (const char* w : secretWords)
        if (word.find(w) != std::string::npos)
            return true;
    return false;
}

// End of the value that starts at i: a quoted text or up to the next blank.
size_t valueEnd(const std::string& s, size_t i)
{
    if (i < s.size() && isQuote(s[i])) {
        size_t q = s.find(s[i], i + 1);
        return q == std::string::npos ? s.size() : q + 1;
    }
    while (i < s.size() && !isBlank(s[i]))
        ++i;
    return i;
}

// scheme://user:secret@host -> scheme://user:***@host
std::string maskUrlCredentials(const std::string& s)
{
    std::string out;
    size_t from = 0;
    for (size_t at = s.find("://"); at != std::string::npos; at = s.find("://", at + 3)) {
        size_t start = at + 3;
        size_t end = start;
        while (end < s.size() && s[end] != '@' && s[end] != '/' && !isBlank(s[end]) &&
               s[end] != '"' && s[end] != '\'')
            ++end;
        if (end >= s.size() || s[end] != '@')
            continue;
        size_t colon = s.find(':', start);
        if (colon == std::string::npos || colon > end)
            continue;
        out.append(s, from, colon + 1 - from);
        out += mask;
        from = end;
    }
    out.append(s, from, std::string::npos);
    return out;
}

// A word that names a secret (--password=x, PASS x, _AUTH x): the value
// after it is masked.
std::string maskNamedSecrets(const std::string& s)
{
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        if (!wordChar(s[i])) {
            out += s[i++];
            continue;
        }
        size_t j = i;
        while (j < s.size() && wordChar(s[j]))
            ++j;
        std::string word = s.substr(i, j - i);
        out += word;
        bool quotedName = i > 0 && j < s.size() && isQuote(s[j]) && s[i - 1] == s[j];
        i = j;
        if (!secretWord(word))
            continue;
        if (quotedName)  // "password":"x"
            out += s[i++];
        if (i < s.size() && (s[i] == '=' || s[i] == ':'))
            out += s[i++];
        while (i < s.size() && isBlank(s[i]))
            out += s[i++];
        size_t end = valueEnd(s, i);
        // "Authorization: Bearer x": the scheme stays, what follows it goes.
        if (authScheme(s.substr(i, end - i))) {
            out.append(s, i, end - i);
            for (i = end; i < s.size() && isBlank(s[i]); ++i)
                out += s[i];
            end = valueEnd(s, i);
        }
        if (end > i)
            out += mask;
        i = end;
    }
    return out;
}

} // namespace

std::string ZkUtil::traceText(const std::string& line)
{
    return maskNamedSecrets(maskUrlCredentials(line));
}
