// Texts that must stay in their place: the fitting rule (own size where it
// fits, smaller down to a readable size, then cut), two texts on one line,
// and the places where the screens use it.
#include "core/sharedBlock.h"
#include "core/zk.h"
#include "gallery.h"
#include "widgets/formatSelector.h"
#include "widgets/lwButton.h"
#include "widgets/textFit.h"
#include "widgets/vuBars.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <cstring>
#include <memory>

namespace {

QFont panelFont(int px)
{
    QFont f = QApplication::font();
    f.setPixelSize(px);
    return f;
}

int advance(const QFont& f, const QString& s)
{
    return QFontMetrics(f).horizontalAdvance(s);
}

} // namespace

TEST(TextFit, OwnSizeWhereItFitsSmallerWhereNotNeverBelowTheMinimum)
{
    const QFont f17 = panelFont(17);
    struct {
        const char* text;
        int width;
        bool shrinks;
    } cases[] = {
        {"Fmt1", 89, false},
        {"Flat 2.35 Scope", 89, true},
        {"A very long format name indeed", 60, true},
    };
    for (auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const QFont f = textFit::toWidth(f17, text, c.width);
        EXPECT_EQ(f.pixelSize() < 17, c.shrinks) << c.text;
        EXPECT_GE(f.pixelSize(), textFit::minPixelSize) << c.text;
        if (f.pixelSize() > textFit::minPixelSize) {
            EXPECT_LE(advance(f, text), c.width) << c.text;
        }
        if (f.pixelSize() < 17) {
            QFont bigger = f;
            bigger.setPixelSize(f.pixelSize() + 1);
            EXPECT_GT(advance(bigger, text), c.width) << c.text << ": the largest size that fits";
        }
    }
}

