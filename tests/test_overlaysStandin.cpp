// The overlays driven by the stand-in engine over the real link: the start-up
// hold until "STS READY", errors and warnings with their colours, Dismiss.
#include "core/zk.h"
#include "core/zkInput.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "panelFixture.h"
#include "widgets/alertBox.h"
#include "widgets/errorBox.h"

#include <gtest/gtest.h>
#include <QMouseEvent>
#include <QTest>
#include <vector>

namespace {

constexpr int waitMs = 5000;

struct screen : zkInput {
    std::vector<int> steps;
    void knobEvent(int d) override { steps.push_back(d); }
};

struct OverlaysWithEngine : panelFixture {};

} // namespace

TEST_F(OverlaysWithEngine, PleaseWaitHeldUntilReadyThenErrorsAndWarnings)
{
    QWidget top;
    top.resize(800, 480);
    screen* below = new screen;
    below->setParent(&top);
    below->grabKnob();
    alert = new alertBox(&top);
    err = new errorBox(&top);
    top.show();

    // Before the engine is ready: the wait is up and the knob does nothing,
    // whatever asks the overlay to go away.
    alert->off();
    knob->processKnob(3, 0);
    QTest::qWait(100);
    EXPECT_FALSE(alert->isHidden());
    EXPECT_EQ(alert->text(), QStringLiteral("Please Wait..."));
    EXPECT_TRUE(below->steps.empty());

    net->send("SOURCE");
    ASSERT_TRUE(QTest::qWaitFor([] { return alert->isHidden(); }, waitMs)) << "STS READY takes it down";
    EXPECT_EQ(knob->overlayCount.load(), 0);
    engine("send KNOBCLICK 2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !below->steps.empty(); }, waitMs));
    EXPECT_EQ(below->steps, std::vector<int>({2}));

    // An error and a warning back to back: the warning shows, in its colours.
    engine("send ERR Amplifier fault");
    engine("send WRN Fan speed low");
    ASSERT_TRUE(QTest::qWaitFor([] { return err->message() == "Fan speed low"; }, waitMs));
    EXPECT_EQ(err->fill(), QColor("orange"));
    EXPECT_EQ(err->textColour(), QColor(Qt::black));
    EXPECT_EQ(knob->overlayCount.load(), 1);

    engine("send ERR Amplifier fault");
    ASSERT_TRUE(QTest::qWaitFor([] { return err->message() == "Amplifier fault"; }, waitMs));
    EXPECT_EQ(err->fill(), QColor(Qt::red));
    EXPECT_EQ(err->textColour(), QColor(Qt::yellow));
    QImage shot = top.grab().toImage();
    EXPECT_EQ(shot.pixelColor(210, 110), QColor(Qt::red));

    // The engine's knob steps are dropped while the error is up.
    below->steps.clear();
    engine("send KNOBCLICK 5");
    QTest::qWait(300);
    EXPECT_TRUE(below->steps.empty());

    QTest::mouseClick(err, Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
    EXPECT_FALSE(err->isHidden()) << "only Dismiss takes it down";
    QTest::mouseClick(err, Qt::LeftButton, Qt::NoModifier, QPoint(400, 320));
    EXPECT_TRUE(err->isHidden());
    EXPECT_EQ(knob->overlayCount.load(), 0);
    engine("send KNOBCLICK -1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !below->steps.empty(); }, waitMs));
    EXPECT_EQ(below->steps, std::vector<int>({-1}));

    // A status message and its removal.
    engine("send STS Updating\\nPlease Wait");
    ASSERT_TRUE(QTest::qWaitFor([] { return !alert->isHidden(); }, waitMs));
    EXPECT_EQ(alert->text(), QStringLiteral("Updating\nPlease Wait"));
    engine("send STS");
    ASSERT_TRUE(QTest::qWaitFor([] { return alert->isHidden(); }, waitMs));

    below->releaseKnob();
    delete err;
    delete alert;
    err = nullptr;
    alert = nullptr;
}
