// Pixel checks of the gallery pictures: colours compared with a tolerance
// that absorbs antialiased edges.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace pixelCount {

// Each channel within 40 of the wanted colour.
bool near(QColor pixel, QColor want);

// Pixels of an area of the image near a colour.
int count(const QImage& img, QRect area, QColor want);

} // namespace pixelCount
