/*
 * Runs the digital-cinema audio mapping screen: a combo chooses how the DCP or digital input maps
 * onto the outputs, check boxes switch the options the current mode allows, and a signal-flow
 * diagram comes from dcDiagram. Settings are read from the shared block cf into a dcState
 * snapshot. sanitize clears options the mode disallows, sync sets which boxes show and which are
 * ticked, and changed rebuilds the labels and combo items. The mapping, HI, VI and route 7-8
 * touches write cf, call changed and send their notices. Bass enhancement and copy go through
 * sharedSwitch and notices::commit and only repaint.
 */
#include "setup/setupDCOpt.h"
#include "widgets/paintKit.h"

#include "core/noticeCatalogue.h"
#include "core/util.h"
#include "core/zk.h"
#include "setup/screenText.h"
#include "setup/sharedSwitch.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"
#include "widgets/zkCombo.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

namespace {

// Lies outside the esMode values the table uses (0, 1, 2, 3, 6), so the combo can tell Matrix from
// Default, which both mean esMode 6; chooseMapping turns it back into esMode 6 with matrixEn 1.
constexpr int matrixItem = 7;   // a combo value only: cf.esMode 6 with the matrix on

// Hit order: HI, VI, route 7-8, bass enhancement, copy surrounds. Route
// 7-8 and copy share a place; they are never shown together.
const controlDef dcOptControlTable[] = {
    {setupDCOpt::idMapping, ctl::combo, QRect(55, 100, 250, 40), nullptr, 17},
    {setupDCOpt::idHi, ctl::square, centred(45, 340, 12, 12)},
    {setupDCOpt::idVi, ctl::square, centred(45, 385, 12, 12)},
    {setupDCOpt::idRoute78, ctl::square, centred(45, 295, 12, 12)},
    {setupDCOpt::idObe, ctl::square, centred(45, 250, 12, 12)},
    {setupDCOpt::idCopy, ctl::square, centred(45, 305, 12, 12)},
};

// Label drawing order: HI, VI, route 7-8, bass, copy.
struct dcOptBox {
    int id;
    screenText label;
};
// paintScreen draws a label only while the control with the same id is visible, so a hidden option
// leaves no caption behind.
const dcOptBox boxes[] = {
    {setupDCOpt::idHi, {75, 345, "DCP includes HI"}},
    {setupDCOpt::idVi, {75, 395, "DCP includes VI"}},
    {setupDCOpt::idRoute78, {75, 300, "Route 7-8 to 9-10"}},
    {setupDCOpt::idObe, {75, 255, "Enable Bass Enhancement"}},
    {setupDCOpt::idCopy, {75, 310, "Copy Surrounds to Rears"}},
};

struct mapping {
    const char* text;
    int value;
};
// Default and Matrix both stand for esMode 6. mappingItems leaves out 7.1 DCP (value 3) unless
// numChans is at most 8 or the source is 6.
const mapping mappings[] = {
    {"Default", 6}, {"5.1 DCP", 0}, {"7.1 DCP", 3},
    {"5.1 DCP to 7.1 Speakers", 1}, {"ES Matrix", 2}, {"Matrix", matrixItem},
};

// Drawn in warningBox when esMode is 1 (5.1 DCP to 7.1 Speakers) or when esMode is 6 with matrix7
// set (copy surrounds on).
const char* const offsetWarning =
    "Surround Offset should be adjusted down by typically 2dB when copying side surround to "
    "back surround";
const QRect warningBox(55, 140, 250, 100);    // x 55..304, y 140..239, under the combo
const QRect mappingBox(550, 55, 100, 355);    // x 550..649, y 55..409

// Writes into the block only and sends no notice, so callers send the notices themselves. A notice
// with no field is skipped.
void put(const notice& n, int value)
{
    if (int32_t* f = notices::field(n))
        *f = value;
}

} // namespace

// changed() fills the combo and the diagram labels here, so the first paint already has them.
setupDCOpt::setupDCOpt() : setupScreen("setupDCOpt", "DC Audio Configuration", background::formats)
{
    showHeading = false;
    cycle.knobFirst = true;
    controls.add(dcOptControlTable);
    changed();
}

