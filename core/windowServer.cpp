#include "windowServer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {
std::atomic<int> hextileOff{0};
}

void qtVncDisableHextile(int disable)
{
    hextileOff = disable;
}

int vncHextileDisabled()
{
    return hextileOff;
}

windowServer* windowServer::instance()
{
    static windowServer* server = new windowServer;
    return server;
}

windowServer::windowServer()
{
    idle.setSingleShot(true);
    connect(&idle, &QTimer::timeout, this, &windowServer::idleTimeout);
    qApp->installEventFilter(this);
}

void windowServer::setTopWindow(QWidget* w)
{
    top = w;
    setBackground(bg);
}

void windowServer::setBackground(const QBrush& brush)
{
    bg = brush;
    if (top && brush.style() != Qt::NoBrush) {
        QPalette pal = top->palette();
        pal.setBrush(QPalette::Window, brush);
        top->setPalette(pal);
        top->setAutoFillBackground(true);
    }
}

void windowServer::setScreenSaver(screenSaver* s)
{
    saver = s;
}

void windowServer::setScreenSaverInterval(int ms)
{
    interval = ms > 0 ? ms : 0;
    wakeScreenSaver();
    restartIdle();
}

bool windowServer::wakeScreenSaver()
{
    if (saverActive) {
        screenSaverActivate(false);
        return true;
    }
    if (saver && saver->shown()) {
        saver->restore();
        return true;
    }
    return false;
}

void windowServer::restartIdle()
{
    if (interval > 0 && !saverActive)
        idle.start(interval);
    else
        idle.stop();
}

void windowServer::idleTimeout()
{
    if (interval > 0 && !saverActive)
        screenSaverActivate(true);
}

void windowServer::screenSaverActivate(bool on)
{
    if (on == saverActive)
        return;
    saverActive = on;
    if (on) {
        idle.stop();
        if (saver)
            saver->save(0);
    } else {
        if (saver)
            saver->restore();
        restartIdle();
    }
}

void windowServer::sendMouseEvent(QPoint pos, int buttons)
{
    QMetaObject::invokeMethod(this, [this, pos, buttons] { deliverMouse(pos, buttons); },
                              Qt::QueuedConnection);
}

void windowServer::injectTap(int x, int y)
{
    sendMouseEvent(QPoint(x, y), Qt::LeftButton);
    sendMouseEvent(QPoint(x, y), 0);
}

void windowServer::deliverMouse(QPoint pos, int buttons)
{
    if (!top)
        return;
    QWidget* target = pressTarget;
    if (buttons || !target) {
        target = top->childAt(pos);
        if (!target)
            target = top;
    }
    pressTarget = buttons ? target : nullptr;
    QPointF local = target->mapFrom(top, pos);
    QPointF global = top->mapToGlobal(QPointF(pos));
    QEvent::Type type = buttons ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease;
    QMouseEvent ev(type, local, local, global, Qt::LeftButton,
                   buttons ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    injecting = true;
    QApplication::sendEvent(target, &ev);
    injecting = false;
}

bool windowServer::userInput(QEvent* ev)
{
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

// The input that ends the saver goes no further (block level 0): a press
// (or touch) with everything until its finger is lifted, a key with its
// release, a wheel turn. A pointer that moves with no button held neither
// ends the saver nor is held: a touch screen reports the finger's new
// place before the press, and that press is the one to swallow.
// Input from the platform reaches a window before its widgets and is held
// there (a widget hidden by the wake-up would not see the lift); injected
// taps and events sent to a widget directly are held at the widget.
bool windowServer::eventFilter(QObject* obj, QEvent* ev)
{
    if ((!obj->isWidgetType() && !obj->isWindowType()) || !userInput(ev))
        return false;
    const QEvent::Type type = ev->type();
    bool pointer = type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::Wheel;
    if (pointer && mouseOff && !injecting)
        return true;
    if (swallowPointer && pointer) {
        const bool lifted = (type == QEvent::MouseButtonRelease
                             && static_cast<QMouseEvent*>(ev)->buttons() == Qt::NoButton)
                            || type == QEvent::TouchEnd || type == QEvent::TouchCancel;
        if (lifted)
            swallowPointer = false;
        ev->accept();
        return true;
    }
    if (swallowKey && type == QEvent::KeyRelease) {
        swallowKey = false;
        ev->accept();
        return true;
    }
    if (saverActive && wakes(ev)) {
        screenSaverActivate(false);
        if (blockLevel != 0)
            return false;
        swallowPointer = pointer && type != QEvent::MouseButtonRelease && type != QEvent::TouchEnd
                         && type != QEvent::TouchCancel;
        swallowKey = type == QEvent::KeyPress;
        // An accepted touch is not made into mouse events as well.
        ev->accept();
        return true;
    }
    restartIdle();
    return false;
}

bool windowServer::wakes(QEvent* ev)
{
    if (ev->type() == QEvent::MouseMove)
        return static_cast<QMouseEvent*>(ev)->buttons() != Qt::NoButton;
    return true;
}
