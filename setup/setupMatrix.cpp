/*
 * Matrix and Routing screen: two switches backed by shared notices. Each paint first copies the
 * shared values into the switches through syncControls. A tap toggles the matching notice and
 * refreshes, which repaints from the new value. Text and rule are drawn in fixed ink on a fixed
 * palette.
 */
#include "setup/setupMatrix.h"

#include "core/noticeCatalogue.h"
#include "core/util.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "setup/screenText.h"
#include "setup/sharedSwitch.h"
#include "widgets/misc.h"

#include <QPainter>

namespace {

// Hit order: the matrix decoder first.
const controlDef matrixControlTable[] = {
    {setupMatrix::idMatrix, ctl::square, centred(75, 190, 15, 15), nullptr, 0, 12},
    {setupMatrix::idObe, ctl::square, centred(75, 295, 15, 15), nullptr, 0, 6},
};

// Drawn at 20-point size with the 3-pixel pen; the notes below use 15 points and a 1-pixel pen.
const screenText matrixHeadings[] = {
    {20, 40, "Matrix and Routing"},
    {115, 200, "Enable Matrix Decoder"},
    {110, 305, "Enable Bass Enhancement"},
};
const screenText notes[] = {
    {400, 200, "Enables matrix decode of LR channels (AES 1/2)"},
    {400, 220, "Should NOT be enabled for multi-channel"},
    {400, 240, "Digital Cinema or other multi-channel Audio"},
};

// This screen's own fixed colours.
const QColor paper(0xd0, 0xd0, 0x80);

} // namespace

setupMatrix::setupMatrix() : setupScreen("setupMatrix", nullptr, background::formats)
{
    showHeading = false;
    cycle.refreshOnShow = false;
    cycle.takeKnob = false;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, paper);
    setPalette(pal);
    controls.add(matrixControlTable);
}

void setupMatrix::syncControls()
{
    // Both switches show the shared notices' values, so a change made on another screen appears
    // here at the next paint.
    sharedSwitch::show(controls, idMatrix, notices::matrixEn);
    sharedSwitch::show(controls, idObe, notices::obeEn);
}

void setupMatrix::pressed(const controlSet::hit& h)
{
    // With only two controls, any hit that is not the matrix switch is the bass-enhancement
    // switch.
    sharedSwitch::toggle(h.id == idMatrix ? notices::matrixEn : notices::obeEn);
    refresh();
}

void setupMatrix::paintScreen(QPainter& p)
{
    syncControls();
    p.setPen(plainPen(fixedColors::ink(), 3));
    paintKit::setFont(p, 20);
    drawScreenTexts(p, *this, matrixHeadings);
    // The current format is drawn only when cf exists; the headings and rule appear either way.
    if (cf)
        p.drawText(400, 40, trText("Current Format: %1").arg(QString::fromStdString(fieldText(cf->format))));
    p.drawLine(20, 50, 780, 50);
    p.setPen(plainPen(fixedColors::ink(), 1));
    paintKit::setFont(p, 15);
    drawScreenTexts(p, *this, notes);
}
