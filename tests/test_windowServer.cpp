// The window-server layer: saver host, touch suspension and injected taps.
#include "core/windowServer.h"

#include <gtest/gtest.h>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace {

struct recordingSaver : screenSaver {
    int saves = 0, restores = 0;
    bool up = false;  // shown, by the host or by its client
    bool save(int level) override { EXPECT_EQ(level, 0); ++saves; up = true; return true; }
    void restore() override { ++restores; up = false; }
    bool shown() const override { return up; }
};

struct tapTarget : QWidget {
    using QWidget::QWidget;
    std::vector<QPoint> presses, releases;
    void mousePressEvent(QMouseEvent* e) override { presses.push_back(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override { releases.push_back(e->position().toPoint()); }
};

struct WindowServer : testing::Test {
    QWidget top;
    tapTarget* back = new tapTarget(&top);
    tapTarget* overlay = new tapTarget(&top);
    windowServer* ws = windowServer::instance();
    recordingSaver saver;

    void SetUp() override
    {
        top.resize(800, 480);
        back->setGeometry(0, 0, 800, 480);
        overlay->setGeometry(100, 100, 200, 100);
        overlay->raise();
        top.show();
        ws->setTopWindow(&top);
        ws->setScreenSaver(&saver);
        ws->setScreenSaverBlockLevel(0);
    }
    void TearDown() override
    {
        ws->setScreenSaverInterval(0);
        ws->screenSaverActivate(false);
        ws->setScreenSaver(nullptr);
        ws->resumeMouse();
    }
};

} // namespace

TEST_F(WindowServer, InjectedTapReachesTheWidgetOnTop)
{
    ws->injectTap(150, 120);
    ws->injectTap(10, 10);
    QTest::qWait(20);
    ASSERT_EQ(overlay->presses.size(), 1u);
    EXPECT_EQ(overlay->presses[0], QPoint(50, 20));
    EXPECT_EQ(overlay->releases.size(), 1u);
    ASSERT_EQ(back->presses.size(), 1u);
    EXPECT_EQ(back->presses[0], QPoint(10, 10));
}

TEST_F(WindowServer, SuspendedTouchIsDroppedButInjectionStillWorks)
{
    ws->suspendMouse();
    QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(back->presses.empty());
    ws->injectTap(5, 5);
    QTest::qWait(20);
    EXPECT_EQ(back->presses.size(), 1u);
    ws->resumeMouse();
    QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(back->presses.size(), 2u);
}

TEST_F(WindowServer, SaverStartsWhenIdleAndTheWakingTapIsSwallowed)
{
    ws->setScreenSaverInterval(50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.saves > 0; }, 10000));
    EXPECT_EQ(saver.saves, 1);
    EXPECT_TRUE(ws->screenSaverActive());
    // A move with no button held (a touch screen reports the finger's place
    // before the press) leaves the saver up; the press ends it.
    QTest::mouseMove(back, QPoint(5, 5));
    EXPECT_TRUE(ws->screenSaverActive());
    EXPECT_EQ(saver.restores, 0);
    QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(saver.restores, 1);
    EXPECT_FALSE(ws->screenSaverActive());
    EXPECT_TRUE(back->presses.empty());
    EXPECT_TRUE(back->releases.empty());
    QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(back->presses.size(), 1u);
}

TEST_F(WindowServer, InputRestartsTheIdleTimerAndZeroTurnsItOff)
{
    // Input every 100 ms for three saver intervals: the saver never starts,
    // unless the loaded machine let a gap grow past the interval.
    const int interval = 600;
    ws->setScreenSaverInterval(interval);
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, widest = 0;
    while (clock.elapsed() < 3 * interval) {
        QTest::qWait(100);
        QTest::keyClick(back, Qt::Key_A);
        widest = std::max(widest, clock.elapsed() - last);
        last = clock.elapsed();
    }
    if (widest < interval) {
        EXPECT_EQ(saver.saves, 0);
    }
    ws->setScreenSaverInterval(0);
    QTest::qWait(200);
    EXPECT_EQ(saver.saves, 0);
}

// Setting the interval again ends a saver that is up, the host's or one its
// client started itself, with one restore; with none up it restores nothing.
// Input from outside the host (the knob) ends a saver the same way and is
// told to go no further.
TEST_F(WindowServer, SettingTheIntervalEndsASaverThatIsUp)
{
    struct {
        const char* name;
        bool hostSaver, clientSaver;
        int restores;
    } cases[] = {{"host's saver", true, false, 1},
                 {"client's saver", false, true, 1},
                 {"none up", false, false, 0}};
    for (int ms : {60000, 0}) {
        for (auto& c : cases) {
            saver.restores = 0;
            if (c.hostSaver)
                ws->screenSaverActivate(true);
            saver.up = c.hostSaver || c.clientSaver;
            ws->setScreenSaverInterval(ms);
            EXPECT_EQ(saver.restores, c.restores) << c.name << " " << ms;
            EXPECT_FALSE(ws->screenSaverActive()) << c.name;
            EXPECT_EQ(ws->screenSaverInterval(), ms);
            EXPECT_FALSE(ws->wakeScreenSaver()) << c.name << ": woken twice";

            saver.up = c.hostSaver || c.clientSaver;
            if (c.hostSaver)
                ws->screenSaverActivate(true);
            saver.restores = 0;
            EXPECT_EQ(ws->wakeScreenSaver(), c.restores == 1) << c.name;
            EXPECT_EQ(saver.restores, c.restores) << c.name;
        }
    }
    // After a wake-up by the interval, the next touch is the screen's.
    ws->screenSaverActivate(true);
    ws->setScreenSaverInterval(60000);
    QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(back->presses.size(), 1u);
}

TEST_F(WindowServer, BackgroundAndHextileSetting)
{
    ws->setBackground(QBrush(QColor(0, 0, 30)));
    EXPECT_EQ(top.palette().color(QPalette::Window), QColor(0, 0, 30));
    qtVncDisableHextile(1);
    EXPECT_EQ(vncHextileDisabled(), 1);
    qtVncDisableHextile(0);
    EXPECT_EQ(vncHextileDisabled(), 0);
}
