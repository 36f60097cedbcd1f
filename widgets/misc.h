// Small painted controls shared by every screen: the light-weight button,
// the vertical slider and the geometry helper that places them by centre.
#pragma once

#include <QColor>
#include <QPen>
#include <QRect>

// The w x h rectangle centred on (x, y): left = x - w/2, top = y - h/2.
// With an even size the centre is the first pixel of the right/lower half.
QRect centeredRect(int x, int y, int w, int h);

// The controls' pen: solid, square cap, bevel join.
QPen plainPen(const QColor& color, int width);

#include "widgets/lwButton.h"
#include "widgets/vSlider.h"
