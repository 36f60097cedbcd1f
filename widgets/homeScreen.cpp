/*
 * Paints a plain screen with a centred title, translated at paint time, and a Home button at the
 * bottom left, emitting homePressed for a press on the button while homeEnabled is set.
 */
#include "homeScreen.h"

#include "core/otherButtons.h"
#include "widgets/paintKit.h"

#include <QMouseEvent>
#include <QPainter>

// Only the pointer is kept and translated on every paint, so the string must outlive the screen.
homeScreen::homeScreen(const char* t) : home(60, 450, 100, 50), title(t)
{
    paintKit::style(home, paintKit::look::standard);
    home.radius = 6;
    home.setText("Home");
    // Other mouse buttons: a click is a touch, a right drag the knob.
    otherButtons::watch(this);
}

void homeScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), paintKit::colour(paintKit::role::desktop));
    QFont f = p.font();
    f.setPixelSize(24);
    p.setFont(f);
    p.setPen(paintKit::colour(paintKit::role::paper));
    p.drawText(QRect(0, 0, 800, 60), Qt::AlignCenter, tr(title));
    f.setPixelSize(20);
    p.setFont(f);
    // A disabled Home button is drawn with the dim text pen.
    p.setPen(paintKit::colour(homeEnabled ? paintKit::role::caption : paintKit::role::dim));
    home.draw(&p);
}

void homeScreen::mousePressEvent(QMouseEvent* e)
{
    // Presses are ignored while Home is disabled.
    if (homeEnabled && home.rect.contains(e->position().toPoint()))
        emit homePressed();
}
