// Routing and crossovers: the frequency grid both ways, frequency texts,
// the slope walk in table order (an unknown code included), the ID cycle,
// the channel walk with its off step, the trim and output clamps, notices
// on every knob event, and the matrix geometry probed on line pixels for
// each (outputs, channels) pair, with pictures.
#include "screenFixture.h"

#include "core/zk.h"
#include "gallery.h"
#include "pixelCount.h"
#include "setup/setupXv.h"
#include "setup/xvMatrix.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"
#include "widgets/themeColors.h"

#include <cstring>

namespace {

// Fixture that adds nothing to screenFixture; the Routing tests take engine(), show(), turn(),
// pressControl(), queue(), picture() and cf from it.
struct Routing : screenFixture {};

// Pins the grid step per range as the table shows it. Below 50 the step is 2: 48 goes up to 50,
// and 22 goes down two steps to 20. From 50 to 100 the step is 5, from 100 to 1000 it is 10, up to
// 10000 it is 100, and above that 1000. So 46 up three is 46→48→50→55. Huge step counts stop at 20
// and 20000. Zero steps keep the value but still write the text. An off-grid 30000 steps down by
// 1000.
TEST(RoutingRules, FrequencyGridBothWays)
{
    // One case: start value, signed step count, expected value and expected button text.
    struct freqCase {
        int before, steps, after;
        const char* text;
    } cases[] = {
        {48, 1, 50, "50Hz"},     {50, 1, 55, "55Hz"},       {50, -1, 48, "48Hz"},      {100, -1, 95, "95Hz"},
        {100, 1, 110, "110Hz"},  {1000, -1, 990, "990Hz"},  {1000, 1, 1100, "1.1KHz"}, {10000, -1, 9900, "9.9KHz"},
        {10000, 1, 11000, "11KHz"}, {19000, 2, 20000, "20KHz"}, {22, -2, 20, "20Hz"},  {46, 3, 55, "55Hz"},
        {500, 0, 500, "500Hz"},  {20000, 1000000, 20000, "20KHz"}, {30000, -1, 29000, "29KHz"},
        {20, -1000000, 20, "20Hz"},
    };
    for (const freqCase& c : cases) {
        int f = c.before;
        // A fresh button for each case, so its text can only come from this updF call.
        lwButton b(0, 0, 70, 40);
        setupXv::updF(&f, c.steps, &b);
        EXPECT_EQ(f, c.after) << c.before << " by " << c.steps;
        EXPECT_EQ(b.text, QString::fromLatin1(c.text)) << c.before << " by " << c.steps;
    }
    // Every step up from a grid value is undone by one step down.
    for (int f = 20; f < 20000;) {
        // Passing no button checks only the value half of updF.
        int up = f;
        setupXv::updF(&up, 1, nullptr);
        int back = up;
        setupXv::updF(&back, -1, nullptr);
        ASSERT_EQ(back, f) << "from " << f;
        // Moving f to the stepped value visits each grid point once; the loop ends when a step up
        // reaches 20000.
        f = up;
    }
}

// Below 1000 the text is whole Hz. From 1000 to under 10000 it is KHz with one decimal, so 9999
// rounds to "10.0KHz". From 10000 it is whole KHz, and 15999 drops the fraction to "15KHz".
TEST(RoutingRules, FrequencyTexts)
{
    struct textCase {
        int f;
        const char* text;
    } cases[] = {{20, "20Hz"}, {999, "999Hz"}, {1000, "1.0KHz"}, {1500, "1.5KHz"}, {9999, "10.0KHz"},
                 {10000, "10KHz"}, {15000, "15KHz"}, {15999, "15KHz"}};
    for (const textCase& c : cases)
        EXPECT_EQ(setupXv::fToTxt(&c.f), c.text) << c.f;
}

// The order seen here is 3→8→9→5→4→7→10 and 14→15. 0 is first and 15 is last, so steps past either
// end stay put. Codes outside the table (6, 12, -1, 99) go to 0 in either direction.
TEST(RoutingRules, SlopeWalkInTableOrder)
{
    struct slopeCase {
        int code, steps, after;
    } cases[] = {
        {0, 1, 1},   {0, -1, 0},   {1, 3, 2},  {3, 1, 8},   {8, 1, 9},  {9, 1, 5},  {5, 1, 4},   {4, 1, 7},
        {7, 1, 10},  {14, 1, 15},  {15, 1, 15}, {15, -9, 14}, {5, -1, 9}, {6, 1, 0},  {6, -1, 0},  {12, 1, 0},
        {-1, 1, 0},  {99, -1, 0},
    };
    for (const slopeCase& c : cases) {
        int code = c.code;
        setupXv::updS(&code, c.steps);
        EXPECT_EQ(code, c.after) << c.code << " by " << c.steps;
    }
    // An unknown code has an empty text; a known one shows the slope on one line and the filter
    // kind on the next.
    int code = 6;
    EXPECT_EQ(setupXv::slToTxt(&code), QString());
    code = 15;
    EXPECT_EQ(setupXv::slToTxt(&code), QStringLiteral("48dB/oct\nBessel"));
}

// Only the sign of the step counts: '0' by -5 moves one place back to 'W', and 'L' by 7 one place
// forward to 'M'. The cycle wraps '8'→'L' and 'W'→'0'. Ids outside it ('X', 0, 'L'+256) become 'L'
// either way.
TEST(RoutingRules, IdCycle)
{
    struct idCase {
        int id, steps, after;
    } cases[] = {{'8', 1, 'L'}, {'L', -1, '8'}, {'W', 1, '0'}, {'M', -1, 'L'}, {'0', -5, 'W'},
                 {'L', 7, 'M'}, {'X', 1, 'L'}, {'X', -1, 'L'}, {0, 1, 'L'},  {'L' + 256, 1, 'L'}};
    for (const idCase& c : cases)
        EXPECT_EQ(setupXv::nextId(c.id, c.steps), c.after) << c.id << " by " << c.steps;
}

// The off step sits past the last channel. Up from 15 of 16 sets off and keeps 15; a step down
// from there only clears off, so 15 off by -3 ends at 13. Off on a lower channel (4 by -1) moves
// to 3 and stays off. Overshooting (6 by 5 of 8) and an out-of-range 100 both land on the last
// channel with off set. A count of 0 gives channel 0, off.
TEST(RoutingRules, ChannelWalkWithItsOffStep)
{
    struct walkCase {
        int c;
        bool off;
        int steps, n;
        int after;
        bool offAfter;
    } cases[] = {
        {15, false, 1, 16, 15, true},  {15, true, 1, 16, 15, true},   {15, true, -1, 16, 15, false},
        {15, true, -3, 16, 13, false}, {4, true, -1, 16, 3, true},    {0, false, -1, 16, 0, false},
        {3, false, 2, 8, 5, false},    {6, false, 5, 8, 7, true},     {100, false, -1, 16, 15, true},
        {0, false, 1, 0, 0, true},
    };
    for (const walkCase& c : cases) {
        int ch = c.c;
        bool off = c.off;
        setupXv::walkChannel(&ch, &off, c.steps, c.n);
        EXPECT_EQ(ch, c.after) << c.c << (c.off ? " off" : "") << " by " << c.steps;
        EXPECT_EQ(off, c.offAfter) << c.c << (c.off ? " off" : "") << " by " << c.steps;
    }
}

// Each knob event sends its notice even when the value ends unchanged: slope 15 stays 15 yet sends
// ^LOPASSS. The channel event sends ^MAPCH and ^CHANSDISABLE together.
TEST_F(Routing, KnobEditsSendOnEveryEvent)
{
    engine("set numOutputs 8");
    engine("set numChans 16");
    setupXv s;
    show(s);
    EXPECT_EQ(s.selCtl, setupXv::idOutChan);
    // 20 steps from output 0 stop at 7, and -30 stops at 0.
    turn(s, 20);
    EXPECT_EQ(s.curOut, 7) << "stops at the last output";
    turn(s, -30);
    EXPECT_EQ(s.curOut, 0);
    turn(s, 2);
    ASSERT_EQ(s.curOut, 2);
    // Values are written straight into cf, so only the turns below can queue notices.
    cf->outputTrims[2] = -3;
    pressControl(s, s.controls, setupXv::idTrim);
    turn(s, 1);
    EXPECT_EQ(cf->outputTrims[2], 0);
    cf->outputTrims[2] = -98;
    turn(s, -2);
    // Two steps down from -98 stop at the -100 clamp.
    EXPECT_EQ(cf->outputTrims[2], -100);
    cf->loPassSlopes[2] = 15;
    pressControl(s, s.controls, setupXv::idLoSlope);
    turn(s, 3);
    EXPECT_EQ(cf->loPassSlopes[2], 15);
    cf->hiPassFreqs[2] = 46;
    pressControl(s, s.controls, setupXv::idHiFreq);
    turn(s, 3);
    EXPECT_EQ(cf->hiPassFreqs[2], 55);
    cf->mapIds[2] = '8';
    pressControl(s, s.controls, setupXv::idId);
    turn(s, 1);
    EXPECT_EQ(cf->mapIds[2], 'L');
    cf->mapChs[2] = 15;
    cf->chansDisable = 0;
    pressControl(s, s.controls, setupXv::idInChan);
    turn(s, 1);
    EXPECT_EQ(cf->mapChs[2], 15);
    // 4 is bit 2, the bit of current output 2, set by the off step past channel 15.
    EXPECT_EQ(cf->chansDisable, 4u);
    EXPECT_EQ(queue(), (texts{"^OUTPUTTRIM", "^OUTPUTTRIM", "^LOPASSS", "^HIPASSF", "^MAPID", "^MAPCH",
                              "^CHANSDISABLE"}));
}

// The output-channel control is centred further right for 24 outputs. The output count is clamped:
// 0 still allows output 0 and 40 behaves as 24, with last output 23.
TEST_F(Routing, OutputsAndPanelPlace)
{
    struct placeCase {
        int outputs;
        int panelX;
        int lastOut;
    } cases[] = {{8, 565, 7}, {16, 565, 15}, {24, 645, 23}, {0, 565, 0}, {40, 645, 23}};
    for (const placeCase& c : cases) {
        SCOPED_TRACE(c.outputs);
        engine("set numOutputs " + std::to_string(c.outputs));
        setupXv s;
        show(s);
        EXPECT_EQ(s.controls.rect(setupXv::idOutChan).center().x(), c.panelX - 1);
        turn(s, 99);
        EXPECT_EQ(s.curOut, c.lastOut);
        turn(s, -99);
        EXPECT_EQ(s.curOut, 0);
        picture(s);   // draws with any count
    }
    // The panel is built with 16 outputs and shown after the count becomes 24, so its place is
    // fixed at construction.
    engine("set numOutputs 16");
    setupXv s;
    engine("set numOutputs 24");
    show(s);
    EXPECT_EQ(s.controls.rect(setupXv::idOutChan).center().x(), 565 - 1) << "placed once, when built";
}

// Expected xvMatrix geometry for one (outputs, channels) pair; offRowY is rowY(chans), the row
// after the last channel.
struct matrixCase {
    int outputs, chans;
    int cell;
    int offRowY;       // top of the OFF row
    int sepBottom;     // end of the column separators
    QRect frame;
    int gridRight;
};

// 8 outputs use 36-pixel cells and 16 or more use 18. Rows start at y 94: the OFF row at 382 is
// 8×36 or 16×18 = 288 below that, and 8 rows of 18 put it at 238. separatorBottom is the OFF row's
// last pixel (382+36-1 = 417), and the frame ends one above it. The right edge grows by 8×18 = 144
// from 16 to 24 outputs.
TEST_F(Routing, MatrixGeometryOnLinePixels)
{
    const matrixCase cases[] = {
        {8, 8, 36, 382, 417, QRect(QPoint(17, 41), QPoint(430, 416)), 431},
        {16, 16, 18, 382, 399, QRect(QPoint(17, 41), QPoint(430, 398)), 431},
        {16, 8, 18, 238, 255, QRect(QPoint(17, 41), QPoint(430, 254)), 431},
        {24, 16, 18, 382, 399, QRect(QPoint(17, 41), QPoint(574, 398)), 575},
    };
    for (const matrixCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outputs << " outputs, " << c.chans << " channels");
        const xvMatrix m = xvMatrix::of(c.outputs, c.chans);
        EXPECT_EQ(m.cell, c.cell);
        EXPECT_EQ(m.rowY(c.chans), c.offRowY);
        EXPECT_EQ(m.separatorBottom(), c.sepBottom);
        EXPECT_EQ(m.frame(), c.frame);
        EXPECT_EQ(m.right, c.gridRight);

        engine("set numOutputs " + std::to_string(c.outputs));
        engine("set numChans " + std::to_string(c.chans));
        // Every one of the 24 slots is filled so any output count reads a set mapping; o % chans
        // keeps each channel in range.
        for (int o = 0; o < 24; ++o) {
            cf->mapChs[o] = o % c.chans;
            cf->mapIds[o] = 'L';
        }
        cf->chansDisable = 0;
        setupXv s;
        show(s);
        const QImage img = picture(s);
        const QColor line = themeColors().generalLine;
        // (10, 300) lies left of the frame at x 17, so it gives the background colour.
        const QColor bg = img.pixelColor(10, 300);
        // The top rule to the grid's right end and not past it.
        EXPECT_EQ(img.pixelColor(c.gridRight, 93), line);
        EXPECT_NE(img.pixelColor(c.gridRight + 3, 93), line);
        // The last column separator down to its end.
        const int lastSep = 143 + c.cell * (c.outputs - 1);
        EXPECT_EQ(img.pixelColor(lastSep, c.sepBottom), line);
        EXPECT_EQ(img.pixelColor(lastSep, c.sepBottom + 2), bg);
        // The row separator above the OFF row.
        EXPECT_EQ(img.pixelColor(100, c.offRowY - 1), line);
        // The frame's bottom edge.
        EXPECT_EQ(img.pixelColor(30, c.frame.bottom()), line);
    }
}

