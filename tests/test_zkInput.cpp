// The screen base class: arrows, right-button drag, clicks of the other
// mouse buttons, wheel, keys, the corner triple-tap, knob ownership and the
// painted arrows.
#include "core/screenManager.h"
#include "core/zk.h"
#include "core/zkInput.h"
#include "core/zkKnob.h"
#include "gallery.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A clock the tests set by hand; SetUp installs fakeClock as zkKnob::nowMs, so tap timing depends
// only on fakeNow.
int64_t fakeNow = 0;
int64_t fakeClock() { return fakeNow; }

// A zkInput that records instead of acting: each knob step, each key with its character, and each
// touch its press and release handlers receive.
struct screen : zkInput {
    std::vector<int> steps;
    std::vector<std::pair<int, int>> keys;
    std::vector<std::string> touches;   // what the press handlers saw
    void knobEvent(int d) override { steps.push_back(d); }
    void keyEvent(int key, int ch) override { keys.emplace_back(key, ch); }
    void mousePressEvent(QMouseEvent* e) override { note("press", e, Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* e) override { note("release", e, Qt::NoButton); }
    // An event is labelled with its own kind only when it is a left-button event whose held
    // buttons equal held: LeftButton for a press and NoButton for a release. A left touch made
    // from another button therefore reads "press x,y", while anything else reads "other button
    // x,y".
    void note(const char* what, QMouseEvent* e, Qt::MouseButtons held)
    {
        const QPoint p = e->position().toPoint();
        const bool left = e->button() == Qt::LeftButton && e->buttons() == held;
        touches.push_back(std::string(left ? what : "other button") + " " + std::to_string(p.x()) + ","
                          + std::to_string(p.y()));
    }
};

// Local and global positions are the same point; button is the one that changed, and held is the
// button state after the change.
QMouseEvent mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    return QMouseEvent(type, QPointF(p), QPointF(p), button, held, Qt::NoModifier);
}

struct ScreenInput : testing::Test {
    // Owned by the fixture for the whole test; SetUp points cf at it and TearDown clears cf before
    // it is destroyed.
    std::unique_ptr<SharedConfig> block = std::make_unique<SharedConfig>();
    zkKnob hub;
    screenManager manager;
    screen s;

    // The clock starts at 1,000,000 ms and the widget is 800x480, the size the arrow coordinates
    // below assume. grabKnob comes last because it hands the knob to s through hub (see
    // GrabAndReleaseMoveKnobAndKeyboard), so knob must already point at hub.
    void SetUp() override
    {
        fakeNow = 1'000'000;
        zkKnob::nowMs = fakeClock;
        cf = block.get();
        knob = &hub;
        sm = &manager;
        st.arrowsShown = 1;
        s.resize(800, 480);
        s.grabKnob();
    }
    // The knob is released while knob still points at hub. openFormatSelector is cleared so a
    // lambda that captured one test's locals is not called in another, and nowMs goes back to
    // timeMs.
    void TearDown() override
    {
        s.releaseKnob();
        st.arrowsShown = 0;
        zkInput::openFormatSelector = nullptr;
        sm = nullptr;
        knob = nullptr;
        cf = nullptr;
        zkKnob::nowMs = timeMs;
    }
    // Calls mouseHandler directly with a left press and returns its result: 1 when an arrow took
    // the press, 0 when it was left for the screen.
    int press(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        QMouseEvent e = mouse(QEvent::MouseButtonPress, p, b, b);
        return s.mouseHandler(&e);
    }
    // Goes through Qt's event dispatch, so the widget's own event handling runs, not only
    // mouseHandler.
    void send(QEvent&& e) { QCoreApplication::sendEvent(&s, &e); }
};

} // namespace

