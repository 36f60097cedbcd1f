/*
 * Paints a vertical dB slider whose rect is centred on the given point. Values are clamped to
 * [min, max] by held before use, so thumbY and draw treat an out-of-range value as the nearest
 * end. thumbY puts zero at the middle of the track and scales negative and positive values
 * separately.
 */
#include "widgets/vSlider.h"

#include "core/blockValue.h"
#include "widgets/misc.h"
#include "widgets/paintKit.h"

#include <QPainter>

vSlider::vSlider(int cx, int cy, int w, int h, QString label)
    : rect(centeredRect(cx, cy, w, h)), label(std::move(label))
{
}

void vSlider::setRange(int lo, int hi)
{
    min = lo;
    max = hi;
}

int vSlider::held(int value) const
{
    return blockValue::clamp(value, min, max);
}

QString vSlider::readout(int value)
{
    // left(31) caps the readout at 31 characters.
    return QString::asprintf("%3.1fdB", value / 10.0).left(31);
}

int vSlider::thumbY(int value) const
{
    value = held(value);
    int half = (rect.bottom() - rect.top() + 1) / 2;
    int mid = rect.top() + half;
    int offset = 0;
    if (value < 0)
        offset = min ? (half - 2) * value / -min : 0;
    else
        offset = max ? (half - 2) * value / max : 0;
    return mid - offset;
}

void vSlider::draw(QPainter* p, int value, int selected)
{
    value = held(value);
    int left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    int w = rect.width();
    if (selected) {
        p->setBrush(QBrush(paintKit::colour(paintKit::role::dim)));
        p->drawRect(QRect(QPoint(right - 24, top - 2), QPoint(right - 11, bottom + 2)));
        p->setBrush(QBrush(paintKit::colour(paintKit::role::highlight)));
    } else {
        p->setBrush(QBrush(paintKit::colour(paintKit::role::good)));
    }
    p->drawRect(QRect(QPoint(right - 22, top), QPoint(right - 13, bottom)));

    // Label and readout sit in fixed y bands, 5..24 and 25..44, not relative to rect.
    p->drawText(QRect(QPoint(left, 5), QPoint(left + w - 27, 24)), 0x82, label);
    p->drawText(QRect(QPoint(left, 25), QPoint(left + w - 27, 44)), 0x82, readout(value));

    p->setBrush(QBrush(paintKit::colour(paintKit::role::marker)));
    p->drawRect(centeredRect(right - 17, thumbY(value), 10, 5));
}
