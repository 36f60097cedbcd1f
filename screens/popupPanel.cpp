/*
 * Gives each monitor pop-up its panel drawing, its show and hide, and a 30 s auto-close timer
 * restarted by kickTimer. timerEvent passes the close timer to disable and any other timer to
 * otherTimer.
 */
#include "screens/popupPanel.h"

#include "core/zk.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"

#include <QPainter>
#include <QTimerEvent>

popupPanel::popupPanel(QWidget* parent) : zkInput(parent)
{
    // Shown: follow the engine's refresh requests, nothing more.
    cycle = cycleOptions::none();
    cycle.connectChanged = true;
    setFixedSize(800, 480);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(paintKit::colour(paintKit::role::clear)));
    setPalette(pal);
    setAutoFillBackground(true);
    hide();
}

void popupPanel::enable()
{
    kickTimer();
    // At (0, 0) the full-size panel covers its parent; raise puts it above its siblings.
    move(0, 0);
    show();
    raise();
    update();
}

void popupPanel::disable()
{
    hide();
}

void popupPanel::kickTimer()
{
    if (closeTimer)
        killTimer(closeTimer);
    closeTimer = startTimer(closeMs);
}

void popupPanel::timerEvent(QTimerEvent* e)
{
    if (closeTimer && e->timerId() == closeTimer) {
        killTimer(closeTimer);
        closeTimer = 0;
        // Goes through the virtual disable, so a subclass such as monitorCon also stops its own
        // timers.
        disable();
        return;
    }
    otherTimer(e->timerId());
}

void popupPanel::drawPanel(QPainter* p, const QRect& r)
{
    p->setPen(QPen(paintKit::colour(paintKit::role::caption), 1));
    p->setBrush(paintKit::panelFill());
    p->drawRoundedRect(QRectF(r), 15, 15);
}
