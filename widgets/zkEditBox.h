// Text display of the on-screen keyboard: one to ten lines, optionally
// masked, with a red cursor bar; scrolls sideways to keep the cursor in
// view. The owner keeps the text and moves `cursor`.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <string>
#include <vector>

class QPainter;

class zkEditBox {
public:
    static constexpr int maxLines = 10;

    zkEditBox(int x, int y, int w, int fontSize, int lines);

    // Splits the text at line feeds into the box's lines; what does not fit
    // is dropped.
    void setText(std::string text);
    // masked 1: every character shows as "*". The owner sets the pen.
    void draw(QPainter* p, int masked);

    // Line and column of `cursor` in the text now set.
    void cursorPlace(int* line, int* column) const;

    QRect rect;
    unsigned int cursor = 0;
    int x, y, w;
    int fontSize;
    int lines;
    int boxHeight;
    int lineSpacing;
    std::vector<std::string> lineText;
    QFont font;
    QFontMetrics metrics;
};
