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
    restartIdle();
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
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

bool windowServer::eventFilter(QObject* obj, QEvent* ev)
{
    if (!obj->isWidgetType() || !userInput(ev))
        return false;
    bool pointer = ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease
                   && ev->type() != QEvent::Wheel;
    if (pointer && mouseOff && !injecting)
        return true;
    if (swallowRelease && ev->type() == QEvent::MouseButtonRelease) {
        swallowRelease = false;
        return true;
    }
    if (saverActive) {
        // The input that ends the saver goes no further (block level 0);
        // the release of a waking press goes with it.
        screenSaverActivate(false);
        swallowRelease = ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::TouchBegin;
        return blockLevel == 0;
    }
    restartIdle();
    return false;
}
