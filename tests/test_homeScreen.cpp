// The Home button of the setup shell.
#include "gallery.h"
#include "setup/setup.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

TEST(HomeScreen, HomeLeadsBackToTheMainScreen)
{
    screenSetup setup;
    setup.resize(800, 480);
    QSignalSpy fromSetup(&setup, &screenSetup::cs);

    QTest::mouseClick(&setup, Qt::LeftButton, {}, QPoint(60, 450));
    ASSERT_EQ(fromSetup.count(), 1);
    EXPECT_EQ(fromSetup[0][0].toInt(), 0);

    // The keyboard switches the navigation bar off while it is up.
    setup.enableNavButtons(0);
    QTest::mouseClick(&setup, Qt::LeftButton, {}, QPoint(60, 450));
    EXPECT_EQ(fromSetup.count(), 1);
    setup.enableNavButtons(1);
    QTest::mouseClick(&setup, Qt::LeftButton, {}, QPoint(60, 450));
    EXPECT_EQ(fromSetup.count(), 2);

    QImage shot = gallery::grab(&setup, "setupShell_home");
    EXPECT_EQ(shot.pixelColor(400, 200), QColor(0, 0, 30));
    EXPECT_NE(shot.pixelColor(60, 440), QColor(0, 0, 30)) << "the Home button is drawn";
}
