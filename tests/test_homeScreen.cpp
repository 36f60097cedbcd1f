// The Home button of the manual automation screen while it has no pages
// yet (the setup shell's bar is tested with the shell).
#include "automation/scAut.h"
#include "gallery.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

TEST(HomeScreen, HomeLeadsBackToTheMainScreen)
{
    scAut manual;
    manual.resize(800, 480);
    QSignalSpy fromManual(&manual, &scAut::cs);

    QTest::mouseClick(&manual, Qt::LeftButton, {}, QPoint(15, 430));
    QTest::mouseClick(&manual, Qt::LeftButton, {}, QPoint(200, 450));  // beside it
    ASSERT_EQ(fromManual.count(), 1);
    EXPECT_EQ(fromManual[0][0].toInt(), 0);

    QImage shot = gallery::grab(&manual, "manualAut_home");
    EXPECT_EQ(shot.pixelColor(400, 200), QColor(0, 0, 30));
    EXPECT_NE(shot.pixelColor(60, 440), QColor(0, 0, 30)) << "the Home button is drawn";
}
