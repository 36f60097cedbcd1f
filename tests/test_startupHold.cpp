// The start-up wait as the operator meets it: the panel's window built the
// way zk47app builds it, looked at and touched from outside (the window's
// own pixels, taps delivered to the window at screen positions). Until the
// engine says "STS READY" the wait is on top and no touch reaches a screen.
#include "core/screenManager.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "gallery.h"
#include "panelFixture.h"
#include "widgets/alertBox.h"
#include "widgets/themeColors.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QWindow>

namespace {

constexpr int waitMs = 10000;
// Where the operator taps Mute on the main screen.
const QPoint mutePoint(730, 170);
// Inside the wait panel (200,140)-(599,259), clear of its text.
const QPoint panelPoint(220, 150);

bool near(QColor a, QColor b, int tolerance)
{
    return abs(a.red() - b.red()) <= tolerance && abs(a.green() - b.green()) <= tolerance
           && abs(a.blue() - b.blue()) <= tolerance;
}

void tap(QWidget* window, QPoint at)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

struct StartupHold : panelFixture {};

} // namespace

TEST_F(StartupHold, WaitOnTopAndTakesEveryTouchUntilReady)
{
    // The engine is up but the panel's link has not reached it yet: no STS.
    net->conn("127.0.0.1", 14599);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(800, 480);
    windowServer::instance()->setTopWindow(&window);
    screenManager manager;
    sm = &manager;
    manager.init(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QColor waitFill = themeColors().generalAlertBox;
    QImage shot = window.grab().toImage();
    gallery::save(shot, QStringLiteral("startup_pleaseWait_over_main"));
    EXPECT_TRUE(near(shot.pixelColor(panelPoint), waitFill, 48))
        << "wait panel not on screen: " << shot.pixelColor(panelPoint).name().toStdString();
    EXPECT_EQ(window.childAt(mutePoint), alert) << "the wait must be the top window";

    const int mutedBefore = cf->muted;
    tap(&window, mutePoint);
    QTest::qWait(200);
    EXPECT_EQ(cf->muted, mutedBefore);

    // The engine says ready: the wait goes, and the same tap mutes.
    net->conn("127.0.0.1", 14500);
    net->send("SOURCE");
    ASSERT_TRUE(QTest::qWaitFor([] { return alert->isHidden(); }, waitMs));
    shot = window.grab().toImage();
    EXPECT_FALSE(near(shot.pixelColor(panelPoint), waitFill, 48));
    tap(&window, mutePoint);
    EXPECT_EQ(cf->muted, mutedBefore ? 0 : 1);
    ASSERT_TRUE(standin->waitMessage("^MUTED", waitMs, "q"));
    EXPECT_EQ(count("q", "^MUTED"), 1) << "no mute was sent during the wait";

    windowServer::instance()->setTopWindow(nullptr);
    sm = nullptr;
}
