// How the USB transfer screen paints itself: the rows of operations on the
// left, the diagram and warning of the chosen one on the right, and the
// state panel over the middle.
#include "update/setupUsb.h"

#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/misc.h"
#include "widgets/paintKit.h"
#include "widgets/themeColors.h"

#include <QPainter>
#include <QPolygon>

namespace {

// Fixed colours of this screen's pictures; the theme has no roles for them.
const QColor warningColour(255, 80, 60);
// Fixed grey fill for the body of the stick picture; the plug part takes a paintKit role instead.
const QColor stickBody(0x44, 0x44, 0x44);

// One label of the left column, drawn by paintRows at baseline (x, y); "%1" is filled in after
// translation.
struct rowText {
    int x, y;
    const char* text;   // "%1" = the product name
};

// Headings sit at x 60 and row labels at x 105, each label's baseline a little below its marker's
// centre in setupUsb.cpp, e.g. 270 for the marker at 260.
const rowText usbPaintFixedTexts[] = {
    {60, 85, "Save on USB"},
    {105, 121, "%1 Configuration"},
    {105, 160, "Master Configuration"},
    {105, 195, "Diagnostic Information"},
    {60, 232, "Load from USB"},
    {105, 270, "%1 Configuration"},
    {105, 308, "Master Configuration"},
    {105, 343, "ScreenSaver"},
};

// Used by both load diagrams; QString::arg replaces every "%1", so both occurrences become the
// product name.
const char* const eraseWarning = "This will ERASE the existing\nconfiguration on the %1.\n"
                                 "%1 will restart after the load completes";

// One diagram per operation number. A load goes from the stick (left) to
// the unit (right), a save the other way.
struct diagram {
    bool bang;            // the "!" beside the warning
    // Swaps the left and right places of the two names and the two pictures in paintDiagram.
    bool fromStick;
    const char* kind;
    // Caption x is fixed per word, not computed from the text width.
    int kindX;
    const char* warning;  // null: none
    int warningPx;
};

// Indexed by operation number: loads at 0, 2 and 4 have fromStick set, saves at 1, 3 and 5 do not.
const diagram diagrams[6] = {
    {true, true, "Configuration", 520, eraseWarning, 15},
    {true, false, "Configuration", 520,
     "This will erase any previous\nconfiguration from this %1\non the USB device", 15},
    {true, true, "Master", 544, eraseWarning, 15},
    {true, false, "Master", 544, "This will erase any existing MASTER\nconfiguration on the USB device", 15},
    {false, true, "Screensaver", 524,
     "Load the file \"zk47.jpg\" from the USB device and use it as the ScreenSaver graphic", 14},
    {false, false, "Diagnostics", 524, nullptr, 0},
};

// Built from two inclusive corners, so it is 330 by 100 pixels.
const QRect messageRect(QPoint(446, 100), QPoint(775, 199));
const QRect usbPaintPanelRect(200, 100, 400, 200);
const QRect panelTextRect(QPoint(250, 135), QPoint(549, 184));

// Indexed by state; the empty entry for mounted is never drawn, because the panel is painted only
// in other states.
const char* const panelTexts[] = {"Please insert memory stick", "", "Save Failed", "Load Failed",
                                  "Load Ok... \nRestarting.."};

// Empty when cf is null, so the "%1" texts then show without a name.
QString productName()
{
    return cf ? QString::fromLatin1(fieldText(cf->productName).c_str()) : QString();
}

} // namespace

// The panel is painted last so that it covers the rows and diagram in every state but mounted.
void setupUsb::paintScreen(QPainter& p)
{
    paintRows(p);
    paintDiagram(p);
    if (stateNow != mounted)
        paintPanel(p);
    p.setPen(plainPen(themeColors().generalOutline, 1));
}

void setupUsb::paintRows(QPainter& p)
{
    const QString product = productName();
    p.setPen(plainPen(textColor(), 1));
    paintKit::setFont(p, 20);
    for (const rowText& t : usbPaintFixedTexts) {
        QString text = trText(t.text);
        if (text.contains(QLatin1String("%1")))
            text = text.arg(product);
        p.drawText(t.x, t.y, text);
    }
    p.setPen(plainPen(lineColor(), 1));
    p.drawLine(400, 100, 400, 380);
}

