/*
 * Drives the routing and crossover page: a matrix of outputs against input channels on the left,
 * and a panel of eight value buttons for the current output (`curOut`) on the right. A press only
 * chooses which control the knob edits (`selCtl`). knobTurned then changes that control's value
 * for the current output, commits it through the notices, and repaints only the rectangles the
 * change affects. paintEvent keeps the dirty rectangle, so that paintScreen redraws the heading,
 * the matrix and the panel only where they meet it. paintScreen then calls sync to rewrite every
 * button's text and state from `cf`. The static helpers hold the stepping rules for frequencies,
 * slopes, IDs and channels.
 */
#include "setup/setupXv.h"
#include "widgets/paintKit.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "setup/screenText.h"
#include "setup/xvMatrix.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>

// These are the slope codes in the order the knob walks them, which is not their numeric order; -1
// ends the table. For example, 3 (18dB Butterworth) steps up to 8 and down to 2.
const setupXv::slope setupXv::filtTab[] = {
    {0, "Off"},
    {1, "6dB/oct\nButwth"},  {2, "12dB/oct\nButwth"},  {3, "18dB/oct\nButwth"},
    {8, "24dB/oct\nButwth"}, {9, "48dB/oct\nButwth"},  {5, "12dB/oct\nLnk-Rly"},
    {4, "24dB/oct\nLnk-Rly"}, {7, "48dB/oct\nLnk-Rly"}, {10, "6dB/oct\nBessel"},
    {11, "12dB/oct\nBessel"}, {13, "18dB/oct\nBessel"}, {14, "24dB/oct\nBessel"},
    {15, "48dB/oct\nBessel"}, {-1, ""},
};

// QRects built from two QPoints include both corners, so the matrix area is 456 by 323 pixels.
const QRect setupXv::matrixRect(QPoint(144, 93), QPoint(599, 415));
const QRect setupXv::headerRect(QPoint(0, 0), QPoint(799, 52));

namespace {

// Outputs index per-output arrays and bits of chansDisable, so output numbers are kept within
// 0..23.
constexpr int maxOutputs = 24;

// The panel's buttons, x relative to the panel column v, in paint order.
struct panelButton {
    int id, dx, y, w, h;
};
// dx is added to the panel column v = 645 + xOff, both here and for the labels and lines.
const panelButton panelButtons[] = {
    {setupXv::idLoSlope, 0, 205, 70, 40}, {setupXv::idLoFreq, 110, 205, 70, 40},
    {setupXv::idHiSlope, 0, 260, 70, 40}, {setupXv::idHiFreq, 110, 260, 70, 40},
    {setupXv::idInChan, 0, 145, 50, 40},  {setupXv::idOutChan, 0, 82, 50, 40},
    {setupXv::idId, 0, 330, 50, 40},      {setupXv::idTrim, 110, 330, 70, 40},
};

// Panel labels (x relative to v) and their sizes.
struct panelLabel {
    int dx, y, px;
    const char* text;
};
const panelLabel xvPanelLabels[] = {
    {35, 88, 18, "Out Chan"}, {40, 150, 18, "In Chan"}, {40, 200, 14, "LP"},  {40, 220, 14, "filt"},
    {40, 255, 14, "HP"},      {40, 275, 14, "filt"},    {-10, 370, 14, "Xvr"}, {-10, 390, 14, "ID"},
    {85, 370, 14, "Output"},  {95, 390, 14, "Trim"},
};
const QLine panelLines[] = {{0, 82, 0, 340}, {0, 170, 100, 170}, {0, 290, 100, 290}, {100, 170, 100, 290}};

// The IDs the knob cycles through, wrapping in both directions: for example, '8' forward gives
// 'L', and 'L' back gives '8'.
const char idCycle[] = {'L', 'M', 'H', 'W', '0', '1', '2', '3', '4', '5', '6', '7', '8'};
constexpr int idCount = int(sizeof idCycle);

// The fixed mark of a switched-off filter's frequency and of the current ID.
const QColor offText(paintKit::colour(paintKit::role::dim));
const QColor currentId(paintKit::colour(paintKit::role::alarm));

// The output count is clamped to 0..24, and a missing config block counts as none.
int xvNumOutputs() { return cf ? std::clamp(cf->numOutputs, 0, maxOutputs) : 0; }
int xvNumChans() { return cf ? cf->numChans : 0; }

} // namespace

