/*
 * Fills the whole widget with the test colour, outlined by the painter's default pen.
 */
#include "lcTest.h"

#include <QPainter>

lcTest::lcTest(QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Window | Qt::FramelessWindowHint)
{
}

void lcTest::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setBrush(QBrush(color));
    p.drawRect(0, 0, 799, 479);
}