// Copies out of cf the nine settings that dcDiagram reasons about. With no block, the
// default-constructed dcState is returned.
dcState setupDCOpt::state()
{
    dcState s;
    if (!cf)
        return s;
    s.esMode = cf->esMode;
    s.matrixEn = cf->matrixEn;
    s.hiMode = cf->hiMode;
    s.viMode = cf->viMode;
    s.esRoute78 = cf->esRoute78;
    s.obeEn = cf->obeEn;
    s.matrix7 = cf->matrix7;
    s.numChans = cf->numChans;
    s.source = cf->source;
    return s;
}

// Of the sanitized copy, only viMode, hiMode and obeEn are taken back into cf, and nothing is
// sent.
void setupDCOpt::sanitize()
{
    if (!cf)
        return;
    const dcState before = state();
    const dcState after = dcDiagram::sanitized(before);
    // Only the words that change are written.
    if (after.viMode != before.viMode)
        cf->viMode = after.viMode;
    if (after.hiMode != before.hiMode)
        cf->hiMode = after.hiMode;
    if (after.obeEn != before.obeEn)
        cf->obeEn = after.obeEn;
}

std::vector<setupDCOpt::item> setupDCOpt::mappingItems(const dcState& s, int* selected)
{
    std::vector<item> items;
    for (const mapping& m : mappings) {
        // The unsigned cast makes a negative channel count look huge, so 7.1 DCP is kept only for
        // 0..8 channels or source 6. Example: numChans 16 with source 2 leaves five items.
        if (m.value == 3 && !(unsigned(s.numChans) <= 8 || s.source == 6))
            continue;
        items.push_back({QString::fromLatin1(m.text), m.value});
    }
    // A matrix setting looks for the Matrix item (7) rather than esMode 6, so that it does not
    // land on Default.
    const int want = s.matrixMode() ? matrixItem : s.esMode;
    int at = -1;
    for (size_t i = 0; i < items.size() && at < 0; ++i)
        if (items[i].value == want)
            at = int(i);
    // Example: esMode 3 with 16 channels and source 2. 7.1 DCP was dropped, so "Invalid" carrying
    // 3 is appended at index 5 and selected, and the combo still names the mode that is set.
    if (at < 0) {
        items.push_back({QStringLiteral("Invalid"), want});
        at = int(items.size()) - 1;
    }
    *selected = at;
    return items;
}

void setupDCOpt::changed()
{
    puts("======setupDCOpt changed");
    // Read before sanitize runs and handed to dcDiagram::labels together with the sanitized state.
    const int modeBefore = cf ? cf->esMode : 0;
    sanitize();
    const dcState s = state();
    labels = dcDiagram::labels(s, modeBefore);
    zkCombo& combo = controls.combo(idMapping);
    // The combo is emptied and refilled each time, because its items depend on numChans and
    // source.
    combo.clear();
    int selected = 0;
    for (const item& i : mappingItems(s, &selected))
        combo.addItem(i.text, i.value);
    combo.setCurrent(unsigned(selected));
    refresh();
}

void setupDCOpt::sync(const dcState& s)
{
    // Bass enhancement and copy surrounds show only in matrix mode; the other three boxes follow
    // dcDiagram's rules. HI and VI are ticked only when their mode is exactly 1.
    const bool matrix = s.matrixMode();
    controls.setVisible(idHi, dcDiagram::allowHi(s));
    controls.setVisible(idVi, dcDiagram::allowVi(s));
    controls.setVisible(idRoute78, dcDiagram::allowRoute78(s));
    controls.setVisible(idObe, matrix);
    controls.setVisible(idCopy, matrix);
    controls.setOn(idHi, s.hiMode == 1);
    controls.setOn(idVi, s.viMode == 1);
    controls.setOn(idRoute78, s.esRoute78 != 0);
    controls.setOn(idObe, s.obeEn != 0);
    controls.setOn(idCopy, s.matrix7 != 0);
}

void setupDCOpt::syncControls()
{
    sync(state());
}

bool setupDCOpt::pressedFirst(QPoint p)
{
    zkCombo& combo = controls.combo(idMapping);
    // A touch on the box of the open list only closes it.
    if (combo.open && combo.box.contains(p)) {
        combo.click(p, 0);
        refresh();
        return true;
    }
    return false;
}

