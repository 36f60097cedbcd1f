/*
 * Counts and measures pixels of a rendered image by colour. near() bounds each channel on its own,
 * while pixelsOf, mostly and inkWidth sum the three channel differences against a tolerance.
 * textWidth gives a reference width in the application font to compare an inkWidth with.
 */
#include "pixelCount.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>

namespace {

// The sum must be strictly below the tolerance: with tolerance 12, a pixel 5 off in each channel
// sums to 15 and does not count.
bool closeInSum(QColor p, QColor c, int tolerance)
{
    return std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
               std::abs(p.blue() - c.blue()) < tolerance;
}

} // namespace

bool pixelCount::near(QColor p, QColor c)
{
    return std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40 &&
           std::abs(p.blue() - c.blue()) < 40;
}

int pixelCount::count(const QImage& img, QRect area, QColor want)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += near(img.pixelColor(x, y), want);
    return n;
}

bool pixelCount::mostly(const QImage& img, QRect area, QColor want)
{
    // More than half: a 10 by 10 area needs at least 51 matching pixels.
    return pixelsOf(img, area, want, 12) * 2 > area.width() * area.height();
}

int pixelCount::pixelsOf(const QImage& img, const QRect& area, QColor c, int tolerance)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += closeInSum(img.pixelColor(x, y), c, tolerance);
    return n;
}

int pixelCount::inkWidth(const QImage& img, const QRect& area, QColor c, int tolerance)
{
    // Starts inverted, so an area without matching ink gives width 0.
    int left = area.right() + 1, right = area.left() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (closeInSum(img.pixelColor(x, y), c, tolerance)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

int pixelCount::textWidth(const QString& text, int px)
{
    QFont f = QApplication::font();
    f.setPixelSize(px);
    // The tight bounding rectangle measures the drawn glyphs rather than the text's advance.
    return QFontMetrics(f).tightBoundingRect(text).width();
}
