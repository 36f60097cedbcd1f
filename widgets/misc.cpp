/*
 * Geometry and pen helpers; for example, centeredRect(70, 380, 100, 45) gives left 20 and top 358.
 */
#include "widgets/misc.h"

QRect centeredRect(int x, int y, int w, int h)
{
    return QRect(x - w / 2, y - h / 2, w, h);
}

QPen plainPen(const QColor& color, int width)
{
    return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}
