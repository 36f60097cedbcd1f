/*
 * Builds the Channel Delays screen and runs its selection, knob and paint cycle. The constructor
 * expands the four row kinds into eight controls each after the page buttons, hides the label
 * buttons and lets `paintScreen` draw them in the screen's own colours. `changed` relabels the
 * current input and output pages from `cf`; a press either switches a page or selects one delay
 * button, and the knob then steps that delay through `notices`. An output step is checked against
 * its group's sum, which `calcTotals` recomputes first. `paintEvent` records the damaged area in
 * `paintArea` so that `paintScreen` redraws only the parts it touches.
 */
#include "setup/setupDl.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// Centre x of a page position: position 0 sits at 95 and position 7 at 95 + 525 = 620.
int dlColumnX(int position) { return 95 + 75 * position; }

// The rows of the eight positions: id base, kind and centre y.
struct rowDef {
    int idBase;
    ctl kind;
    int y;
};
// The constructor turns each row into eight controls with ids `idBase + 0..7`, so the delay ids
// double as selection values.
const rowDef rowsOfPositions[] = {
    {setupDl::idInLabel, ctl::button, 100},
    {setupDl::idInDelay, ctl::valueButton, 165},
    {setupDl::idOutLabel, ctl::button, 270},
    {setupDl::idOutDelay, ctl::valueButton, 333},
};

// Page buttons, in hit order.
const controlDef pageButtons[] = {
    {setupDl::idOutPage3, ctl::button, centred(740, 370, 90, 45), "17 to 24", 14},
    {setupDl::idOutPage2, ctl::button, centred(740, 310, 90, 45), "9 to 16", 14},
    {setupDl::idOutPage1, ctl::button, centred(740, 250, 90, 45), "1 to 8", 14},
    {setupDl::idInPage1, ctl::button, centred(740, 110, 90, 45), "1 to 8", 14},
    {setupDl::idInPage2, ctl::button, centred(740, 170, 90, 45), "9 to 16", 14},
};

// Row captions: text and centre y of their 50 x 40 box at x 39.
struct caption {
    const char* text;
    int y;
};
const caption dlCaptions[] = {
    {"Input\nChans", 100}, {"Delays\n(ms)", 165}, {"Output\nChans", 269}, {"Delays\n(ms)", 333}, {"Total", 377},
};

// The label font: 14 pixels, smaller (down to 9) while a line of the
// label would run out of its 50-pixel box.
int labelPx(const QString& text, int width)
{
    // Tries each size from 14 downward and stops at the first one at which every line fits. A
    // label that fits at no size from 14 to 10 gets 9, which is never measured.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int px = 14;
    for (; px > 9; --px) {
        const QFontMetrics fm(paintKit::font(px));
        bool fits = true;
        for (const QString& l : lines)
            fits = fits && fm.horizontalAdvance(l) <= width;
        if (fits)
            break;
    }
    return px;
}

// Without `cf` these give 0, so `groupSize` picks 8 and no position counts as a channel.
int hwRevision() { return cf ? cf->boards[2].hwRevision : 0; }
int numChans() { return cf ? cf->numChans : 0; }
int numOutputs() { return cf ? cf->numOutputs : 0; }
bool validChan(int c) { return c >= 0 && c < setupDl::maxChans; }

} // namespace

const QRect setupDl::messageRect(20, 400, 770, 40);

setupDl::setupDl() : setupScreen("setupDl", "Channel Delays", background::profiles)
{
    showHeading = false;   // drawn by the screen, a little lower than usual
    // The page buttons go first, so they are hit before the position rows.
    std::vector<controlDef> defs(std::begin(pageButtons), std::end(pageButtons));
    for (const rowDef& r : rowsOfPositions)
        for (int p = 0; p < perPage; ++p)
            defs.push_back({r.idBase + p, r.kind, centred(dlColumnX(p), r.y, 50, 50), nullptr, 14, 6});
    // Each position control is a 50 x 50 box centred on its column and row.
    controls.add(defs.data(), int(defs.size()));
    // The label buttons are drawn in the screen's own look and take no presses.
    for (int p = 0; p < perPage; ++p) {
        controls.setVisible(idInLabel + p, false);
        controls.setVisible(idOutLabel + p, false);
    }
    // Fills the labels at once so the first paint has text.
    changed();
}