TEST_F(ScreenInput, ArrowPresses)
{
    struct row {
        int shown;
        QPoint offset, at;
        int consumed;
        std::vector<int> steps;
    };
    // With no offset, the left arrow's hit area is x 310..389 and y 3..47 (so 390,10 and 320,48
    // miss), the right arrow ends at 489,47, and 400,20 between them hits nothing. The left arrow
    // steps -1 and the right +1.
    const row rows[] = {
        {1, {0, 0}, {320, 10}, 1, {-1}},
        {1, {0, 0}, {310, 3}, 1, {-1}},    // corner of the left arrow
        {1, {0, 0}, {489, 47}, 1, {1}},    // far corner of the right arrow
        {1, {0, 0}, {400, 20}, 0, {}},     // between the arrows
        {1, {0, 0}, {390, 10}, 0, {}},
        {1, {0, 0}, {320, 48}, 0, {}},
        {0, {0, 0}, {320, 10}, 0, {}},     // arrows hidden
        {1, {0, 400}, {320, 410}, 1, {-1}},
        {1, {0, 400}, {320, 10}, 0, {}},
        {1, {-300, 0}, {180, 30}, 1, {1}},
    };
    for (const row& r : rows) {
        s.steps.clear();
        st.arrowsShown = r.shown;
        // offsetArrows replaces the previous offset rather than adding to it: the last row's press
        // at 180,30 hits only if the 400-pixel downward shift from the rows before it is gone.
        s.offsetArrows(r.offset.x(), r.offset.y());
        EXPECT_EQ(press(r.at), r.consumed) << r.at.x() << "," << r.at.y();
        EXPECT_EQ(s.steps, r.steps) << r.at.x() << "," << r.at.y();
    }
}

// Steps are the horizontal distance from where the last step was counted, divided by 10 and
// truncated. 100 to 125 gives +2 and moves the reference to 125, dropping the 5 spare pixels. 116
// is -9 from 125, so nothing; 104 is -21, so -2.
TEST_F(ScreenInput, RightButtonDragStepsPerTenPixels)
{
    send(mouse(QEvent::MouseButtonPress, {100, 200}, Qt::RightButton, Qt::RightButton));
    send(mouse(QEvent::MouseMove, {125, 200}, Qt::NoButton, Qt::RightButton));
    EXPECT_EQ(s.steps, std::vector<int>{2});
    send(mouse(QEvent::MouseMove, {116, 200}, Qt::NoButton, Qt::RightButton));  // -9 from 125
    EXPECT_EQ(s.steps, std::vector<int>{2});
    send(mouse(QEvent::MouseMove, {104, 200}, Qt::NoButton, Qt::RightButton));  // -21 from 125
    EXPECT_EQ(s.steps, (std::vector<int>{2, -2}));
    send(mouse(QEvent::MouseButtonRelease, {104, 200}, Qt::RightButton, Qt::NoButton));
    // Once the right button is up, moves count for nothing.
    send(mouse(QEvent::MouseMove, {200, 200}, Qt::NoButton, Qt::NoButton));
    EXPECT_EQ(s.steps, (std::vector<int>{2, -2})) << "steps after the release";

    // Only the right button drags the knob: a 100-pixel left drag adds no step.
    send(mouse(QEvent::MouseButtonPress, {100, 200}, Qt::LeftButton, Qt::LeftButton));
    send(mouse(QEvent::MouseMove, {200, 200}, Qt::NoButton, Qt::LeftButton));
    EXPECT_EQ(s.steps, (std::vector<int>{2, -2})) << "a left-button drag turned the knob";
}

