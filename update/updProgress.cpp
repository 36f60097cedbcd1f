/*
 * A frameless top-level panel that only draws the title, texts, colours, bar and button state the
 * update run stores in its public members; the setters store values without asking for a repaint.
 * Once finished is set, a touch on Ok turns navigation back on through the replaceable enableNav
 * hook, hides the panel and schedules its deletion.
 */
#include "update/updProgress.h"

#include "core/otherButtons.h"
#include "core/screenManager.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/controlSet.h"
#include "widgets/misc.h"
#include "widgets/paintKit.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
void shellNav(int on)
{
    // With no sm the call does nothing.
    if (sm)
        sm->enableNavButtons(on);
}
} // namespace

void (*updProgress::enableNav)(int) = shellNav;

// A top-level frameless window with no parent; owner is not used, and the panel shows itself at
// once.
updProgress::updProgress(QFrame* owner) : QFrame(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    (void)owner;
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(5);
    setFixedSize(width, height);
    move(x, y);
    okButton.text = QStringLiteral("Ok");
    okButton.radius = 12;
    paintKit::style(okButton, paintKit::look::standard);
    // Other mouse buttons: a click is a touch, a right drag the knob.
    otherButtons::watch(this);
    show();
}

void updProgress::setStep(QString text, QColor colour)
{
    step = std::move(text);
    stepColour = colour;
}

void updProgress::setDetail(QString text, QColor colour)
{
    detail = std::move(text);
    detailColour = colour;
}

void updProgress::mousePressEvent(QMouseEvent* e)
{
    if (!finished || !okButton.rect.contains(e->position().toPoint()))
        return;
    enableNav(1);
    // Gone from the screen now; freed once this touch has been handled.
    finished = 0;
    hide();
    deleteLater();
}

void updProgress::paintEvent(QPaintEvent* e)
{
    {
        // The painter lives in its own scope so that it is gone before QFrame::paintEvent paints
        // the frame on the same widget.
        QPainter p(this);
        paintKit::setFont(p, 20);
        p.drawText(centred(300, 25, 580, 50), Qt::AlignCenter, title);
        p.setPen(plainPen(stepColour, 1));
        p.drawText(centred(300, 65, 580, 50), Qt::AlignCenter, step);
        p.setPen(plainPen(detailColour, 1));
        p.drawText(centred(300, 165, 580, 50), Qt::AlignCenter, detail);
        if (percent >= 0) {
            p.setBrush(paintKit::colour(paintKit::role::highlight));
            p.drawRect(QRect(QPoint(50, 100), QPoint(549, 119)));
            if (percent > 0) {
                p.setBrush(paintKit::colour(paintKit::role::good));
                // The bar spans x 50 to 549, which is 500 pixels, so each per cent is 5 pixels: 40
                // fills to 249, and 100 or more fills to 549.
                p.drawRect(QRect(QPoint(50, 100), QPoint(49 + 5 * std::min(percent, 100), 119)));
            }
        }
        if (finished) {
            p.setBrush(Qt::NoBrush);
            p.setPen(plainPen(fixedColors::ink(), 1));
            paintKit::setFont(p, 18);
            okButton.draw(&p);
        }
    }
    QFrame::paintEvent(e);
}