// Output 1's disable bit is set, so its highlight belongs in the OFF row (row 8) and not in row 0
// of its mapped channel.
TEST_F(Routing, MatrixHighlightAndOffRow)
{
    engine("set numOutputs 8");
    engine("set numChans 8");
    for (int o = 0; o < 24; ++o)
        cf->mapChs[o] = 0;
    cf->chansDisable = 1u << 1;
    setupXv s;
    show(s);
    turn(s, 1);   // current output 2, off
    const xvMatrix m = xvMatrix::of(8, 8);
    const QImage img = picture(s);
    const QColor light = themeColors().generalLight;
    EXPECT_EQ(img.pixelColor(m.highlight(1, 8).topLeft() + QPoint(1, 1)), light) << "in the OFF row";
    EXPECT_NE(img.pixelColor(m.highlight(1, 0).topLeft() + QPoint(1, 1)), light);
    engine("set numOutputs 2");
    turn(s, 0);
    // With curOut 5 past the two outputs, neither column may show a highlight.
    s.curOut = 5;   // as if the engine lowered the count under it
    s.changed();
    const QImage none = picture(s);
    for (int j = 0; j < 2; ++j)
        EXPECT_NE(none.pixelColor(m.highlight(j, 8).topLeft() + QPoint(1, 1)), light);
    engine("set numOutputs 0");
    s.changed();
    const QImage empty = picture(s);
    // (431, 93) is where the top rule ends with 8 outputs; with no outputs nothing is drawn there.
    EXPECT_NE(empty.pixelColor(431, 93), themeColors().generalLine) << "no grid without outputs";
}

