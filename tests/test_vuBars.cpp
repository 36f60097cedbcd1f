// The level meter block: layout for 8 and 16 channels, bar and peak
// geometry, the clip hold on a fake clock, the bars-only repaint, labels,
// the diagnostic texts and the A/B line.
#include "core/zk.h"
#include "gallery.h"
#include "widgets/themeColors.h"
#include "widgets/vuBars.h"

#include <gtest/gtest.h>
#include <QPaintEvent>
#include <QPainter>
#include <cstring>
#include <memory>

namespace {

time_t fakeNow = 1000;
time_t fakeClock() { return fakeNow; }

const QColor background(0, 0, 30);

struct Meters : testing::Test {
    std::unique_ptr<SharedConfig> block = std::make_unique<SharedConfig>();
    std::unique_ptr<vuBars> vu;
    const GuiColors& t = themeColors();

    void SetUp() override
    {
        cf = block.get();
        fakeNow = 1000;
        vuBars::nowS = fakeClock;
        vu = std::make_unique<vuBars>(QPoint(0, 60));
        for (int i = 0; i < 16; ++i) {
            cf->vuLevels[i] = 80;
            cf->vuStates[i] = 80;
            snprintf(cf->chanNames[i], sizeof cf->chanNames[i], "Ch%c", 'A' + i);
        }
    }
    void TearDown() override
    {
        vuBars::nowS = [] { return time(nullptr); };
        cf = nullptr;
    }
    // Paints the block as the main screen does: background first, then the
    // block, for the whole screen or only the bars' rectangle.
    QImage paint(bool barsOnly = false, QImage start = QImage())
    {
        QImage img = start.isNull() ? QImage(800, 480, QImage::Format_RGB32) : start;
        if (start.isNull())
            img.fill(background);
        QRect r = barsOnly ? vu->barRect : QRect(0, 0, 800, 480);
        QPainter p(&img);
        p.fillRect(r, background);
        QPaintEvent e(r);
        vu->draw(&p, &e);
        return img;
    }
    // Screen pixel of block point (x, y).
    static QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y + 60); }
};

} // namespace

TEST_F(Meters, LayoutFollowsTheShownChannels)
{
    struct row {
        int numChans;
        uint32_t mask;
        int pitch, width;
        std::vector<int> centres;
    };
    const row rows[] = {
        {16, 0x7, 73, 35, {70, 143, 216}},
        {8, 0xff, 73, 35, {70, 143, 216, 289, 362, 435, 508, 581}},
        {12, 0xfff, 49, 34, {70, 119, 168, 217, 266, 315, 364, 413, 462, 511, 560, 609}},
        {16, 0xffff, 36, 21, {70, 106, 142, 178, 214, 250, 286, 322, 358, 394, 430, 466, 502, 538, 574, 610}},
        {4, 0xffff, 73, 35, {70, 143, 216, 289}},   // bits past the channel count show nothing
        {40, 0xffff, 36, 21, {70, 106, 142, 178, 214, 250, 286, 322, 358, 394, 430, 466, 502, 538, 574, 610}},
        {-3, 0xffff, 73, 35, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.numChans << " channels, mask " << r.mask);
        cf->numChans = r.numChans;
        cf->vuChans = r.mask;
        for (int i = 0; i < 16; ++i)
            cf->vuLevels[i] = 0;
        QImage img = paint();
        EXPECT_EQ(vu->pitch, r.pitch);
        EXPECT_EQ(vu->meterBarWidth, r.width);
        // Walk along a row inside the bars and collect the bars found.
        std::vector<int> centres;
        for (int x = 46; x < 634; ++x) {
            bool bar = at(img, x, 265) == t.vuBarLo;
            if (bar && at(img, x - 1, 265) != t.vuBarLo) {
                int end = x;
                while (at(img, end + 1, 265) == t.vuBarLo)
                    ++end;
                EXPECT_EQ(end - x + 1, r.width);
                centres.push_back(x + r.width / 2);
            }
        }
        EXPECT_EQ(centres, r.centres);
    }
}

