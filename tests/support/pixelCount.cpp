#include "pixelCount.h"

#include <cstdlib>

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
