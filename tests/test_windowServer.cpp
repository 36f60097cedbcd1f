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
    bool save(int level) override { EXPECT_EQ(level, 0); ++saves; return true; }
    void restore() override { ++restores; }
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

TEST_F(WindowServer, BackgroundAndHextileSetting)
{
    ws->setBackground(QBrush(QColor(0, 0, 30)));
    EXPECT_EQ(top.palette().color(QPalette::Window), QColor(0, 0, 30));
    qtVncDisableHextile(1);
    EXPECT_EQ(vncHextileDisabled(), 1);
    qtVncDisableHextile(0);
    EXPECT_EQ(vncHextileDisabled(), 0);
}
