#include "pointerEvents.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

void pointerEvents::press(QWidget* w, QPoint at)
{
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
}

void pointerEvents::release(QWidget* w, QPoint at)
{
    send(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void pointerEvents::tap(QWidget* w, QPoint at)
{
    press(w, at);
    release(w, at);
}
