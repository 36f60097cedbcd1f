// The AES67 streams screen: the routing entry arithmetic at both rates and
// the stream notice numbered from 1; the knob clamped against the source
// count; a rate drop with the fourth stream current touching nothing past
// entry 23 (the block's guard page makes any overrun fault); no source
// channels; the selector keeping its position; the SDP panel's inside and
// outside taps; keyboard entries; the sample-rate and volume combos;
// pictures.
#include "aes67Fixture.h"

#include "aes67/setupAes67Streams.h"
#include "fieldScript.h"
#include "gallery.h"
#include "pixelCount.h"
#include "widgets/paintKit.h"
#include "widgets/zkCombo.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

using st24 = setupAes67Streams;

// Adds to the AES67 fixture two touch helpers for combo lists and a snapshot of the routing table,
// so each test can compare entries before and after an action.
struct Aes67Streams : aes67Fixture {
    // The centre of row i of an open combo list.
    static QPoint row(const zkCombo& c, int i)
    {
        // Rows start right under the closed box: row i's centre lies (i + 1) box heights below the
        // box top, plus half a height. For a box with top 100 and height 30, row 0 is at y 145 and
        // row 2 at y 205.
        return QPoint(c.box.center().x(), c.box.top() + (i + 1) * c.box.height() + c.box.height() / 2);
    }
    // Chooses item i of a combo by touch.
    void choose(st24& s, int id, int i)
    {
        zkCombo& c = s.controls.combo(id);
        // The first tap must open the list and the row tap must close it again. Asserting both
        // here stops the test at the choice when a list fails to open or stays open.
        tap(s, c.box.center());
        ASSERT_TRUE(c.open);
        tap(s, row(c, i));
        ASSERT_FALSE(c.open);
    }
    static std::vector<int> routes()
    {
        // Copies all 24 entries. That covers three streams of eight channels at 48 kHz and also
        // the 16 entries used by four streams of four at higher rates.
        return std::vector<int>(cf->aes67Routes, cf->aes67Routes + 24);
    }
};

// The entry is stream × channels + channel. At 48000, stream 2 channel 7 gives 2 × 8 + 7 = 23. At
// 48001 there are already four channels, so stream 3 channel 3 gives 3 × 4 + 3 = 15. A rate of 0
// is counted as 48 kHz.
TEST(Aes67Routing, EntryArithmeticAtBothRates)
{
    struct entryCase {
        int rate, stream, channel, entry;
    } cases[] = {
        {48000, 0, 0, 0}, {48000, 1, 0, 8},   {48000, 2, 7, 23}, {48000, 3, 0, -1}, {48000, 2, 8, -1},
        {48000, 0, -1, -1}, {0, 2, 7, 23},    {48001, 3, 3, 15}, {96000, 1, 2, 6},  {96000, 3, 4, -1},
        {96000, -1, 0, -1}, {96000, 5, 3, -1},
    };
    // Stream 5 at four channels would give 5 × 4 + 3 = 23, still inside the table, yet it expects
    // -1. The stream is also held against the number of streams that fits the channel width. A
    // negative index, or a channel at or past the width, gives -1 as well.
    for (const entryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.stream << " " << c.channel);
        EXPECT_EQ(aes67Page::routeEntry(c.stream, c.channel, aes67Page::channelsAt(c.rate)), c.entry);
    }
    // Any rate above 48000, even by one, switches to four streams of four channels.
    EXPECT_EQ(aes67Page::streamsAt(48000), 3);
    EXPECT_EQ(aes67Page::streamsAt(48001), 4);
    EXPECT_EQ(aes67Page::channelsAt(48000), 8);
    EXPECT_EQ(aes67Page::channelsAt(96000), 4);
}

