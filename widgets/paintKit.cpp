/*
 * Supplies the panel's drawing resources: a font built from the application font, role colours
 * from a table indexed in the enum's order, and the gradient colours of each look. The light and
 * main looks take their colours from the theme, the rest from a fixed table. style applies a look
 * to a button as a plain fill or a top-to-bottom gradient.
 */
#include "widgets/paintKit.h"

#include "widgets/lwButton.h"
#include "widgets/themeColors.h"

#include <QApplication>
#include <QPainter>

namespace paintKit {

namespace {

// The fixed looks: top and bottom of the gradient as 0xRRGGBB.
struct lookColours {
    look l;
    unsigned top, bottom;
};

const lookColours fixedLooks[] = {
    {look::standard, 0xd6d7da, 0x4a4b4e},
    {look::selected, 0xd6d7da, 0x4a4b4e},
    {look::active, 0xb0e0b0, 0x508030},
    {look::on, 0x0000ff, 0x0000ff},
    {look::mute, 0xf04040, 0x400000},
    {look::key, 0xaaabae, 0xd6d7da},
    {look::keyboard, 0x8090d0, 0x7060a0},
    {look::combo, 0xd6d7da, 0x6a6b6e},
    {look::channelOn, 0x80b080, 0x609040},
    {look::channelOff, 0xc0c0c0, 0x707070},
    {look::formatPanel, 0x5060a0, 0x202040},
    {look::navBar, 0x808088, 0x080810},
    {look::navBarIdle, 0x808080, 0x202020},
    {look::titleBand, 0x7080c0, 0x000020},
    {look::focus, 0xe0e0ff, 0xa0a0ff},
    {look::pink, 0xffe0e0, 0xffa0a0},
    {look::enabled, 0xe0ffe0, 0xa0ff0a},
    {look::muted, 0xffb0b0, 0xdf6040},
};

// Linear search; a look missing from the table gets the first entry's colours rather than failing.
const lookColours& fixedLook(look l)
{
    for (const lookColours& c : fixedLooks)
        if (c.l == l)
            return c;
    return fixedLooks[0];
}

// The fixed colours as 0xAARRGGBB, in the order of role.
const unsigned roleColours[] = {
    0xff000000,   // caption
    0xffffffff,   // paper
    0xffff0000,   // alarm
    0xffffff00,   // highlight
    0xff00ff00,   // good
    0xffa0a0a4,   // dim (Qt's grey)
    0xff0000ff,   // marker
    0xff00ffff,   // graph
    0xffffa500,   // notice
    0xff1e90ff,   // screenName
    0xffbebebe,   // markerOff
    0x00000000,   // clear
    0x32000000,   // logoFade
    0xff00001e,   // desktop
    0xff080808,   // mainBackground
    0xff9090d0,   // panelFill
    0xff404040,   // selectorFill
    0xff808080,   // midGrey
    0xffff00ff,   // pending
    0xff606060,   // idleLine
    0xffdcdcdc,   // filterLabel
    0xffc0c0ff,   // bandAlt
    0xff404000,   // cornerSelected
    0xff384838,   // pmPanel
    0xff204020,   // filterScreen
    0xff202020,   // titleBar
};
// Fails the build if a role is added or removed without its colour, since colour() indexes the
// table by the enum's value.
static_assert(sizeof roleColours / sizeof roleColours[0] == int(role::titleBar) + 1,
              "one colour per role");

} // namespace

QColor colour(role r)
{
    return QColor::fromRgba(roleColours[int(r)]);
}

QFont font(int px, bool bold)
{
    QFont f = QApplication::font();
    f.setPixelSize(px);
    // Weight and stretch are set explicitly so that neither comes from the application font.
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setStretch(QFont::Unstretched);
    return f;
}

void setFont(QPainter& p, int px, bool bold)
{
    p.setFont(font(px, bold));
}

QColor top(look l)
{
    switch (l) {
    case look::light: return themeColors().generalLight;
    case look::main: return themeColors().mainButtonTop;
    default: return QColor::fromRgb(fixedLook(l).top);
    }
}

QColor bottom(look l)
{
    switch (l) {
    case look::light: return themeColors().generalLight;
    case look::main: return themeColors().mainButtonBottom;
    default: return QColor::fromRgb(fixedLook(l).bottom);
    }
}

void style(lwButton& b, look l)
{
    // light and on are plain looks, so they take only the top colour.
    if (l == look::light || l == look::on)
        b.setColor(top(l));
    else
        b.setColor(top(l), bottom(l));
}

} // namespace paintKit
