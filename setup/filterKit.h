// What the EQ and speaker filter screens share besides their shapes: their
// fixed button colours, the plots' frequency grid and label colour, the
// frequency box's double tap and the reading of a typed frequency.
#pragma once

#include "core/blockValue.h"
#include "widgets/paintKit.h"

#include <QColor>
#include <cstdint>

class lwButton;

namespace filterKit {

// Button fills (top, bottom) of these two screens.
enum class fill {
    grey,       // "#c0c0c0" to "#707070": every button at rest
    focus,      // "#e0e0ff" to "#a0a0ff": the value the knob edits
    pink,       // "#ffe0e0" to "#ffa0a0": pink noise on
    enabled,    // "#e0ffe0" to "#a0ff0a": a filter or the filters on
};
void style(lwButton& b, fill f);

// The plots' colours: the dB labels, the frame and 0 dB line, the other dB
// rules and the frequency grid.
QColor labelColor();
inline QColor frameColor() { return paintKit::colour(paintKit::role::graph); }
inline QColor ruleColor() { return paintKit::colour(paintKit::role::marker); }
inline QColor gridColor() { return paintKit::colour(paintKit::role::dim); }

// The frequency grid of the plots: label and frequency of each line.
struct gridLine {
    const char* label;
    int freq;
};
extern const gridLine grid[10];

// v held within lo..hi.
inline int clampTo(long long v, int lo, int hi) { return blockValue::clamp(v, lo, hi); }

constexpr int minFreq = 20, maxFreq = 20000;
constexpr int doubleTapMs = 400;

// A second tap on the frequency box within 400 ms of the first (0 = none);
// the clock's low 32 bits are compared as a signed difference.
bool doubleTap(int64_t last, int64_t now);

// The number a keyboard entry holds ("%d"), when it is a frequency
// (20..20000); false otherwise.
bool typedFrequency(const char* text, int* freq);

} // namespace filterKit
