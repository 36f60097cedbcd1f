// Pictures of the painted controls and the keyboard in their chief states,
// written to the gallery, with checks of the pixels that matter.
#include "core/windowServer.h"
#include "core/zk.h"
#include "gallery.h"
#include "widgets/kb.h"
#include "widgets/misc.h"
#include "widgets/zkCombo.h"
#include "widgets/zkEditBox.h"
#include "widgets/zkList.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <functional>

// Lets gtest print a QColor by its name, like "#d6d7da", in failure messages.
void PrintTo(const QColor& c, std::ostream* os)
{
    *os << c.name().toStdString();
}

namespace {

// Background of every canvas. A pixel still in this colour after drawing means nothing was painted
// there.
const QColor panel(0, 0, 30);

// RGB32 image pre-filled with the panel colour, so untouched pixels compare equal to panel.
QImage canvas(int w = 800, int h = 480)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(panel);
    return img;
}

QFont pixelFont(int px)
{
    QFont f = QApplication::font();
    f.setPixelSize(px);
    return f;
}

// Bounding box of the pixels of one colour inside an area.
QRect pixelsOf(const QImage& img, const QRect& area, std::function<bool(QColor)> match)
{
    // Starts empty. Uniting 1x1 rects grows it to the smallest rect covering every match, and it
    // stays empty when nothing matches.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(img.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Compares channel by channel, so gradients and antialiased edges pass within tol per channel (8
// by default).
bool near(QColor a, QColor b, int tol = 8)
{
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

::testing::AssertionResult centredIn(const QRect& inner, const QRect& outer, int tol = 3)
{
    // Compares the two centres. An empty inner rect, meaning no matching pixels, always fails, so
    // missing text cannot pass as centred.
    QPoint d = inner.center() - outer.center();
    if (!inner.isEmpty() && std::abs(d.x()) <= tol && std::abs(d.y()) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "text at " << inner.x() << "," << inner.y() << " "
                                         << inner.width() << "x" << inner.height() << " off centre by "
                                         << d.x() << "," << d.y();
}

} // namespace

TEST(Gallery, Buttons)
{
    QImage img = canvas(800, 220);
    QPainter p(&img);
    p.setFont(pixelFont(18));
    p.setPen(Qt::black);

    // The first two arguments are the centre. With an image the rect takes the image size around
    // it: 580 - 32 = 548 and 170 - 16 = 154.
    lwButton plain(100, 170, 140, 60);
    plain.setColor(QColor("orange"));
    plain.text = QStringLiteral("Plain");
    lwButton grad(260, 170, 140, 60);
    // Two colours paint a vertical gradient, which the checks read one pixel inside the top and
    // bottom edges.
    grad.setColor(QColor("#d6d7da"), QColor("#4a4b4e"));
    grad.radius = 6;
    grad.setText("Gradient");
    lwButton textCol(420, 170, 140, 60);
    textCol.setColor(QColor("#d6d7da"), QColor("#4a4b4e"));
    textCol.radius = 10;
    textCol.setTextColor(Qt::red);
    textCol.text = QStringLiteral("Red text");
    QPixmap pic(64, 32);
    pic.fill(Qt::cyan);
    lwButton picture(580, 170, 140, 60);
    picture.setColor(Qt::magenta);
    picture.radius = 12;
    picture.setImage(0, &pic, 0);
    picture.text = QStringLiteral("Pic");
    lwButton wrapped(720, 170, 100, 60);
    wrapped.setColor(Qt::white);
    wrapped.radius = 3;
    wrapped.text = QStringLiteral("Two words");
    for (lwButton* b : {&plain, &grad, &textCol, &picture, &wrapped})
        b->draw(&p);

    vSlider bass(100, 90, 110, 50, QStringLiteral("Bass"));
    vSlider treble(300, 90, 110, 50, QStringLiteral("Treble"));
    // A white pen is set before the sliders are drawn.
    p.setPen(Qt::white);   // the panel draws these on a dark screen
    bass.draw(&p, -35, 0);
    treble.draw(&p, 60, 1);
    p.end();
    gallery::save(img, QStringLiteral("widgets_buttons"));

    EXPECT_EQ(img.pixelColor(plain.rect.left() + 4, plain.rect.top() + 4), QColor("orange"));
    EXPECT_TRUE(near(img.pixelColor(grad.cx, grad.rect.top() + 1), QColor("#d6d7da")));
    EXPECT_TRUE(near(img.pixelColor(grad.cx, grad.rect.bottom() - 1), QColor("#4a4b4e")));
    // A nonzero radius leaves the corner pixel in panel colour, while plain, with no radius set,
    // has its black outline right at the corner.
    EXPECT_EQ(img.pixelColor(grad.rect.topLeft()), panel) << "rounded corner";
    EXPECT_EQ(img.pixelColor(plain.rect.topLeft()), QColor(Qt::black)) << "square corner outline";

    auto dark = [](QColor c) { return c.lightness() < 60; };
    // Dark pixels 2 px inside the button edges, which skips the outline, must be centred within 3
    // px.
    EXPECT_TRUE(centredIn(pixelsOf(img, plain.rect.adjusted(2, 2, -2, -2), dark), plain.rect));
    QRect red = pixelsOf(img, textCol.rect.adjusted(2, 2, -2, -2),
                         [](QColor c) { return c.red() > 200 && c.green() < 60; });
    EXPECT_TRUE(centredIn(red, textCol.rect));

    EXPECT_EQ(picture.rect, QRect(548, 154, 64, 32));
    EXPECT_EQ(img.pixelColor(picture.rect.topLeft()), QColor(Qt::cyan)) << "picture, no outline";
    // The pixel just left of the picture is still panel, so nothing is filled behind the image.
    EXPECT_EQ(img.pixelColor(548 - 1, 170), panel) << "no fill around the picture";

    // The bass slider, drawn with a last argument of 0, is green near its top. The treble slider,
    // drawn with 1, is yellow near its bottom. Each thumb is blue at thumbY of the value it was
    // drawn with.
    EXPECT_EQ(img.pixelColor(bass.rect.right() - 18, bass.rect.top() + 3), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(treble.rect.right() - 18, treble.rect.bottom() - 3), QColor(Qt::yellow));
    EXPECT_EQ(img.pixelColor(treble.rect.right() - 17, treble.thumbY(60)), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(bass.rect.right() - 17, bass.thumbY(-35)), QColor(Qt::blue));
}

TEST(Gallery, Combos)
{
    QWidget screen;
    screen.resize(800, 420);
    QImage img = canvas();
    zkCombo closed(40, 60, 200, 30, &screen);
    zkCombo open(300, 60, 200, 30, &screen);
    zkCombo shortList(560, 60, 200, 30, &screen);
    for (int i = 0; i < 20; ++i) {
        closed.addItem(QStringLiteral("Format %1").arg(i), i);
        open.addItem(QStringLiteral("Format %1").arg(i), i);
    }
    for (int i = 0; i < 4; ++i)
        shortList.addItem(QStringLiteral("Source %1").arg(i), i);
    closed.setCurrent(3);
    open.setCurrent(5);
    // The press opens this list and knobClick(4) moves it. The checks below expect the thumb at
    // scroll position 4 of the 9 that 20 items in 11 rows allow.
    open.click(QPoint(350, 70), 0);
    open.knobClick(4);
    shortList.click(QPoint(600, 70), 0);
    QPainter p(&img);
    p.setFont(pixelFont(18));
    for (zkCombo* c : {&closed, &open, &shortList})
        c->draw(&p);
    p.end();
    gallery::save(img, QStringLiteral("widgets_combos"));

    // The closed box shades from #d6d7da at the top to about #6a6b6e at the bottom, with its label
    // centred in textRect.
    EXPECT_TRUE(near(img.pixelColor(closed.box.left() + 20, closed.box.top() + 1), QColor("#d6d7da"), 10));
    EXPECT_TRUE(near(img.pixelColor(closed.box.left() + 20, closed.box.bottom() - 1), QColor("#6a6b6e"), 12));
    EXPECT_TRUE(centredIn(pixelsOf(img, closed.textRect.adjusted(4, 3, 0, -3),
                                   [](QColor c) { return c.lightness() < 50; }),
                          closed.textRect));
    // The pixel 40 px below the closed box is still panel, so no list was drawn for it.
    EXPECT_EQ(img.pixelColor(closed.box.left() + 20, closed.box.bottom() + 40), panel) << "closed stays closed";

    // Open list: gray rows, the blue scroll thumb where the scroll position puts it.
    EXPECT_EQ(img.pixelColor(open.box.left() + 10, open.box.bottom() + 20), QColor(Qt::gray));
    ASSERT_EQ(open.rows, 11u);
    float span = 11 * 30;
    // Worked numbers: the span is 330, the thumb is int(330*11/20) = 181, and the offset is
    // int(149*4/9) = 66.
    int thumbLen = int(span * 11 / 20), offset = int((span - thumbLen) * 4 / 9);
    EXPECT_EQ(img.pixelColor(open.box.right() - 3, open.box.bottom() + 2 + offset), QColor(Qt::blue));
    EXPECT_NE(img.pixelColor(open.box.right() - 3, open.box.bottom() + offset + thumbLen + 3), QColor(Qt::blue));
    // No scroll bar when every item shows.
    QRect strip(shortList.box.right() - 6, shortList.box.bottom() + 2, 5, 4 * 30 - 4);
    EXPECT_TRUE(pixelsOf(img, strip, [](QColor c) { return c == QColor(Qt::blue); }).isEmpty());
}

TEST(Gallery, Lists)
{
    QImage img = canvas();
    zkList active(20, 20, 360, 209);
    zkList idle(420, 20, 360, 209);
    for (zkList* l : {&active, &idle}) {
        l->colX[1] = 150;
        l->colX[2] = 250;
        for (int i = 0; i < 16; ++i)
            l->addItem(QStringLiteral("Event %1").arg(i), QStringLiteral("Macro"),
                       QStringLiteral("%1 s").arg(i * 5), QString(), i);
    }
    active.knobActive = 1;
    // Giving the knob to one list and clicking 12 is expected to leave its top row at 3.
    active.knobClick(12);
    idle.setColor(2, QColor("#ffe0a0"));
    idle.setCurrent(1);
    QPainter p(&img);
    active.draw(&p);
    idle.draw(&p);
    p.end();
    gallery::save(img, QStringLiteral("widgets_lists"));

    ASSERT_EQ(active.top, 3u);
    int k = int(active.current - active.top);
    // Rows are 20 px high, so the current row spans rect.top() + 20k + 3 to + 23.
    QRect cur(QPoint(active.rect.left() + 1, active.rect.top() + 20 * k + 3),
              QPoint(active.rect.right() - 10, active.rect.top() + 20 * k + 23));
    EXPECT_EQ(img.pixelColor(cur.left() + 100, cur.top() + 3), QColor(Qt::blue));
    QRect white = pixelsOf(img, cur.adjusted(4, 2, -200, -2), [](QColor c) { return c == QColor(Qt::white); });
    EXPECT_FALSE(white.isEmpty()) << "current text in white";
    // With 10 rows of 16 items the thumb is int(189*10/16) = 118, and the offset for top 3 of 6
    // positions is int(91*3/6) = 45.
    int thumbLen = int(189.f * 10 / 16), offset = int((209.f - thumbLen) * 3 / 6);
    int tx = active.rect.right() - 4, ty = active.rect.top() + offset;
    EXPECT_EQ(img.pixelColor(tx, ty - 3), QColor(Qt::white)) << "thumb starts lower once scrolled";
    EXPECT_EQ(img.pixelColor(tx, ty + 2), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(tx, ty + thumbLen - 3), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(tx, ty + thumbLen + 2), QColor(Qt::white));
    // The idle list, without the knob, shows no blue in its right-hand strip.
    QRect idleThumb(QPoint(idle.rect.right() - 6, idle.rect.top()), idle.rect.bottomRight());
    EXPECT_TRUE(pixelsOf(img, idleThumb, [](QColor c) { return c == QColor(Qt::blue); }).isEmpty())
        << "thumb unfilled without the knob";

    // setColor(2, ...) fills row 2, while the current row 1 of the idle list keeps a white fill.
    EXPECT_EQ(img.pixelColor(idle.rect.left() + 100, idle.rect.top() + 20 * 2 + 8), QColor("#ffe0a0"));
    EXPECT_EQ(img.pixelColor(idle.rect.left() + 100, idle.rect.top() + 20 * 1 + 8), QColor(Qt::white))
        << "idle current row is not filled";
    // Third column text begins at its own offset.
    QRect col3 = pixelsOf(img, QRect(idle.rect.left() + 240, idle.rect.top() + 4, 100, 20),
                          [](QColor c) { return c.lightness() < 60; });
    // colX[2] is 250, yet the dark text is found no further left than left + 255.
    EXPECT_GE(col3.left(), idle.rect.left() + 255);
}

namespace {

// Makes top the window server's top window. TearDown deletes the global keyboard and runs deferred
// deletes so the next test starts without one.
struct KeyboardPictures : testing::Test {
    QWidget top;
    void SetUp() override
    {
        top.resize(800, 480);
        windowServer::instance()->setTopWindow(&top);
        top.show();
    }
    void TearDown() override
    {
        delete keyboard;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Launches the keyboard on buf with length 40 and the given mode, then saves its picture under
    // name.
    QImage shot(int mode, const char* title, char* buf, const char* name)
    {
        kb::launch(title, buf, 40, mode);
        return gallery::grab(keyboard, QString::fromLatin1(name));
    }
};

} // namespace

TEST_F(KeyboardPictures, EachLayout)
{
    char name[40] = "Main 5.1";
    QImage full = shot(1, "Format name", name, "kb_full");
    QRect q = keyboard->keyButtons[1][1]->rect;
    // In the picture saved as kb_full, key [1][1] is 45x45 around (90, 215). It shades from
    // #aaabae at the top to #d6d7da at the bottom, and [0][0] holds no key.
    EXPECT_EQ(q, centeredRect(90, 215, 45, 45));
    EXPECT_TRUE(near(full.pixelColor(q.center().x(), q.top() + 2), QColor("#aaabae"), 12));
    EXPECT_TRUE(near(full.pixelColor(q.center().x(), q.bottom() - 2), QColor("#d6d7da"), 12));
    EXPECT_TRUE(centredIn(pixelsOf(full, q.adjusted(3, 3, -3, -3), [](QColor c) { return c.lightness() < 50; }), q));
    EXPECT_TRUE(near(full.pixelColor(20, 200), QColor("#8090d0"), 40)) << "background gradient";
    QRect title = pixelsOf(full, QRect(55, 25, 200, 30), [](QColor c) { return c.lightness() < 50; });
    EXPECT_GE(title.left(), 60);
    EXPECT_LE(title.bottom(), 52);
    EXPECT_EQ(full.pixelColor(keyboard->editBox->rect.left() + 3, keyboard->editBox->rect.top() + 3),
              QColor(Qt::white));
    EXPECT_EQ(keyboard->keyButtons[0][0], nullptr);

    char letters[40] = "Event";
    QImage alpha = shot(2, "Event name", letters, "kb_letters");
    // In kb_letters, keys sit 53 px apart, so [3][8] is centred at x 165 + 53*7 = 536, while
    // [3][7] is empty.
    EXPECT_EQ(keyboard->keyButtons[3][8]->rect, centeredRect(165 + 53 * 7, 325, 45, 45));
    EXPECT_EQ(keyboard->keyButtons[3][7], nullptr);
    EXPECT_NE(alpha, full);

    char lines[40] = "line one\nline two";
    QImage three = shot(6, "Macro text", lines, "kb_three_lines");
    QRect cr = keyboard->crButton->rect;
    // In kb_three_lines the carriage-return key is 60x45 around (630, 270), and the edit box is
    // taller than three line spacings.
    EXPECT_EQ(cr, centeredRect(630, 270, 60, 45));
    EXPECT_TRUE(near(three.pixelColor(cr.center().x(), cr.top() + 2), QColor("#aaabae"), 12));
    EXPECT_GT(keyboard->editBox->rect.height(), 3 * keyboard->editBox->lineSpacing);

    char space[40] = "";
    QImage noSpace = shot(9, "Address", space, "kb_no_space");
    QRect sp = keyboard->spaceButton->rect;
    // In kb_no_space the Space key's top pixel is not the raised grey of the other pictures.
    EXPECT_FALSE(near(noSpace.pixelColor(sp.center().x(), sp.top() + 2), QColor("#aaabae"), 12))
        << "no Space key without space";
}

// The masked keyboard shows the same picture as the plain one typing stars.
TEST_F(KeyboardPictures, MaskedShowsStars)
{
    char pw[40] = "secret";
    // The edit box of the masked picture must equal the plain keyboard showing "******". The plain
    // picture of "secret" must differ, which shows the box comparison can tell the texts apart.
    QImage masked = shot(17, "Password", pw, "kb_masked");
    char stars[40] = "******";
    QImage plain = shot(1, "Password", stars, "kb_stars");
    QRect box = keyboard->editBox->rect;
    EXPECT_EQ(masked.copy(box), plain.copy(box));
    char clear[40] = "secret";
    QImage open = shot(1, "Password", clear, "kb_plain_secret");
    EXPECT_NE(open.copy(box), plain.copy(box));
}
