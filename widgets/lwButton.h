// Light-weight button: a plain record that its screen paints from its own
// paintEvent and hit-tests in its own mousePressEvent (rect.contains).
#pragma once

#include "widgets/paintKit.h"

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

class lwButton {
public:
    // Placed by its centre.
    lwButton(int cx, int cy, int w, int h);

    // New size around the same centre.
    void resize(int w, int h);
    // Plain fill.
    void setColor(QColor c);
    // Vertical gradient from top to bottom.
    void setColor(QColor top, QColor bottom);
    void setTextColor(QColor c);
    void setText(const char* s);
    // which 0 = first picture, else the second. flags bit 0 clear: take the
    // picture as it is and fit the button around it; set: stretch the
    // picture to the button.
    void setImage(int which, QPixmap* pixmap, int flags);
    // The owner sets pen (outline, default label colour) and font first.
    void draw(QPainter* p);

    QRect rect;
    QString text;
    QColor color = paintKit::colour(paintKit::role::paper);
    QColor color2;
    QColor textColor;
    bool gradient = false;
    bool hasTextColor = false;
    int flags = 0x1084;
    int radius = 0;
    int cx, cy;
    int pictureChoice = 0;
    QPixmap image, image2;
    bool hasImage = false;
    // -1: the text is drawn into the whole button as it is. 0 or more: it is
    // fitted inside the button less this margin on every side (smaller font,
    // then cut), for names that may be longer than the button.
    int fitMargin = -1;
    // Set: the text keeps its size and wraps inside the button less the
    // margin (0 when fitMargin is -1); what does not fit runs past the
    // button's top and bottom instead of being cut.
    bool wrapWhole = false;

private:
    void drawText(QPainter* p);
};
