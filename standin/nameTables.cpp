/*
 * Keeps the format, profile and EQ-set name tables in the shared block, each a 40 by 20 character
 * array in which a slot with an empty first byte is free. apply() matches a verb against the three
 * families in turn and sends it to select, copy, rename or remove. Each of these reaches the
 * family's tables through member pointers into the block. Only the format family also keeps
 * sources[], the input source of each format slot, so that selecting a format sets cf->source.
 * Renaming or deleting a format also updates the format buttons and the start-up format.
 */
#include "nameTables.h"

#include <cstring>

namespace standin {

namespace {

using table = char (SharedConfig::*)[40][20];
using current = char (SharedConfig::*)[20];

std::string entry(const char* e)
{
    // Reads at most 20 bytes, so a cell filled to the end with no NUL still gives a 20-character
    // string.
    return std::string(e, strnlen(e, 20));
}

void put(char* dst, const std::string& s)
{
    // Zeroing the whole cell and copying at most 19 bytes keeps a NUL at the end; a 25-character
    // name keeps its first 19.
    memset(dst, 0, 20);
    memcpy(dst, s.data(), s.size() < 19 ? s.size() : 19);
}

int find(const char (&t)[40][20], const std::string& name)
{
    // Free slots are skipped, so an empty name never matches; on duplicates the lowest slot wins.
    for (int i = 0; i < 40; ++i)
        if (t[i][0] && entry(t[i]) == name)
            return i;
    return -1;
}

int freeSlot(const char (&t)[40][20])
{
    // The lowest free slot, or -1 when all 40 are taken.
    for (int i = 0; i < 40; ++i)
        if (!t[i][0])
            return i;
    return -1;
}

bool goodName(const std::string& s)
{
    // At most 19 bytes, so put() never cuts a name that passed; bytes from 0x80 up are let
    // through.
    if (s.empty() || s.size() > 19)
        return false;
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool splitPair(const std::string& args, std::string* a, std::string* b)
{
    // Only the first comma splits, and blanks are kept: "a, b,c" gives "a" and " b,c".
    size_t comma = args.find(',');
    if (comma == std::string::npos)
        return false;
    *a = args.substr(0, comma);
    *b = args.substr(comma + 1);
    return true;
}

nameTables::result refuse(std::string* why, const std::string& reason)
{
    // why may be null when the caller wants no reason.
    if (why)
        *why = reason;
    return nameTables::refused;
}

} // namespace

// One kind of table: the verb that selects, the prefix of the other verbs, member pointers to its
// names, presets and current-name cell, and whether it is the format family.
struct nameTables::family {
    const char* select;
    const char* prefix;     // of ADD, PRESETADD, RENAME, DEL
    table names;
    table presets;
    current now;
    bool formats;
};

// The EQ family selects with "EQSET" but its other verbs use the short prefix: "EQADD",
// "EQPRESETADD", "EQRENAME", "EQDEL".
const nameTables::family nameTables::families[] = {
    {"FORMAT", "FORMAT", &SharedConfig::formatNames, &SharedConfig::formatPresets,
     &SharedConfig::format, true},
    {"PROFILE", "PROFILE", &SharedConfig::profileNames, &SharedConfig::profilePresets,
     &SharedConfig::profile, false},
    {"EQSET", "EQ", &SharedConfig::eqSetNames, &SharedConfig::eqPresets, &SharedConfig::eqSet,
     false},
};

void nameTables::setSource(int slot, int source)
{
    // Slots outside 0..39 are ignored.
    if (slot >= 0 && slot < 40)
        sources[slot] = source;
}

nameTables::result nameTables::apply(const std::string& verb, const std::string& args,
                                     std::string* why)
{
    // Verbs are compared exactly, family by family; "PROFILERENAME" matches the second family's
    // RENAME.
    for (const family& f : families) {
        std::string p = f.prefix;
        if (verb == f.select)
            return select(f, args, why);
        if (verb == p + "ADD")
            return copy(f, false, args, why);
        if (verb == p + "PRESETADD")
            return copy(f, true, args, why);
        if (verb == p + "RENAME")
            return rename(f, args, why);
        if (verb == p + "DEL")
            return remove(f, args, why);
    }
    // These two are accepted without any change; every other verb returns notMine.
    if (verb == "PROFILENAMES" || verb == "^FORMATWRITEBACK")
        return applied;
    return notMine;
}

nameTables::result nameTables::select(const family& f, const std::string& name, std::string* why)
{
    int slot = find(cf->*f.names, name);
    if (slot < 0)
        return refuse(why, "no such name: " + name);
    put(cf->*f.now, name);
    // A zero source counts as unknown and leaves cf->source as it is.
    if (f.formats && sources[slot])
        cf->source = sources[slot];
    return applied;
}

bool nameTables::formatSelected()
{
    // Reads the name the panel put in cf->format and looks it up; the lookup also gives the return
    // value.
    int slot = find(cf->formatNames, entry(cf->format));
    if (slot >= 0 && sources[slot])
        cf->source = sources[slot];
    return slot >= 0;
}

// Checks "old,new": old must be in the given table, new a well-formed name
// that the family's table does not hold yet.
nameTables::result nameTables::checkPair(const family& f, const char (&from)[40][20],
                                         const std::string& args, int* slot, std::string* to,
                                         std::string* why)
{
    std::string old;
    if (!splitPair(args, &old, to))
        return refuse(why, "expected two names");
    *slot = find(from, old);
    if (*slot < 0)
        return refuse(why, "no such name: " + old);
    if (!goodName(*to))
        return refuse(why, "bad new name");
    // The new name is checked against the names table even when the old one came from the presets
    // table.
    if (find(cf->*f.names, *to) >= 0)
        return refuse(why, "name exists: " + *to);
    return applied;
}

nameTables::result nameTables::copy(const family& f, bool fromPreset, const std::string& args,
                                    std::string* why)
{
    std::string to;
    int src;
    result r = checkPair(f, fromPreset ? cf->*f.presets : cf->*f.names, args, &src, &to, why);
    if (r != applied)
        return r;
    int slot = freeSlot(cf->*f.names);
    if (slot < 0)
        return refuse(why, "table full");
    put((cf->*f.names)[slot], to);
    // Presets have no source of their own, so a format copied from a preset takes the current
    // cf->source; a copy of a format takes that format's source.
    if (f.formats)
        sources[slot] = fromPreset ? cf->source : sources[src];
    return applied;
}

nameTables::result nameTables::rename(const family& f, const std::string& args, std::string* why)
{
    std::string to;
    int slot;
    result r = checkPair(f, cf->*f.names, args, &slot, &to, why);
    if (r != applied)
        return r;
    // The old name is read before put() overwrites the slot, so the current-name cell and the
    // format references can follow it.
    std::string from = entry((cf->*f.names)[slot]);
    put((cf->*f.names)[slot], to);
    if (entry(cf->*f.now) == from)
        put(cf->*f.now, to);
    if (f.formats)
        renameFormatRefs(from, to);
    return applied;
}

nameTables::result nameTables::remove(const family& f, const std::string& name, std::string* why)
{
    int slot = find(cf->*f.names, name);
    if (slot < 0)
        return refuse(why, "no such name: " + name);
    if (entry(cf->*f.now) == name)
        return refuse(why, "in use: " + name);
    // Refusing the current selection first means the selected name always stays in its table.
    memset((cf->*f.names)[slot], 0, 20);
    if (f.formats) {
        sources[slot] = 0;
        renameFormatRefs(name, "");
    }
    return applied;
}

bool nameTables::setCommand(const std::string& text)
{
    static const std::string startup = "_STARTUPFMT ", buttons = "_FMTBUTTONS ";
    // rfind at position 0 tests for the prefix. The start-up name is not looked up in the table;
    // put() cuts it to 19.
    if (text.rfind(startup, 0) == 0) {
        put(cf->startupFmt, text.substr(startup.size()));
        return true;
    }
    if (text.rfind(buttons, 0) != 0)
        return false;
    // Ten slots, each closed by a comma; anything else is refused whole.
    std::string names[10];
    // "_FMTBUTTONS A,B,,,,,,,,," has ten commas and sets two buttons and eight empty ones; any
    // text after the tenth comma is refused.
    size_t at = buttons.size();
    for (std::string& n : names) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            return false;
        n = text.substr(at, comma - at);
        at = comma + 1;
    }
    if (at != text.size())
        return false;
    // The buttons are written only after all ten names have parsed, so a refused text leaves them
    // as they were.
    for (int i = 0; i < 10; ++i)
        put(cf->fmtButtons[i], names[i]);
    return true;
}

// Format buttons and the start-up format name a format: they follow a
// rename and are cleared with a delete.
void nameTables::renameFormatRefs(const std::string& from, const std::string& to)
{
    for (auto& button : cf->fmtButtons)
        if (entry(button) == from)
            put(button, to);
    if (entry(cf->startupFmt) == from)
        put(cf->startupFmt, to.empty() ? "Last Format" : to);
}

} // namespace standin