void setupDCOpt::chooseMapping(int value)
{
    // The Matrix item becomes esMode 6 with matrixEn 1. Every other item writes its own esMode and
    // clears matrixEn. changed() runs first, so the combo, labels and sanitized options match the
    // new mode. Both notices then go out, esMode first.
    if (value == matrixItem) {
        put(notices::matrixEn, 1);
        put(notices::esMode, 6);
    } else {
        put(notices::esMode, value);
        put(notices::matrixEn, 0);
    }
    changed();
    notices::send(notices::esMode);
    notices::send(notices::matrixEn);
}

void setupDCOpt::pressed(const controlSet::hit& h)
{
    if (!cf)
        return;
    switch (h.id) {
    case idMapping:
        if (h.changed()) {
            const zkCombo& combo = controls.combo(idMapping);
            // The item's value is used, not its position, because positions shift when 7.1 DCP is
            // left out or "Invalid" is appended.
            chooseMapping(combo.getValue(combo.current));
        }
        return;
    case idHi:
        // HI and route 7-8 exclude each other. Turning HI on clears esRoute78 in the block, but
        // only hiMode's notice is sent.
        if (cf->hiMode != 1) {
            cf->hiMode = 1;
            cf->esRoute78 = 0;
        } else {
            cf->hiMode = 0;
        }
        changed();
        notices::send(notices::hiMode);
        return;
    case idVi:
        // Turning VI on also clears route 7-8, again with only VI's notice.
        if (cf->viMode == 1) {
            cf->viMode = 0;
        } else {
            cf->esRoute78 = 0;
            cf->viMode = 1;
        }
        changed();
        notices::send(notices::viMode);
        return;
    case idRoute78:
        // Turning route 7-8 on clears both HI and VI.
        if (cf->esRoute78 == 0) {
            cf->hiMode = 0;
            cf->viMode = 0;
            cf->esRoute78 = 1;
        } else {
            cf->esRoute78 = 0;
        }
        changed();
        notices::send(notices::esRoute78);
        return;
    case idObe:
        // These two go through sharedSwitch and notices::commit instead of writing cf here, and
        // they only repaint. For copy, the repaint also shows or hides the offset warning, which
        // reads matrix7.
        sharedSwitch::toggle(notices::obeEn);
        refresh();
        return;
    case idCopy:
        notices::commit(notices::matrix7, cf->matrix7 == 0 ? 1 : 0);
        refresh();
        return;
    default:
        return;
    }
}

void setupDCOpt::paintScreen(QPainter& p)
{
    // Sanitize and sync run at every paint too, so boxes and ticks follow a mode changed
    // elsewhere. sync must come before the labels below, which are drawn only for visible
    // controls.
    sanitize();
    const dcState s = state();
    sync(s);
    const GuiColors& t = themeColors();

    p.setPen(plainPen(t.generalOutline, 1));
    paintKit::setFont(p, 20);
    p.drawText(45, 80, trText("DC Audio Configuration"));
    if (cf)
        p.drawText(400, 40, trText("Current Format: %1").arg(QString::fromStdString(fieldText(cf->format))));
    paintKit::setFont(p, 18);
    for (const dcOptBox& b : boxes)
        if (controls.isVisible(b.id))
            drawScreenTexts(p, *this, &b.label, 1);
    p.setPen(plainPen(t.generalLine, 3));
    p.drawLine(20, 50, 780, 50);
    p.setPen(plainPen(t.generalLine, 1));
    // Separates the option column from the diagram, which starts at x 410.
    p.drawLine(400, 80, 400, 380);

    paintRows(p, s);
    if (s.esMode == 1 || (s.esMode == 6 && s.matrix7 != 0)) {
        paintKit::setFont(p, 12);
        p.setPen(plainPen(t.generalText, 1));
        p.drawText(warningBox, Qt::AlignCenter | Qt::TextWordWrap, trText(offsetWarning));
    }
    paintMapping(p, s);
    p.setPen(plainPen(t.generalOutline, 1));
}

