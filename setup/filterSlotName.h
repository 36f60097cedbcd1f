// The name of a room-correction filter-slot file in the filter directory:
//
//     <slot>_<mask>_<set name>.filter
//
// slot in decimal (leading blanks and a sign allowed), the channel mask in
// hexadecimal (either case, leading blanks, a sign and "0x" allowed; bit i
// is processing channel i + 1), then 1 to 30 characters of set name
// (blanks and underscores included; more are ignored). The name is cut at
// the first ".filter", so "3_1_A.filter.bak" is slot 3, set A.
//
// The parser reads at most the bytes it is given, never past them, and
// refuses numbers that do not fit: a slot outside the int range, a mask
// beyond 32 bits, or a pair whose row value (slot + 100 x mask) would not
// fit an int. No Qt here, so the fuzz build takes this file alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class filterSlotName {
public:
    static constexpr size_t maxSetName = 30;

    int slot = 0;
    uint32_t mask = 0;
    std::string setName;     // 1..30 bytes

    // The parts of a directory entry's name (len bytes, no terminator
    // needed); nothing when the name is no filter-slot file.
    static std::optional<filterSlotName> parse(const char* name, size_t len);
    static std::optional<filterSlotName> parse(const std::string& name)
    {
        return parse(name.data(), name.size());
    }

    // The list's row value: slot + 100 x mask.
    int rowValue() const;
    // "2:" for slot 2.
    std::string slotText() const;
    // The 1-based channels of mask bits 0..15, ascending: "1,2" for 3,
    // "1,16" for 8001, "" for 0.
    std::string channelText() const;
};