setupXv::setupXv() : setupScreen("setupXv", "Routing/Crossovers", background::profiles)
{
    showHeading = false;   // the heading sits higher on this screen
    // With fewer than 17 outputs, the panel moves 80 pixels left. The shift is decided only here,
    // at construction.
    xOff = cf && cf->numOutputs < 17 ? -80 : 0;
    const int v = 645 + xOff;
    std::vector<controlDef> defs;
    for (const panelButton& b : panelButtons)
        defs.push_back({b.id, ctl::valueButton, centred(v + b.dx, b.y, b.w, b.h), nullptr, 14, 6});
    controls.add(defs.data(), int(defs.size()));
}

QRect setupXv::panelRect() const
{
    return QRect(QPoint(xOff + 600, 60), QPoint(xOff + 799, 414));
}

// The step size depends on the current value at every single step. Upwards: 45 goes to 47, 49,
// then 51, and 98 goes to 103. Downwards uses the bound one higher, so steps retrace: 10000 goes
// up to 11000 and down to 9900. The result stays within 20..20000.
void setupXv::updF(int* freq, int steps, lwButton* bt)
{
    if (!freq)
        return;
    int f = *freq;
    if (steps > 0) {
        for (int i = 0; i < steps && f <= 20000; ++i)
            f += f <= 49 ? 2 : f <= 99 ? 5 : f <= 999 ? 10 : f <= 9999 ? 100 : 1000;
        f = std::min(f, 20000);
    } else if (steps < 0) {
        // Negating in long long keeps INT_MIN from overflowing.
        for (int i = 0; i < -(long long)steps && f >= 20; ++i)
            f -= f <= 50 ? 2 : f <= 100 ? 5 : f <= 1000 ? 10 : f <= 10000 ? 100 : 1000;
        f = std::max(f, 20);
    }
    *freq = f;
    if (bt)
        bt->text = QString::fromStdString(fToTxt(freq));
}

// A stored code that is not in the table becomes 0 (Off), whatever the steps. Otherwise each call
// moves one row at most, however large the steps, and stops at either end.
void setupXv::updS(int* code, int steps)
{
    if (!code)
        return;
    int row = 0;
    while (filtTab[row].code != -1 && filtTab[row].code != *code)
        ++row;
    if (filtTab[row].code == -1) {
        *code = 0;
        return;
    }
    if (steps > 0 && filtTab[row + 1].code != -1)
        *code = filtTab[row + 1].code;
    else if (steps < 0 && row > 0)
        *code = filtTab[row - 1].code;
}

// For example, 500 gives "500Hz", 2500 gives "2.5KHz", and 12500 gives "12KHz" because the
// division truncates; a null pointer reads as 0.
std::string setupXv::fToTxt(const int* freq)
{
    const int f = freq ? *freq : 0;
    char text[32];
    if (f < 1000)
        snprintf(text, sizeof text, "%dHz", f);
    else if (f < 10000)
        snprintf(text, sizeof text, "%3.1fKHz", f / 1000.0);
    else
        snprintf(text, sizeof text, "%dKHz", f / 1000);
    return text;
}

// A null pointer or an unknown code gives an empty string.
QString setupXv::slToTxt(const int* code)
{
    for (int row = 0; code && filtTab[row].code != -1; ++row)
        if (filtTab[row].code == *code)
            return QString::fromLatin1(filtTab[row].label);
    return QString();
}

// An id outside 0..255 or outside the cycle restarts at 'L'. The range check keeps char(id) from
// wrapping onto a table letter.
int setupXv::nextId(int id, int steps)
{
    const char* at = std::find(idCycle, idCycle + idCount, char(id));
    if (id < 0 || id > 255 || at == idCycle + idCount)
        return 'L';
    const int i = int(at - idCycle);
    return idCycle[steps > 0 ? (i + 1) % idCount : (i + idCount - 1) % idCount];
}

// The off state sits just past the last channel. For example, with n = 8 and channel 7, one step
// up sets off and keeps 7, and one step down from off clears it and stays on 7. Steps past either
// end stop at off or at channel 0.
void setupXv::walkChannel(int* c, bool* off, int steps, int n)
{
    long long ch = *c;
    printf("%lld, %d\n", ch, *off ? 1 : 0);
    if (steps < 0 && *off && ch == n - 1) {
        *off = false;
        steps += 1;
    }
    ch += steps;
    printf("%lld, %d\n", ch, *off ? 1 : 0);
    if (ch >= n)
        ch = n;
    printf("%lld, %d\n", ch, *off ? 1 : 0);
    printf("numChans %d\n", n);
    if (ch == n) {
        *off = true;
        ch = n - 1;
    }
    if (ch < 0)
        ch = 0;
    printf("%lld, %d\n", ch, *off ? 1 : 0);
    fflush(stdout);
    *c = int(ch);
}