// fieldScript::set parses one "field value" line into a SharedConfig. It returns false with a
// reason when the field, index or value is out of range. The firmware revision takes up to
// 4294967295, the grandmaster id exactly eight bytes of 0 to 255, a route index 0 to 23 and a
// stream index 0 to 3.
TEST(Aes67Standin, ScriptLinesSetTheBoardsFields)
{
    // A block of its own, so the checks below see only what these script lines wrote and nothing
    // left by another test.
    auto block = std::make_unique<SharedConfig>();
    struct scriptCase {
        const char* line;
        bool ok;
    } cases[] = {
        {"aes67SampleRate 96000", true},      {"aes67SrcChans -1", true},
        {"aes67FwRev 4294967295", true},      {"aes67FwRev 4294967296", false},
        {"aes67PtpOffset -9000000000", true}, {"aes67GmId 0 26 255 1 2 3 4 5", true},
        {"aes67GmId 0 26 256 1 2 3 4 5", false}, {"aes67GmId 1 2", false},
        {"aes67Route 23 7", true},            {"aes67Route 24 7", false},
        {"aes67CfgAddr 2 10.0.0", true},      {"aes67Addr 3 1.2.3.4", false},
        {"aes67Stream 3 name Spare feed", true}, {"aes67Stream 4 name X", false},
        {"aes67Stream 1 sdp v=0\\ns=x", true}, {"aes67Stream 1 state 13", true},
        {"aes67Stream 1 colour 3", false},    {"aes67Nothing 1", false},
    };
    for (const scriptCase& c : cases) {
        std::string why;
        EXPECT_EQ(standin::fieldScript::set(block.get(), c.line, &why), c.ok) << c.line;
    }
    EXPECT_EQ(block->aes67SampleRate, 96000);
    EXPECT_EQ(block->aes67SrcChans, -1);
    // Compared through uint32_t so the check holds whichever signedness the field is declared
    // with.
    EXPECT_EQ(uint32_t(block->aes67FwRev), 4294967295u);
    EXPECT_EQ(block->aes67PtpOffset, -9000000000LL);
    EXPECT_EQ(block->aes67GmId[2], 255);
    EXPECT_EQ(block->aes67Routes[23], 7);
    EXPECT_STREQ(block->aes67CfgAddrs[2], "10.0.0");
    EXPECT_STREQ(block->aes67Streams[3].name, "Spare feed");
    // The doubled backslash in the source reaches the script as backslash-n, which is stored as a
    // real line break.
    EXPECT_STREQ(block->aes67Streams[1].sdp, "v=0\ns=x");
    EXPECT_EQ(block->aes67Streams[1].state, 13);
}

TEST_F(Aes67Streams, EnableWinsWhereItsAreaMeetsTheNameButton)
{
    st24 s;
    show(s);
    const int before = cf->aes67Streams[0].enable;
    // The point (362, 130) lies in both the Enable area and the name button, and only Enable acts.
    tap(s, QPoint(362, 130));       // inside both: Enable is tested first
    EXPECT_EQ(cf->aes67Streams[0].enable, before ? 0 : 1);
    EXPECT_TRUE(keyboard == nullptr || !keyboard->isVisible());
    tap(s, QPoint(150, 180));       // the name button's grown area, above routing button 0
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->isVisible());
    // The name button's grown area reaches over routing button 0, yet the tap selects no channel:
    // the name button wins there.
    EXPECT_EQ(s.selectedChannel(), -1);
    typeAndClose("", false);
    // Stream index 0 is named "^AWSTREAM1". One notice comes from the Enable toggle and one from
    // the keyboard closing, even with nothing typed.
    EXPECT_EQ(queue(), (texts{"^AWSTREAM1", "^AWSTREAM1"}));
}

