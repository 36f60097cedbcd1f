/*
 * Shows and sets how the rear surround outputs are fed, as three radio squares bound to the shared
 * esMode word through the choices table. A tap commits the tapped square's mode as a notice and
 * repaints; syncControls then lights the square whose mode equals esMode, so none is lit for any
 * other value. The matrix square and its label appear only for sources that matrixOffered accepts.
 * paintScreen adds a routing diagram whose lines are fixed coordinate tables drawn according to
 * the mode and to whether matrix is offered.
 */
#include "setup/setupExtSurr.h"
#include "widgets/paintKit.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/screenText.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QLine>
#include <QPainter>

namespace {

const controlDef extSurrControlTable[] = {
    {setupExtSurr::idNone, ctl::square, centred(75, 120, 12, 12)},
    {setupExtSurr::idCopy, ctl::square, centred(75, 200, 12, 12)},
    {setupExtSurr::idMatrix, ctl::square, centred(75, 280, 12, 12)},
};

// The mode each radio stores.
struct choice {
    int id;
    int mode;
};
// The mode stored per radio id; pressed and syncControls both walk this table, so a new choice
// needs a row here and a control in the table above.
const choice choices[] = {
    {setupExtSurr::idNone, 0}, {setupExtSurr::idCopy, 1}, {setupExtSurr::idMatrix, 2}};

const screenText extSurrLabels[] = {
    {115, 130, "None"},
    {115, 200, "Copy surround channels to"},
    {115, 220, "rear surround channels"},
};
const screenText matrixLabel = {115, 290, "Matrix decode surround channels"};

const char* const extSurrOffsetWarning =
    "Surround Offset should be adjusted down by typically 2dB when copying side surround to "
    "back surround";

// Every line table below starts or ends on this box's edges at x 533 and 618, so moving the box
// means moving them too.
const QRect diagramBox = centred(575, 206, 85, 81);   // x 533..617, y 166..246
const QRect extSurrWarningBox(55, 340, 350, 60);             // (55,340)-(404,399)

const QLine surroundStubs[] = {{508, 181, 533, 181}, {508, 198, 533, 198},
                               {618, 181, 643, 181}, {618, 198, 643, 198}};
const QLine rearInputStubs[] = {{508, 215, 533, 215}, {508, 232, 533, 232}};
const QLine rearOutputStubs[] = {{618, 215, 643, 215}, {618, 232, 643, 232}};
const QLine matrixFork[] = {
    {618, 223, 628, 223}, {628, 215, 628, 232}, {628, 215, 643, 215}, {628, 232, 643, 232}};
const QLine straightPaths[] = {{533, 181, 618, 181}, {533, 198, 618, 198}};
const QLine rearPaths[] = {{533, 215, 618, 215}, {533, 232, 618, 232}};
const QLine copyPaths[] = {
    {588, 181, 588, 215}, {588, 215, 618, 215}, {563, 198, 563, 232}, {563, 232, 618, 232}};

// Without a shared config both read as 0, i.e. mode None and a source with no matrix option.
int esMode() { return cf ? cf->esMode : 0; }
int extSurrSource() { return cf ? cf->source : 0; }

} // namespace

setupExtSurr::setupExtSurr()
    : setupScreen("setupExtSurr", "Extended Surround Options", background::formats)
{
    showFormat = true;
    cycle.takeKnob = false;
    controls.add(extSurrControlTable);
}

bool setupExtSurr::matrixOffered(int source)
{
    return source == 1 || source == 6 || source == 7 || source == 8;
}

void setupExtSurr::syncControls()
{
    const int mode = esMode();
    for (const choice& c : choices)
        controls.setOn(c.id, mode == c.mode);
    // Hiding keeps the square from drawing and taking touches, but esMode may still hold 2 from
    // before.
    controls.setVisible(idMatrix, matrixOffered(extSurrSource()));
}

void setupExtSurr::pressed(const controlSet::hit& h)
{
    // A tap on anything else commits nothing and only repaints.
    for (const choice& c : choices)
        if (c.id == h.id)
            notices::commit(notices::esMode, c.mode);
    refresh();
}

void setupExtSurr::paintScreen(QPainter& p)
{
    syncControls();
    const int mode = esMode();
    const bool matrix = matrixOffered(extSurrSource());
    drawScreenTexts(p, *this, extSurrLabels);
    if (matrix)
        drawScreenTexts(p, *this, &matrixLabel, 1);
    // The offset warning shows only while copying (mode 1).
    if (mode == 1) {
        paintKit::setFont(p, 12);
        p.drawText(extSurrWarningBox, Qt::AlignCenter | Qt::TextWordWrap, trText(extSurrOffsetWarning));
    }
    paintDiagram(p, mode, matrix);
    p.setPen(plainPen(textColor(), 1));
}

void setupExtSurr::paintDiagram(QPainter& p, int mode, bool matrix)
{
    const GuiColors& t = themeColors();
    const QPen line = plainPen(t.generalLine, 1);
    const QPen text = plainPen(t.generalText, 1);
    paintKit::setFont(p, 16);

    p.setPen(line);
    p.setBrush(t.generalBackgroundFormatsLite);
    p.drawRect(diagramBox);
    // Mode 2 names the box as the decoder; in the other modes it stays an empty box.
    if (mode == 2)
        p.drawText(diagramBox, Qt::AlignCenter, QStringLiteral("Matrix\nDecoder"));
    p.drawLines(surroundStubs, 4);
    p.setPen(text);
    p.drawText(478, 184, QStringLiteral("Ls"));
    p.drawText(478, 201, QStringLiteral("Rs"));
    // The rear input labels and stubs belong to mode 0 alone, since in modes 1 and 2 the rears are
    // fed from the side surrounds.
    if (mode == 0) {
        p.drawText(478, 218, QStringLiteral("Rls"));
        p.drawText(478, 235, QStringLiteral("Rrs"));
        p.setPen(line);
        p.drawLines(rearInputStubs, 2);
    }
    p.setPen(text);
    p.drawText(647, 184, QStringLiteral("5 Ls"));
    p.drawText(647, 202, QStringLiteral("6 Rs"));
    // For an esMode other than 0, 1 or 2 the outputs 7 and 8 get neither labels nor stubs.
    if (mode >= 0 && mode <= 2) {
        p.setPen(text);
        p.drawText(647, 220, QStringLiteral("7 Rls"));
        p.drawText(647, 238, QStringLiteral("8 Rrs"));
        p.setPen(line);
        // The fork joins the box's right edge at y 223, halfway between the two rear rows at 215
        // and 232.
        if (mode == 2)
            p.drawLines(matrixFork, 4);
        else
            p.drawLines(rearOutputStubs, 2);
    }
    // The active signal paths.
    p.setPen(plainPen(paintKit::colour(paintKit::role::midGrey), 2));
    // The grey paths run through the box for Ls and Rs except in matrix mode; in copy mode
    // copyPaths branch down at x 588 and 563 to the rear rows 215 and 232.
    if (mode != 2)
        p.drawLines(straightPaths, 2);
    if (matrix && mode == 0)
        p.drawLines(rearPaths, 2);
    if (mode == 1)
        p.drawLines(copyPaths, 4);
}
