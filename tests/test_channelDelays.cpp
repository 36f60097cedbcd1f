// Channel delays: the scaled knob step and the clamps with their notice
// rules (inputs on every event, outputs only on a change), the group limit
// by hardware revision, paging and the selection, output labels (empty,
// "-" and out-of-range feeds), the message line, totals, and pictures.
#include "screenFixture.h"

#include "core/zk.h"
#include "gallery.h"
#include "pixelCount.h"
#include "setup/setupDl.h"

#include <QPaintEvent>
#include <algorithm>
#include <cstring>

namespace {

// unit() sets the channel count, the output count and the board revision through the engine. Tests
// that loop over cases call it again for each case, before that case's setupDl is constructed, so
// every screen is built for its own unit.
struct ChannelDelays : screenFixture {
    void unit(int numChans, int numOutputs, int rev)
    {
        engine("set numChans " + std::to_string(numChans));
        engine("set numOutputs " + std::to_string(numOutputs));
        engine("set board2Revision " + std::to_string(rev));
    }
};

// The pairs show these multipliers: 1 for deltas up to 5, 3 at 6 and 8 (6 gives 18), 10 from 9 to
// 20 (20 gives 200), and 50 at 21 (21 gives 1050). Negative deltas keep their sign.
TEST(ChannelDelayRules, ScaledStep)
{
    struct stepCase {
        int delta, step;
    } cases[] = {{0, 0},  {1, 1},    {5, 5},    {6, 18},   {8, 24},     {9, 90},
                 {20, 200}, {21, 1050}, {-1, -1}, {-6, -18}, {-20, -200}, {-21, -1050}};
    for (const stepCase& c : cases)
        EXPECT_EQ(setupDl::scaledStep(c.delta), c.step) << c.delta;
}

// s1 and s2 are hundredths of a millisecond (12345 prints as 123.45ms). With 8 outputs only s1 is
// printed, even when s2 is not zero (the revision 9 case). With more outputs the first range ends
// at 8 for revisions 5 and -1 and at 12 for revision 6. The second range ends at the output count,
// so revision 6 with 16 outputs prints Ch13-16.
TEST(ChannelDelayRules, MessageTexts)
{
    struct messageCase {
        int rev, outputs, s1, s2;
        const char* text;
    } cases[] = {
        {5, 8, 12345, 0, "Total Output Chan Delays 123.45ms. Total cannot exceed 353ms"},
        {9, 8, 100, 7, "Total Output Chan Delays 1.00ms. Total cannot exceed 353ms"},
        {5, 16, 100, 250, "Total Output Chan Delays for Ch1-8=1.00ms, and Ch9-16=2.50ms. Each total cannot exceed 353ms"},
        {5, 24, 0, 35300, "Total Output Chan Delays for Ch1-8=0.00ms, and Ch9-16=353.00ms. Each total cannot exceed 353ms"},
        {6, 24, 1, 2, "Total Output Chan Delays for Ch1-12=0.01ms, and Ch13-24=0.02ms. Each total cannot exceed 353ms"},
        {6, 16, 1, 2, "Total Output Chan Delays for Ch1-12=0.01ms, and Ch13-16=0.02ms. Each total cannot exceed 353ms"},
        {-1, 16, 0, 0, "Total Output Chan Delays for Ch1-8=0.00ms, and Ch9-16=0.00ms. Each total cannot exceed 353ms"},
    };
    for (const messageCase& c : cases)
        EXPECT_EQ(setupDl::messageText(c.rev, c.outputs, c.s1, c.s2), QString::fromLatin1(c.text));
}

// Only names[0] holds a real name. An empty name (feed 1), a name starting with '-' (feed 2), and
// the feeds 16, -1 and 1000000, which lie outside the 16 names, all leave the second line empty
// after the 1-based output number.
TEST(ChannelDelayRules, OutputLabels)
{
    char names[16][20] = {};
    strcpy(names[0], "Left");
    strcpy(names[2], "-unused");
    struct labelCase {
        int output, mapCh, mapId;
        const char* label;
    } cases[] = {
        {0, 0, 'L', "1\nLeft-L"}, {4, 1, 'H', "5\n"},  {5, 2, 'M', "6\n"},   {23, 16, 'L', "24\n"},
        {7, -1, 'L', "8\n"},      {8, 0, 0x148, "9\nLeft-H"},                 {9, 1000000, 'W', "10\n"},
    };
    for (const labelCase& c : cases)
        EXPECT_EQ(setupDl::outputLabel(c.output, c.mapCh, c.mapId, names), QString::fromLatin1(c.label))
            << c.output;
}

// Input values stay within 0..999. For example, 10 turned by 21 would add 1050 and stops at 999,
// and 500 turned by -21 stops at 0. 10 turned by 6 adds 18 to give 28. Every case adds one
// "^CHDELAY", including those where the value cannot move (999 up, 0 down).
TEST_F(ChannelDelays, InputStepsClampAndAlwaysSend)
{
    struct inputCase {
        int before, delta, after;
    } cases[] = {{999, 1, 999}, {0, -1, 0}, {10, 21, 999}, {100, 21, 999}, {500, -21, 0},
                 {10, 1, 11},   {10, 6, 28}, {10, 9, 100}};
    unit(8, 8, 5);
    setupDl s;
    show(s);
    EXPECT_EQ(s.selection, -1);
    // Nothing is selected yet, so this turn may send nothing: the queue check at the end allows
    // exactly one notice per case.
    turn(s, 1);
    pressControl(s, s.controls, setupDl::idInDelay + 3);
    ASSERT_EQ(s.selection, 3);
    for (const inputCase& c : cases) {
        // The value is written straight into cf, so each case starts from its own before value
        // rather than from the last case's result.
        cf->chDelays[3] = c.before;
        turn(s, c.delta);
        EXPECT_EQ(cf->chDelays[3], c.after) << c.before << " by " << c.delta;
    }
    EXPECT_EQ(queue(), texts(std::size(cases), "^CHDELAY"));
}

// One knob turn on one output. In the cases, a group sum of 35300 with the new value is accepted
// and 35301 is refused, so that is the group limit in hundredths (353ms).
struct limitCase {
    const char* name;
    int rev, outputs;
    int output;            // 0-based
    int groupOthers;       // sum of the other outputs of its group
    int before, delta, after;
    int elsewhere = 0;     // sum put into the other group
};

TEST_F(ChannelDelays, GroupLimit)
{
    // Worked cases. 35190 + 100 + 5 = 35295 fits. A delta of 6 steps by 18, giving 35308, and the
    // value stays at 100 because the step is not shortened to fit. Decreases pass even over the
    // limit, and -21 stops at 0. An output past both groups (17 or 24 with 8 per group) adds only
    // its increase to outputs 9..16: 35295 + 5 fits, 35296 + 5 and 35300 + 1 do not. A single
    // output stays within 0..12000.
    const limitCase cases[] = {
        {"+5 fits under a sum 10 below", 5, 8, 0, 35190, 100, 5, 105},
        {"+18 refused whole where 10 would fit", 5, 8, 0, 35190, 100, 6, 100},
        {"the limit is inclusive", 5, 8, 1, 35100, 100, 10, 200},
        {"one past the limit", 5, 8, 1, 35101, 100, 10, 100},
        {"a decrease over the limit", 5, 8, 2, 40000, 500, -5, 495},
        {"a fast decrease", 5, 8, 2, 40000, 500, -21, 0},
        {"rev 6: output 12 shares group 1", 6, 16, 11, 35200, 100, 9, 100},
        {"rev 6: output 13 is in group 2", 6, 16, 12, 0, 100, 9, 190, 35300},
        {"rev 5: output 12 is in group 2", 5, 16, 11, 0, 100, 9, 190, 35300},
        {"rev 5: output 9 in group 2", 5, 16, 8, 35200, 100, 1, 100},
        {"rev 5, 24 outputs: 17 fits by 9..16", 5, 24, 16, 35295, 100, 5, 100 + 5},
        {"rev 5, 24 outputs: 17 refused by 9..16", 5, 24, 16, 35296, 100, 5, 100},
        {"rev 5, 24 outputs: 24 refused by 9..16", 5, 24, 23, 35300, 100, 1, 100},
        {"at 12000 turned up", 5, 8, 3, 0, 12000, 1, 12000},
        {"at 0 turned down", 5, 8, 3, 0, 0, -1, 0},
    };
    for (const limitCase& c : cases) {
        SCOPED_TRACE(c.name);
        unit(8, c.outputs, c.rev);
        // cf carries over between cases, and spread writes only while sum remains, so every output
        // is zeroed first.
        for (int i = 0; i < 24; ++i)
            cf->outputDelays[i] = 0;
        const int n = setupDl::groupSize(c.rev);
        // The rest of the group spread over its other outputs, each within
        // its range of 0..12000 (outputs past both groups are tested
        // against the second).
        const bool second = c.output >= n;
        auto spread = [&](int first, int sum) {
            for (int i = first; i < first + n && sum > 0; ++i)
                if (i != c.output) {
                    // Each output takes at most 12000. For example, 35190 spread over outputs 2..8
                    // gives 12000, 12000 and 11190, with the rest left at 0.
                    cf->outputDelays[i] = std::min(sum, 12000);
                    sum -= cf->outputDelays[i];
                }
        };
        // For an output at or past n (including 16 and 23 with n = 8), its group is taken as
        // n..2n-1 and the other group as 0..n-1.
        spread(second ? n : 0, c.groupOthers);
        spread(second ? 0 : n, c.elsewhere);
        cf->outputDelays[c.output] = c.before;
        // The queue size is taken before the screen exists, so only this case's turn is counted.
        const size_t sentBefore = queue().size();
        setupDl s;
        show(s);
        // Outputs show 8 to a page: output 16 goes to page 3 (outBase 16), box 0.
        const int page = c.output / 8;
        if (page > 0)
            pressControl(s, s.controls, page == 1 ? setupDl::idOutPage2 : setupDl::idOutPage3);
        pressControl(s, s.controls, setupDl::idOutDelay + c.output % 8);
        turn(s, c.delta);
        EXPECT_EQ(cf->outputDelays[c.output], c.after);
        EXPECT_EQ(queue().size() - sentBefore, c.after != c.before ? 1u : 0u)
            << "a notice only when the value changed";
    }
}

// An input page change keeps the box position, so box 2 on inBase 8 edits channel 10. An output
// page press clears the selection, even when that page is already shown. Both bases survive hide()
// and show().
TEST_F(ChannelDelays, PagingClearsOrKeepsTheSelection)
{
    unit(16, 24, 5);
    setupDl s;
    show(s);
    pressControl(s, s.controls, setupDl::idInDelay + 2);
    pressControl(s, s.controls, setupDl::idInPage2);
    EXPECT_EQ(s.inBase, 8);
    EXPECT_EQ(s.selection, 2) << "a new input page keeps the position";
    cf->chDelays[10] = 5;
    turn(s, 1);
    EXPECT_EQ(cf->chDelays[10], 6) << "the knob edits the channel at that position";
    pressControl(s, s.controls, setupDl::idOutDelay + 1);
    // Output box 1 on the first output page gives selection 17.
    EXPECT_EQ(s.selection, 17);
    pressControl(s, s.controls, setupDl::idOutPage3);
    EXPECT_EQ(s.outBase, 16);
    EXPECT_EQ(s.selection, -1) << "a new output page clears the selection";
    pressControl(s, s.controls, setupDl::idOutDelay + 1);
    pressControl(s, s.controls, setupDl::idOutPage3);
    EXPECT_EQ(s.selection, -1) << "also the page already shown";
    s.hide();
    show(s);
    EXPECT_EQ(s.outBase, 16) << "pages outlive a hide";
    EXPECT_EQ(s.inBase, 8);
}

// A page button moves its base only when the counts reach that page: input page 2 needs 16
// channels, output page 2 needs 16 outputs, and output page 3 needs 24. Otherwise the base stays
// where it was, so 16/16 stays at 8 after page 3.
TEST_F(ChannelDelays, PageButtonsByCounts)
{
    struct pageCase {
        int chans, outputs;
        bool in2, out2, out3;
    } cases[] = {{8, 8, false, false, false}, {16, 16, true, true, false}, {16, 24, true, true, true},
                 {8, 24, false, true, true}};
    for (const pageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chans << "/" << c.outputs);
        unit(c.chans, c.outputs, 5);
        setupDl s;
        show(s);
        pressControl(s, s.controls, setupDl::idInPage2);
        EXPECT_EQ(s.inBase, c.in2 ? 8 : 0);
        pressControl(s, s.controls, setupDl::idOutPage2);
        EXPECT_EQ(s.outBase, c.out2 ? 8 : 0);
        pressControl(s, s.controls, setupDl::idOutPage3);
        EXPECT_EQ(s.outBase, c.out3 ? 16 : c.out2 ? 8 : 0);
    }
}

