/*
 * A scrolling list of up to four text columns painted by its owner. Each item holds its texts, a
 * value and a row colour; current is the selected item and top is the first visible row. knobClick
 * moves current and scrolls top with it. draw first calls keepCurrentVisible, then paints the row
 * colours, the scroll bar, the selection frame and the columns at their colX offsets. Sorting
 * reorders items without changing current, so current keeps its index, not its item.
 */
#include "widgets/zkList.h"

#include "widgets/misc.h"
#include "widgets/paintKit.h"

#include <QPainter>
#include <cstdio>

using paintKit::colour;
using paintKit::role;

zkList::zkList(int x, int y, int w, int h, QWidget*)
    : rect(x, y, w, h), rows((h - 9) / rowHeight)
{
    font.setPixelSize(18);
}

void zkList::addItem(QString c1, QString c2, QString c3, QString c4, int value)
{
    // A new item takes the list's bgColor at the time as its row colour.
    items.push_back({std::move(c1), std::move(c2), std::move(c3), std::move(c4), value, bgColor});
}

void zkList::clear()
{
    items.clear();
}

void zkList::setColor(unsigned int i, QColor c)
{
    if (i < items.size())
        items[i].color = c;
}

unsigned zkList::knobClick(int delta)
{
    // Clamped to the last item, then to 0, so an empty list ends with current 0. top then follows:
    // with rows 5, top 0 and c 7, top becomes 3.
    long c = long(current) + delta;
    if (c >= count())
        c = count() - 1;
    if (c < 0)
        c = 0;
    if (c > long(top) + rows - 1)
        top = unsigned(c - rows + 1);
    current = unsigned(c);
    if (c < long(top))
        top = unsigned(c);
    return 0x8000;
}

unsigned zkList::click(const QPoint&, unsigned int flags)
{
    // Touches are not handled; the flags come back unchanged.
    return flags;
}

int zkList::getCurrent() const
{
    return current < items.size() ? int(current) : -1;
}

void zkList::setCurrent(unsigned int i)
{
    printf("setCurrent %d, size %d\n", int(i), count());
    if (i < items.size())
        current = i;
    printf("setCurrent %d\n", int(current));
}

void zkList::setCurrentByValue(int v)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].value == v) {
            current = unsigned(i);
            return;
        }
}

void zkList::setCurrentByName(QString s)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].c1 == s) {
            current = unsigned(i);
            return;
        }
}

QString zkList::getName(unsigned int i) const
{
    return i < items.size() ? items[i].c1 : QString();
}

int zkList::getValue(unsigned int i) const
{
    return i < items.size() ? items[i].value : -1;
}

void zkList::sortRows(bool reverse)
{
    // Bubble sort: stable, so equal names keep their order.
    for (int pass = count() - 1; pass > 0; --pass)
        for (int j = 0; j < pass; ++j) {
            const QString& a = items[j].c1;
            const QString& b = items[j + 1].c1;
            // reverse sorts descending; QString's comparison goes by UTF-16 code units, not
            // locale.
            if (reverse ? a < b : b < a)
                std::swap(items[j], items[j + 1]);
        }
}

void zkList::sortByName()
{
    sortRows(false);
}

void zkList::sortByNameReverse()
{
    sortRows(true);
}

void zkList::keepCurrentVisible()
{
    // Brings current into view, then pulls top back so a short list keeps its rows filled: 12
    // items, rows 5, top 10 gives top 7.
    if (current < top)
        top = current;
    else if (long(current) >= long(top) + rows)
        top = unsigned(long(current) - rows + 1);
    if (count() < long(top) + rows) {
        long t = long(count()) - rows;
        top = t < 0 ? 0 : unsigned(t);
    }
}

