// Notices to the engine. A screen writes a setting into the shared block
// and then names it to the engine on the notice queue: a caret and the
// setting's key ("^SSMODE"), or a set command, an underscore, the key, a
// blank and a value ("_MUTED 0"). Each setting a screen edits is described
// once in the catalogue (noticeCatalogue.h): its field in the block, its
// notice and, for knob-edited values, its range, step and display scale.
// commit() is the one place that writes the field and sends the notice.
#pragma once

#include "core/sharedConfig.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct notice {
    const char* text;       // "^KEY" or "_KEY"
    std::size_t offset;     // the field in the block; noField when there is none
    std::size_t size;       // bytes of the field (an array: all its elements)
    int lo = 0, hi = -1;    // allowed values; lo > hi: no bound
    int step = 1;           // one knob click
    int scale = 1;          // shown value = stored / scale (10 for tenths)

    static constexpr std::size_t noField = ~std::size_t(0);
    bool bounded() const { return lo <= hi; }
    int clamp(int v) const { return !bounded() ? v : v < lo ? lo : v > hi ? hi : v; }
    // 32-bit elements of the field (1 for a plain int, 16 for a per-channel array).
    int count() const { return offset == noField ? 0 : int(size / 4); }
};

// The field of a SharedConfig member, for catalogue entries.
#define ZK_FIELD(member) offsetof(SharedConfig, member), sizeof(SharedConfig::member)
#define ZK_NOFIELD notice::noField, 0

namespace notices {

// Sends a text on the notice queue; -1 when there is no queue or it failed.
int send(const std::string& text);
// The change notice alone (the field was written elsewhere).
int send(const notice& n);
// The notice on the engine link instead of the queue, for the verbs the
// engine takes there ("^READVU"); -1 when there is no link.
int sendOnLink(const notice& n);
// A set command: "_KEY value".
int set(const notice& n, int value);
int set(const notice& n, const std::string& value);

// The element of an int32 field (index 0 for a plain field); null when the
// index is outside the field or there is no block.
int32_t* field(const notice& n, int index = 0);
// The text of a character field.
char* textField(const notice& n);
// Element `index` of the field as a screen may compute with and show it:
// held within the entry's range (as stored when it has none); 0 for a bad
// index or without the block. Nothing is written back.
int value(const notice& n, int index = 0);

// Clamps value to the range, writes it into element `index` of the field
// and sends the notice; -1 (nothing written or sent) for a bad index.
int commit(const notice& n, int value, int index = 0);
// Copies at most size - 1 characters of text into a character field
// (always terminated) and sends the notice.
int commitText(const notice& n, const char* text);
// When a knob edit sends its notice: on every knob event, or only when the
// value changed. Screens differ; each says which.
enum class sendWhen { always, onChange };
// Steps element `index` by delta steps within the range and writes it;
// sends the notice as `when` says. 1 when the value changed, else 0.
int stepValue(const notice& n, int delta, sendWhen when, int index = 0);

} // namespace notices
