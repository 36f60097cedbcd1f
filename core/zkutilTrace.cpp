// Trace lines show command lines without their secrets. Each form of
// secret below marks the spans of the line that hold one; the marked spans
// are then replaced by "***". The forms are looked for independently, so
// one form can never hide a secret of another from its search.
#include "core/zkutil.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

const char* const mask = "***";

struct span {
    size_t from;
    size_t to;    // one past the end
};

using spans = std::vector<span>;

// Words that name a secret wherever they stand in a name.
const char* const secretWords[] = {"pass", "pwd", "token", "secret", "auth"};
// Words that make NAME=value a secret when NAME contains them.
const char* const secretNameWords[] = {"pass", "secret", "token", "key"};
const char* const authSchemes[] = {"basic", "bearer", "digest", "token", "negotiate"};

// Options whose value is a secret: the whole value, or the part after its
// first colon (user:password; with no colon the value is a user name).
enum class valuePart { whole, afterColon, afterColonElseWhole };
struct optionForm {
    const char* name;
    valuePart part;
};
const optionForm optionForms[] = {
    {"-p", valuePart::whole},              // sshpass -p secret
    {"--password", valuePart::whole},
    {"--passwd", valuePart::whole},
    {"--pass", valuePart::whole},
    {"-u", valuePart::afterColon},         // curl -u user:password
    {"--user", valuePart::afterColon},
    {"--proxy-user", valuePart::afterColon},
    {"-passin", valuePart::afterColonElseWhole},   // openssl -passin pass:secret
    {"-passout", valuePart::afterColonElseWhole},
    {"-pass", valuePart::afterColonElseWhole},
};

std::string lower(std::string s)
{
    for (char& c : s)
        c = char(tolower(static_cast<unsigned char>(c)));
    return s;
}

bool containsAny(const std::string& word, const char* const* list, size_t n)
{
    std::string w = lower(word);
    for (size_t i = 0; i < n; ++i)
        if (w.find(list[i]) != std::string::npos)
            return true;
    return false;
}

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