// Outputs 0 and 1 are fed by channel 2, and output 2 by 40. The totals show output delays counted
// in hundredths and channel delays in whole milliseconds: output 0 is 150/100 + 10 = 11.5, output
// 1 is 0 + 10, and output 2 is its own 2.5.
TEST_F(ChannelDelays, TotalsFollowTheFeedingChannel)
{
    unit(8, 8, 5);
    engine("set mapChs 0 2");
    engine("set mapChs 1 2");
    engine("set mapChs 2 40");   // out of range: its own delay only
    for (int k = 3; k < 24; ++k)
        engine("set mapChs " + std::to_string(k) + " 0");
    engine("set outputDelays 0 150");
    engine("set outputDelays 2 250");
    engine("set chDelays 2 10");
    EXPECT_DOUBLE_EQ(setupDl::outputTotal(0), 11.5);
    EXPECT_DOUBLE_EQ(setupDl::outputTotal(1), 10.0);
    EXPECT_DOUBLE_EQ(setupDl::outputTotal(2), 2.5);
    setupDl s;
    show(s);
    pressControl(s, s.controls, setupDl::idInDelay + 2);
    // Records the rectangle of each paint event. One turn must repaint exactly the edited input
    // box and then the totals of outputs 0 and 1, the two outputs channel 2 feeds. Output 2's
    // total is not repainted. After the turn, output 0 reads 1.5 + 11 = 12.5.
    struct repaintLog : QObject {
        std::vector<QRect> rects;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                rects.push_back(static_cast<QPaintEvent*>(e)->rect());
            return false;
        }
    } log;
    s.installEventFilter(&log);
    turn(s, 1);
    EXPECT_EQ(log.rects, (std::vector<QRect>{s.controls.rect(setupDl::idInDelay + 2), setupDl::totalRect(0),
                                             setupDl::totalRect(1)}));
    EXPECT_DOUBLE_EQ(setupDl::outputTotal(0), 12.5);
}

