// Where a setup screen drew its heading: the title's ink starts where the
// title drawn at its baseline starts, and the 3-pixel rule lies on its row.
#pragma once

#include "pixelCount.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

inline void expectHeadingAt(const QImage& img, const QString& title, int titleY, int ruleY, QColor text,
                            QColor line)
{
    QFont f = QApplication::font();
    f.setPixelSize(20);
    const int wantTop = titleY + QFontMetrics(f).tightBoundingRect(title).top();
    int top = -1;
    for (int y = 0; y < ruleY - 3 && top < 0; ++y)
        if (pixelCount::pixelsOf(img, QRect(20, y, 380, 1), text) > 0)
            top = y;
    EXPECT_NEAR(top, wantTop, 1) << "the title's first row";
    for (int y : {ruleY - 1, ruleY})
        EXPECT_TRUE(pixelCount::near(img.pixelColor(400, y), line)) << "rule row " << y;
    for (int y : {ruleY - 3, ruleY + 2})
        EXPECT_FALSE(pixelCount::near(img.pixelColor(400, y), line)) << "beside the rule, row " << y;
}
