// Fuzz target: the names of room-correction filter-slot files, as a
// directory listing hands them over. Whatever the name, the parser reads
// only its bytes, and what it returns holds: a set name of 1 to 30 bytes
// taken from the name, a row value that fits, and a name rebuilt from the
// parts parses to the same parts.
#include "setup/filterSlotName.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy: a read past the end is a sanitizer report.
    std::unique_ptr<char[]> name(new char[size ? size : 1]);
    if (size)
        memcpy(name.get(), data, size);
    std::optional<filterSlotName> f = filterSlotName::parse(name.get(), size);
    if (!f)
        return 0;
    if (f->setName.empty() || f->setName.size() > filterSlotName::maxSetName)
        abort();
    if (std::string(name.get(), size).find(f->setName) == std::string::npos)
        abort();
    const long long row = (long long)f->slot + 100LL * (long long)f->mask;
    if (row != f->rowValue())
        abort();
    if (f->channelText().size() > 16 * 3)
        abort();
    if (f->setName.find(".filter") != std::string::npos || memchr(f->setName.data(), 0, f->setName.size()))
        abort();
    char hex[16];
    snprintf(hex, sizeof hex, "%x", f->mask);
    const std::string again = std::to_string(f->slot) + "_" + hex + "_" + f->setName + ".filter";
    std::optional<filterSlotName> g = filterSlotName::parse(again);
    if (!g || g->slot != f->slot || g->mask != f->mask || g->setName != f->setName)
        abort();
    return 0;
}