TEST_F(Aes67Streams, SelectorItemsAndTheNoticeNumberedFromOne)
{
    st24 s;
    show(s);
    const zkCombo& sel = s.controls.combo(st24::idSelector);
    // At 48 kHz the selector offers three streams. Each item reads "ID", the index, a colon, three
    // spaces and the stream name.
    ASSERT_EQ(sel.items.size(), 3u);
    EXPECT_EQ(sel.items[0].name, QStringLiteral("ID0:   Screen Main"));
    EXPECT_EQ(sel.items[2].name, QStringLiteral("ID2:   Booth Monitor"));
    choose(s, st24::idSelector, 2);
    EXPECT_EQ(s.currentStream(), 2);
    const int before = cf->aes67Streams[2].enable;
    // With stream 2 current, Enable acts on that stream's record. The two toggles leave it as it
    // was, while each still sends one "^AWSTREAM3".
    tap(s, QPoint(385, 150));
    EXPECT_EQ(cf->aes67Streams[2].enable, before ? 0 : 1);
    tap(s, QPoint(410, 175));      // the grown corner
    EXPECT_EQ(cf->aes67Streams[2].enable, before);
    EXPECT_EQ(queue(), (texts{"^AWSTREAM3", "^AWSTREAM3"}));
}

TEST_F(Aes67Streams, KnobClampedAgainstTheSourceCount)
{
    engine("set aes67SrcChans 16");
    st24 s;
    show(s);
    turn(s, 3);                                     // no channel selected
    // With no channel selected a turn has no entry to edit, so nothing is sent.
    EXPECT_EQ(queue(), texts{});
    // Route 3 is set to 0 before the tap so the selection starts from a known value.
    cf->aes67Routes[3] = 0;
    tap(s, st24::routeRect(3).center());
    ASSERT_EQ(s.selectedChannel(), 3);
    struct knobCase {
        int before, delta, after;
    // A value stored out of range steps from the source it shows (40 of 16
    // shows 9): 40 turned by one gives the tenth source, not the last.
    } cases[] = {{0, 2, 2}, {2, 100, 15}, {15, 1, 15}, {15, -100, 0}, {0, -1, 0}, {40, 0, 8}, {40, 1, 9},
                 {-7, 1, 0}, {INT_MIN, 1, 1}, {INT_MAX, -1, 14}};
    texts expected;
    // With 16 sources the range is 0 to 15, so 2 + 100 stops at 15 and 15 - 100 at 0. The
    // out-of-range cases fit a value first reduced by the C++ remainder, which keeps the sign. 40
    // % 16 = 8, so a zero turn stores 8. INT_MIN % 16 = 0, so one step gives 1. INT_MAX % 16 = 15,
    // so minus one gives 14. -7 stays -7, and -6 clamps to 0.
    for (const knobCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.delta);
        cf->aes67Routes[3] = c.before;
        turn(s, c.delta);
        EXPECT_EQ(cf->aes67Routes[3], c.after);
        // Every turn sends one "^AWROUTE", even when the clamp leaves the value as it was (15 + 1,
        // 0 - 1). queue() returns everything sent so far, so the expected list grows with each
        // case.
        expected.push_back("^AWROUTE");
        EXPECT_EQ(queue(), expected);
    }
    cf->aes67Routes[3] = 1;
    // The text is one-based: a stored 1 reads "2".
    EXPECT_EQ(s.routeText(3), QStringLiteral("2"));
    // With 8 sources a stored 9 shows as 2.
    cf->aes67SrcChans = 8;
    cf->aes67Routes[3] = 9;
    EXPECT_EQ(s.routeText(3), QStringLiteral("2"));
}

TEST_F(Aes67Streams, RoutingTapsSelectTheHigherChannelInOverlaps)
{
    st24 s;
    show(s);
    struct tapCase {
        QPoint at;
        int channel;
    } cases[] = {{{221, 215}, 1}, {{150, 185}, 0}, {{229, 249}, 1}, {{649, 215}, 7}, {{650, 215}, 7}};
    // Points in the overlap of two routing buttons select the higher channel. x 649 and x 650 both
    // fall to channel 7, the last one at 48 kHz.
    for (const tapCase& c : cases) {
        tap(s, c.at);
        EXPECT_EQ(s.selectedChannel(), c.channel) << c.at.x();
    }
    // Another stream keeps the channel index; the knob edits that stream's entry.
    tap(s, st24::routeRect(2).center());
    choose(s, st24::idSelector, 1);
    EXPECT_EQ(s.selectedChannel(), 2);
    const int before = cf->aes67Routes[10];
    turn(s, 1);
    // Stream 1, channel 2 at eight channels is entry 1 × 8 + 2 = 10. The expected value allows for
    // the clamp at the last source.
    EXPECT_EQ(cf->aes67Routes[10], std::min(before + 1, cf->aes67SrcChans - 1));
}

