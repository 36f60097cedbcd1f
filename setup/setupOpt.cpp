/*
 * Shows the film optical audio type as four radios, with the matrix decoder and bass extension
 * switches beside them and a diagram of the outputs the current choice gives. Each paint reads
 * nrMode, matrixEn and obeEn from cf, or 0 when cf is null. It first syncs the controls' on state
 * and visibility, then draws the labels and the diagram. A tap on a type radio commits its mode
 * through notices, and a tap on a switch toggles it through sharedSwitch. Either tap ends in
 * refresh(), so the next paint shows the new state.
 */
#include "setup/setupOpt.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/screenText.h"
#include "setup/sharedSwitch.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QLine>
#include <QPainter>

namespace {

// nrMode value of the Mono type. For Mono both switches are hidden and left out of the box text
// and the diagram.
constexpr int mono = 1;

// The ids match the setupOpt enum, so pressed() and syncControls() find these radios and switches
// by id.
const controlDef optControlTable[] = {
    {setupOpt::idNone, ctl::square, centred(75, 120, 12, 12)},
    {setupOpt::idMono, ctl::square, centred(75, 170, 12, 12)},
    {setupOpt::idAType, ctl::square, centred(75, 220, 12, 12)},
    {setupOpt::idSR, ctl::square, centred(75, 270, 12, 12)},
    {setupOpt::idMatrix, ctl::square, centred(460, 120, 12, 12)},
    {setupOpt::idObe, ctl::square, centred(460, 170, 12, 12)},
};

// The film types: radio, cf.nrMode value, label, and the output box text.
struct filmType {
    int id;
    int mode;
    screenText label;
    const char* box;
};
// Mode values must stay unique, because boxText keeps the last row whose mode matches. An nrMode
// outside 0..3 matches no row, so the box gets only the switch lines.
const filmType optTypes[] = {
    {setupOpt::idNone, 0, {92, 128, "None"}, ""},
    {setupOpt::idMono, 1, {92, 178, "Mono"}, "Mono"},
    {setupOpt::idAType, 2, {92, 228, "A-Type"}, "A-Type"},
    {setupOpt::idSR, 3, {92, 278, "SR"}, "SR"},
};

const screenText optFixedTexts[] = {{35, 85, "Film optical audio type:"}};
const screenText switchTexts[] = {
    {477, 128, "Matrix Decoder"},
    {477, 178, "Optical Bass Extension"},
};

const QRect typeBox(535, 295, 85, 85);   // (535,295)-(619,379)

// One output of the diagram: its stub and its label.
struct output {
    QLine stub;
    int x, y;
    const char* label;
};
// Each stub starts at the right edge of typeBox (x 619), and its label sits 5 px right of and 5 px
// below the stub's end.
const output leftRight[] = {{{619, 298, 644, 298}, 649, 303, "1 L"},
                            {{619, 315, 644, 315}, 649, 320, "2 R"}};
const output centre = {{619, 332, 644, 332}, 649, 337, "3 C"};
const output lfe = {{619, 349, 644, 349}, 649, 354, "4 Lfe"};
// A fork from the box's lower right: out to x 630, a vertical from y 366 to 383, then one stub
// each toward the Ls and Rs labels.
const QLine surroundSplit[] = {
    {619, 377, 630, 377}, {630, 366, 630, 383}, {630, 366, 644, 366}, {630, 383, 644, 383}};
const screenText surroundLabels[] = {{649, 373, "5 Ls"}, {649, 388, "6 Rs"}};
const QLine inputStubs[] = {{510, 325, 535, 325}, {510, 350, 535, 350}};

// Reads one config field through a member pointer and gives 0 while cf is null, so syncing and
// painting work before a config exists; 0 is the None type.
int optField(int32_t SharedConfig::*m) { return cf ? cf->*m : 0; }

} // namespace

setupOpt::setupOpt() : setupScreen("setupOpt", "Optical Card Film Options", background::formats)
{
    showFormat = true;
    cycle.refreshOnShow = false;
    cycle.takeKnob = false;
    controls.add(optControlTable);
}

