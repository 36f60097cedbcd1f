/*
 * Draws a rounded panel in the caller's colours with a message and a Dismiss button, and hides it
 * on a press inside the button or on off(). Every on() overload ends in emitting _sigon, which the
 * constructor connects to _on on the box itself; with Qt's automatic connection the slot runs at
 * once on the box's thread and is queued from others, so _on always sets text and both colours
 * together. _on shows the box through bringUp and restarts the raise timer; _off stops that timer
 * before hiding.
 */
#include "errorBox.h"

#include "widgets/misc.h"
#include "widgets/paintKit.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The box, its message and its one button (centre and size).
const QRect boxRect(200, 100, 400, 250);
constexpr int boxRadius = 10;
const QRect messageRect = centeredRect(400, 200, 400, 200);
struct place {
    int cx, cy, w, h;
};
// Centred at (400,320), 100 x 40, inside the lower part of the box, which spans y 100..350.
constexpr place dismissPlace{400, 320, 100, 40};

} // namespace

errorBox::errorBox(QWidget* parent)
    : overlayFrame(parent),
      dismissButton(new lwButton(dismissPlace.cx, dismissPlace.cy, dismissPlace.w, dismissPlace.h)),
      textRect(messageRect), fillColor(paintKit::colour(paintKit::role::alarm)),
      textColor(paintKit::colour(paintKit::role::highlight))
{
    dismissButton->radius = 6;
    paintKit::style(*dismissButton, paintKit::look::standard);
    dismissButton->text = tr("Dismiss");

    connect(this, &errorBox::_sigoff, this, &errorBox::_off);
    connect(this, &errorBox::_sigon, this, &errorBox::_on);
    setVisible(false);
}

errorBox::~errorBox() = default;

QRect errorBox::dismissRect() const
{
    return dismissButton->rect;
}

void errorBox::on(QString text, QColor fill, QColor textColour)
{
    emit _sigon(text, fill, textColour);
    // Runs after the emit, so on the GUI thread the slot has already stored the new text and
    // colours.
    paintIfHere();
}

void errorBox::on(const char* text, QColor fill, QColor textColour)
{
    // A null pointer shows an empty message.
    on(QString::fromLatin1(text ? text : ""), fill, textColour);
}

void errorBox::on(std::string text, QColor fill, QColor textColour)
{
    on(QString::fromLatin1(text.c_str()), fill, textColour);
}

void errorBox::off()
{
    emit _sigoff();
}

void errorBox::_on(QString message, QColor fill, QColor textColour)
{
    text = message;
    fillColor = fill;
    textColor = textColour;
    bringUp();
    restartRaiseTimer();
}

void errorBox::_off()
{
    stopRaiseTimer();
    setVisible(false);
}

void errorBox::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    // Every press is accepted, but only one inside the button hides the box; others are swallowed
    // while it shows.
    if (dismissButton->rect.contains(e->position().toPoint()))
        _off();
}

void errorBox::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        paintKit::setFont(p, 18);
        p.setPen(QPen(paintKit::colour(paintKit::role::caption), 1));
        p.setBrush(fillColor);
        p.drawRoundedRect(boxRect, boxRadius, boxRadius);
        p.setPen(QPen(textColor, 1));
        p.drawText(textRect, 0x1084, text);
        p.setPen(QPen(paintKit::colour(paintKit::role::caption), 1));
        dismissButton->draw(&p);
    }
    QFrame::paintEvent(e);
}