TEST_F(Aes67Streams, RateDropWithTheFourthStreamCurrentTouchesNothingPastEntry23)
{
    followEngine();
    engine("set aes67SampleRate 96000");
    st24 s;
    show(s);
    // At 96 kHz there are four streams of four channels. With stream 3 and channel 3 chosen, one
    // turn edits entry 3 × 4 + 3 = 15.
    ASSERT_EQ(s.streamCount(), 4);
    choose(s, st24::idSelector, 3);
    ASSERT_EQ(s.currentStream(), 3);
    tap(s, st24::routeRect(3).center());
    ASSERT_EQ(s.selectedChannel(), 3);
    turn(s, 1);                                   // entry 15
    const std::vector<int> before = routes();

    // Painting between the engine's write and its refresh request uses the
    // counts of the last refresh.
    engine("set aes67SampleRate 48000");
    // Mixing the new width of eight with the old stream 3 would put channel 3 on entry 3 × 8 + 3 =
    // 27, past the 24-entry table.
    picture(s);
    engine("changed");
    // The screen drops to three streams only after "changed", so the test waits for the count
    // rather than reading it at once.
    ASSERT_TRUE(waitFor([&] { return s.streamCount() == 3; }));
    EXPECT_LT(s.currentStream(), 3) << "the current stream follows the selector";
    EXPECT_EQ(s.currentStream(), s.controls.combo(st24::idSelector).getValue(s.controls.combo(st24::idSelector).current));
    picture(s);
    // Selecting every channel of the current stream and turning it up and down touches only that
    // stream's entries. Entries 8 to 23 belong to streams 1 and 2 at 48 kHz and must match the
    // snapshot.
    for (int c = 0; c < 8; ++c) {
        tap(s, st24::routeRect(c).center());
        turn(s, 1);
        turn(s, -1);
    }
    picture(s);
    EXPECT_EQ(cf->aes67SampleRate, 48000);
    EXPECT_EQ(cf->aes67SrcChans, 16);
    const std::vector<int> after = routes();
    for (int e = 8; e < 24; ++e)
        EXPECT_EQ(after[e], before[e]) << e;   // stream 0 only was edited
}

TEST_F(Aes67Streams, NoSourceChannels)
{
    // A zero and a negative source count both mean no sources. The knob leaves every entry alone,
    // every route reads "-", and neither the selection nor the turns send anything.
    for (int src : {0, -1}) {
        SCOPED_TRACE(src);
        engine("set aes67SrcChans " + std::to_string(src));
        st24 s;
        show(s);
        tap(s, st24::routeRect(0).center());
        const std::vector<int> before = routes();
        turn(s, 1);
        turn(s, -3);
        EXPECT_EQ(routes(), before);
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(s.routeText(c), QStringLiteral("-"));
        picture(s);
    }
    EXPECT_EQ(queue(), texts{});
}

TEST_F(Aes67Streams, SelectorKeepsItsPositionAcrossRefreshes)
{
    followEngine();
    st24 s;
    show(s);
    choose(s, st24::idSelector, 1);
    engine("set aes67Stream 1 name Renamed");
    engine("changed");
    // The rename reaches the selector only after "changed". The test waits for the item's new name
    // before checking that the position stayed on item 1.
    ASSERT_TRUE(waitFor([&] {
        return s.controls.combo(st24::idSelector).items[1].name == QStringLiteral("ID1:   Renamed");
    }));
    EXPECT_EQ(s.controls.combo(st24::idSelector).current, 1u);
    EXPECT_EQ(s.currentStream(), 1);
    // The rate rises: the fourth stream is offered, the position stays.
    engine("set aes67SampleRate 96000");
    engine("changed");
    ASSERT_TRUE(waitFor([&] { return s.controls.combo(st24::idSelector).items.size() == 4u; }));
    EXPECT_EQ(s.currentStream(), 1);
    EXPECT_EQ(s.channelsPerStream(), 4);
}

