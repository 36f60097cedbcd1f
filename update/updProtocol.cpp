/*
 * Parses the two text streams of an update: lineCutter splits raw bytes into lines, installerLine
 * maps each installer line to at most one panel effect, and meterLine takes a per cent and a
 * detail text from wget's meter. leadingNumber is the number reader they share. The only state is
 * the cutter's held and finished line, plus the erase percentage that the caller keeps between
 * calls to installerLine.
 */
#include "update/updProtocol.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace updProtocol {

int leadingNumber(const char* s)
{
    // Only blanks are skipped and no sign is read, so " -5" gives 0; the cap is tested after each
    // digit, so a long run of digits cannot overflow.
    while (*s == ' ')
        ++s;
    long n = 0;
    while (isdigit(static_cast<unsigned char>(*s))) {
        n = n * 10 + (*s++ - '0');
        if (n > 1000000)
            return 1000000;
    }
    return int(n);
}

effect installerLine(const std::string& line, int* lastErase)
{
    auto starts = [&](const char* p) { return line.compare(0, strlen(p), p) == 0; };
    effect e;
    if (starts("STS:")) {
        e.what = effect::title;
        e.text = line.substr(4);
    } else if (starts("INF:")) {
        e.what = effect::info;
        e.text = line.substr(4);
    } else if (starts("ERR:")) {
        e.what = effect::error;
        e.text = line.substr(4);
    } else if (starts("Writing data to")) {
        e.what = effect::detail;
        // The 15-character prefix and the character after it are dropped: "Writing data to xyz"
        // gives "Writing flash xyz".
        e.text = "Writing flash " + (line.size() > 16 ? line.substr(16) : std::string());
        if (e.text.size() > 63)
            e.text.resize(63);
    } else if (starts("Erasing ")) {
        const size_t pct = line.find('%');
        if (pct != std::string::npos) {
            // The number is read from up to three characters before the first '%': "Erasing 12
            // 45%" reads " 45" and gives 45, while any other non-digit, non-blank character there
            // gives 0.
            const size_t from = pct >= 3 ? pct - 3 : 0;
            const int n = leadingNumber(line.c_str() + from);
            if (n != *lastErase) {
                *lastErase = n;
                e.what = effect::detail;
                e.text = "Erasing flash " + std::to_string(n) + "%";
            }
        }
    } else if (starts("PCN ")) {
        e.what = effect::percent;
        e.value = leadingNumber(line.c_str() + 4);
    } else if (starts("BOOTFILE")) {
        e.what = effect::hideBar;
    }
    return e;
}

bool meterLine(const std::string& whole, int* percent, std::string* detail)
{
    // Line feeds stay in a meter line: the meter is what follows the last.
    const size_t lf = whole.rfind('\n');
    const std::string line = lf == std::string::npos ? whole : whole.substr(lf + 1);
    const size_t blank = line.find(' ');
    size_t bar = line.rfind('|');
    if (bar == std::string::npos)
        bar = line.rfind(']');
    if (blank == std::string::npos || bar == std::string::npos || bar < blank)
        return false;
    *percent = leadingNumber(line.c_str() + blank + 1);
    // The full meter shows the remote name, which may hold blanks: its per
    // cent is the number in front of "%[".
    const size_t open = line.rfind("%[");
    // Example: "name 45%[===> ] 1.2M" has its bar at ']' with "%[" before it; the digits in front
    // of "%[" give 45, and the detail is "1.2M".
    if (line[bar] == ']' && open != std::string::npos && open < bar) {
        size_t from = open;
        while (from > 0 && isdigit(static_cast<unsigned char>(line[from - 1])))
            --from;
        *percent = leadingNumber(line.c_str() + from);
    }
    std::string d = line.substr(bar + 1);
    // The meter pads with blanks: the detail shows the words only.
    const size_t first = d.find_first_not_of(" \n");
    const size_t last = d.find_last_not_of(" \n");
    *detail = first == std::string::npos ? std::string() : d.substr(first, last - first + 1);
    return true;
}

bool lineCutter::feed(char c)
{
    if (dropNext) {
        dropNext = false;
        return false;
    }
    const bool ends = how == style::installer ? (c == '\n' || c == '\r') : c == '\r';
    // The ending byte is not kept, so in installer style a CR LF pair gives the line and then an
    // empty line.
    if (ends) {
        done = held;
        held.clear();
        return true;
    }
    held += c;
    if (held.size() >= maxChars) {
        done = held;
        held.clear();
        dropNext = how == style::installer;
        return true;
    }
    return false;
}

bool lineCutter::finish()
{
    dropNext = false;
    if (held.empty())
        return false;
    done = held;
    held.clear();
    return true;
}

std::string lineCutter::take()
{
    std::string t;
    // Swapping leaves done empty, so a second take with no new line in between returns an empty
    // string.
    t.swap(done);
    return t;
}

} // namespace updProtocol
