// The level meter block of the main screens (temporary interface, until the
// block itself lands): not a widget, painted by its host.
#pragma once

#include <QPoint>
#include <QRect>
#include <ctime>

class QPainter;
class QPaintEvent;

class vuBars {
public:
    explicit vuBars(QPoint origin);
    void draw(QPainter* p, QPaintEvent* e);

    QRect barRect;
    QRect blockRect;
    int meterBarWidth = 35;
    int pitch = 73;
    time_t holdUntil[16] = {};

private:
    void drawBar(int centreX, QPainter* p, int level, int peak, int hold);
};
