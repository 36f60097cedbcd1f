/*
 * The show and hide events run cycleShow and cycleHide. These wire the dispatcher, the knob and
 * the cycle timers in the order the screen's cycleOptions pick. The input handlers turn arrows,
 * wheel and keys into steps through the knob hub, so they reach whichever screen holds the knob.
 * drawStatic keeps the static layer as a pixmap, tagged with staticKey() and the theme pointer.
 */
#include "zkInput.h"

#include "cmd.h"
#include "otherButtons.h"
#include "screenManager.h"
#include "zk.h"
#include "zkKnob.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <cstdio>

std::function<void(zkInput*)> zkInput::openFormatSelector;

zkInput::zkInput(QWidget* parent)
    : QFrame(parent, parent ? Qt::WindowFlags() : Qt::Window | Qt::FramelessWindowHint)
{
    // Other mouse buttons: a click is a touch, a right drag the knob.
    otherButtons::watch(this);
}

zkInput::~zkInput()
{
    // A screen that goes away must not stay the knob's target.
    if (knob)
        knob->release(this);
}

void zkInput::refresh()
{
    // repaint() paints synchronously, so holding st.paintLock across it makes the paint barrier in
    // cycleHide wait until this repaint is done.
    pthread_mutex_lock(&st.paintLock);
    repaint();
    pthread_mutex_unlock(&st.paintLock);
}

void zkInput::refresh(const QRect& r)
{
    pthread_mutex_lock(&st.paintLock);
    repaint(r);
    pthread_mutex_unlock(&st.paintLock);
}

void zkInput::changed()
{
    refresh();
}

void zkInput::drawStatic(QPainter& p, const QRect& r, bool check)
{
    // A dropped layer is a null pixmap of size 0x0, so it always counts as missing; a resize does
    // too. With check false and a layer present, staticKey() is not called, and only a new theme
    // pointer redraws.
    const bool missing = staticLayer.size() != size();
    const QByteArray key = missing || check ? staticKey() : staticLayerKey;
    if (missing || key != staticLayerKey || staticLayerTheme != st.theme) {
        staticLayer = QPixmap(size());
        // Filled with the window colour first, so parts that paintStatic leaves untouched copy as
        // the background rather than as garbage.
        staticLayer.fill(palette().color(QPalette::Window));
        QPainter lp(&staticLayer);
        paintStatic(lp);
        staticLayerKey = key;
        staticLayerTheme = st.theme;
    }
    // Source and target rectangles are the same, so the layer maps onto the widget pixel for
    // pixel.
    p.drawPixmap(r, staticLayer, r);
}

QTimer* zkInput::addCycleTimer(int ms, std::function<void()> fn)
{
    // A child of the screen, so it is deleted with it; it starts at once only when the screen is
    // already shown, otherwise at the next cycleShow.
    auto* t = new QTimer(this);
    t->setInterval(ms);
    connect(t, &QTimer::timeout, this, std::move(fn));
    cycleTimers.push_back(t);
    if (shownNow)
        t->start();
    return t;
}

bool zkInput::event(QEvent* e)
{
    // The shownNow guards make a repeated Show or Hide a no-op, so connections and knob grabs are
    // not doubled.
    if (e->type() == QEvent::Show)
        cycleShow();
    else if (e->type() == QEvent::Hide)
        cycleHide();
    return QFrame::event(e);
}

void zkInput::cycleShow()
{
    if (shownNow)
        return;
    shownNow = true;
    if (cycle.takeKnob && cycle.knobFirst)
        grabKnob();
    if (cycle.connectChanged && cmdProc)
        connect(cmdProc, &zkCmd::changed, this, &zkInput::changed, Qt::UniqueConnection);
    if (cycle.refreshOnShow)
        changed();
    if (cycle.takeKnob && !cycle.knobFirst)
        grabKnob();
    for (QTimer* t : cycleTimers)
        t->start();
    onShown();
}

void zkInput::cycleHide()
{
    if (!shownNow)
        return;
    shownNow = false;
    // Passing the barrier first means onHidden runs only after any refresh in progress has
    // finished.
    if (cycle.barrierFirst) {
        pthread_mutex_lock(&st.paintLock);
        pthread_mutex_unlock(&st.paintLock);
    }
    onHidden();
    if (cycle.connectChanged && cmdProc)
        disconnect(cmdProc, &zkCmd::changed, this, &zkInput::changed);
    if (cycle.takeKnob)
        releaseKnob();
    for (QTimer* t : cycleTimers)
        t->stop();
    if (!cycle.barrierFirst) {
        pthread_mutex_lock(&st.paintLock);
        pthread_mutex_unlock(&st.paintLock);
    }
}

void zkInput::knobEvent(int delta)
{
    // The default only traces; screens that react to the knob override it.
    printf("zkinput: knobEvent %d\n", delta);
}