// Keeps the sign and multiplies by the turn's size: 25 gives 1250, -10 gives -100, 7 gives 21, and
// 5 stays 5.
int setupDl::scaledStep(int delta)
{
    const int size = std::abs(delta);
    if (size >= 21)
        return 50 * delta;
    if (size >= 9)
        return 10 * delta;
    if (size >= 6)
        return 3 * delta;
    return delta;
}

int setupDl::groupSize(int rev)
{
    return rev <= 5 ? 8 : 12;
}

// Output 3, fed by channel 2 named "Left" with ID byte 'A', gives "4\nLeft-A"; without a usable
// channel it gives "4\n".
QString setupDl::outputLabel(int output, int mapCh, int mapId, const char (*names)[20])
{
    if (!validChan(mapCh))
        return QString::asprintf("%d\n", output + 1);
    const std::string name = fieldText(names[mapCh], 20);
    if (name.empty() || name[0] == '-')
        return QString::asprintf("%d\n", output + 1);
    return QString::asprintf("%d\n%s-%c", output + 1, name.c_str(), char(mapId & 0xff));
}

QString setupDl::messageText(int rev, int outputs, int s1, int s2)
{
    // The sums are in hundredths of a ms: 35300 becomes "353.00".
    const auto ms = [](int v) { return QString::number(v / 100.0, 'f', 2); };
    // With eight outputs there is only one group, so only `s1` is shown.
    if (outputs == 8)
        return QCoreApplication::translate("setupDl", "Total Output Chan Delays %1ms. Total cannot exceed 353ms")
            .arg(ms(s1));
    const char* first = rev <= 5 ? "Ch1-8" : "Ch1-12";
    // Revisions up to 5 split the outputs 1-8 and 9-16; later ones split them 1-12 and then 13-24
    // or 13-16, by the output count.
    const char* second = rev <= 5 ? "Ch9-16" : outputs == 24 ? "Ch13-24" : "Ch13-16";
    return QCoreApplication::translate(
               "setupDl", "Total Output Chan Delays for %1=%2ms, and %3=%4ms. Each total cannot exceed 353ms")
        .arg(QString::fromLatin1(first), ms(s1), QString::fromLatin1(second), ms(s2));
}

// Adds the channel delay in whole ms to the output delay in hundredths: a channel delay of 5 and
// an output delay of 250 give 7.5.
double setupDl::outputTotal(int k)
{
    if (!cf || k < 0 || k >= maxOutputs)
        return 0;
    const int c = cf->mapChs[k];
    return (validChan(c) ? notices::value(notices::chDelay, c) : 0) +
           notices::value(notices::outputDelay, k) / 100.0;
}

QRect setupDl::totalRect(int position)
{
    return centred(dlColumnX(position), 376, 50, 30);
}

void setupDl::calcTotals()
{
    // The sums are cleared even without `cf`, so the message then shows zeros.
    sum1 = sum2 = 0;
    if (!cf)
        return;
    // For revision 5, n is 8: `sum1` adds outputs 0..7 and `sum2` adds 8..15. For a later revision
    // they add 0..11 and 12..23.
    const int n = groupSize(hwRevision());
    // Each delay held within its range first: the sums cannot overflow.
    for (int i = 0; i < n; ++i) {
        sum1 += notices::value(notices::outputDelay, i);
        sum2 += notices::value(notices::outputDelay, n + i);
    }
}

