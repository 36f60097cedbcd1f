// The alert and error overlays: the start-up hold, knob blocking, requests
// from another thread, the colours that travel with an error, Dismiss, and
// their pictures over a screen.
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkInput.h"
#include "core/zkKnob.h"
#include "gallery.h"
#include "widgets/alertBox.h"
#include "widgets/errorBox.h"
#include "widgets/themeColors.h"

#include <gtest/gtest.h>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The colour filling the window behind the overlays; the pictures compare pixels against it.
const QColor screenColour(0, 0, 30);

// Records each knob step and counts presses, so the tests see whether input got past an overlay.
struct screen : zkInput {
    std::vector<int> steps;
    int presses = 0;
    void knobEvent(int d) override { steps.push_back(d); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct Overlays : testing::Test {
    // The fixture owns the SharedConfig and knob that SetUp installs as cf and knob. below covers
    // the whole window, holds the knob, and the window is made the window server's top window so
    // injected taps reach it.
    std::unique_ptr<SharedConfig> block = std::make_unique<SharedConfig>();
    zkKnob hub;
    QWidget top;
    screen* below = nullptr;

    void SetUp() override
    {
        cf = block.get();
        knob = &hub;
        top.resize(800, 480);
        QPalette pal;
        pal.setColor(QPalette::Window, screenColour);
        top.setPalette(pal);
        top.setAutoFillBackground(true);
        below = new screen;
        below->setParent(&top);
        below->resize(800, 480);
        below->grabKnob();
        windowServer::instance()->setTopWindow(&top);
    }
    void TearDown() override
    {
        // The knob is released before the knob pointer is cleared. Both globals are reset because
        // block and hub go away with the fixture.
        below->releaseKnob();
        knob = nullptr;
        cf = nullptr;
    }
    // One knob step as the real knob would give it; true when it arrived.
    bool knobReaches()
    {
        below->steps.clear();
        // processEvents lets the step be delivered before steps is read.
        hub.processKnob(1, 1);
        QCoreApplication::processEvents();
        return !below->steps.empty();
    }
    // A tap on the panel's screen, outside the overlays' panels, delivered
    // as the touch screen would; true when the screen below got it.
    bool touchReaches()
    {
        below->presses = 0;
        windowServer::instance()->injectTap(300, 420);
        QCoreApplication::processEvents();
        return below->presses > 0;
    }
    // Counts the timers the thread's event dispatcher holds for that object.
    static int timersOf(QObject* o)
    {
        return int(QAbstractEventDispatcher::instance()->registeredTimers(o).size());
    }
    static void press(QWidget* w, QPoint at)
    {
        // Sent straight to the widget, bypassing the window server, so it tests only the overlay's
        // own hit handling.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
};

} // namespace

TEST_F(Overlays, AlertHoldsPleaseWaitUntilReleasedAndBlocksTheKnob)
{
    alertBox alert(&top);
    const QString wait = QStringLiteral("Please Wait...");
    struct step {
        const char* what;
        std::function<void()> act;
        bool up;
        QString text;
    };
    // While bootHold is set, off() brings "Please Wait..." back instead of hiding. A literal
    // backslash-n passed to on() becomes a real line break. The last text stays after the alert is
    // taken down.
    const step steps[] = {
        {"construction", [] {}, true, wait},
        {"off during the hold", [&] { alert.off(); }, true, wait},
        {"message during the hold", [&] { alert.on("Loading\\nData"); }, true, "Loading\nData"},
        {"off again brings the wait back", [&] { alert.off(); }, true, wait},
        {"released", [&] { alert.bootHold = 0; alert.off(); }, false, wait},
        {"off while hidden", [&] { alert.off(); }, false, wait},
        {"a message", [&] { alert.on(std::string("Saving")); }, true, "Saving"},
        {"real line break", [&] { alert.on(QStringLiteral("One\nTwo")); }, true, "One\nTwo"},
        {"taken down", [&] { alert.off(); }, false, "One\nTwo"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        QCoreApplication::processEvents();
        // Knob and touch are both blocked exactly while the alert is up. overlayCount is 1 then
        // and 0 otherwise.
        EXPECT_EQ(!alert.isHidden(), s.up);
        EXPECT_EQ(alert.text(), s.text);
        EXPECT_EQ(hub.overlayCount.load(), s.up ? 1 : 0);
        EXPECT_EQ(knobReaches(), !s.up);
        EXPECT_EQ(touchReaches(), !s.up);
    }
}

TEST_F(Overlays, RepeatedRequestsKeepOneRaiseTimer)
{
    alertBox alert(&top);
    errorBox err(&top);
    EXPECT_EQ(timersOf(&alert), 0);
    alert.on("one");
    alert.on("two");
    err.on("one", Qt::red, Qt::yellow);
    err.on("two", Qt::red, Qt::yellow);
    // Repeated requests reuse one timer per box, and overlayCount counts shown boxes, not calls,
    // so it is 2 after four calls.
    EXPECT_EQ(timersOf(&alert), 1);
    EXPECT_EQ(timersOf(&err), 1);
    EXPECT_EQ(hub.overlayCount.load(), 2);

    alert.bootHold = 0;
    // err.off() is called twice; the timers, raiseTimer and the count must all end at zero.
    alert.off();
    err.off();
    err.off();
    QCoreApplication::processEvents();
    EXPECT_EQ(timersOf(&alert), 0);
    EXPECT_EQ(timersOf(&err), 0);
    EXPECT_EQ(err.raiseTimer(), 0);
    EXPECT_EQ(hub.overlayCount.load(), 0);
}

TEST_F(Overlays, ErrorsFromAnotherThreadKeepTheirOwnColours)
{
    errorBox err(&top);
    alertBox alert(&top);
    // The boot hold is released first, so the thread's alert is an ordinary message.
    alert.bootHold = 0;
    alert.off();
    QCoreApplication::processEvents();

    // Many errors and warnings back to back: every showing on the GUI thread
    // must carry the colours of its own text.
    std::vector<std::pair<QString, QColor>> seen;
    // A queued connection runs the lambda on this thread, recording the text and fill of each
    // showing as it is delivered.
    QObject::connect(&err, &errorBox::_sigon, &err, [&](QString t, QColor f, QColor) {
        seen.emplace_back(t, f);
    }, Qt::QueuedConnection);
    std::thread rx([&] {
        // Odd i are orange-on-black warnings and even i are red-on-yellow errors. The last, i =
        // 199, is a warning, which the final checks expect.
        for (int i = 0; i < 200; ++i) {
            if (i % 2)
                err.on(("warning " + std::to_string(i)).c_str(), QColor("orange"), Qt::black);
            else
                err.on(std::string("error ") + std::to_string(i), Qt::red, Qt::yellow);
        }
        alert.on("from the receive thread");
    });
    rx.join();
    // The thread has finished, so this delivers all 200 queued showings; the check below requires
    // exactly one per call.
    QCoreApplication::processEvents();

    ASSERT_EQ(seen.size(), 200u);
    for (const auto& [text, fill] : seen)
        EXPECT_EQ(fill, text.startsWith("warning") ? QColor("orange") : QColor(Qt::red)) << text.toStdString();
    EXPECT_EQ(err.message(), QStringLiteral("warning 199"));
    EXPECT_EQ(err.fill(), QColor("orange"));
    EXPECT_EQ(err.textColour(), QColor(Qt::black));
    EXPECT_EQ(alert.text(), QStringLiteral("from the receive thread"));
    EXPECT_FALSE(err.isHidden());
}

TEST_F(Overlays, OnlyDismissTakesTheErrorDown)
{
    errorBox err(&top);
    struct row {
        QPoint at;
        bool staysUp;
    };
    // The rows place the Dismiss button at x 350 to 449 and y 300 to 339. 349, 450 and 340 fall
    // just outside it.
    const row rows[] = {
        {{400, 200}, true},   // panel, above the button
        {{349, 320}, true},   // just left of the button
        {{450, 320}, true},   // just right of it
        {{400, 340}, true},   // just below it
        {{10, 10}, true},     // outside the panel
        {{400, 320}, false},  // the button
        {{350, 300}, false},  // its top-left pixel
        {{449, 339}, false},  // its bottom-right pixel
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.at.x() << "," << r.at.y());
        err.on("Disk full", Qt::red, Qt::yellow);
        press(&err, r.at);
        QCoreApplication::processEvents();
        EXPECT_EQ(!err.isHidden(), r.staysUp);
        EXPECT_EQ(knobReaches(), !r.staysUp);
        EXPECT_EQ(touchReaches(), !r.staysUp);
        // Each row resets the box, so the count ends at zero after the loop.
        err.off();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(hub.overlayCount.load(), 0);
}

TEST_F(Overlays, Pictures)
{
    top.show();
    alertBox alert(&top);
    errorBox err(&top);

    QImage wait = gallery::grab(&top, "overlay_alert_wait");
    QColor panel = themeColors().generalAlertBox;
    QColor seen = wait.pixelColor(220, 150);
    // The panel is drawn translucent over the screen below.
    auto blend = [&](int fg, int bg) { return (fg * 220 + bg * 35) / 255; };
    EXPECT_NEAR(seen.red(), blend(panel.red(), screenColour.red()), 3);
    EXPECT_NEAR(seen.green(), blend(panel.green(), screenColour.green()), 3);
    EXPECT_NEAR(seen.blue(), blend(panel.blue(), screenColour.blue()), 3);
    EXPECT_EQ(wait.pixelColor(100, 100), screenColour) << "the screen shows around the panel";

    alert.on("Loading Automation Data\\nPlease Wait...");
    gallery::grab(&top, "overlay_alert_message");
    alert.bootHold = 0;
    alert.off();

    err.on("Bad Password", Qt::red, Qt::yellow);
    QImage e = gallery::grab(&top, "overlay_error");
    EXPECT_EQ(e.pixelColor(210, 110), QColor(Qt::red));
    EXPECT_EQ(e.pixelColor(590, 340), QColor(Qt::red)) << "the panel reaches below the button";
    EXPECT_EQ(e.pixelColor(150, 110), screenColour);
    // A value between 180 and 255 shows a light button fill rather than white or the red panel.
    EXPECT_LT(e.pixelColor(400, 302).value(), 255) << "button fill";
    EXPECT_GT(e.pixelColor(400, 302).value(), 180) << "light top of the button";

    // A text far taller than its area is cut at the area's edges: nothing of
    // it reaches the band of the button.
    QString tall;
    for (int i = 0; i < 30; ++i)
        tall += QStringLiteral("Line %1 of a very long engine report\n").arg(i);
    err.on(tall, QColor("orange"), Qt::black);
    QImage w = gallery::grab(&top, "overlay_warning_tall");
    // Thirty lines overflow the text area, yet every row of the button band at these columns must
    // stay plain orange.
    for (int y = 300; y < 350; ++y)
        for (int x : {210, 260, 300, 500, 540, 590})
            ASSERT_EQ(w.pixelColor(x, y), QColor("orange")) << x << "," << y;
    EXPECT_EQ(w.pixelColor(210, 104), QColor("orange"));
    bool textInArea = false;
    // Some pixel on row 200 differs from orange, which shows the text was drawn.
    for (int x = 200; x < 600 && !textInArea; ++x)
        textInArea = w.pixelColor(x, 200) != QColor("orange");
    EXPECT_TRUE(textInArea);
}