// Fills names, ids, filters and trims so the gallery shows a busy screen for each size.
TEST_F(Routing, Pictures)
{
    const char* names[] = {"Left", "Center", "Right", "LeftSurround", "RS", "LFE", "BL", "BR",
                           "HI", "VI", "Aux1", "Aux2", "TL", "TR", "Booth", "Spare"};
    // 24 ids, one per output slot; the terminating byte is never read.
    const char ids[] = "LMHW012345678LMHW0123456";
    for (int i = 0; i < 16; ++i)
        engine("set chanName " + std::to_string(i) + " " + names[i]);
    engine("set format Feature 7.1");
    engine("set profile Main House");
    struct picCase {
        int outputs, chans;
    } cases[] = {{8, 8}, {16, 16}, {16, 8}, {24, 16}};
    for (const picCase& c : cases) {
        engine("set numOutputs " + std::to_string(c.outputs));
        engine("set numChans " + std::to_string(c.chans));
        for (int o = 0; o < 24; ++o) {
            cf->mapChs[o] = o % c.chans;
            cf->mapIds[o] = ids[o];
            cf->loPassFreqs[o] = 80;
            cf->hiPassFreqs[o] = 1500;
            cf->loPassSlopes[o] = o == 2 ? 0 : 4;
            cf->hiPassSlopes[o] = 8;
            cf->outputTrims[o] = -15;
        }
        cf->chansDisable = 1u << 3;
        setupXv s;
        show(s);
        // Two steps select index 2, the only output with low-pass slope 0.
        turn(s, 2);   // output 3: low-pass off, its frequency grey
        pressControl(s, s.controls, setupXv::idTrim);
        const QImage img = gallery::grab(&s, QStringLiteral("setup_xv_%1x%2").arg(c.outputs).arg(c.chans));
        SCOPED_TRACE(testing::Message() << c.outputs << "x" << c.chans);
        const QRect lowFreq = s.controls.rect(setupXv::idLoFreq).adjusted(3, 3, -3, -3);
        EXPECT_GT(pixelCount::count(img, lowFreq, paintKit::colour(paintKit::role::dim)), 20);
        // The unused low-pass frequency must be drawn dim, with no black pixel.
        EXPECT_EQ(pixelCount::pixelsOf(img, lowFreq, Qt::black), 0) << "the unused frequency is grey";
        const QRect trim = s.controls.rect(setupXv::idTrim);
        // The selected trim box is not white, while the unselected ID box is.
        EXPECT_NE(img.pixelColor(trim.center().x(), trim.top() + 4), QColor(Qt::white)) << "trim selected";
        const QRect id = s.controls.rect(setupXv::idId);
        EXPECT_EQ(img.pixelColor(id.center().x(), id.top() + 4), QColor(Qt::white));
        // The shown output's mark in the matrix is red.
        EXPECT_GT(pixelCount::count(img, QRect(17, 40, 415, 370), QColor(255, 0, 0)), 10);
    }
}

} // namespace
