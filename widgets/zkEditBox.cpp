/*
 * Shows an on-screen keyboard's text in a fixed number of lines. setText fills lineText. cursor is
 * a character offset in which each line feed counts one, and cursorPlace turns it into a line and
 * column. draw paints the paper, masks if asked, and shifts every line left so the cursor stays 30
 * px inside the right edge.
 */
#include "widgets/zkEditBox.h"

#include "widgets/misc.h"
#include "widgets/paintKit.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

static QFont boxFont(int pixelSize)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    return f;
}

zkEditBox::zkEditBox(int x, int y, int w, int fontSize, int lines)
    : x(x), y(y), w(w), fontSize(fontSize), lines(std::clamp(lines, 1, maxLines)),
      font(boxFont(fontSize)), metrics(font)
{
    lineSpacing = metrics.lineSpacing();
    // lines times lineSpacing, plus the last line's descent and 20 px of margin, since text starts
    // 10 px in.
    boxHeight = this->lines * lineSpacing + metrics.descent() + 20;
    rect = QRect(x, y, w, boxHeight);
    lineText.assign(this->lines, std::string());
}

void zkEditBox::setText(std::string text)
{
    // Each line takes the text up to the next line feed; once the text runs out, the remaining
    // lines become empty.
    for (auto& line : lineText) {
        size_t lf = text.find('\n');
        if (lf == std::string::npos) {
            line = text;
            text.clear();
        } else {
            line = text.substr(0, lf);
            text.erase(0, lf + 1);
        }
    }
}

void zkEditBox::cursorPlace(int* line, int* column) const
{
    int l = 0;
    long p = cursor;
    while (p > long(lineText[l].size()) && l < lines - 1) {
        p -= long(lineText[l].size()) + 1;
        ++l;
    }
    *line = l;
    *column = int(std::min<long>(p, long(lineText[l].size())));
}

void zkEditBox::draw(QPainter* p, int masked)
{
    p->save();
    p->setFont(font);
    p->setBrush(QBrush(paintKit::colour(paintKit::role::paper)));
    p->drawRect(rect);

    std::vector<std::string> shown = lineText;
    if (masked == 1)
        for (auto& line : shown)
            line.assign(line.size(), '*');

    p->setClipRect(rect);

    int L, col;
    cursorPlace(&L, &col);
    // Measured on the masked text when masked, so the cursor lines up with the stars.
    QString before = QString::fromLatin1(shown[L].data(), col);
    int cx = x + metrics.horizontalAdvance(before) + 10;
    int limit = rect.right() - 30;
    // s is the sideways shift: with the cursor at x 500 and limit 430, every line and the cursor
    // move 70 px left.
    int s = cx > limit ? cx - limit : 0;

    for (int i = 0; i < lines; ++i) {
        QRect r(QPoint(rect.left() + 10 - s, rect.top() + lineSpacing * i + 10), rect.bottomRight());
        p->drawText(r, 0x20, QString::fromLatin1(shown[i].c_str()));
    }

    p->setPen(plainPen(paintKit::colour(paintKit::role::alarm), 2));
    p->drawLine(cx - s, y + lineSpacing * L + 11, cx - s, y + lineSpacing * (L + 1) + 11);
    p->restore();
}
