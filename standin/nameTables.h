// The engine's format, profile and EQ-set tables in the shared block and
// the verbs that change them: select, copy, copy from a preset, rename and
// delete.
#pragma once

#include "core/sharedConfig.h"

#include <string>

namespace standin {

class nameTables {
public:
    enum result { notMine, applied, refused };

    explicit nameTables(SharedConfig* block) : cf(block) {}

    // Applies one verb ("FORMATADD Analog,Film"); *why tells a refusal.
    result apply(const std::string& verb, const std::string& args, std::string* why);

    // The panel wrote cf.format itself (notice "^FORMAT"): follows the
    // source of the new format. False when the name is not in the table.
    bool formatSelected();

    // The set commands of the format screens, kept in the block:
    // "_STARTUPFMT <name>" and "_FMTBUTTONS <ten names, each ending in ,>".
    // False when the text is neither (or is malformed).
    bool setCommand(const std::string& text);

    // Source of a format by its table slot (set when the unit is filled).
    void setSource(int slot, int source);

private:
    struct family;
    static const family families[];
    result select(const family& f, const std::string& name, std::string* why);
    result copy(const family& f, bool fromPreset, const std::string& args, std::string* why);
    result checkPair(const family& f, const char (&from)[40][20], const std::string& args,
                     int* slot, std::string* to, std::string* why);
    result rename(const family& f, const std::string& args, std::string* why);
    result remove(const family& f, const std::string& name, std::string* why);
    void renameFormatRefs(const std::string& from, const std::string& to);

    SharedConfig* cf;
    int sources[40] = {};
};

} // namespace standin
