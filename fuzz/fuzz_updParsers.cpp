// Fuzz target: what the software update reads from outside - update file
// names from a listing or a stick, the package's details file, the
// installer's output lines and wget's meter - through the update's own
// parsers. Nothing may crash or read out of bounds, and the results keep
// their promised shapes.
#include "update/updNames.h"
#include "update/updProtocol.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string in(reinterpret_cast<const char*>(data), size);
    for (int mode = 0; mode < 3; ++mode) {
        std::string text;
        if (updNames::parseFileName(in, mode, &text) == 0 && text.empty())
            abort();
    }
    const updNames::details d = updNames::parseDetails(in);
    const int v = updNames::versionNumber(d.version);
    if (d.version != "Unknown" && (v < 0 || v > 99999))
        abort();
    updNames::installedVersion(in);
    updNames::signatureName(in);
    updNames::ftpUrl("h", in);
    updNames::buildVersionText(in);

    int lastErase = 0;
    updProtocol::lineCutter cut(updProtocol::lineCutter::style::installer);
    for (char c : in) {
        if (cut.feed(c)) {
            const std::string line = cut.take();
            if (line.size() > updProtocol::lineCutter::maxChars)
                abort();
            updProtocol::installerLine(line, &lastErase);
        }
    }
    int percent = 0;
    std::string detail;
    updProtocol::meterLine(in, &percent, &detail);
    return 0;
}
