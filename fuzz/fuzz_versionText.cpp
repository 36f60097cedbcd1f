// Fuzz target: the engine's version text as the info page takes it apart.
// Whatever the block holds, the parts shown come from inside the text.
#include "screens/screenInfo.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    screenInfo::versionText v = screenInfo::parseVersion(text);
    if (size_t(v.version.size()) > text.size() || size_t(v.date.size()) > text.size())
        abort();
    if (v.parsed && text.find("VER_DATE ") == std::string::npos)
        abort();
    return 0;
}