// The channel boxes with their numbers and labels, the DCP boxes and the
// HI output.
void setupDCOpt::paintRows(QPainter& p, const dcState& s)
{
    const GuiColors& t = themeColors();
    p.setBrush(t.generalBackgroundFormats);
    paintKit::setFont(p, 14);
    // Every box is drawn with the fill brush before any text, so no filled box can cover a number
    // drawn earlier.
    const int rows = dcDiagram::rows(s.numChans);
    p.setPen(plainPen(t.generalOutline, 1));
    for (int r = 0; r < rows; ++r) {
        if (dcDiagram::inputShown(s, r))
            p.drawRect(dcDiagram::inputRect(r));
        p.drawRect(dcDiagram::outputRect(r));
    }
    p.drawRect(dcDiagram::hiOutputRect());

    p.setPen(plainPen(t.generalText, 1));
    for (int r = 0; r < rows; ++r) {
        const QRect out = dcDiagram::outputRect(r);
        // Output boxes carry the number at the left and the label at the right; input boxes are
        // the other way round. Both are inset 3 pixels from the edge.
        p.drawText(out.adjusted(3, 0, 0, 0), Qt::AlignLeft, QString::number(r + 1));
        p.drawText(out.adjusted(0, 0, -3, 0), Qt::AlignRight, labels.out[size_t(r)]);
        if (dcDiagram::inputShown(s, r)) {
            const QRect in = dcDiagram::inputRect(r);
            p.drawText(in.adjusted(0, 0, -3, 0), Qt::AlignRight, QString::number(r + 1));
            p.drawText(in.adjusted(3, 0, 0, 0), Qt::AlignLeft, labels.in[size_t(r)]);
        }
    }
    if (dcDiagram::dcpBoxes(s)) {
        // The DCP boxes sit beside input rows 6 and 7 and read 11 and 12 (row + 5).
        for (int r : {6, 7}) {
            const QRect dcp(410, dcDiagram::inputRect(r).top(), 30, 16);
            p.drawRect(dcp);
            p.drawText(dcp, Qt::AlignCenter, QString::number(r + 5));
        }
        p.drawText(410, 193, QStringLiteral("DCP"));
    }
    p.drawText(dcDiagram::hiOutputRect().adjusted(3, 0, 0, 0), Qt::AlignLeft,
               QStringLiteral("HI Out(RCA)"));
}

// The mapping box, the column headings and the signal lines.
void setupDCOpt::paintMapping(QPainter& p, const dcState& s)
{
    const GuiColors& t = themeColors();
    p.setBrush(t.generalBackgroundFormats);
    p.setPen(plainPen(t.generalOutline, 3));
    p.drawRect(mappingBox);
    paintKit::setFont(p, 13);
    p.setPen(plainPen(t.generalText, 1));
    p.drawText(440, 75, QStringLiteral("DCP / Dig In"));
    p.drawText(567, 75, QStringLiteral("Mapping"));
    // Without cf the heading reads " Channels", with no name before it.
    const QString product = cf ? QString::fromStdString(fieldText(cf->productName)) : QString();
    p.drawText(673, 75, QStringLiteral("%1 Channels").arg(product));
    drawLines(&p, s);
}

void setupDCOpt::drawLines(QPainter* p, const dcState& s)
{
    const GuiColors& t = themeColors();
    // The pen comes from the item's look, then the item is drawn by its kind. A box switches to
    // the text pen for its label, so the label never takes the look's colour or width. Dots and
    // texts use the first point.
    for (const dcItem& i : dcDiagram::lines(s)) {
        switch (i.look) {
        case dcItem::line: p->setPen(plainPen(t.generalLine, 1)); break;
        case dcItem::grey: p->setPen(plainPen(paintKit::colour(paintKit::role::idleLine), 1)); break;
        case dcItem::heavy: p->setPen(plainPen(t.generalText, 3)); break;
        }
        switch (i.what) {
        case dcItem::path:
            p->drawPolyline(i.points.data(), int(i.points.size()));
            break;
        case dcItem::dot:
            drawDot(p, i.points[0].x(), i.points[0].y(), i.size);
            break;
        case dcItem::node:
            p->drawEllipse(i.rect);
            break;
        case dcItem::text:
            p->drawText(i.points[0], i.label);
            break;
        case dcItem::box:
            p->drawRect(i.rect);
            p->setPen(plainPen(t.generalText, 1));
            p->drawText(i.rect, Qt::AlignCenter, i.label);
            break;
        }
    }
}

void setupDCOpt::drawDot(QPainter* p, int x, int y, int size)
{
    // save and restore keep the brush change from filling later shapes. Example: size 6 at (100,
    // 50) gives a 6 by 6 rect at 97, 47.
    p->save();
    p->setBrush(themeColors().generalLine);
    p->drawEllipse(QRect(x - size / 2, y - size / 2, size, size));
    p->restore();
}
