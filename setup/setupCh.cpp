/*
 * Builds one name button and one "Vu" toggle per channel, sized once from cf's channel count when
 * the screen is constructed. The rows sit in one column for exactly eight channels and in two
 * columns of eight otherwise. A name press opens the letters keyboard on cf->chanNames and sends
 * the names on OK, and a toggle press flips the channel's bit in cf->vuChans and sends it. Each
 * paint hides rows above the current channel count and draws the toggles itself in fixed colours.
 */
#include "setup/setupCh.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Column centres: one column for eight channels, two of eight otherwise.
const setupCh::rowX oneColumn = {250, 400, 500};
const setupCh::rowX leftColumn = {150, 300, 400};
const setupCh::rowX rightColumn = {500, 650, 750};

// The meter toggle's fills: fixed colours of this screen.
const QColor vuOn(0, 255, 0);
const QColor vuOff(160, 160, 164);

// Limits a channel count to 0..maxRows; a negative count gives no rows.
int clampRows(int n) { return std::clamp(n, 0, setupCh::maxRows); }

} // namespace

setupCh::setupCh() : setupScreen("setupCh", "Channel Names", background::profiles)
{
    // This screen draws its own heading (higher than the others).
    showHeading = false;
    // Show connects the refresh requests and nothing more; no knob.
    cycle.refreshOnShow = false;
    cycle.takeKnob = false;
    // The count is read only here, so later growth adds no rows; shownRows caps what is shown
    // instead.
    builtFor = cf ? cf->numChans : 0;
    rows = clampRows(builtFor);
    std::vector<controlDef> defs;
    for (int i = 0; i < rows; ++i) {
        const rowX x = columnX(builtFor, i);
        defs.push_back({idName + i, ctl::valueButton, centred(x.name, rowY(i), 100, 40), nullptr, 16, 6});
        // The toggle paints in its own colours; it takes presses through
        // pressedElse, so the set neither paints nor hit-tests it.
        defs.push_back({idVu + i, ctl::button, centred(x.vu, rowY(i), 35, 35), "Vu", 16, 6});
    }
    controls.add(defs.data(), int(defs.size()));
    for (int i = 0; i < rows; ++i)
        controls.setVisible(idVu + i, false);
}

// Exactly eight channels use the single column; any other count puts channels 0..7 left and 8
// onward right, so with 12 channels, channel 9 goes right.
setupCh::rowX setupCh::columnX(int numChans, int channel)
{
    if (numChans == 8)
        return oneColumn;
    return channel < 8 ? leftColumn : rightColumn;
}

QRect setupCh::captionRect(int numChans, int channel)
{
    return centred(columnX(numChans, channel).caption, rowY(channel), 70, 40);
}

// Takes the smaller of the built rows and the current count: built for 16 and now 8 gives 8, and
// built for 8 and now 16 also gives 8.
int setupCh::shownRows() const
{
    return std::min(rows, cf ? clampRows(cf->numChans) : 0);
}

void setupCh::changed()
{
    // Only schedules a repaint; the names and bits are read from cf during painting.
    update();
}

void setupCh::pressed(const controlSet::hit& h)
{
    // Turns a name-button id into its row, and ignores ids outside the rows shown now.
    const int i = h.id - idName;
    if (i >= 0 && i < shownRows())
        pressed(i);
}

void setupCh::pressedElse(QPoint p)
{
    const int n = shownRows();
    for (int i = 0; i < n; ++i) {
        if (!controls.rect(idVu + i).contains(p))
            continue;
        // cf is not checked here, but without cf shownRows is 0 and the loop never runs; row 2
        // flips bit value 4.
        cf->vuChans ^= 1u << i;
        refresh();
        notices::send(notices::vuChans);
        return;
    }
}

void setupCh::pressed(int channel)
{
    if (!cf || channel < 0 || channel >= rows)
        return;
    // The keyboard edits the channel's field in place, bounded by that field's size.
    kb::launch(trText("Channel %1").arg(channel + 1), cf->chanNames[channel],
               int(sizeof cf->chanNames[channel]), kb::LettersOnly);
    if (keyboard)
        kbConnection = connect(keyboard, &kb::ok, this, &setupCh::kbok);
}

void setupCh::kbok()
{
    // The connection is used once: each OK disconnects it, so a later keyboard's OK does not reach
    // this slot through it.
    disconnect(kbConnection);
    notices::send(notices::chanNames);
    refresh();
}

void setupCh::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 18);
    if (cf)
        p.drawText(400, 27, trText("Fmt: %1    Prof %2")
                                .arg(QString::fromStdString(fieldText(cf->format)),
                                     QString::fromStdString(fieldText(cf->profile))));
    paintKit::setFont(p, 20);
    p.drawText(20, 27, trText("Channel Names"));
    p.setPen(plainPen(lineColor(), 3));
    p.drawLine(20, 38, 780, 38);
    const int n = shownRows();
    // Visibility is reapplied at every paint, so a smaller channel count hides the extra name
    // buttons.
    for (int i = 0; i < rows; ++i)
        controls.setVisible(idName + i, i < n);
    paintKit::setFont(p, 18);
    for (int i = 0; i < n; ++i) {
        controls.setText(idName + i, QString::fromStdString(fieldText(cf->chanNames[i])));
        p.setPen(plainPen(textColor(), 1));
        // Captions use builtFor, the same layout as the controls, even if the count has changed
        // since.
        p.drawText(captionRect(builtFor, i), Qt::AlignLeft | Qt::AlignVCenter,
                   trText("Ch %1:").arg(i + 1));
        lwButton& vu = controls.button(idVu + i);
        vu.setColor(cf->vuChans & (1u << i) ? vuOn : vuOff);
        vu.text = controls.text(idVu + i);
        // Font 16 is used only for the toggle; it goes back to 18 for the next row's caption.
        p.setPen(QPen(fixedColors::ink(), 1));
        paintKit::setFont(p, 16);
        vu.draw(&p);
        paintKit::setFont(p, 18);
    }
    p.setPen(plainPen(textColor(), 1));
}
