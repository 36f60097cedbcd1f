// What the screens draw with: the application font at a pixel size, and
// the named button looks of the setup and operating screens. Screens name
// a look; the colours live here and in the theme, never in the screens.
#pragma once

#include <QColor>
#include <QFont>

class QPainter;
class lwButton;

namespace paintKit {

// The looks of a painted button.
enum class look {
    standard,   // grey gradient "#d6d7da" to "#4a4b4e"
    active,     // green gradient "#b0e0b0" to "#508030": current choice, active settings
    light,      // plain "general.light" (an idle value button, a square that is off)
    selected,   // the standard gradient on a value button the knob edits
    on,         // plain blue (0, 0, 255): a square indicator that is on
    main,       // the theme's main-screen button gradient
    mute,       // red gradient "#f04040" to "#400000": a mute that is on
    key,        // light gradient "#aaabae" to "#d6d7da": a key of the keyboard
    keyboard,   // "#8090d0" to "#7060a0": the keyboard's background
};

// The application font at a pixel size; nothing of an earlier font
// (such as a condensed digit font) carries over.
QFont font(int px, bool bold = false);
void setFont(QPainter& p, int px, bool bold = false);

// Fixed colours that have no theme entry: the main screens' background
// ("#080808") and the fill of the monitor pop-ups' panel ("#9090d0").
QColor mainBackground();
QColor panelFill();

// Gives the button the fill of a look.
void style(lwButton& b, look l);

// Colours of the standard and active gradients, top and bottom.
QColor top(look l);
QColor bottom(look l);

} // namespace paintKit