TEST_F(Aes67Streams, SdpPanelInsideAndOutsideTaps)
{
    // The doubled backslashes reach the script as backslash-n and become line breaks in the stored
    // SDP text.
    engine("set aes67Stream 0 sdp v=0\\ns=First line\\na=last");
    st24 s;
    show(s);
    // The tap at (700, 80) shows the SDP panel.
    tap(s, QPoint(700, 80));
    ASSERT_TRUE(s.sdpShown());
    tap(s, st24::routeRect(0).center());      // left of the panel: acts, panel stays
    EXPECT_EQ(s.selectedChannel(), 0);
    EXPECT_TRUE(s.sdpShown());
    tap(s, QPoint(250, 100));                   // its corner: hides
    EXPECT_FALSE(s.sdpShown());
    tap(s, QPoint(630, 45));                    // View SDP's grown corner
    ASSERT_TRUE(s.sdpShown());
    tap(s, QPoint(749, 399));
    EXPECT_FALSE(s.sdpShown());
    // Showing and hiding the panel and selecting a channel send no notice.
    EXPECT_EQ(queue(), texts{});
}

TEST_F(Aes67Streams, KeyboardEntriesAndAutoConf)
{
    engine("set aes67Stream 0 autoConf 1");
    st24 s;
    show(s);
    tap(s, QPoint(590, 150));                   // address hidden: nothing
    tap(s, QPoint(730, 150));
    // With AutoConf on, neither the address nor the port opens the keyboard, and a paint does not
    // bring the address box back.
    EXPECT_TRUE(keyboard == nullptr || !keyboard->isVisible());
    EXPECT_FALSE(s.controls.isVisible(st24::idAddress));
    picture(s);
    EXPECT_FALSE(s.controls.isVisible(st24::idAddress));
    tap(s, QPoint(465, 150));                   // AutoConf off
    EXPECT_EQ(cf->aes67Streams[0].autoConf, 0);
    picture(s);
    // The address box returns only with the next paint after AutoConf is turned off.
    EXPECT_TRUE(s.controls.isVisible(st24::idAddress));

    struct entryCase {
        QPoint at;
        const char* title;
        const char* typed;
        bool ok;
    } cases[] = {
        {{200, 150}, "Stream Name", "Main Left Right", true},
        {{590, 150}, "Address", "239.1.1.1", false},
        {{730, 150}, "Port", "123456789012", true},
    };
    for (const entryCase& c : cases) {
        SCOPED_TRACE(c.title);
        tap(s, c.at);
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(keyboard->title, QLatin1String(c.title));
        // While the keyboard is open, the screen holds the notice it will send for stream index 0.
        EXPECT_EQ(s.pendingKey(), "^AWSTREAM1");
        typeAndClose(c.typed, c.ok);
    }
    EXPECT_STREQ(cf->aes67Streams[0].name, "Main Left Right");
    // The address entry closes without OK, so the address keeps its earlier value. The port keeps
    // only the first nine of the twelve digits typed.
    EXPECT_STREQ(cf->aes67Streams[0].address, "239.69.10.1");
    EXPECT_STREQ(cf->aes67Streams[0].port, "123456789");
    // One notice comes from the AutoConf toggle and one from each keyboard closing, the address
    // entry included.
    EXPECT_EQ(queue(), (texts{"^AWSTREAM1", "^AWSTREAM1", "^AWSTREAM1", "^AWSTREAM1"}));
}