TEST_F(Meters, BarAndPeakGeometry)
{
    cf->numChans = 8;
    cf->vuChans = 1;
    struct row {
        int level, peak;
        int barTop;      // -1: no bar
        int peakTop;     // -1: no marker
    };
    const row rows[] = {
        {0, 80, 30, -1},
        {79, 120, 267, -1},
        {80, 40, -1, 149},
        {120, -5, -1, 30},
        {-5, 80, 15, -1},           // above the scale, no lower limit
        {-2000000000, 80, 0, -1},   // but never past the block
        {60, 1, 210, 32},
    };
    const int x = 70 - 35 / 2;
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.level << " peak " << r.peak);
        cf->vuLevels[0] = r.level;
        cf->vuStates[0] = r.peak;
        vu->holdUntil[0] = 0;
        QImage img = paint();
        // The bar runs unbroken up from the baseline.
        int top = 269;
        while (top > 0 && at(img, x + 1, top - 1) != background && at(img, x + 1, top - 1) != t.vuGridLight)
            --top;
        if (r.barTop < 0) {
            EXPECT_EQ(at(img, x + 1, 269), background);
        } else {
            EXPECT_EQ(top, r.barTop);
            EXPECT_EQ(at(img, x + 1, 269), t.vuBarLo);
            EXPECT_EQ(at(img, x + 1, 270), t.vuGridLight) << "the baseline below the bar";
        }
        if (r.peakTop >= 0 && r.barTop < 0) {
            EXPECT_EQ(at(img, x + 3, r.peakTop), t.vuPeak);
            EXPECT_EQ(at(img, x + 3, r.peakTop + 1), t.vuPeak);
            EXPECT_NE(at(img, x + 2, r.peakTop), t.vuPeak) << "the marker is inset";
        }
    }
}

TEST_F(Meters, ClipMarkHoldsFifteenSecondsOnTheClock)
{
    cf->numChans = 16;
    cf->vuChans = 0x3;
    cf->vuLevels[0] = cf->vuLevels[1] = 40;
    cf->vuStates[1] = 50;
    const int x0 = 70 - 35 / 2, x1 = 143 - 35 / 2;
    struct row {
        time_t now;
        int peak;     // channel 0's reading
        bool clip;
    };
    const row rows[] = {
        {1000, 1, true}, {1005, 50, true}, {1014, 50, true}, {1015, 50, false},
        {1020, 0, true}, {1030, 50, true}, {1034, 60, true}, {1035, 60, false},
        {1040, -1, false},   // a negative peak is no clip
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "t " << r.now << " peak " << r.peak);
        fakeNow = r.now;
        cf->vuStates[0] = r.peak;
        QImage img = paint(true, paint());
        EXPECT_EQ(at(img, x0 + 1, 32) == t.vuClip, r.clip);
        EXPECT_NE(at(img, x1 + 1, 32), t.vuClip);
    }
}

TEST_F(Meters, BarsOnlyRepaintLeavesScaleAndLabelsAlone)
{
    cf->numChans = 8;
    cf->vuChans = 0xff;
    for (int i = 0; i < 8; ++i)
        cf->vuLevels[i] = 20;
    QImage full = paint();
    // A label pixel and a frame pixel exist after a full paint...
    auto labelInk = [&](const QImage& img) {
        for (int y = 280; y < 315; ++y)
            for (int x = 40; x < 100; ++x)
                if (at(img, x, y) != background)
                    return true;
        return false;
    };
    ASSERT_TRUE(labelInk(full));
    EXPECT_EQ(at(full, 45, 100), t.vuGridLight);

    // ...a bars-only paint on a clean background draws none of them, but does
    // draw the bars and the inner scale lines.
    QImage clean(800, 480, QImage::Format_RGB32);
    clean.fill(background);
    QImage bars = paint(true, clean);
    EXPECT_FALSE(labelInk(bars));
    EXPECT_EQ(at(bars, 45, 100), background);
    EXPECT_EQ(at(bars, 20, 30), background) << "no scale numbers";
    EXPECT_EQ(at(bars, 70, 265), t.vuBarLo);
    EXPECT_EQ(at(bars, 640, 150).rgb(), background.rgb());
    EXPECT_EQ(at(bars, 40, 150), background);

    // A repaint of any other rectangle is a full one.
    QImage other = clean;
    {
        QPainter p(&other);
        QPaintEvent e(vu->barRect.adjusted(0, 0, 1, 0));
        vu->draw(&p, &e);
    }
    EXPECT_TRUE(labelInk(other));
}

