/*
 * Implements the light-weight button: a rectangle kept centred on (cx, cy), with a plain or
 * gradient fill or one of two pictures, and a label. Setters only record state; draw paints the
 * picture or the (rounded) fill with the caller's pen, then the label through drawText, which
 * picks plain, fitted or wrapped text from fitMargin and wrapWhole.
 */
#include "widgets/lwButton.h"

#include "widgets/misc.h"
#include "widgets/textFit.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

lwButton::lwButton(int cx, int cy, int w, int h)
    : rect(centeredRect(cx, cy, w, h)), cx(cx), cy(cy)
{
}

void lwButton::resize(int w, int h)
{
    rect = centeredRect(cx, cy, w, h);
}

void lwButton::setColor(QColor c)
{
    color = c;
    gradient = false;
}

void lwButton::setColor(QColor top, QColor bottom)
{
    color = top;
    color2 = bottom;
    gradient = true;
}

void lwButton::setTextColor(QColor c)
{
    textColor = c;
    hasTextColor = true;
}

void lwButton::setText(const char* s)
{
    text = QString::fromLatin1(s ? s : "");
}

void lwButton::setImage(int which, QPixmap* pixmap, int flags)
{
    if (!pixmap)
        return;
    QPixmap pic;
    // A stretched picture takes the current rect; an unstretched one resizes the button around its
    // centre to the picture's size.
    if (flags & 1) {
        pic = pixmap->scaled(rect.width(), rect.height(), Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    } else {
        pic = *pixmap;
        resize(pic.width(), pic.height());
    }
    (which == 0 ? image : image2) = pic;
    // A single flag covers both pictures; draw chooses between them by pictureChoice.
    hasImage = true;
}

void lwButton::draw(QPainter* p)
{
    if (hasImage) {
        p->drawPixmap(rect.topLeft(), pictureChoice ? image2 : image);
    } else {
        if (gradient) {
            // QRect's bottom is top + height - 1, so bottom() + 1 ends the gradient at the edge
            // below the last row.
            QLinearGradient g(rect.left(), rect.top(), rect.left(), rect.bottom() + 1);
            g.setColorAt(0, color);
            g.setColorAt(1, color2);
            p->setBrush(g);
        } else {
            p->setBrush(QBrush(color));
        }
        if (radius == 0)
            p->drawRect(rect);
        else
            p->drawRoundedRect(QRectF(rect.left(), rect.top(), rect.width(), rect.height()),
                               radius, radius);
    }
    if (!hasTextColor) {
        drawText(p);
        return;
    }
    // Only the label takes textColor; the outline keeps the caller's pen, which is restored
    // afterwards.
    QPen saved = p->pen();
    p->setPen(plainPen(textColor, 1));
    drawText(p);
    p->setPen(saved);
}

void lwButton::drawText(QPainter* p)
{
    if (wrapWhole) {
        // With fitMargin -1 the wrap margin becomes 0.
        const int m = std::max(fitMargin, 0);
        textFit::drawWrapped(p, rect.adjusted(m, m, -m, -m), flags, text);
    } else if (fitMargin < 0)
        p->drawText(rect, flags, text);
    else
        textFit::drawInBox(p, rect.adjusted(fitMargin, fitMargin, -fitMargin, -fitMargin), flags, text);
}
