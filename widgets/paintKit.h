// What the screens draw with: the application font at a pixel size, the
// named button looks and the named fixed colours of the panel. Screens and
// widgets name a look or a colour role; the colours live here and in the
// theme, never in the screens.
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
    combo,      // "#d6d7da" to "#6a6b6e": a closed combo box
    channelOn,  // "#80b080" to "#609040": the chosen channel of the selector
    channelOff, // "#c0c0c0" to "#707070": the other channels of the selector
    formatPanel,// "#5060a0" to "#202040": the format selector's panel
    navBar,     // "#808088" to "#080810": the setup screens' bar while it obeys touches
    navBarIdle, // "#808080" to "#202020": the same bar while it ignores touches
    titleBand,  // "#7080c0" to "#000020": the band of the automation screen's title
    focus,      // "#e0e0ff" to "#a0a0ff": the filter field the knob edits
    pink,       // "#ffe0e0" to "#ffa0a0": a filter or level field that is changed
    enabled,    // "#e0ffe0" to "#a0ff0a": a filter that is switched on
    muted,      // "#ffb0b0" to "#df6040": a loudspeaker level that is muted
};

// Fixed colours that have no theme entry, by what they are for.
enum class role {
    caption,        // black: captions, outlines and texts on light fills
    paper,          // white: light boxes, list rows, edit boxes
    alarm,          // red: alarm fills, failed states, error marks
    highlight,      // yellow: texts on alarm fills, warnings, highlighted values, curves
    good,           // green: a locked input, an active setting, analyser bars
    dim,            // grey: idle texts, grid lines, a disabled caption
    marker,         // blue (0, 0, 255): an indicator that is on, rule lines of the pop-ups
    graph,          // cyan: the analyser's frame, the fader value, meter scale texts
    notice,         // orange: the invalid-configuration notice
    screenName,     // dodger blue: the unit's name on the main screens
    markerOff,      // (190, 190, 190): an averaging marker that is off
    clear,          // fully transparent: the window of an overlay
    logoFade,       // black at alpha 50: the mask that fades the logo
    desktop,        // (0, 0, 30): the window server's background
    mainBackground, // "#080808": the main screens' background
    panelFill,      // "#9090d0": the monitor pop-ups' panel
    selectorFill,   // "#404040": the channel selector's background
    midGrey,        // "grey" (128, 128, 128): the outlines of the surround layout
    pending,        // magenta: a test still waiting for its answer
    idleLine,       // "#606060": lines and texts of a bar that ignores touches
    filterLabel,    // (220, 220, 220): the labels of the filter screens
    bandAlt,        // (192, 192, 255): every other band of a room-correction list
    cornerSelected, // "#404000": the chosen corner of the tone controls
    pmPanel,        // "#384838": the panel of the power-management screen
    filterScreen,   // "#204020": the loudspeaker filter screen's background
    titleBar,       // "#202020": the automation screen's title bar
};

// The colour of a role.
QColor colour(role r);

// The application font at a pixel size; nothing of an earlier font
// (such as a condensed digit font) carries over.
QFont font(int px, bool bold = false);
void setFont(QPainter& p, int px, bool bold = false);

// The main screens' background and the monitor pop-ups' panel fill.
inline QColor mainBackground() { return colour(role::mainBackground); }
inline QColor panelFill() { return colour(role::panelFill); }

// Gives the button the fill of a look.
void style(lwButton& b, look l);

// Colours of a look's gradient, top and bottom (equal for plain looks).
QColor top(look l);
QColor bottom(look l);

} // namespace paintKit