// Returns the right edge of the row area.
int zkList::drawScrollBar(QPainter* p)
{
    // When every item fits there is no bar, and rows use the full width.
    if (rows >= count())
        return rect.right();
    int sx = rect.right() - 8;
    int T = rect.top(), h = rect.height();
    p->setPen(plainPen(colour(role::caption), 1));
    // The thumb takes its share of h-20 px, and top spreads it over h minus its length in
    // count-rows steps.
    int thumbLen = int(float(h - 20) * float(rows) / float(count()));
    int offset = int(float(h - thumbLen) * float(top) / float(count() - rows));
    p->setBrush(knobActive ? QBrush(colour(role::marker)) : QBrush(Qt::NoBrush));
    p->drawRect(QRect(QPoint(sx, T + offset), QPoint(sx + 7, T + offset + thumbLen - 1)));
    p->drawLine(sx, T, sx, rect.bottom());
    return sx;
}

void zkList::drawColumns(QPainter* p)
{
    int left = rect.left(), T = rect.top();
    for (int c = 0; c < 4; ++c) {
        // A negative colX ends the columns after the first. Each column is clipped to end 6 px
        // before the next column's start, or before the rect's right edge.
        if (c > 0 && colX[c] < 0)
            break;
        int end = (c < 3 && colX[c + 1] >= 1) ? colX[c + 1] : rect.width();
        p->setClipRect(QRect(QPoint(left + colX[c] + 5, T + 5), QPoint(left + end - 6, rect.bottom() - 5)));
        for (int i = 0; i < rows && long(top) + i < count(); ++i) {
            const listItem& row = items[top + i];
            const QString& text = c == 0 ? row.c1 : c == 1 ? row.c2 : c == 2 ? row.c3 : row.c4;
            // Only while knobActive does the current row's text switch to the paper colour.
            bool lit = knobActive && top + i == current;
            p->setPen(QPen(lit ? colour(role::paper) : colour(role::caption), 1));
            p->drawText(QPoint(left + colX[c] + 5, T + rowHeight * i + 20), text);
        }
    }
}

void zkList::draw(QPainter* p)
{
    p->save();
    p->setFont(font);
    p->setPen(plainPen(colour(role::caption), 1));
    p->setBrush(QBrush(bgColor));
    p->drawRect(rect);

    keepCurrentVisible();
    // The clip extends 5 px past the rect on every side.
    p->setClipRect(rect.adjusted(-5, -5, 5, 5));

    int left = rect.left(), T = rect.top();
    int sx = drawScrollBar(p);
    auto rowRect = [&](int i) {
        return QRect(QPoint(left + 1, T + rowHeight * i + 3), QPoint(sx - 2, T + rowHeight * i + 23));
    };

    bool filled = false;
    for (int i = 0; i < rows && long(top) + i < count(); ++i) {
        const QColor& c = items[top + i].color;
        // Rows coloured like the paper are left unfilled; filled records whether any other row was
        // painted.
        if (c != colour(role::paper)) {
            p->setPen(Qt::NoPen);
            p->setBrush(c);
            p->drawRect(rowRect(i));
            filled = true;
        }
    }

    if (knobActive) {
        p->setPen(plainPen(colour(role::caption), 2));
        p->setBrush(Qt::NoBrush);
        int kx = rect.right() - 40, ky = T + rect.height() / 2 + 5;
        p->drawEllipse(QRect(QPoint(kx, ky), QPoint(kx + 19, ky + 19)));
        p->drawEllipse(QRect(QPoint(kx + 12, ky + 12), QPoint(kx + 15, ky + 15)));
    } else if (!filled) {
        p->setPen(plainPen(colour(role::caption), 1));
    }

    // The selection frame is drawn only for a valid current among the visible rows, and is filled
    // with the marker colour only while knobActive.
    if (current < items.size() && current >= top && long(current) < long(top) + rows) {
        p->setBrush(knobActive ? QBrush(colour(role::marker)) : QBrush(Qt::NoBrush));
        p->drawRect(rowRect(int(current - top)));
    }

    drawColumns(p);
    p->restore();
}
