// Texts that must stay inside their place. A text is drawn at its own size
// where it fits; where it does not, at the largest smaller pixel size that
// fits, down to a readable minimum; below that it is cut with an ellipsis
// rather than run into its neighbour or out of its box.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

class textFit {
public:
    // The smallest pixel size a fitted text takes.
    static constexpr int minPixelSize = 11;

    // The font at its own pixel size, or smaller down to minPx, at which
    // text on one line is at most width wide.
    static QFont toWidth(QFont font, const QString& text, int width, int minPx = minPixelSize);
    // The same for a text drawn into box with the given alignment and wrap
    // flags (several lines allowed where the flags or the text make them).
    static QFont toBox(QFont font, const QString& text, const QRect& box, int flags,
                       int minPx = minPixelSize);

    // Draws text with the painter's pen, its baseline starting at (x, y), in
    // at most width pixels; returns the x just past what was drawn. The
    // painter's font is left as it was.
    static int drawLine(QPainter* p, int x, int y, const QString& text, int width,
                        int minPx = minPixelSize);
    // Draws text into box with flags, fitted as toBox; a text that does not
    // fit at minPx is drawn on one line, elided at the right.
    static void drawInBox(QPainter* p, const QRect& box, int flags, const QString& text,
                          int minPx = minPixelSize);

    // Draws text at the painter's font into box's width, aligned by the
    // alignment bits of flags: wrapped at word boundaries, and inside a word
    // only where the word alone is wider than the box. Nothing is shrunk or
    // cut: lines the box has no room for run on past its bottom (past both
    // edges when centred vertically). Line feeds in the text break lines.
    static void drawWrapped(QPainter* p, const QRect& box, int flags, const QString& text);
    // The lines drawWrapped makes of text at font in width.
    static QStringList wrappedLines(const QFont& font, const QString& text, int width);

    // Two texts on one baseline: first from x, second from secondX. Where
    // first would reach second, second moves along (gap pixels after first);
    // where second would then pass right, first gets smaller (then cut).
    static void drawPair(QPainter* p, int x, int y, const QString& first, int secondX,
                         const QString& second, int right, int gap);
    // Where drawPair puts the second text, and the width the first may take.
    struct pairPlace {
        int secondX;
        int firstWidth;
    };
    static pairPlace placePair(const QFont& font, int x, const QString& first, int secondX,
                               const QString& second, int right, int gap);

    // True when text drawn with font into box with flags stays inside it.
    static bool fits(const QFont& font, const QString& text, const QRect& box, int flags);
};