size_t skipBlanks(const std::string& s, size_t i)
{
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return i;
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

void add(spans* out, size_t from, size_t to)
{
    if (to > from)
        out->push_back({from, to});
}

// scheme://user:secret@host
void urlCredentials(const std::string& s, spans* out)
{
    for (size_t at = s.find("://"); at != std::string::npos; at = s.find("://", at + 3)) {
        size_t start = at + 3;
        size_t end = start;
        while (end < s.size() && s[end] != '@' && s[end] != '/' && !isBlank(s[end]) && !isQuote(s[end]))
            ++end;
        if (end >= s.size() || s[end] != '@')
            continue;
        size_t colon = s.find(':', start);
        if (colon != std::string::npos && colon < end)
            add(out, colon + 1, end);
    }
}

// An option of the table followed by its value, as the next word or after
// "=" in the same word.
void optionValues(const std::string& s, spans* out)
{
    for (size_t i = skipBlanks(s, 0); i < s.size(); i = skipBlanks(s, i)) {
        size_t end = i;
        while (end < s.size() && !isBlank(s[end]))
            ++end;
        std::string word = s.substr(i, end - i);
        for (const optionForm& f : optionForms) {
            size_t n = strlen(f.name);
            size_t from, to;
            if (word == f.name) {
                from = skipBlanks(s, end);
                to = valueEnd(s, from);
            } else if (word.compare(0, n, f.name) == 0 && word.size() > n && word[n] == '=') {
                from = i + n + 1;
                to = valueEnd(s, from);
            } else {
                continue;
            }
            size_t colon = s.find(':', from);
            bool hasColon = colon != std::string::npos && colon < to;
            if (hasColon && f.part != valuePart::whole)
                add(out, colon + 1, to);
            else if (f.part != valuePart::afterColon)
                add(out, from, to);
        }
        i = end;
    }
}

// "Authorization: Basic x" (also Proxy-Authorization): the scheme stays,
// the credentials go.
void authorizationHeaders(const std::string& s, spans* out)
{
    const std::string low = lower(s);
    static const char header[] = "authorization:";
    for (size_t at = low.find(header); at != std::string::npos; at = low.find(header, at + 1)) {
        size_t i = skipBlanks(s, at + sizeof header - 1);
        size_t end = valueEnd(s, i);
        std::string first = low.substr(i, end - i);
        if (std::find_if(std::begin(authSchemes), std::end(authSchemes),
                         [&](const char* a) { return first == a; }) != std::end(authSchemes)) {
            i = skipBlanks(s, end);
            end = valueEnd(s, i);
        }
        add(out, i, end);
    }
}

// NAME=value where NAME names a secret: API_KEY=x, DB_PASSWORD=x, ?token=x.
void secretAssignments(const std::string& s, spans* out)
{
    for (size_t eq = s.find('='); eq != std::string::npos; eq = s.find('=', eq + 1)) {
        size_t start = eq;
        while (start > 0 && wordChar(s[start - 1]))
            --start;
        if (start == eq)
            continue;
        if (containsAny(s.substr(start, eq - start), secretNameWords, std::size(secretNameWords)))
            add(out, eq + 1, valueEnd(s, eq + 1));
    }
}

// A word that names a secret followed by ":" or "=" ("password": "x",
// PASS: x), or an option or set command that names one followed by its
// value (--ftp-password x, _AUTH x, PASS x).
void namedSecrets(const std::string& s, spans* out)
{
    size_t i = 0;
    while (i < s.size()) {
        if (!wordChar(s[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < s.size() && wordChar(s[j]))
            ++j;
        std::string word = s.substr(i, j - i);
        bool quotedName = i > 0 && j < s.size() && isQuote(s[j]) && s[i - 1] == s[j];
        bool startsWord = i == 0 || !wordChar(s[i - 1]);
        size_t k = j;
        if (!containsAny(word, secretWords, std::size(secretWords))) {
            i = j;
            continue;
        }
        if (quotedName)
            ++k;
        bool separator = k < s.size() && (s[k] == '=' || s[k] == ':');
        if (separator)
            ++k;
        bool upper = std::none_of(word.begin(), word.end(),
                                  [](char c) { return islower(static_cast<unsigned char>(c)); });
        bool named = word[0] == '-' || word[0] == '_' || upper;
        if (!separator && !(startsWord && named && k < s.size() && isBlank(s[k]))) {
            i = j;
            continue;
        }
        k = skipBlanks(s, k);
        size_t end = valueEnd(s, k);
        // "Authorization: Bearer x": the scheme stays, what follows it goes.
        std::string first = lower(s.substr(k, end - k));
        if (std::find_if(std::begin(authSchemes), std::end(authSchemes),
                         [&](const char* a) { return first == a; }) != std::end(authSchemes)) {
            k = skipBlanks(s, end);
            end = valueEnd(s, k);
        }
        add(out, k, end);
        i = std::max(j, end);
    }
}

std::string applyMasks(const std::string& s, spans marked)
{
    std::sort(marked.begin(), marked.end(), [](const span& a, const span& b) { return a.from < b.from; });
    std::string out;
    size_t from = 0;
    for (size_t k = 0; k < marked.size();) {
        size_t a = marked[k].from, b = marked[k].to;
        for (++k; k < marked.size() && marked[k].from <= b; ++k)
            b = std::max(b, marked[k].to);
        out.append(s, from, a - from);
        out += mask;
        from = b;
    }
    out.append(s, from, std::string::npos);
    return out;
}

} // namespace

std::string ZkUtil::traceText(const std::string& line)
{
    spans marked;
    urlCredentials(line, &marked);
    optionValues(line, &marked);
    authorizationHeaders(line, &marked);
    secretAssignments(line, &marked);
    namedSecrets(line, &marked);
    return applyMasks(line, std::move(marked));
}
