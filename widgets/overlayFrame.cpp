/*
 * Implements the shared overlay: a transparent full-panel window that tells the knob hub when it
 * goes up or down, paints at once on request when it can, and raises itself on a one-second timer.
 * counted records whether the hub has been told this overlay is up. Each show or hide is then
 * reported once, and the destructor can balance an overlay that dies while up.
 */
#include "overlayFrame.h"

#include "core/zk.h"
#include "core/zkKnob.h"
#include "widgets/paintKit.h"

#include <QThread>
#include <QTimerEvent>

overlayFrame::overlayFrame(QWidget* parent) : zkInput(parent)
{
    cycle = cycleOptions::none();  // its own show and hide handling
    setGeometry(0, 0, 800, 480);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(paintKit::colour(paintKit::role::clear)));
    setPalette(pal);
    setAutoFillBackground(true);
}

overlayFrame::~overlayFrame()
{
    if (counted && knob)
        knob->overlayHidden();
}

void overlayFrame::setVisible(bool visible)
{
    // The base call runs first so that isHidden shows the new state; a repeated show or hide then
    // changes nothing.
    zkInput::setVisible(visible);
    const bool up = !isHidden();
    if (up == counted)
        return;
    counted = up;
    if (!knob)
        return;
    if (up)
        knob->overlayShown();
    else
        knob->overlayHidden();
}

void overlayFrame::bringUp()
{
    raise();
    setVisible(true);
    update();
}

int overlayFrame::depth = 0;

void overlayFrame::paintIfHere()
{
    // Painted without running other queued work in the middle of the
    // caller (that work may be the caller's own next request).
    if (QThread::currentThread() == thread() && depth == 0 && isVisible())
        repaint();
}

void overlayFrame::restartRaiseTimer()
{
    // Stopping first keeps at most one raise timer running.
    stopRaiseTimer();
    timerId = startTimer(1000);
}

void overlayFrame::stopRaiseTimer()
{
    if (timerId) {
        killTimer(timerId);
        timerId = 0;
    }
}

void overlayFrame::timerEvent(QTimerEvent* e)
{
    // Timer events with other ids are ignored.
    if (e->timerId() == timerId && timerId)
        raise();
}