void zkInput::keyEvent(int, int) {}

void zkInput::configChanged() {}

void zkInput::step(int delta)
{
    // fromGui is 1, so the step always extends the current run of the calibration gesture whatever
    // its sign. It is dropped while an overlay is up and delivered by localTo to the knob's
    // holder.
    if (knob)
        knob->processKnob(delta, 1);
}

void zkInput::grabKnob()
{
    if (knob)
        knob->grab(this);
    // The keyboard goes with the knob, so cursor and page keys reach this screen's keyPressEvent.
    grabKeyboard();
}

void zkInput::releaseKnob()
{
    if (knob)
        knob->release(this);
    releaseKeyboard();
}

void zkInput::offsetArrows(int dx, int dy)
{
    arrowDx = dx;
    arrowDy = dy;
}

void zkInput::cornerTap()
{
    puts("selector");
    uint64_t now = uint64_t(zkKnob::nowMs());
    // Each gap is measured from the previous tap. Taps at t, t+300 and t+600 ms give cornerTaps 0,
    // then 1, then 2; the third opens the selector and resets the count. A gap of 500 ms or more
    // resets it to 0.
    if (now < lastCornerTap + cornerTapMs) {
        if (++cornerTaps > 1) {
            cornerTaps = 0;
            if (openFormatSelector)
                openFormatSelector(this);
        }
    } else {
        cornerTaps = 0;
    }
    lastCornerTap = uint64_t(zkKnob::nowMs());
}

int zkInput::mouseHandler(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // Only on top screen 2, and only inside the 100-pixel corner square. The press is still
    // returned as 0 unless an arrow also took it.
    if (sm && sm->current == 2 && p.x() < cornerSize && p.y() < cornerSize)
        cornerTap();

    // Arrows are hit-tested only while the global flag shows them; otherwise the screen gets every
    // press.
    if (!st.arrowsShown)
        return 0;
    // Hit areas use the same offset as the drawn arrows; left is one step back, right one step
    // forward.
    if (leftArrow.translated(arrowDx, arrowDy).contains(p))
        step(-1);
    else if (rightArrow.translated(arrowDx, arrowDy).contains(p))
        step(1);
    else
        return 0;
    e->accept();
    return 1;
}

// A screen takes the touches that reach it: they never pass to the widget
// beneath, whether or not the screen reacts to them.
void zkInput::mousePressEvent(QMouseEvent*) {}
void zkInput::mouseReleaseEvent(QMouseEvent*) {}
void zkInput::mouseMoveEvent(QMouseEvent*) {}

void zkInput::wheelEvent(QWheelEvent* e)
{
    puts("Wheel");
    const QPoint a = e->angleDelta();
    // Only the sign counts: an angleDelta of 240 or 15 gives step(1). The vertical axis wins when
    // both axes are set.
    const int d = a.y() != 0 ? a.y() : a.x();
    if (d != 0)
        step(d > 0 ? 1 : -1);
    e->accept();
}

void zkInput::keyPressEvent(QKeyEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return;
    e->accept();
    switch (e->key()) {
    // Up and Down move one step; PageUp and PageDown move ten.
    case Qt::Key_Up: step(1); break;
    case Qt::Key_Down: step(-1); break;
    case Qt::Key_PageUp: step(10); break;
    case Qt::Key_PageDown: step(-10); break;
    default: {
        const QByteArray text = e->text().toLatin1();
        // The first Latin-1 byte is made unsigned, so the character code is in 0..255 (for example
        // 'a' gives 97); keys with no text give 0.
        keyEvent(e->key(), text.isEmpty() ? 0 : int(uint8_t(text[0])));
    }
    }
}

void zkInput::paintEvent(QPaintEvent* e)
{
    if (st.arrowsShown) {
        QPainter p(this);
        p.setBrush(QColor(200, 200, 200, 100));
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The outline of a rectangle grows it by one pixel right and down;
        // the drawn arrow covers exactly its hit rectangle.
        for (const QRect& r : {leftArrow, rightArrow})
            p.drawRoundedRect(r.translated(arrowDx, arrowDy).adjusted(0, 0, -1, -1), 10, 10, Qt::AbsoluteSize);
        QFont f = font();
        f.setWeight(QFont::Normal);
        f.setPixelSize(30);
        p.setFont(f);
        // The glyph baselines sit inside the arrow rectangles (x 310..389 and 410..489) and move
        // by the same offset.
        p.drawText(340 + arrowDx, 35 + arrowDy, QStringLiteral("<"));
        p.drawText(440 + arrowDx, 35 + arrowDy, QStringLiteral(">"));
    }
    // The base paint runs after the arrows, whether or not they were drawn.
    QWidget::paintEvent(e);
}