// A mouse button other than the left one: let go where it went down (3
// pixels of wander allowed) it is a touch there, delivered as a left press
// and release when it comes up; moved further it touches nothing, and the
// right button's drag turns the knob.
TEST_F(ScreenInput, OtherButtonsClickAsTouchesAndDragAsTheKnob)
{
    constexpr Qt::MouseButton L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
    constexpr QEvent::Type down = QEvent::MouseButtonPress, move = QEvent::MouseMove,
                           up = QEvent::MouseButtonRelease, twice = QEvent::MouseButtonDblClick;
    struct ev {
        QEvent::Type type;
        QPoint at;
        Qt::MouseButton button;
    };
    struct row {
        const char* name;
        std::vector<ev> events;
        std::vector<std::string> touches;
        std::vector<int> steps;
    };
    // A click with another button becomes a left press and release at the press point, still
    // 200,100 when it was let go at 202,101.
    const std::vector<std::string> tapAt200 = {"press 200,100", "release 200,100"};
    // The double-click event adds no third touch. A middle click during a right press gives a
    // single tap. A right drag of 4 pixels is too far for a touch and too short for a step. A
    // let-go 41 pixels on gives 4 steps with no move in between. Vertical and middle drags give
    // neither a touch nor a step.
    const row rows[] = {
        {"right click", {{down, {200, 100}, R}, {up, {200, 100}, R}}, tapAt200, {}},
        {"middle click", {{down, {200, 100}, M}, {up, {200, 100}, M}}, tapAt200, {}},
        {"right click that wanders 3 pixels",
         {{down, {200, 100}, R}, {move, {202, 101}, R}, {up, {202, 101}, R}}, tapAt200, {}},
        {"right double click",
         {{down, {200, 100}, R}, {up, {200, 100}, R}, {down, {200, 100}, R}, {twice, {200, 100}, R},
          {up, {200, 100}, R}},
         {"press 200,100", "release 200,100", "press 200,100", "release 200,100"}, {}},
        {"middle pressed while the right is held",
         {{down, {200, 100}, R}, {down, {200, 100}, M}, {up, {200, 100}, M}, {up, {200, 100}, R}}, tapAt200, {}},
        {"left click", {{down, {50, 60}, L}, {up, {50, 60}, L}}, {"press 50,60", "release 50,60"}, {}},
        {"right drag", {{down, {100, 200}, R}, {move, {125, 200}, R}, {up, {125, 200}, R}}, {}, {2}},
        {"right drag back to where it began",
         {{down, {100, 200}, R}, {move, {130, 200}, R}, {move, {100, 200}, R}, {up, {100, 200}, R}}, {}, {3, -3}},
        {"right drag of 4 pixels", {{down, {100, 200}, R}, {move, {104, 200}, R}, {up, {100, 200}, R}}, {}, {}},
        {"right let go further on without a move", {{down, {100, 200}, R}, {up, {141, 200}, R}}, {}, {4}},
        {"upright right drag", {{down, {100, 200}, R}, {move, {100, 240}, R}, {up, {100, 240}, R}}, {}, {}},
        {"middle drag", {{down, {100, 200}, M}, {move, {160, 200}, M}, {up, {160, 200}, M}}, {}, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        s.touches.clear();
        s.steps.clear();
        // The test's own record of the buttons: a press or double click adds its button and a
        // release removes it, so each event carries the state after it, as Qt reports; moves
        // change no button.
        Qt::MouseButtons held;
        for (const ev& e : r.events) {
            if (e.type == up)
                held &= ~e.button;
            else if (e.type != move)
                held |= e.button;
            send(mouse(e.type, e.at, e.type == move ? Qt::NoButton : e.button, held));
        }
        EXPECT_EQ(s.touches, r.touches);
        EXPECT_EQ(s.steps, r.steps);
    }
}

// The sign alone decides the step: -360 gives one -1, not three. A zero angle gives none, and a
// horizontal -120 gives -1 when the vertical part is 0.
TEST_F(ScreenInput, WheelGivesOneStepPerEvent)
{
    struct row {
        QPoint angle;
        std::vector<int> steps;
    };
    const row rows[] = {
        {{0, 120}, {1}}, {{0, -360}, {-1}}, {{0, 0}, {}}, {{-120, 0}, {-1}},
    };
    for (const row& r : rows) {
        s.steps.clear();
        QWheelEvent e({10, 10}, {10, 10}, {}, r.angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        // The event is ignored first, so isAccepted afterwards proves the screen accepted it, even
        // where no step resulted.
        e.ignore();
        QCoreApplication::sendEvent(&s, &e);
        EXPECT_TRUE(e.isAccepted());
        EXPECT_EQ(s.steps, r.steps) << r.angle.y();
    }
}

TEST_F(ScreenInput, KnobKeysStepOtherKeysReachKeyEvent)
{
    struct row {
        int key;
        QString text;
        std::vector<int> steps;
        std::vector<std::pair<int, int>> keys;
    };
    // Up and Down step by 1 and PageUp and PageDown by 10 without reaching keyEvent. Other keys
    // reach keyEvent with the first character of their text, or 0 when the text is empty, as for
    // F1.
    const row rows[] = {
        {Qt::Key_Up, {}, {1}, {}},
        {Qt::Key_Down, {}, {-1}, {}},
        {Qt::Key_PageUp, {}, {10}, {}},
        {Qt::Key_PageDown, {}, {-10}, {}},
        {Qt::Key_M, "M", {}, {{Qt::Key_M, 'M'}}},
        {Qt::Key_Return, "\r", {}, {{Qt::Key_Return, '\r'}}},
        {Qt::Key_F1, {}, {}, {{Qt::Key_F1, 0}}},
    };
    for (const row& r : rows) {
        s.steps.clear();
        s.keys.clear();
        QKeyEvent e(QEvent::KeyPress, r.key, Qt::NoModifier, r.text);
        e.ignore();
        QCoreApplication::sendEvent(&s, &e);
        EXPECT_TRUE(e.isAccepted());
        EXPECT_EQ(s.steps, r.steps) << r.key;
        EXPECT_EQ(s.keys, r.keys) << r.key;
    }
}

TEST_F(ScreenInput, ThreeQuickCornerTapsOnASetupScreenOpenTheFormatSelector)
{
    struct row {
        int topScreen;
        std::vector<int> tapMs;
        std::vector<int> openedAt;  // indices of the taps that open it
    };
    // Taps 400 ms apart open the selector on the third tap; taps 600 ms apart never do. Five taps
    // 300 ms apart open it on the third and fifth but not the fourth. With 0, 499, 1000, 1400,
    // 1800 it opens only on the fifth. Screens 0 and 1 never open it.
    const row rows[] = {
        {2, {0, 400, 800}, {2}},
        {2, {0, 600, 1200}, {}},
        {2, {0, 300, 600, 900, 1200}, {2, 4}},
        {2, {0, 499, 1000, 1400, 1800}, {4}},
        {0, {0, 400, 800}, {}},  // main screen
        {1, {0, 400, 800}, {}},
    };
    // Taps cycle through three points inside the 100x100 corner, including both of its extremes.
    QPoint corners[] = {{0, 0}, {99, 99}, {50, 5}};
    for (const row& r : rows) {
        std::vector<int> openedAt;
        size_t tap = 0;
        // The lambda captures tap by reference, so it records which tap index triggered the
        // opening.
        zkInput::openFormatSelector = [&](zkInput* from) {
            EXPECT_EQ(from, &s);
            openedAt.push_back(int(tap));
        };
        manager.current = r.topScreen;
        // Each row starts 10 s after the last, so earlier rows' taps are too old to join this
        // row's.
        fakeNow += 10000;
        const int64_t base = fakeNow;
        for (tap = 0; tap < r.tapMs.size(); ++tap) {
            fakeNow = base + r.tapMs[tap];
            EXPECT_EQ(press(corners[tap % 3]), 0) << "a corner tap was consumed";
        }
        EXPECT_EQ(openedAt, r.openedAt) << "screen " << r.topScreen << ", taps " << r.tapMs.size();
    }
}

// Of these four presses only 10,10 lies in the corner, so there is one corner tap and never three.
// The presses that follow must also run with no selector set.
TEST_F(ScreenInput, TapsOutsideTheCornerDoNotCount)
{
    manager.current = 2;
    int opened = 0;
    zkInput::openFormatSelector = [&](zkInput*) { ++opened; };
    for (QPoint p : {QPoint(100, 10), QPoint(10, 100), QPoint(10, 10), QPoint(100, 50)}) {
        fakeNow += 100;
        press(p);
    }
    EXPECT_EQ(opened, 0);
    zkInput::openFormatSelector = nullptr;
    for (int i = 0; i < 3; ++i)
        press({5, 5});  // no selector yet: nothing happens
}

TEST_F(ScreenInput, GrabAndReleaseMoveKnobAndKeyboard)
{
    screen other;
    other.grabKnob();
    EXPECT_EQ(hub.holder(), &other);
    EXPECT_EQ(QWidget::keyboardGrabber(), &other);
    // TearDown's own releaseKnob is likewise a no-op here, because s no longer holds the knob.
    s.releaseKnob();  // not the holder
    EXPECT_EQ(hub.holder(), &other);
    // With the second argument 1, as in the knob tests, the step reaches the holder before the
    // call returns, with no event loop.
    hub.processKnob(3, 1);
    EXPECT_EQ(other.steps, std::vector<int>{3});
    EXPECT_TRUE(s.steps.empty());
    other.releaseKnob();
    EXPECT_EQ(hub.holder(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST_F(ScreenInput, PaintedArrows)
{
    // A fixed dark background makes each pixel predictable; near allows up to 2 per channel for
    // blending and rounding.
    s.setAutoFillBackground(true);
    QPalette pal = s.palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 30));
    s.setPalette(pal);
    const QRgb bg = qRgb(0, 0, 30);
    const QRgb fill = qRgb(78, 78, 96);  // grey at alpha 100 over the background

    auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) < 3 && qAbs(qGreen(a) - qGreen(b)) < 3 &&
               qAbs(qBlue(a) - qBlue(b)) < 3;
    };
    // Red and blue both below 40 also match the background (0,0,30). The rectangles lie wholly
    // inside the arrows, where the fill has red 78, so only the dark '<' and '>' glyphs can match
    // there.
    auto darkIn = [](const QImage& im, QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qRed(im.pixel(x, y)) < 40 && qBlue(im.pixel(x, y)) < 40)
                    return true;
        return false;
    };

    QImage shown = gallery::grab(&s, QStringLiteral("zkInput-arrows"));
    EXPECT_TRUE(near(shown.pixel(320, 40), fill));
    EXPECT_TRUE(near(shown.pixel(480, 40), fill));
    EXPECT_TRUE(near(shown.pixel(400, 25), bg));
    // The drawn arrows cover their hit rectangles (x 310..389, y 3..47).
    for (QPoint edge : {QPoint(310, 25), QPoint(389, 25), QPoint(350, 3), QPoint(350, 47)})
        EXPECT_FALSE(near(shown.pixel(edge), bg)) << edge.x() << "," << edge.y();
    for (QPoint out : {QPoint(309, 25), QPoint(390, 25), QPoint(350, 2), QPoint(350, 48)})
        EXPECT_TRUE(near(shown.pixel(out), bg)) << out.x() << "," << out.y();
    EXPECT_TRUE(darkIn(shown, {335, 10, 20, 30})) << "no '<' glyph";
    EXPECT_TRUE(darkIn(shown, {435, 10, 20, 30})) << "no '>' glyph";

    // The painted arrows move with the offset: the fill is now at y 440, and the old place shows
    // background.
    s.offsetArrows(0, 400);
    QImage moved = gallery::grab(&s, QStringLiteral("zkInput-arrows-moved"));
    EXPECT_TRUE(near(moved.pixel(320, 440), fill));
    EXPECT_TRUE(near(moved.pixel(320, 40), bg));

    // The offset of (0, 400) stays in force, so hiding is checked where the arrows were last
    // drawn.
    st.arrowsShown = 0;
    QImage hidden = gallery::grab(&s, QStringLiteral("zkInput-arrows-hidden"));
    EXPECT_TRUE(near(hidden.pixel(320, 440), bg));
}
