/*
 * Shows the monitor mix pop-up. Each processing channel gets a level box, an in-the-mix box and
 * its name, laid out four to a row, with "+", "-" and Close at the foot. A press on a level box
 * selects that channel; "+" and "-" then step its level by 5 and send the monitor-level notice. A
 * press near an in-the-mix box flips that channel's bit. Engine change notices repaint the whole
 * panel, while local edits repaint only the box they touch.
 */
#include "screens/monitorMix.h"

#include "core/blockValue.h"
#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "widgets/misc.h"
#include "widgets/paintKit.h"
#include "widgets/textFit.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace {

using paintKit::colour;
using paintKit::role;

// The buttons at the panel's foot, for the 8-channel panel and the taller
// 16-channel one.
constexpr controlDef footButton(int id, int cx, int cy, const char* caption)
{
    return {id, ctl::button, centred(cx, cy, 80, 50), caption};
}
const controlDef shortFoot[] = {
    footButton(monitorMix::idPlus, 320, 260, "+"),
    footButton(monitorMix::idMinus, 220, 260, "-"),
    footButton(monitorMix::idClose, 70, 260, "Close"),
};
const controlDef tallFoot[] = {
    footButton(monitorMix::idPlus, 320, 420, "+"),
    footButton(monitorMix::idMinus, 220, 420, "-"),
    footButton(monitorMix::idClose, 70, 420, "Close"),
};

// The parts of channel 0's cell (centre and size); the cells run four to
// a row, 140 apart, rows 80 apart.
struct part {
    int cx, cy, w, h;
    // Channel i sits in column i % 4 and row i / 4, so channel 5's level box is centred at (70 +
    // 140, 125 + 80) = (210, 205).
    QRect at(int i) const { return centred(cx + 140 * (i % 4), cy + 80 * (i / 4), w, h); }
};
const part levelPart{70, 125, 40, 40};
const part enablePart{130, 125, 15, 15};
const part namePart{100, 95, 80, 20};
// The in-the-mix box takes presses this far around it.
constexpr int enableReach = 20;

const QPoint monitorMixTitleAt(60, 55);
const QLine monitorMixTitleRule(50, 75, 570, 75);

lwButton boxAt(const QRect& r)
{
    lwButton b(r.center().x() + 1, r.center().y() + 1, r.width(), r.height());
    // The rect is set after construction, so the box covers exactly r.
    b.rect = r;
    b.radius = 5;
    return b;
}

} // namespace

monitorMix::monitorMix(QWidget* parent) : popupPanel(parent)
{
    // The cell count is fixed here; a later change of cf->numChans does not rebuild the cells.
    chans = std::clamp(int(cf->numChans), 0, maxChans);
    // Only exactly 16 channels get the taller panel and the lower foot buttons; any other count
    // uses the short layout.
    const bool tall = cf->numChans == 16;
    panelHeight = tall ? 430 : 270;
    panelRect = QRect(20, 25, 600, panelHeight);
    if (tall)
        controls.add(tallFoot);
    else
        controls.add(shortFoot);
    for (int i = 0; i < chans; ++i) {
        cells.push_back({boxAt(levelPart.at(i)), boxAt(enablePart.at(i)), namePart.at(i)});
        cells.back().level.fitMargin = 2;
    }
}

monitorMix::~monitorMix() = default;

void monitorMix::sendValues()
{
    notices::send(notices::monLevel);
}

void monitorMix::changed()
{
    refresh(panelRect);
}

void monitorMix::stepLevel(int delta)
{
    // Nothing happens until a level box has been selected.
    if (selected < 0 || selected >= chans)
        return;
    // Bounded only at the end it moves toward.
    int32_t& level = cf->monLevels[selected];
    const int64_t v = int64_t(level) + delta;
    // A level of 103 stepped by -5 becomes 98, while 98 stepped by +5 becomes 100.
    level = int32_t(delta > 0 ? std::min<int64_t>(v, 100) : std::max<int64_t>(v, 0));
    sendValues();
    refresh(cells[size_t(selected)].level.rect);
}

void monitorMix::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    e->accept();
    kickTimer();
    // The foot buttons are checked first; only a press that hits none of them goes on to the
    // channel cells.
    switch (controls.press(pos).id) {
    case idPlus: stepLevel(5); return;
    case idMinus: stepLevel(-5); return;
    case idClose: disable(); return;
    default: break;
    }
    for (int i = 0; i < chans; ++i) {
        const cell& c = cells[size_t(i)];
        if (c.level.rect.contains(pos)) {
            selected = i;
            refresh(c.level.rect);
            // Both the new and the previous selection are repainted, so the highlight moves from
            // one box to the other.
            if (lastSelected >= 0)
                refresh(cells[size_t(lastSelected)].level.rect);
            lastSelected = i;
            return;
        }
        // The reach widens the 15 px box by 20 px on each side, so it takes presses over a 55 px
        // square.
        if (c.enable.rect.adjusted(-enableReach, -enableReach, enableReach, enableReach).contains(pos)) {
            // Channel i is bit i of the mask, so toggling channel 2 XORs the mask with 4.
            notices::commit(notices::monChEn, int(uint32_t(cf->monChEn) ^ (1u << i)));
            refresh(c.enable.rect);
            return;
        }
    }
}

void monitorMix::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    paintKit::setFont(p, 18);
    drawPanel(&p, panelRect);
    p.drawText(monitorMixTitleAt, tr("Monitor Mix"));
    p.setPen(QPen(colour(role::marker), 2));
    p.drawLine(monitorMixTitleRule);
    p.setPen(QPen(colour(role::caption), 1));
    controls.paint(p);
    const QRect exposed = e->rect();
    for (int i = 0; i < chans; ++i) {
        cell& c = cells[size_t(i)];
        // Cells outside the exposed rect are skipped, which keeps a single-box refresh cheap. The
        // panel, title and foot buttons are redrawn on every paint.
        if (c.level.rect.intersects(exposed)) {
            if (i == selected)
                paintKit::style(c.level, paintKit::look::standard);
            else
                c.level.setColor(colour(role::paper));
            c.level.setTextColor(colour(role::caption));
            // Tenths with one decimal: a level of 75 shows as 7.5.
            c.level.text = QString::asprintf("%3.1f", blockValue::clamp(cf->monLevels[i], 0, 100) / 10.0);
            c.level.draw(&p);
        }
        if (c.enable.rect.intersects(exposed)) {
            c.enable.setColor(colour((cf->monChEn >> i) & 1 ? role::marker : role::paper));
            c.enable.draw(&p);
            textFit::drawInBox(&p, c.name, Qt::AlignCenter,
                               QString::fromLatin1(fieldText(cf->chanNames[i]).c_str()));
        }
    }
    p.end();
    QFrame::paintEvent(e);
}
