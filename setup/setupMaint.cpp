/*
 * Maintenance page with one action: a press on the demo button, or anywhere in the wider demoTouch
 * area, sends the demo notice with a fixed script command and refreshes. The page paints its own
 * title, rule and divider in fixed colours over a dark-green window fill, and switches off
 * heading, change connection, refresh-on-show and knob handling.
 */
#include "setup/setupMaint.h"

#include "core/noticeCatalogue.h"
#include "setup/fixedColors.h"
#include "widgets/misc.h"

#include <QPainter>

namespace {

// demoTouch reads the rectangle from entry 0, so the button must stay first.
const controlDef maintControlTable[] = {
    // The button's text is not translated: it has no caption of the table.
    {setupMaint::idDemo, ctl::button, centred(200, 100, 240, 40), nullptr, 14, 5},
};

// The page's own fixed colours.
const QColor pageFill(0x20, 0x40, 0x20);
const QColor titleColor(220, 220, 220);
const QColor ruleColor(0xa0, 0xa0, 0xa4);

const char* const demoScript = "PLAY /qmx/lib/demovu.txt";

} // namespace

setupMaint::setupMaint() : setupScreen("setupMaint", nullptr, background::system)
{
    showHeading = false;   // drawn here, in the page's colours
    cycle.connectChanged = false;
    cycle.refreshOnShow = false;
    cycle.takeKnob = false;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pageFill);
    setPalette(pal);
    controls.add(maintControlTable);
    controls.setText(idDemo, QStringLiteral("VU Demo mode"));
}

QRect setupMaint::demoTouch()
{
    // Grows the button rectangle by 20 pixels on the left, top and bottom, and by 80 on the right.
    return maintControlTable[0].rect.adjusted(-20, -20, 80, 20);
}

void setupMaint::pressed(const controlSet::hit& h)
{
    if (h.id == idDemo)
        playDemo();
}

void setupMaint::pressedElse(QPoint p)
{
    // Covers presses that miss the button but fall in the extended area.
    if (demoTouch().contains(p))
        playDemo();
}

void setupMaint::playDemo()
{
    notices::set(notices::demo, demoScript);
    // Sent on every press; nothing checks whether a demo is already playing.
    refresh();
}

void setupMaint::paintScreen(QPainter& p)
{
    p.setPen(plainPen(titleColor, 1));
    paintKit::setFont(p, 20);
    p.drawText(20, 37, QStringLiteral("Top-Secret Hidden Menu"));
    p.setPen(plainPen(ruleColor, 3));
    p.drawLine(20, 48, 780, 48);
    p.setPen(plainPen(ruleColor, 1));
    p.drawLine(400, 100, 400, 380);
    p.setPen(plainPen(fixedColors::ink(), 1));
}