// A text that cannot fit even at the smallest size is cut, not overprinted:
// nothing is drawn past its width.
TEST(TextFit, CutAtTheSmallestSizeAndNothingPastTheWidth)
{
    QImage img(300, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(panelFont(17));
    p.setPen(Qt::black);
    const int end = textFit::drawLine(&p, 10, 28, QStringLiteral("SerialNumber: ZK47123456789012345"), 120);
    p.end();
    EXPECT_LE(end, 130);
    for (int x = 131; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

// The info page's serial number and channel count on one line.
TEST(TextFit, SecondTextMovesAlongThenFirstShrinks)
{
    const QFont f = panelFont(17);
    const QString chan = QStringLiteral("16Chan");
    struct {
        const char* first;
        bool moved;
    } cases[] = {
        {"SerialNumber: 47", false},
        {"SerialNumber: ZK47123456", true},
        {"SerialNumber: ZK47123456789012345678", true},
    };
    for (auto& c : cases) {
        const QString first = QString::fromLatin1(c.first);
        const textFit::pairPlace at = textFit::placePair(f, 15, first, 215, chan, 385, 10);
        EXPECT_EQ(at.secondX != 215, c.moved) << c.first;
        EXPECT_GE(at.secondX, 215) << c.first << ": never left of its own place";
        EXPECT_LE(at.secondX + advance(f, chan), 385) << c.first;
        const QFont firstFont = textFit::toWidth(f, first, at.firstWidth);
        const int firstEnd = 15 + std::min(at.firstWidth, advance(firstFont, first));
        EXPECT_LE(firstEnd + 10, at.secondX) << c.first << ": overprinted";
    }
}

// Names in buttons keep a margin: a long one gets smaller or cut, a short
// one is drawn exactly as before.
TEST(TextFit, ButtonNamesKeepTheirMargin)
{
    struct {
        const char* text;
        int w, h;
    } cases[] = {{"Flat 2.35 1", 85, 40}, {"10.0", 40, 40}, {"-20.0", 40, 40},
                 {"Format 2.35 Scope 7.1 Dolby", 85, 40}, {"Fmt1", 95, 50}};
    for (auto& c : cases) {
        QImage img(c.w + 20, c.h + 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        lwButton b(10 + c.w / 2, 10 + c.h / 2, c.w, c.h);
        b.setColor(Qt::white);
        b.fitMargin = 3;
        b.text = QString::fromLatin1(c.text);
        QPainter p(&img);
        p.setFont(panelFont(17));
        p.setPen(Qt::white);    // no outline: only the text is dark
        b.setTextColor(Qt::black);
        b.draw(&p);
        p.end();
        const QRect inner = b.rect.adjusted(3, 3, -3, -3);
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (!inner.contains(x, y)) {
                    ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white))
                        << c.text << " at " << x << "," << y;
                }
    }
}

// Wrapped texts keep their size: every line inside the width, a word wider
// than the width broken inside it, nothing left out, and the lines that find
// no room run below the box instead of being cut.
TEST(TextFit, WrappedTextsStayInTheirWidthAndLoseNothing)
{
    const QFont f = panelFont(14);
    struct {
        const char* text;
        int lines;          // 0: two or more, as the font makes them
    } cases[] = {
        {"Fmt1", 1},
        {"Format 2.35 Scope 7", 0},
        {"HouseEQCurve2024abcdefgh", 0},     // one word, broken where it must be
        {"Direct\nMode", 2},
        {"Direct\n\nMode", 3},             // an empty line between
        {"", 1},
        {"A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 1 2 3 4 5", 0},
    };
    const int width = 60;
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const QStringList lines = textFit::wrappedLines(f, text, width);
        if (c.lines)
            EXPECT_EQ(lines.size(), c.lines);
        else
            EXPECT_GE(lines.size(), 2);
        QString joined;
        for (const QString& l : lines) {
            EXPECT_LE(advance(f, l), width) << l.toStdString();
            joined += l;
        }
        QString want = text;
        want.remove(' ').remove('\n');
        EXPECT_EQ(joined.remove(' '), want);

        QImage img(width + 40, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(f);
        p.setPen(Qt::black);
        const QRect box(20, 10, width, 20);
        textFit::drawWrapped(&p, box, Qt::AlignLeft | Qt::AlignTop, text);
        p.end();
        if (text.isEmpty())
            continue;
        int lowest = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) != QColor(Qt::white)) {
                    ASSERT_TRUE(x >= box.left() && x <= box.right()) << x << "," << y;
                    lowest = y;
                }
        const int lineHeight = QFontMetrics(f).height();
        EXPECT_GT(lowest, box.top() + (int(lines.size()) - 1) * lineHeight) << "the last line is drawn";
    }
}

// The meter labels are drawn in the application font whatever font the
// main screen's painter was left with by the fader panel.
TEST(TextFit, MeterLabelsTakeTheirOwnFont)
{
    auto block = std::make_unique<SharedConfig>();
    cf = block.get();
    cf->numChans = 16;
    cf->vuChans = 0xff;
    const char* names[] = {"L", "C", "R", "Ls", "Rs", "Sub", "Bsl", "Bsr"};
    for (int i = 0; i < 8; ++i) {
        strcpy(cf->chanNames[i], names[i]);
        cf->vuLevels[i] = cf->vuStates[i] = vuBars::bottomValue;  // no bars: labels and scale
    }
    vuBars bars(QPoint(0, 60));
    auto render = [&](const QFont& left) {
        QImage img(800, 480, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        p.setFont(left);
        QPaintEvent e(QRect(0, 0, 800, 480));
        bars.draw(&p, &e);
        return img;
    };
    QFont condensed = QApplication::font();
    condensed.setPixelSize(40);
    condensed.setWeight(QFont::Bold);
    condensed.setStretch(70);
    const QImage plain = render(QApplication::font());
    const QImage afterFader = render(condensed);
    gallery::save(afterFader, QStringLiteral("vubars_labels_after_fader"));
    EXPECT_EQ(plain, afterFader);
    cf = nullptr;
}
