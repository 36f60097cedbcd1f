#include "screens/popupPanel.h"

#include "core/cmd.h"
#include "core/zk.h"
#include "widgets/lwButton.h"

#include <QPainter>
#include <QTimerEvent>

popupPanel::popupPanel(QWidget* parent) : QFrame(parent)
{
    setFixedSize(800, 480);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(0, 0, 0, 0)));
    setPalette(pal);
    setAutoFillBackground(true);
    hide();
}

void popupPanel::enable()
{
    if (cmdProc)
        connect(cmdProc, &zkCmd::changed, this, &popupPanel::changed, Qt::UniqueConnection);
    kickTimer();
    move(0, 0);
    show();
    raise();
    update();
}

void popupPanel::disable()
{
    hide();
    if (cmdProc)
        disconnect(cmdProc, &zkCmd::changed, this, &popupPanel::changed);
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
        disable();
        return;
    }
    otherTimer(e->timerId());
}

void popupPanel::drawGreyButton(QPainter* p, lwButton* b)
{
    b->setColor(QColor("#d6d7da"), QColor("#4a4b4e"));
    b->setTextColor(Qt::black);
    b->draw(p);
}

void popupPanel::drawPanel(QPainter* p, const QRect& r)
{
    p->setPen(QPen(Qt::black, 1));
    p->setBrush(QColor("#9090d0"));
    p->drawRoundedRect(QRectF(r), 15, 15);
}