void setupXv::onHidden()
{
    // The knob goes back before the refresh requests stop.
    releaseKnob();
}

void setupXv::pressed(const controlSet::hit& h)
{
    // Only the selection changes; the panel is repainted so that sync can move the button's on
    // state.
    selCtl = h.id;
    refresh(panelRect());
}

void setupXv::pressedElse(QPoint)
{
    // A press outside the controls keeps the selection and repaints the panel.
    refresh(panelRect());
}

void setupXv::knobTurned(int steps)
{
    if (!cf)
        return;
    // The output is clamped so the per-output arrays are indexed within 0..23.
    const int o = std::clamp(curOut, 0, maxOutputs - 1);
    switch (selCtl) {
    case idLoFreq:
    case idHiFreq: {
        const notice& n = selCtl == idLoFreq ? notices::loPassF : notices::hiPassF;
        int f = *notices::field(n, o);
        updF(&f, steps, &controls.button(selCtl));
        notices::commit(n, f, o);
        refresh(controls.rect(selCtl));
        break;
    }
    case idLoSlope:
    case idHiSlope: {
        const notice& n = selCtl == idLoSlope ? notices::loPassS : notices::hiPassS;
        int code = *notices::field(n, o);
        updS(&code, steps);
        notices::commit(n, code, o);
        refresh(controls.rect(selCtl));
        // The frequency button is repainted too, because its grey text depends on whether the
        // slope is off.
        refresh(controls.rect(selCtl == idLoSlope ? idLoFreq : idHiFreq));
        break;
    }
    case idOutChan: {
        const long long next = (long long)curOut + steps;
        const int n = xvNumOutputs();
        // A step past the last output stops at n - 1, and with no outputs at 0. The matrix is
        // repainted because its highlight and red ID follow `curOut`.
        curOut = int(std::clamp<long long>(next >= n ? n - 1 : next, 0, maxOutputs - 1));
        refresh(panelRect());
        refresh(matrixRect);
        break;
    }
    case idInChan: {
        int c = cf->mapChs[o];
        bool off = cf->chansDisable & (1u << o);
        walkChannel(&c, &off, steps, xvNumChans());
        // The off state is bit o of chansDisable, written straight into the block and then sent;
        // the channel index is committed separately.
        cf->chansDisable = off ? cf->chansDisable | (1u << o) : cf->chansDisable & ~(1u << o);
        notices::commit(notices::mapCh, c, o);
        notices::send(notices::chansDisable);
        refresh(controls.rect(idInChan));
        refresh(matrixRect);
        break;
    }
    case idId:
        // From the letter shown, the low byte of the word.
        notices::commit(notices::mapId, nextId(cf->mapIds[o] & 0xff, steps), o);
        refresh(controls.rect(idId));
        refresh(matrixRect);
        break;
    case idTrim:
        // The trim is stepped and always sent, even when the step leaves it unchanged.
        notices::stepValue(notices::outputTrim, steps, notices::sendWhen::always, o);
        refresh(controls.rect(idTrim));
        break;
    default:
        break;
    }
}

void setupXv::paintEvent(QPaintEvent* e)
{
    // The dirty rectangle is stored before the base paint, so paintScreen can compare each part of
    // the page against it.
    paintArea = e->rect();
    setupScreen::paintEvent(e);
}

void setupXv::sync()
{
    if (!cf)
        return;
    const int o = std::clamp(curOut, 0, maxOutputs - 1);
    for (const panelButton& b : panelButtons)
        controls.setOn(b.id, b.id == selCtl);
    controls.setText(idOutChan, QString::number(o + 1));
    controls.setText(idInChan, QString::number((long long)cf->mapChs[o] + 1));
    controls.setText(idLoSlope, slToTxt(&cf->loPassSlopes[o]));
    controls.setText(idHiSlope, slToTxt(&cf->hiPassSlopes[o]));
    controls.setText(idLoFreq, QString::fromStdString(fToTxt(&cf->loPassFreqs[o])));
    controls.setText(idHiFreq, QString::fromStdString(fToTxt(&cf->hiPassFreqs[o])));
    controls.setText(idId, QString(QChar::fromLatin1(char(cf->mapIds[o] & 0xff))));
    // The trim is stored in tenths of a dB: for example, -35 reads "-3.5dB".
    controls.setText(idTrim, QString::asprintf("%3.1fdB", notices::value(notices::outputTrim, o) / 10.0));
    // A frequency whose filter is off reads grey; it stays editable.
    const struct {
        int freq;
        int code;
    } filters[] = {{idLoFreq, cf->loPassSlopes[o]}, {idHiFreq, cf->hiPassSlopes[o]}};
    for (const auto& f : filters) {
        lwButton& b = controls.button(f.freq);
        // A frequency whose slope is code 0 keeps the grey off colour; otherwise the button goes
        // back to its default text colour.
        if (f.code == 0)
            b.setTextColor(offText);
        else
            b.hasTextColor = false;
    }
}