void setupDl::changed()
{
    if (cf) {
        for (int p = 0; p < perPage; ++p) {
            const int c = inBase + p;
            controls.setText(idInLabel + p,
                             QString::asprintf("%d\n%s", c + 1, fieldText(cf->chanNames[c]).c_str()));
            const int k = outBase + p;
            const int mapCh = cf->mapChs[k];
            // Writes each feeding channel's name to standard output, or an empty line when the
            // index is out of range.
            printf("> %s\n", validChan(mapCh) ? fieldText(cf->chanNames[mapCh]).c_str() : "");
            controls.setText(idOutLabel + p, outputLabel(k, mapCh, cf->mapIds[k], cf->chanNames));
        }
        fflush(stdout);
    }
    // A full refresh also repaints the delay texts and totals of the new page.
    refresh();
}

void setupDl::onShown()
{
    selection = -1;
}

void setupDl::onHidden()
{
    // Gives the knob back and drops the selection, so turns made after leaving the screen change
    // nothing.
    releaseKnob();
    selection = -1;
}

void setupDl::syncControls()
{
    // Extra page buttons appear only when there are enough channels or outputs. The on state marks
    // the page whose base is current.
    controls.setVisible(idOutPage2, numOutputs() >= 16);
    controls.setVisible(idOutPage3, numOutputs() == 24);
    controls.setVisible(idInPage2, numChans() >= 16);
    controls.setOn(idOutPage1, outBase == 0);
    controls.setOn(idOutPage2, outBase == 8);
    controls.setOn(idOutPage3, outBase == 16);
    controls.setOn(idInPage1, inBase == 0);
    controls.setOn(idInPage2, inBase == 8);
}

void setupDl::changePage(int id)
{
    switch (id) {
    case idOutPage1: outBase = 0; break;
    case idOutPage2: outBase = 8; break;
    case idOutPage3: outBase = 16; break;
    case idInPage1: inBase = 0; break;
    case idInPage2: inBase = 8; break;
    default: return;
    }
    // A new output page clears the selection; a new input page keeps the
    // position, which then edits the channel there.
    if (id == idOutPage1 || id == idOutPage2 || id == idOutPage3)
        selection = -1;
    changed();
}

void setupDl::pressed(const controlSet::hit& h)
{
    // The page ids are the highest in the enum, so every id from `idOutPage1` up is a page button.
    if (h.id >= idOutPage1) {
        changePage(h.id);
        return;
    }
    // Input ids 0..7 and output ids 16..23 both map to positions 0..7.
    const int position = h.id < idOutDelay ? h.id - idInDelay : h.id - idOutDelay;
    // Only delay buttons select; the label ids are 32 and above and are excluded here.
    if (h.id < idInLabel && position < numChans())
        selectChan(h.id);
}

void setupDl::selectChan(int sel)
{
    // Pressing the selected button again changes and repaints nothing.
    if (sel == selection)
        return;
    const int old = selection;
    selection = sel;
    refresh(controls.rect(sel));
    // `previous` still names the last button after the selection is cleared, so it is repainted
    // only when something was selected.
    if (old != -1 && previous != -1)
        refresh(controls.rect(previous));
    previous = sel;
}

void setupDl::repaintTotalsOf(int channel)
{
    const int outputs = std::min(numOutputs(), int(maxOutputs));
    for (int i = 0; i < outputs; ++i) {
        // Only outputs on the shown page have a visible total to repaint.
        const int p = i - outBase;
        if (cf->mapChs[i] == channel && p >= 0 && p < perPage)
            refresh(totalRect(p));
    }
}

void setupDl::knobTurned(int delta)
{
    // Turns are ignored until a delay button is selected.
    if (!cf || selection < 0)
        return;
    const int s = scaledStep(delta);
    if (selection < perPage) {
        if (selection >= numChans())
            return;
        const int c = inBase + selection;
        // An input step is sent on every knob event, whether or not its value changed.
        notices::stepValue(notices::chDelay, s, notices::sendWhen::always, c);
        refresh(controls.rect(idInDelay + selection));
        // Each total shown for an output fed by this channel includes its delay, so those totals
        // are repainted too.
        repaintTotalsOf(c);
        return;
    }
    const int q = selection - idOutDelay;
    if (q < 0 || q >= perPage || q >= numChans())
        return;
    const int k = outBase + q;
    // The sums are recomputed before the check, so they include every step already taken.
    calcTotals();
    // With revision 5 (groups of 8), output 10 is checked against `sum2`. A sum of 35000 refuses a
    // step of +500, because 35500 is more than 35300, but it takes -500.
    const int g = k < groupSize(hwRevision()) ? sum1 : sum2;
    if (stepAllowed(g, s) &&
        notices::stepValue(notices::outputDelay, s, notices::sendWhen::onChange, k)) {
        // The button and its total are repainted only when the step passed the check and
        // `stepValue` returned true.
        refresh(controls.rect(idOutDelay + q));
        refresh(totalRect(q));
    }
    // The message line is repainted after every output knob event, even a refused one.
    refresh(messageRect);
}

