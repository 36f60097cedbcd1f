#include "otherButtons.h"

#include "zk.h"
#include "zkKnob.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

void otherButtons::watch(QWidget* w)
{
    w->installEventFilter(new otherButtons(w));
}

otherButtons::otherButtons(QWidget* w) : QObject(w), widget(w) {}

bool otherButtons::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != widget)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return pressed(static_cast<QMouseEvent*>(e));
    case QEvent::MouseMove:
        return moved(static_cast<QMouseEvent*>(e));
    case QEvent::MouseButtonRelease:
        return released(static_cast<QMouseEvent*>(e));
    case QEvent::Hide:
        // A press held over a widget that goes away ends without a touch.
        held = Qt::NoButton;
        return false;
    default:
        return false;
    }
}

bool otherButtons::pressed(QMouseEvent* m)
{
    if (m->button() == Qt::LeftButton || m->button() == Qt::NoButton)
        return false;
    m->accept();
    // The second press of a double click arrives twice (as a press and as
    // a double click); a button pressed while another is held is dropped.
    if (held != Qt::NoButton)
        return true;
    held = m->button();
    modifiers = m->modifiers();
    downAt = m->position();
    downGlobal = m->globalPosition();
    dragging = false;
    dragX = downAt.toPoint().x();
    return true;
}

bool otherButtons::moved(QMouseEvent* m)
{
    if (held == Qt::NoButton)
        return false;
    if (!(m->buttons() & held)) {
        // Its release went elsewhere.
        held = Qt::NoButton;
        return false;
    }
    m->accept();
    follow(m->position());
    return true;
}

bool otherButtons::released(QMouseEvent* m)
{
    if (m->button() == Qt::LeftButton || m->button() == Qt::NoButton)
        return false;
    m->accept();
    if (m->button() != held)
        return true;
    follow(m->position());
    held = Qt::NoButton;
    if (dragging)
        return true;
    // A touch where the button went down. The widget may close (or go) on
    // the press; the release then goes nowhere.
    const QPointer<QWidget> w = widget;
    QMouseEvent down(QEvent::MouseButtonPress, downAt, downAt, downGlobal, Qt::LeftButton, Qt::LeftButton,
                     modifiers);
    QCoreApplication::sendEvent(w, &down);
    if (!w)
        return true;
    QMouseEvent up(QEvent::MouseButtonRelease, downAt, downAt, downGlobal, Qt::LeftButton, Qt::NoButton,
                   modifiers);
    QCoreApplication::sendEvent(w, &up);
    return true;
}

void otherButtons::follow(QPointF at)
{
    if (!dragging && (at - downAt).manhattanLength() <= slop)
        return;
    dragging = true;
    if (held != Qt::RightButton)
        return;
    const int x = at.toPoint().x();
    const int steps = (x - dragX) / pixelsPerStep;
    if (steps == 0)
        return;
    dragX = x;
    if (knob)
        knob->processKnob(steps, 1);
}