void setupXv::paintScreen(QPainter& p)
{
    const GuiColors& t = themeColors();
    if (headerRect.intersects(paintArea)) {
        paintOwnHeading(p, 30, 20, trText("Routing/Crossovers"), 300,
                        cf ? trText("Format: %1    Profile: %2")
                                 .arg(QString::fromStdString(fieldText(cf->format)),
                                      QString::fromStdString(fieldText(cf->profile)))
                           : QString());
    }
    if (matrixRect.intersects(paintArea))
        drawMatrix(&p);
    const int v = 645 + xOff;
    if (panelRect().intersects(paintArea)) {
        p.setPen(plainPen(t.generalText, 1));
        for (const panelLabel& l : xvPanelLabels) {
            paintKit::setFont(p, l.px);
            p.drawText(v + l.dx, l.y, trText(l.text));
        }
        p.setPen(plainPen(t.generalLine, 1));
        for (const QLine& l : panelLines)
            p.drawLine(l.translated(v, 0));
    }
    // sync runs on every paint, whatever the dirty area, so the button texts always match the
    // block.
    sync();
    p.setPen(QPen(fixedColors::ink(), 1));
}

void setupXv::drawMatrix(QPainter* p)
{
    if (!cf)
        return;
    const GuiColors& t = themeColors();
    const xvMatrix m = xvMatrix::of(cf->numOutputs, cf->numChans);
    if (m.outputs == 0)
        return;   // no outputs: no grid
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);   // crisp one-pixel grid
    // The row of an output: OFF (C) when disabled, else its channel; kept
    // in a drawable range whatever the block holds.
    const auto row = [&](int o) {
        // A disabled output sits on the OFF row at index m.chans; any other mapping is clamped to
        // 0..2*m.chans so it can always be drawn.
        if (cf->chansDisable & (1u << o))
            return m.chans;
        return std::clamp(cf->mapChs[o], 0, 2 * m.chans);
    };
    // The current output's cell is highlighted only when it is one of the matrix's outputs.
    if (curOut < m.outputs)
        p->fillRect(m.highlight(curOut, row(curOut)), t.generalLight);
    p->setPen(plainPen(t.generalLine, 1));
    for (const QLine& l : m.gridLines())
        p->drawLine(l);
    p->setPen(plainPen(t.generalText, 1));
    paintKit::setFont(*p, 12);
    for (int i = 0; i < m.chans; ++i) {
        p->drawText(m.channelNumber(i), QString::number(i + 1));
        p->drawText(m.channelName(i), QString::fromStdString(fieldText(cf->chanNames[i]).substr(0, 8)));
    }
    p->drawText(m.offLabel(), QStringLiteral("OFF"));
    for (int j = 0; j < m.outputs; ++j)
        p->drawText(m.outputNumber(j), QString::number(j + 1));
    paintKit::setFont(*p, 16);
    p->drawText(244, 63, trText("Outputs"));
    p->drawText(48, 63, trText("Channel"));
    p->drawText(48, 83, trText("Mapping"));
    // The nested save and restore undo the translation and the -90° rotation that draw "Inputs"
    // upwards.
    p->save();
    p->translate(m.inputsTitle());
    p->rotate(-90);
    p->drawText(0, 0, trText("Inputs"));
    p->restore();
    for (int j = 0; j < m.outputs; ++j) {
        const char id = char(cf->mapIds[j] & 0xff);
        // The current output's ID is drawn in the alarm colour, and the others in the normal text
        // colour.
        p->setPen(plainPen(j == curOut ? currentId : t.generalText, 1));
        p->drawText(m.idChar(j, row(j), id == 'W'), QString(QChar::fromLatin1(id)));
    }
    p->setPen(plainPen(t.generalLine, 2));
    p->setBrush(Qt::NoBrush);
    p->drawRect(m.frame());
    // Restores the antialiasing, pen and brush that were in place before the matrix was drawn.
    p->restore();
}
