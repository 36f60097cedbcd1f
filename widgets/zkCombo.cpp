/*
 * A combo box kept as plain rects and an item vector and driven by its owner: click and knobClick
 * take input and return result bits, and draw paints from the same state. open decides whether
 * click acts on the closed box or the dropped list. Each addItem recomputes rows, the number of
 * list rows that fit below the box, and top is the first item shown in the list.
 */
#include "widgets/zkCombo.h"

#include "widgets/misc.h"
#include "widgets/paintKit.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdio>

using paintKit::colour;
using paintKit::role;

zkCombo::zkCombo(int x, int y, int w, int h, QWidget* parent)
    : box(x, y, w, h), textRect(x, y, w - 15, h), dropRect(box),
      grad(box.left(), box.top(), box.left(), box.bottom() + 1), parent(parent)
{
    grad.setColorAt(0, paintKit::top(paintKit::look::combo));
    grad.setColorAt(1, paintKit::bottom(paintKit::look::combo));

}

void zkCombo::addItem(QString name, int value)
{
    items.push_back({std::move(name), value});
    // The list may reach down to the parent's height, capped at 420. E.g. limit 420, box top 100,
    // h 40: n = 320/40 - 1 = 7 rows.
    int limit = parent ? std::min(parent->height(), 420) : 420;
    int h = box.height();
    int n = (limit - box.top()) / h - 1;
    // A negative n, with the box too low, shows every item rather than none.
    rows = n < 0 ? count() : std::min(unsigned(n), count());
    dropRect = box;
    dropRect.setBottom(box.bottom() + int(rows) * h);
    // A list refilled while scrolled keeps its rows filled.
    top = std::min(top, maxTop());
}

void zkCombo::clear()
{
    items.clear();
    current = 0;
}

unsigned zkCombo::click(const QPoint& p, int flag)
{
    if (!open) {
        // A closed combo takes only a touch inside its box that no other control took; it then
        // opens and reports Opened.
        if (flag || !box.contains(p))
            return 0;
        open = 1;
        return Taken | Opened;
    }
    // With the list open, a touch already taken or outside the list closes it, and the touch is
    // still claimed.
    if (flag || !dropRect.contains(p)) {
        open = 0;
        return Taken;
    }
    puts("openclick");
    open = 0;
    // A touch on the box row closes the list without choosing anything.
    if (box.contains(p))
        return Taken;
    // The first row below the box is list row 0, plus the scroll offset. E.g. box top 100, h 40, y
    // 185, top 2: 2 + 2 - 1 = item 3.
    unsigned index = unsigned((p.y() - box.top()) / box.height()) + top - 1;
    // The list may have been cleared or refilled since it was drawn: a row
    // without an item is no choice.
    if (index >= count())
        return Taken;
    // The chosen index is packed into the low bits under IndexMask, together with Taken and
    // Opened.
    unsigned result = Taken | Opened | index;
    if (index != current)
        result |= Changed;
    current = index;
    return result;
}

unsigned zkCombo::knobClick(int delta)
{
    if (!open)
        return 0;
    // Computed in long so that a negative delta cannot wrap; top stays within 0..maxTop.
    long t = long(top) + delta;
    top = t < 0 ? 0 : unsigned(std::min<long>(t, maxTop()));
    return Taken;
}

void zkCombo::setCurrent(unsigned int i)
{
    if (i < count())
        current = i;
}

void zkCombo::setCurrentByValue(int v)
{
    for (unsigned i = 0; i < count(); ++i)
        if (items[i].value == v) {
            current = i;
            return;
        }
}

int zkCombo::setCurrentByName(QString s)
{
    for (unsigned i = 0; i < count(); ++i)
        if (items[i].name == s) {
            current = i;
            return int(i);
        }
    return -1;
}

std::string zkCombo::getName(unsigned int i) const
{
    return i < count() ? items[i].name.toLatin1().toStdString() : std::string();
}

int zkCombo::getValue(unsigned int i) const
{
    return i < count() ? items[i].value : -1;
}

void zkCombo::drawScrollBar(QPainter* p)
{
    int h = box.height();
    int dx = box.right() - 39;
    int dy = box.top() + dropRect.height() / 2 + 5;
    p->setPen(plainPen(colour(role::caption), 2));
    p->drawEllipse(QRect(QPoint(dx + 11, dy + 2), QPoint(dx + 25, dy + 16)));
    p->drawEllipse(QRect(QPoint(dx + 20, dy + 12), QPoint(dx + 22, dy + 14)));

    p->setPen(plainPen(colour(role::caption), 1));
    float span = float(rows) * float(h);
    // The thumb is the visible share of the track: 5 rows of 40 px with 20 items gives span 200
    // and thumb 50, and top moves it over the other 150 px in count-rows steps.
    int thumbLen = int(span * float(rows) / float(count()));
    int offset = int((span - float(thumbLen)) * float(top) / float(count() - rows));
    p->setBrush(QBrush(colour(role::marker)));
    p->drawRect(QRect(QPoint(box.right() - 7, box.bottom() + 1 + offset),
                      QPoint(box.right(), box.bottom() + offset + thumbLen)));
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRect(QPoint(box.right() - 7, box.bottom() + 1),
                      QPoint(box.right(), box.bottom() + int(rows) * h)));
}

void zkCombo::draw(QPainter* p)
{
    QPen saved = p->pen();
    p->setPen(plainPen(colour(role::caption), 1));
    p->setBrush(QBrush(colour(role::dim)));
    int h = box.height();

    if (open) {
        p->drawRoundedRect(dropRect, 5, 5);
        unsigned shown = std::min(rows, count());
        // Draws up to rows items from top, stopping early when the items run out.
        for (unsigned i = 0; i < shown && top + i < count(); ++i)
            p->drawText(box.translated(0, int(i + 1) * h), 0x84, items[top + i].name);
        if (rows < count())
            drawScrollBar(p);
        p->setPen(plainPen(colour(role::caption), 1));
    }

    // The box is drawn after the list, over the list's first row, which shares its rect.
    p->setBrush(grad);
    p->drawRoundedRect(box, 5, 5);
    int sx = box.left() + textRect.width();
    p->drawLine(sx, box.top(), sx, box.top() + h);

    p->setPen(plainPen(colour(role::caption), 2));
    int aw = 15, cy = box.top() + h / 2;
    // The two strokes meet at (sx+7, cy+3), making a downward arrow in the 15 px strip.
    p->drawLine(sx + 4, cy - 3, sx + 7, cy + 3);
    p->drawLine(sx + aw - 4, cy - 3, sx + 7, cy + 3);

    // An empty combo shows no name.
    if (current < count())
        p->drawText(textRect, 0x84, items[current].name);
    p->setPen(saved);
}