// Starts from the matching type's box text and, for any type but Mono, appends one line per switch
// that is on. Example: nrMode 3 with both switches on gives "SR", "Matrix 2:4" and "OBE" on three
// lines, while nrMode 1 gives "Mono" whatever the switches hold.
QString setupOpt::boxText(int nrMode, int matrixEn, int obeEn)
{
    QString text;
    for (const filmType& t : optTypes)
        if (t.mode == nrMode)
            text = QString::fromLatin1(t.box);
    if (nrMode != mono) {
        if (sharedSwitch::isOn(matrixEn))
            text += QStringLiteral("\nMatrix 2:4");
        if (sharedSwitch::isOn(obeEn))
            text += QStringLiteral("\nOBE");
    }
    return text;
}

void setupOpt::syncControls()
{
    const int nr = optField(&SharedConfig::nrMode);
    for (const filmType& t : optTypes)
        controls.setOn(t.id, nr == t.mode);
    // Hiding the switches for Mono keeps the controls in line with boxText and the diagram, which
    // also ignore them for Mono.
    controls.setVisible(idMatrix, nr != mono);
    controls.setVisible(idObe, nr != mono);
    sharedSwitch::show(controls, idMatrix, notices::matrixEn);
    sharedSwitch::show(controls, idObe, notices::obeEn);
}

void setupOpt::pressed(const controlSet::hit& h)
{
    // A switch id matches no type row, so at most one of the two branches below acts for any tap.
    for (const filmType& t : optTypes)
        if (t.id == h.id)
            notices::commit(notices::nrMode, t.mode);
    if (h.id == idMatrix)
        sharedSwitch::toggle(notices::matrixEn);
    else if (h.id == idObe)
        sharedSwitch::toggle(notices::obeEn);
    refresh();
}

void setupOpt::paintScreen(QPainter& p)
{
    // Syncing first brings the controls' state in line with the fields read below before anything
    // is drawn.
    syncControls();
    const int nr = optField(&SharedConfig::nrMode);
    const int matrixEn = optField(&SharedConfig::matrixEn);
    const int obeEn = optField(&SharedConfig::obeEn);
    drawScreenTexts(p, *this, optFixedTexts);
    for (const filmType& t : optTypes)
        drawScreenTexts(p, *this, &t.label, 1);
    if (nr != mono)
        drawScreenTexts(p, *this, switchTexts);
    p.setPen(plainPen(lineColor(), 1));
    // Vertical divider between the type radios on the left and the switches and diagram on the
    // right.
    p.drawLine(400, 60, 400, 410);
    paintDiagram(p, nr, matrixEn, obeEn);
    p.setPen(plainPen(textColor(), 1));
}

void setupOpt::paintDiagram(QPainter& p, int nrMode, int matrixEn, int obeEn)
{
    const GuiColors& t = themeColors();
    const QPen line = plainPen(t.generalLine, 1);
    const QPen text = plainPen(t.generalText, 1);
    paintKit::setFont(p, 16);

    p.setPen(plainPen(t.generalOutline, 1));
    p.setBrush(t.generalBackgroundFormatsLite);
    p.drawRect(typeBox);
    p.setPen(text);
    p.drawText(typeBox, Qt::AlignCenter, boxText(nrMode, matrixEn, obeEn));

    auto draw = [&](const output& o) {
        p.setPen(line);
        p.drawLine(o.stub);
        p.setPen(text);
        p.drawText(o.x, o.y, QString::fromLatin1(o.label));
    };
    p.setPen(line);
    p.drawLines(inputStubs, 2);
    p.setPen(text);
    p.drawText(485, 330, QStringLiteral("LT"));
    p.drawText(485, 355, QStringLiteral("RT"));
    // Mono gives only C. Any other type, None included, gives L and R, plus C with matrix, Lfe
    // with OBE, and the Ls/Rs fork with matrix.
    const bool monoType = nrMode == mono;
    const bool matrix = sharedSwitch::isOn(matrixEn);
    if (!monoType)
        for (const output& o : leftRight)
            draw(o);
    if (monoType || matrix)
        draw(centre);
    if (sharedSwitch::isOn(obeEn) && !monoType)
        draw(lfe);
    if (matrix && !monoType) {
        p.setPen(line);
        p.drawLines(surroundSplit, 4);
        p.setPen(text);
        for (const screenText& s : surroundLabels)
            p.drawText(s.x, s.y, QString::fromLatin1(s.text));
    }
}
