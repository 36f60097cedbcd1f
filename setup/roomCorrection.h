// What the two room-correction screens (setupDirac, setupDirac2) share:
// the on/off button with its meaning colours, its toggle, and the heading
// with the format and EQ-set names.
#pragma once

class QPainter;
class lwButton;
class setupScreen;

namespace roomCorrection {

// A non-zero `on` gives plain green and "Enabled", 0 plain yellow and
// "Disabled" (texts in the screen's translation context).
void setEnBut(lwButton& b, int on, const setupScreen& s);

// cf.diracEnable becomes 1 when it was 0 and 0 otherwise; the screen is
// repainted (under st.paintLock), then "^DIRACENABLE" goes out.
void toggleEnable(setupScreen& s);

// The title at (20,37) in 20 px, the format and EQ-set line at (400,37) in
// 18 px (fmtEq has %1 for the format and %2 for the EQ set), and the
// 3 px rule from (20,48) to (780,48). Leaves the 18 px font and a 1 px
// text pen.
void paintHeading(QPainter& p, const setupScreen& s, const char* title, const char* fmtEq);

} // namespace roomCorrection
