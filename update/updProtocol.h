// The output protocols the update follows: the installer script's lines
// ("STS:", "INF:", "ERR:", flash writing and erasing, "PCN ", "BOOTFILE")
// and wget's progress meter, and how both streams are cut into lines.
#pragma once

#include <string>

namespace updProtocol {

// What one installer line asks of the progress panel.
struct effect {
    enum kind { none, title, info, error, detail, percent, hideBar } what = none;
    std::string text;   // title, info, error or detail text
    int value = 0;      // percent
};

// The effect of one installer line. lastErase is the last erase
// percentage shown; an erase line with the same value changes nothing.
effect installerLine(const std::string& line, int* lastErase);

// wget's progress meter: a line with a blank and a bar end ('|' of the
// small meter, ']' of the full one) gives the per cent that follows the
// first blank and the text after the bar as detail. False for any other
// line.
bool meterLine(const std::string& line, int* percent, std::string* detail);

// The decimal number at the start of s (blanks skipped, up to the first
// non-digit; 0 when there is none), bounded to 0..1000000.
int leadingNumber(const char* s);

// Cuts a byte stream into lines.
class lineCutter {
public:
    enum class style {
        installer,  // ends at LF or CR; 1023 characters end a line and the next byte is lost
        meter,      // ends at CR; LF kept; 1023 characters end a line
    };
    explicit lineCutter(style s) : how(s) {}

    // Takes one byte; true when a line is complete (read it with take()).
    bool feed(char c);
    // At the end of the stream: true when a last line is held.
    bool finish();
    std::string take();

    static constexpr size_t maxChars = 1023;

private:
    style how;
    std::string held;
    std::string done;
    bool dropNext = false;
};

} // namespace updProtocol