TEST_F(Aes67Streams, RateAndVolumeCombos)
{
    followEngine();
    st24 s;
    show(s);
    // Item 1 of the rate list is 96000. Each combo change sends its own notice, rate first.
    choose(s, st24::idRate, 1);
    EXPECT_EQ(cf->aes67SampleRate, 96000);
    choose(s, st24::idVolMode, 1);
    EXPECT_EQ(cf->aes67VolMode, 1);
    EXPECT_EQ(queue(), (texts{"^AWSAMPLERATE", "^AES67VOLMODE"}));
    s.changed();
    // s.changed() rebuilds the selector for the new rate, now four streams.
    EXPECT_EQ(s.controls.combo(st24::idSelector).items.size(), 4u);
    // A rate without an item leaves the combo's choice.
    engine("set aes67SampleRate 44100");
    s.changed();
    // 44100 has no item, so the rate list stays on 96000. The stream count follows the rate as
    // 48000 or below: three streams.
    EXPECT_EQ(s.controls.combo(st24::idRate).current, 1u);
    EXPECT_EQ(s.streamCount(), 3);
}

TEST_F(Aes67Streams, Pictures)
{
    engine("set aes67Stream 1 autoConf 0");
    st24 s;
    show(s);
    const QColor white(Qt::white), background(96, 176, 176);
    const QColor dim = paintKit::colour(paintKit::role::dim);
    // A point of a route box clear of its digit.
    const auto inside = [](int c) { return st24::routeRect(c).topLeft() + QPoint(5, 5); };
    const QPoint fifth = inside(4);
    const QImage at48 = gallery::grab(&s, "aes67_streams_48000");
    // Before any choice the fifth route is not white, and at 48 kHz the eighth route is drawn over
    // the background.
    EXPECT_NE(at48.pixelColor(fifth), white) << "no route chosen yet";
    EXPECT_NE(at48.pixelColor(inside(7)), background) << "eight routes at 48 kHz";
    tap(s, st24::routeRect(4).center());
    const QImage chosen = gallery::grab(&s, "aes67_streams_channel_selected");
    EXPECT_EQ(chosen.pixelColor(fifth), white) << "the chosen route is white";
    EXPECT_NE(chosen.pixelColor(inside(3)), white);
    tap(s, QPoint(700, 80));
    const QImage sdp = gallery::grab(&s, "aes67_streams_sdp");
    const QRect panel = st24::sdpPanel();
    // The open SDP panel is mostly the dim colour. The tap at (500, 300) then closes it before the
    // rate change.
    EXPECT_TRUE(pixelCount::mostly(sdp, panel, dim)) << "the SDP panel";
    tap(s, QPoint(500, 300));
    engine("set aes67SampleRate 96000");
    s.changed();
    choose(s, st24::idSelector, 1);
    const QImage at96 = gallery::grab(&s, "aes67_streams_96000");
    EXPECT_FALSE(pixelCount::mostly(at96, panel, dim)) << "the SDP panel closed";
    // At 96 kHz only four routes are drawn, so the fifth route's point shows background while the
    // fourth's does not.
    EXPECT_EQ(at96.pixelColor(fifth), background) << "four routes at 96 kHz";
    EXPECT_NE(at96.pixelColor(inside(3)), background);
    // No changed() follows: the dash comes from the source count read when the picture is painted.
    engine("set aes67SrcChans 0");
    const QImage none = gallery::grab(&s, "aes67_streams_no_sources");
    // A route without sources reads "-": one short stroke, no digit.
    const QRect firstRoute = st24::routeRect(0).adjusted(2, 2, -2, -2);
    // A digit leaves more than 15 black pixels in the inset box, while the dash leaves fewer than
    // 10.
    EXPECT_GT(pixelCount::pixelsOf(at96, firstRoute, Qt::black), 15) << "a digit";
    EXPECT_LT(pixelCount::pixelsOf(none, firstRoute, Qt::black), 10) << "a dash";
    const zkCombo& selector = s.controls.combo(st24::idSelector);
    tap(s, selector.box.center());
    const QImage open = gallery::grab(&s, "aes67_streams_selector_open");
    // The inset skips the closed box and the list's edges, so only the rows are counted.
    const QRect list = selector.dropRect.adjusted(10, selector.box.height() + 5, -10, -5);
    EXPECT_TRUE(pixelCount::mostly(open, list, dim)) << "the open list";
}

} // namespace