void setupUsb::paintDiagram(QPainter& p)
{
    // An out-of-range selection falls back to diagram 1, the default selection.
    const diagram& d = diagrams[selectedOp >= 0 && selectedOp < 6 ? selectedOp : 1];
    const QString product = productName();
    const QString usb = trText("USB");

    p.setPen(plainPen(warningColour, 1));
    paintKit::setFont(p, 20);
    // The arrows always point right, so the left name is the source: "USB" at 480 on a load, the
    // product at 480 on a save.
    p.drawText(480, 233, d.fromStick ? usb : product);
    p.drawText(d.fromStick ? 646 : 670, 233, d.fromStick ? product : usb);
    for (int x : {565, 585, 605})
        drawArrow(&p, x, 227);
    // Load: stick at 513, unit at 623; save: unit at 480, stick at 643.
    drawStick(&p, d.fromStick ? 513 : 643, 268);
    drawZk47(&p, d.fromStick ? 623 : 480, 268);

    p.setPen(plainPen(textColor(), 1));
    paintKit::setFont(p, 20);
    p.drawText(d.kindX, 317, trText(d.kind));

    p.setPen(plainPen(warningColour, 1));
    // Only the diagnostics diagram has no warning.
    if (d.warning) {
        paintKit::setFont(p, d.warningPx);
        QString text = trText(d.warning);
        if (text.contains(QLatin1String("%1")))
            text = text.arg(product);
        p.drawText(messageRect, Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    // Drawn in the warning colour set above, just left of messageRect.
    if (d.bang) {
        paintKit::setFont(p, 50);
        p.drawText(434, 160, QStringLiteral("!"));
    }
}

void setupUsb::paintPanel(QPainter& p)
{
    paintPanelBox(p, usbPaintPanelRect, 12);
    paintKit::setFont(p, 20);
    // Keeps panelTexts from being indexed outside its five entries.
    const int s = stateNow >= 0 && stateNow <= restarting ? stateNow : waiting;
    p.drawText(panelTextRect, Qt::AlignCenter, trText(panelTexts[s]));
}

// A seven-point arrow: a 6-pixel-high shaft from x to x+7, then a 16-pixel-high head ending at
// x+14. The brush is reset so later shapes are not filled.
void setupUsb::drawArrow(QPainter* p, int x, int y)
{
    const QPolygon arrow(QList<QPoint>{QPoint(x, y - 3), QPoint(x + 7, y - 3), QPoint(x + 7, y - 8),
                          QPoint(x + 14, y), QPoint(x + 7, y + 8), QPoint(x + 7, y + 3),
                          QPoint(x, y + 3)});
    p->setBrush(warningColour);
    p->drawPolygon(arrow, Qt::OddEvenFill);
    p->setBrush(Qt::NoBrush);
}

// A 11 by 13 plug, then a 32 by 20 body to its right; the brush is left at ink.
void setupUsb::drawStick(QPainter* p, int x, int y)
{
    p->setPen(plainPen(fixedColors::ink(), 1));
    p->setBrush(paintKit::colour(paintKit::role::dim));
    p->drawRect(QRect(QPoint(x, y - 6), QPoint(x + 10, y + 6)));
    p->setBrush(stickBody);
    p->drawRect(QRect(QPoint(x + 11, y - 10), QPoint(x + 42, y + 9)));
    p->setBrush(fixedColors::ink());
}

// An 89 by 28 box with a marker-coloured window and a 3 by 3 dot near its lower right corner.
void setupUsb::drawZk47(QPainter* p, int x, int y)
{
    p->setBrush(fixedColors::ink());
    p->drawRect(QRect(QPoint(x, y - 14), QPoint(x + 88, y + 13)));
    p->setBrush(paintKit::colour(paintKit::role::marker));
    p->drawRect(QRect(QPoint(x + 14, y - 10), QPoint(x + 44, y + 9)));
    p->setBrush(paintKit::colour(paintKit::role::graph));
    p->drawRect(QRect(QPoint(x + 84, y + 9), QPoint(x + 86, y + 11)));
    p->setBrush(Qt::NoBrush);
}