void setupDl::paintEvent(QPaintEvent* e)
{
    // Must be set before the base class paints, because `paintScreen` reads it during that call.
    paintArea = e->rect();
    setupScreen::paintEvent(e);
}

void setupDl::paintScreen(QPainter& p)
{
    syncControls();
    const GuiColors& t = themeColors();
    // Headings, lines and captions are redrawn only when more than 100 pixels of height are
    // damaged. A single button or total is shorter than that, so its repaint skips them.
    if (paintArea.height() > 100) {
        paintKit::setFont(p, 18);
        if (cf)
            p.drawText(400, 37, trText("Fmt: %1    Prof: %2")
                                    .arg(QString::fromStdString(fieldText(cf->format)),
                                         QString::fromStdString(fieldText(cf->profile))));
        paintKit::setFont(p, 20);
        p.drawText(20, 37, trText("Channel Delays"));
        p.setPen(plainPen(t.generalLine, 3));
        p.drawLine(20, 48, 780, 48);
        p.drawLine(20, 218, 780, 218);
        p.setPen(plainPen(t.generalText, 1));
        paintKit::setFont(p, 14);
        for (const caption& c : dlCaptions)
            p.drawText(centred(39, c.y, 50, 40), Qt::AlignCenter, trText(c.text));
    }
    for (int q = 0; q < perPage; ++q) {
        const int c = inBase + q, k = outBase + q;
        controls.setOn(idInDelay + q, selection == q);
        controls.setOn(idOutDelay + q, selection == idOutDelay + q);
        // Channel delays are zero-padded to three digits: 5 shows as "005".
        controls.setText(idInDelay + q,
                         cf ? QString::asprintf("%3.3d", notices::value(notices::chDelay, c)) : QString());
        controls.setText(idOutDelay + q,
                         cf ? QString::asprintf("%2.2f", notices::value(notices::outputDelay, k) / 100.0)
                            : QString());
        if (totalRect(q).intersects(paintArea)) {
            paintKit::setFont(p, 13);
            p.drawText(totalRect(q), Qt::AlignCenter, QString::asprintf("%3.2f", outputTotal(k)));
        }
    }
    paintKit::setFont(p, 14);
    for (int q = 0; q < perPage; ++q)
        for (int id : {idInLabel + q, idOutLabel + q}) {
            if (!controls.rect(id).intersects(paintArea))
                continue;
            lwButton& b = controls.button(id);
            // The hidden label buttons are recoloured and given their text here on each paint,
            // then drawn by hand.
            b.setColor(t.generalBackgroundProfiles);
            b.setTextColor(t.generalText);
            b.text = controls.text(id);
            p.setPen(plainPen(t.generalLine, 1));
            // The text may use the box width less 4 pixels, which is 46 for the 50-pixel labels.
            paintKit::setFont(p, labelPx(b.text, b.rect.width() - 4));
            b.draw(&p);
        }
    if (messageRect.intersects(paintArea)) {
        // The sums are recomputed so that the message matches the delays drawn above it.
        calcTotals();
        p.setPen(plainPen(t.generalText, 3));
        paintKit::setFont(p, 14);
        p.drawText(messageRect, Qt::AlignLeft | Qt::TextWordWrap,
                   messageText(hwRevision(), numOutputs(), sum1, sum2));
    }
    p.setPen(plainPen(t.generalText, 1));
}