TEST_F(Meters, LabelsNameTheChannelOrItsSource)
{
    struct row {
        int sourceLabels, mapCh, mapId;
        QString label;
    };
    const row rows[] = {
        {0, 5, 'L', "3\nChC"},
        {1, 5, 'L', "3\nChF-L"},
        {1, 16, 'R', "3\n-R"},      // outside the name table: no name
        {1, -1, 'R', "3\n-R"},
        {1, 0, 0x14C, "3\nChA-L"},  // only the low byte is a letter
    };
    for (const auto& r : rows) {
        cf->vuSourceLabels = r.sourceLabels;
        cf->mapChs[2] = r.mapCh;
        cf->mapIds[2] = r.mapId;
        EXPECT_EQ(vuBars::label(2), r.label);
    }
    memset(cf->chanNames[3], 'x', sizeof cf->chanNames[3]);   // no terminator
    cf->vuSourceLabels = 0;
    EXPECT_EQ(vuBars::label(3), QStringLiteral("4\n") + QString(20, 'x'));
}

// The label bit of a channel picks its label colour; the scale numbers take
// the highlight colour. The built-in theme paints both alike, so a theme
// that tells them apart is put in.
TEST_F(Meters, LabelBitsPickTheLabelColour)
{
    GuiColors theme;
    theme.vuGeneralText = QColor(Qt::green);
    theme.vuGeneralTextHilite = QColor(Qt::magenta);
    st.theme = &theme;
    cf->numChans = 8;
    cf->vuChans = 0xff;
    cf->vuLabelBits = 0x05;   // channels 1 and 3
    QImage img = paint();
    st.theme = nullptr;

    auto inks = [&](QRect area, QColor c) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (at(img, x, y) == c)
                    return true;
        return false;
    };
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(testing::Message() << "channel " << k + 1);
        const QRect label(73 * k - 36 + 70, 280, 73, 35);
        const bool bit = k == 0 || k == 2;
        EXPECT_EQ(inks(label, Qt::green), bit);
        EXPECT_EQ(inks(label, Qt::magenta), !bit);
    }
    EXPECT_TRUE(inks(QRect(10, 15, 25, 20), Qt::magenta)) << "scale number 20";
}

TEST_F(Meters, Pictures)
{
    cf->numChans = 8;
    cf->vuChans = 0xff;
    const int levels[8] = {10, 25, 40, 5, 60, 33, 70, 79};
    for (int i = 0; i < 8; ++i) {
        cf->vuLevels[i] = levels[i];
        cf->vuStates[i] = levels[i] - 4;
    }
    cf->vuStates[3] = 1;          // clipped
    cf->vuLabelBits = 0x0f;
    QImage eight = paint();
    gallery::save(eight, "vubars_8ch_clip");
    EXPECT_EQ(at(eight, 289, 32), t.vuClip);
    EXPECT_NE(at(eight, 70, 32), t.vuClip);

    cf->numChans = 16;
    cf->vuChans = 0xffff;
    for (int i = 0; i < 16; ++i) {
        cf->vuLevels[i] = (i * 11) % 70;
        cf->vuStates[i] = cf->vuLevels[i] > 4 ? cf->vuLevels[i] - 5 : 80;
    }
    cf->vuStates[15] = 0;
    QImage sixteen = paint();
    gallery::save(sixteen, "vubars_16ch_clip");
    EXPECT_EQ(at(sixteen, 610, 32), t.vuClip);

    cf->debugOverlay = 1;
    cf->mclk = 2;
    cf->dbgClockMark = 2;
    cf->dsp6Clk = 147;
    cf->sampRate = 48;
    cf->dbgRegs[0] = 0x1a2b;
    cf->abMode = 2;
    cf->abSlot = 3;
    QImage dbg = paint();
    gallery::save(dbg, "vubars_16ch_debug");
    bool cyan = false, white = false;
    for (int x = 110; x < 180; ++x)
        for (int y = 30; y < 52; ++y)
            cyan |= at(dbg, x, y) == QColor(Qt::cyan);
    for (int x = 500; x < 560; ++x)
        for (int y = 160; y < 182; ++y)
            white |= at(dbg, x, y) == QColor(Qt::white);
    EXPECT_TRUE(cyan) << "mclk text";
    EXPECT_TRUE(white) << "slot text";
}
