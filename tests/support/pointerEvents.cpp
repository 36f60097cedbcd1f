/*
 * Builds mouse events with local and global positions and delivers them with sendEvent, so the
 * widget has handled each one before the call returns. press, release and tap use the left button.
 * drag sends a press, a move for each later point and a release.
 */
#include "pointerEvents.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held,
          Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

void pointerEvents::press(QWidget* w, QPoint at)
{
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
}

void pointerEvents::release(QWidget* w, QPoint at)
{
    // At a release no button is held any more, so the held set is empty.
    send(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void pointerEvents::tap(QWidget* w, QPoint at)
{
    press(w, at);
    release(w, at);
}

void pointerEvents::click(QWidget* w, QPoint at, Qt::MouseButton button)
{
    drag(w, button, {at});
}

void pointerEvents::drag(QWidget* w, Qt::MouseButton button, std::initializer_list<QPoint> through)
{
    if (through.size() == 0)
        return;
    send(w, QEvent::MouseButtonPress, *through.begin(), button, button);
    for (auto p = through.begin() + 1; p != through.end(); ++p)
        send(w, QEvent::MouseMove, *p, button, Qt::NoButton);
    // With a single point, no move is sent and the release comes at the press point.
    send(w, QEvent::MouseButtonRelease, *(through.end() - 1), Qt::NoButton, button);
}
