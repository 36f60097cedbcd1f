/*
 * Fits text into a place by stepping the pixel size down one pixel at a time, from the font's own
 * size to a minimum, until the text fits. toWidth checks only the single-line width; toBox checks
 * the bounding box for the given flags through fits. The draw helpers set a fitted font on the
 * painter only while drawing, restore it afterwards, and elide at the right when even the minimum
 * size is too large. placePair works out where two texts on one baseline go. wrappedLines and
 * drawWrapped break text with QTextLayout without shrinking it.
 */
#include "textFit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace {

// A font sized in points reports a pixelSize() of -1, so its line height in pixels becomes the
// starting size, never below 1.
int pixelSizeOf(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return std::max(1, QFontMetrics(font).height());
}

} // namespace

bool textFit::fits(const QFont& font, const QString& text, const QRect& box, int flags)
{
    const QRect need = QFontMetrics(font).boundingRect(box, flags & ~Qt::TextDontClip, text);
    // Both sizes must fit: a 100x20 box holding text that needs 104x18 fails on width.
    return need.width() <= box.width() && need.height() <= box.height();
}

QFont textFit::toWidth(QFont font, const QString& text, int width, int minPx)
{
    // If no size fits, the font comes back at minPx; if the starting size is already below minPx,
    // the loop never runs and the font is returned unchanged.
    for (int px = pixelSizeOf(font); px >= minPx; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            return font;
    }
    return font;
}

QFont textFit::toBox(QFont font, const QString& text, const QRect& box, int flags, int minPx)
{
    // Same descent as toWidth, but judged by fits(), so wrap flags or line feeds let the text use
    // several lines.
    for (int px = pixelSizeOf(font); px >= minPx; --px) {
        font.setPixelSize(px);
        if (fits(font, text, box, flags))
            return font;
    }
    return font;
}

int textFit::drawLine(QPainter* p, int x, int y, const QString& text, int width, int minPx)
{
    const QFont saved = p->font();
    const QFont f = toWidth(saved, text, width, minPx);
    const QFontMetrics m(f);
    // Even at minPx the text may still be too wide; it is then elided to width, with a negative
    // width taken as 0.
    const QString shown = m.horizontalAdvance(text) <= width
                              ? text
                              : m.elidedText(text, Qt::ElideRight, std::max(0, width));
    p->setFont(f);
    p->drawText(x, y, shown);
    p->setFont(saved);
    // The returned x is measured on what was actually shown, elided or not, at the fitted font.
    return x + m.horizontalAdvance(shown);
}

void textFit::drawPair(QPainter* p, int x, int y, const QString& first, int secondX,
                       const QString& second, int right, int gap)
{
    const pairPlace place = placePair(p->font(), x, first, secondX, second, right, gap);
    drawLine(p, x, y, first, place.firstWidth);
    drawLine(p, place.secondX, y, second, right - place.secondX);
}

textFit::pairPlace textFit::placePair(const QFont& font, int x, const QString& first, int secondX,
                                      const QString& second, int right, int gap)
{
    const QFontMetrics m(font);
    const int firstEnd = x + m.horizontalAdvance(first);
    // Enough room: second stays at secondX, and first may use everything up to gap before it. E.g.
    // x 10, first 50 wide, gap 8, secondX 80: 68 <= 80 gives {80, 62}.
    if (firstEnd + gap <= secondX)
        return {secondX, secondX - gap - x};
    // Moved along, but not past the right edge: the first text then gets
    // what is left, and the second follows it closely.
    const int latest = std::max(x, right - m.horizontalAdvance(second));
    const int at = std::min(firstEnd + gap, latest);
    const int firstWidth = std::max(0, at - gap - x);
    const QFont f = toWidth(font, first, firstWidth);
    // second starts gap after what first actually uses at its fitted size, which can be less than
    // firstWidth. E.g. x 10, first 100, gap 8, secondX 80, right 200, second 60: latest 140, at
    // 118, firstWidth 100, so second goes to 118.
    const int used = std::min(firstWidth, QFontMetrics(f).horizontalAdvance(first));
    return {x + used + gap, firstWidth};
}

void textFit::drawInBox(QPainter* p, const QRect& box, int flags, const QString& text, int minPx)
{
    const QFont saved = p->font();
    // Keeps the alignment bits, drops both wrap flags and forces a single line.
    const int oneLine = (flags & ~(Qt::TextWordWrap | Qt::TextWrapAnywhere)) | Qt::TextSingleLine;
    // A name that wraps at its own size but fits on one line a little
    // smaller stays one line; else it wraps, as small as it must.
    QFont f = saved;
    if (!fits(f, text, box, flags)) {
        const bool lines = text.contains(QLatin1Char('\n'));
        // Text with its own line feeds keeps the caller's flags. Other text is tried on one line
        // first, and is wrapped only when no size down to minPx fits on one line.
        f = toBox(saved, text, box, lines ? flags : oneLine, minPx);
        if (!fits(f, text, box, lines ? flags : oneLine))
            f = toBox(saved, text, box, flags, minPx);
    }
    p->setFont(f);
    // Checked again because even the minimum size may overflow; line feeds then become spaces and
    // the text is elided on one line.
    if (fits(f, text, box, flags)) {
        p->drawText(box, flags, text);
    } else {
        const QString line = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        p->drawText(box, oneLine,
                    QFontMetrics(f).elidedText(line, Qt::ElideRight, std::max(0, box.width())));
    }
    p->setFont(saved);
}

QStringList textFit::wrappedLines(const QFont& font, const QString& text, int width)
{
    QStringList lines;
    QTextOption o;
    // Breaks at word boundaries, and inside a word only when that word alone is wider than the
    // width.
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(para, font);
        layout.setTextOption(o);
        const int before = int(lines.size());
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            // A zero or negative width is taken as 1 pixel.
            l.setLineWidth(std::max(1, width));
            QString line = para.mid(l.textStart(), l.textLength());
            // The blank a line was broken after takes no place.
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            lines << line;
        }
        layout.endLayout();
        // An empty paragraph is one empty line.
        if (int(lines.size()) == before)
            lines << QString();
    }
    return lines;
}

void textFit::drawWrapped(QPainter* p, const QRect& box, int flags, const QString& text)
{
    const QFontMetrics m(p->font());
    const QStringList lines = wrappedLines(p->font(), text, box.width());
    // The height is lines times line height: 3 lines at 20 px is 60, so bottom alignment starts at
    // box.bottom()+1-60, which can lie above the box.
    const int height = int(lines.size()) * m.height();
    int top = box.top();
    if (flags & Qt::AlignBottom)
        top = box.bottom() + 1 - height;
    else if (flags & Qt::AlignVCenter)
        top = box.top() + (box.height() - height) / 2;
    const int hFlags = flags & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        // Each line gets its own row and TextDontClip, so overflow is drawn rather than cut.
        p->drawText(QRect(box.left(), top, box.width(), m.height()), hFlags | Qt::AlignTop | Qt::TextDontClip,
                    line);
        top += m.height();
    }
}
