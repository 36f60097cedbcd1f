// Pixel checks of the gallery pictures: colours compared with a tolerance
// that absorbs antialiased edges.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

namespace pixelCount {

// Each channel within 40 of the wanted colour.
bool near(QColor pixel, QColor want);

// Pixels of an area of the image near a colour.
int count(const QImage& img, QRect area, QColor want);

// Pixels of an area whose channels differ from the colour by less than the
// tolerance in sum (glyph cores are pure).
int pixelsOf(const QImage& img, const QRect& area, QColor c, int tolerance = 40);

// Whether more than half of the pixels of an area are of a plain colour
// (a panel, an open list or a field filled with it): a tight tolerance, so
// that a gradient passing through the colour does not count.
bool mostly(const QImage& img, QRect area, QColor want);

// Width of the ink of one colour inside an area: leftmost to rightmost.
int inkWidth(const QImage& img, const QRect& area, QColor c, int tolerance = 40);

// Width of a text's ink in the application font at a pixel size.
int textWidth(const QString& text, int px);

} // namespace pixelCount
