#include "widgets/paintKit.h"

#include "widgets/lwButton.h"
#include "widgets/themeColors.h"

#include <QApplication>
#include <QPainter>

namespace paintKit {

QFont font(int px, bool bold)
{
    QFont f = QApplication::font();
    f.setPixelSize(px);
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
    case look::active: return QColor(0xb0, 0xe0, 0xb0);
    case look::light: return themeColors().generalLight;
    case look::on: return QColor(0, 0, 255);
    case look::main: return themeColors().mainButtonTop;
    case look::mute: return QColor(0xf0, 0x40, 0x40);
    case look::key: return QColor(0xaa, 0xab, 0xae);
    case look::keyboard: return QColor(0x80, 0x90, 0xd0);
    default: return QColor(0xd6, 0xd7, 0xda);
    }
}

QColor bottom(look l)
{
    switch (l) {
    case look::active: return QColor(0x50, 0x80, 0x30);
    case look::light: return themeColors().generalLight;
    case look::on: return QColor(0, 0, 255);
    case look::main: return themeColors().mainButtonBottom;
    case look::mute: return QColor(0x40, 0x00, 0x00);
    case look::key: return QColor(0xd6, 0xd7, 0xda);
    case look::keyboard: return QColor(0x70, 0x60, 0xa0);
    default: return QColor(0x4a, 0x4b, 0x4e);
    }
}

QColor mainBackground()
{
    return QColor(0x08, 0x08, 0x08);
}

QColor panelFill()
{
    return QColor(0x90, 0x90, 0xd0);
}

void style(lwButton& b, look l)
{
    if (l == look::light || l == look::on)
        b.setColor(top(l));
    else
        b.setColor(top(l), bottom(l));
}

} // namespace paintKit