TEST_F(ChannelDelays, Pictures)
{
    const char* names[] = {"Left", "Center", "Right", "LS", "RS", "LFE", "BL", "BR",
                           "HI", "VI", "-", "", "Aux", "TL", "TR", "Booth"};
    engine("set format Feature 7.1");
    engine("set profile Main House");
    for (int i = 0; i < 16; ++i) {
        engine("set chanName " + std::to_string(i) + " " + names[i]);
        engine("set chDelays " + std::to_string(i) + " " + std::to_string(i * 7));
    }
    // Each character is stored in mapIds as its character code.
    const char ids[] = "LMHW012345678LMHW0123456";
    for (int k = 0; k < 24; ++k) {
        engine("set mapChs " + std::to_string(k) + " " + std::to_string(k % 16));
        engine("set mapIds " + std::to_string(k) + " " + std::to_string(int(ids[k])));
        engine("set outputDelays " + std::to_string(k) + " " + std::to_string(k * 125));
    }
    for (int outputs : {8, 16, 24})
        for (int rev : {5, 6}) {
            unit(outputs == 8 ? 8 : 16, outputs, rev);
            setupDl s;
            show(s);
            pressControl(s, s.controls, setupDl::idInDelay + 1);
            if (outputs == 24) {
                pressControl(s, s.controls, setupDl::idOutPage3);
                pressControl(s, s.controls, setupDl::idInPage2);
            }
            // One selection at a time: an input on revision 5, an output on 6.
            if (rev > 5)
                pressControl(s, s.controls, setupDl::idOutDelay + 2);
            const QImage img = gallery::grab(&s, QStringLiteral("setup_dl_%1out_rev%2").arg(outputs).arg(rev));
            SCOPED_TRACE(testing::Message() << outputs << " outputs, revision " << rev);
            // A selected value box shows the grey gradient, the others are white.
            const auto white = [&](int id) {
                const QRect r = s.controls.rect(id);
                // The pixel is sampled 6 pixels below the box's top edge at its centre.
                return img.pixelColor(r.center().x(), r.top() + 6) == QColor(Qt::white);
            };
            // With 24 outputs, the output page 3 press clears the input selection, and the input
            // page press that follows has nothing to keep. On revision 6 the output box press
            // replaces the input selection.
            const int chosenInput = outputs == 24 || rev > 5 ? -1 : 1;
            const int chosenOutput = rev > 5 ? 2 : -1;
            for (int k = 0; k < 8; ++k) {
                EXPECT_EQ(white(setupDl::idInDelay + k), k != chosenInput) << "input box " << k;
                EXPECT_EQ(white(setupDl::idOutDelay + k), k != chosenOutput) << "output box " << k;
            }
            // The totals line stays on the screen: one total for 8 outputs,
            // two group totals (a longer line) otherwise.
            const int line = pixelCount::inkWidth(img, QRect(0, 398, 800, 22), Qt::black);
            EXPECT_LT(20 + line, 790);
            EXPECT_GT(line, outputs == 8 ? 400 : 600);
        }
}

} // namespace
