/*
 * Shows the monitor volume pop-up and turns its touches into committed notices. A press on "+" or
 * "-" steps the level by 1 at once and starts a repeat timer: after 1 s it steps by 5 every 200 ms
 * until the touch is released. Close hides the panel, Mute toggles the mute, and Mix opens a
 * monitorMix built on first use. Every press restarts the auto-close time.
 */
#include "screens/monitorCon.h"

#include "core/blockValue.h"
#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "core/zkNet.h"
#include "screens/monitorMix.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace {

using paintKit::colour;
using paintKit::role;

const controlDef monitorConButtons[] = {
    {monitorCon::idPlus, ctl::button, centred(580, 190, 80, 50), "+"},
    {monitorCon::idMinus, ctl::button, centred(580, 280, 80, 50), "-"},
    {monitorCon::idClose, ctl::button, centred(430, 350, 80, 50), "Close"},
    {monitorCon::idMix, ctl::button, centred(525, 350, 80, 50), "Mix"},
    {monitorCon::idMute, ctl::button, centred(620, 350, 80, 50), "Mute"},
};

const QRect panel(380, 100, 300, 300);
const QPoint monitorConTitleAt(420, 130);
const QLine titleRule(410, 150, 600, 150);

} // namespace

monitorCon::monitorCon(QWidget* parent) : popupPanel(parent)
{
    controls.add(monitorConButtons);
    if (net)
        net->send("MONITORLEVEL");
}

monitorCon::~monitorCon() = default;

void monitorCon::disable()
{
    stopRepeat();
    popupPanel::disable();
}

void monitorCon::setLevel(int level)
{
    // Only levelRect is repainted, and paintEvent takes a paint of exactly that rect as a request
    // to redraw the number alone.
    notices::commit(notices::monitorLevel, level);
    refresh(levelRect);
}

void monitorCon::inc(int n)
{
    // Widened to 64 bits before adding so a large n cannot overflow, then bounded to 100: level 98
    // with n = 5 gives 100.
    setLevel(int(std::min<int64_t>(100, int64_t(cf->monitorLevel) + n)));
}

void monitorCon::dec(int n)
{
    setLevel(int(std::max<int64_t>(0, int64_t(cf->monitorLevel) - n)));
}

void monitorCon::startRepeat(int ms)
{
    if (repeatTimer)
        killTimer(repeatTimer);
    repeatTimer = startTimer(ms);
    repeatInterval = ms;
}

void monitorCon::stopRepeat()
{
    if (repeatTimer)
        killTimer(repeatTimer);
    repeatTimer = 0;
    repeatInterval = 0;
}

void monitorCon::otherTimer(int id)
{
    // Only the running repeat timer steps the level; any other timer id is ignored.
    if (!repeatTimer || id != repeatTimer)
        return;
    // The repeat counts as a touch, so the panel does not auto-close while a button is held.
    kickTimer();
    // Each tick restarts the timer at the 200 ms rate, so only the first step waits the full
    // second.
    startRepeat(repeatNextMs);
    if (repeatUp)
        inc(5);
    else
        dec(5);
}

void monitorCon::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    e->accept();
    kickTimer();
    const int id = controls.press(pos).id;
    switch (id) {
    case idPlus:
    case idMinus:
        repeatUp = id == idPlus ? 1 : 0;
        if (repeatUp)
            inc(1);
        else
            dec(1);
        // A repeat already running is left alone, so a second press does not reset its delay.
        if (!repeatTimer)
            startRepeat(repeatFirstMs);
        break;
    case idClose:
        disable();
        break;
    case idMute:
        notices::commit(notices::monitorMute, cf->monitorMute == 0 ? 1 : 0);
        refresh(controls.rect(idMute));
        break;
    case idMix:
        if (!mixPopup)
            mixPopup = new monitorMix(parentWidget());
        mixPopup->enable();
        break;
    default:
        break;
    }
}

void monitorCon::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    stopRepeat();
}

void monitorCon::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    drawPanel(&p, panel);
    paintKit::setFont(p, 60);
    p.setPen(colour(role::caption));
    p.drawText(levelRect, Qt::AlignCenter,
               QString::asprintf("%2.1f", blockValue::clamp(cf->monitorLevel, 0, 100) / 10.0));
    // A paint of exactly levelRect needs only the number; any other rect also redraws the title,
    // the rule, the buttons and the tracking note.
    if (e->rect() != levelRect) {
        paintKit::setFont(p, 18);
        p.drawText(monitorConTitleAt, tr("Monitor Volume"));
        p.setPen(QPen(colour(role::marker), 2));
        p.drawLine(titleRule);
        p.setPen(QPen(colour(role::caption), 1));
        for (int id : {idPlus, idMinus, idClose, idMix})
            controls.paint(p, id);
        if (cf->monitorMute) {
            // A mute that is on has a look of its own.
            lwButton& mute = controls.button(idMute);
            paintKit::style(mute, paintKit::look::mute);
            mute.text = controls.text(idMute);
            mute.setTextColor(colour(role::highlight));
            mute.draw(&p);
            // The highlight colour was set on the shared button for this paint only. Clearing the
            // flag lets later paints take the default caption colour again.
            mute.hasTextColor = false;
        } else {
            controls.paint(p, idMute);
        }
        if (cf->monTrackFader) {
            paintKit::setFont(p, 15);
            p.drawText(trackRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       tr("Volume tracks Fader up to fader level:"));
        }
    }
    p.end();
    QFrame::paintEvent(e);
}
