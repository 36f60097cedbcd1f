// Source selection: stepping the Digital and NonSync variants for 16- and
// 8-channel units, "^SOURCE" on every touch, the HDMI input wrap, the
// microphone power where it is allowed, the boards, the processor texts and
// the pictures.
#include "gallery.h"
#include "pixelCount.h"
#include "screenFixture.h"
#include "setup/setupSrc.h"

#include <algorithm>
#include <memory>

namespace {

// Each test sends its unit settings through the engine before the screen is built, so the screen
// starts from that state; the queue is never cleared between cases, so counts are compared with a
// value taken first.
struct SourceSelection : screenFixture {
    std::unique_ptr<setupSrc> screen;

    void build()
    {
        // Replacing the pointer destroys any screen left from an earlier case before the new one
        // is shown.
        screen = std::make_unique<setupSrc>();
        show(*screen);
    }
    void TearDown() override
    {
        // The screen is destroyed before the base fixture's teardown runs.
        screen.reset();
        screenFixture::TearDown();
    }
    // Taps the centre of the part's rectangle, so a test depends only on where the screen reports
    // the part to be.
    void touch(setupSrc::part b) { tap(*screen, screen->rect(b).center()); }
    int sent(const std::string& text)
    {
        const texts q = queue();
        // Counts only exact matches, over everything queued since the fixture started, not just
        // since the last build.
        return int(std::count(q.begin(), q.end(), text));
    }
    // Sets the unit and shows the screen afresh.
    void unit(const std::vector<std::string>& lines)
    {
        for (const std::string& l : lines)
            engine(l);
        // The build comes after every engine line, so none of them reaches an already built
        // screen.
        build();
    }
};

} // namespace

// Starting from source 1 on a 16-channel unit, each Digital touch steps 6, 7, 8, 9, 10 and then
// wraps to 6, with the button's two-line text following the variant.
TEST_F(SourceSelection, DigitalStepsThroughFiveVariantsOnSixteenChannels)
{
    unit({"set numChans 16", "set source 1"});
    const struct {
        int source;
        const char* text;
    } steps[] = {
        {6, "Digital\nCh: 1->16"}, {7, "Digital\nCh: 1->8"}, {8, "Digital\nCh: 9->16"},
        {9, "Digital\nCh: 1,2"},   {10, "Digital\nCh: 9,10"}, {6, "Digital\nCh: 1->16"},
    };
    int n = 0;
    for (const auto& s : steps) {
        touch(setupSrc::digital);
        ++n;
        // ASSERT stops at the first wrong source, so the text is never checked against a state the
        // step did not reach.
        ASSERT_EQ(cf->source, s.source) << "touch " << n;
        picture(*screen);
        EXPECT_EQ(screen->text(setupSrc::digital), s.text) << "touch " << n;
    }
    // Six touches, six "^SOURCE" notices: every step sends one, the wrap included.
    EXPECT_EQ(sent("^SOURCE"), 6);

    // Dig9->16, Analog, then Digital again: the variant shown last.
    engine("set source 8");
    // After the engine moves the unit to 8, a repaint lets the Digital button show that variant,
    // so Analog followed by Digital brings back 8 rather than restarting at 6.
    picture(*screen);
    touch(setupSrc::analog);
    EXPECT_EQ(cf->source, 1);
    touch(setupSrc::digital);
    EXPECT_EQ(cf->source, 8);
}

// On 8 channels, Digital alternates between 7 and 9: from 7 it goes to 9, from 9 back to 7, and
// from any other source (1, 6, 8, 10 or 14) it goes to 7.
TEST_F(SourceSelection, DigitalAlternatesOnEightChannels)
{
    const struct {
        int from, to;
    } cases[] = {{1, 7}, {7, 9}, {9, 7}, {6, 7}, {8, 7}, {10, 7}, {14, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        unit({"set numChans 8", "set source " + std::to_string(c.from)});
        const int before = sent("^SOURCE");
        touch(setupSrc::digital);
        EXPECT_EQ(cf->source, c.to);
        EXPECT_EQ(sent("^SOURCE"), before + 1);
    }
}

// NonSync toggles between sources 2 and 3, and the button keeps the variant it showed last: after
// 2, 3, 2, 3 and then Analog it still reads "NonSync2", so the next touch gives 3.
TEST_F(SourceSelection, NonSyncTogglesAndRemembersItsVariant)
{
    unit({"set source 2"});
    touch(setupSrc::nonSync);
    EXPECT_EQ(cf->source, 3);
    touch(setupSrc::nonSync);
    EXPECT_EQ(cf->source, 2);
    touch(setupSrc::nonSync);
    EXPECT_EQ(cf->source, 3);
    touch(setupSrc::analog);
    EXPECT_EQ(cf->source, 1);
    picture(*screen);
    EXPECT_EQ(screen->text(setupSrc::nonSync), "NonSync2\nL/R");
    touch(setupSrc::nonSync);
    EXPECT_EQ(cf->source, 3) << "NonSync2 was shown last";
    // Four NonSync touches and one Analog touch give five notices.
    EXPECT_EQ(sent("^SOURCE"), 5);
}

// Optical needs the k618 board and moves to 5, HDMI needs the HDMI board and moves to 14; without
// its board, and for Processor and Decoder even with both boards, a touch leaves source 1 and
// sends nothing.
TEST_F(SourceSelection, EveryTouchSendsTheSourceAndBoardsDecideTwoButtons)
{
    const struct {
        setupSrc::part button;
        int k618, hdmiBoard;
        int source;       // afterwards; 1 = unchanged
        bool sends;
    } cases[] = {
        {setupSrc::analog, 0, 0, 1, true},     {setupSrc::mic, 0, 0, 4, true},
        {setupSrc::toslinkA, 0, 0, 11, true},  {setupSrc::toslinkB, 0, 0, 12, true},
        {setupSrc::spdif, 0, 0, 13, true},     {setupSrc::optical, 1, 0, 5, true},
        {setupSrc::optical, 0, 1, 1, false},   {setupSrc::hdmi, 0, 1, 14, true},
        {setupSrc::hdmi, 1, 0, 1, false},      {setupSrc::processor, 1, 1, 1, false},
        {setupSrc::decoder, 1, 1, 1, false},
    };
    for (const auto& c : cases) {
        // Each case's message is the button number followed by the two board flags.
        SCOPED_TRACE(testing::Message() << int(c.button) << " " << c.k618 << c.hdmiBoard);
        unit({"set source 1", "set k618Present " + std::to_string(c.k618),
              "set hdmiBoardPresent " + std::to_string(c.hdmiBoard)});
        const int before = sent("^SOURCE");
        touch(c.button);
        EXPECT_EQ(cf->source, c.source);
        EXPECT_EQ(sent("^SOURCE"), before + (c.sends ? 1 : 0));
    }
}

// The HDMI input steps up by one until 4; a touch at 4, or from a value outside 0 to 4 such as 9
// or -3, goes to 0, shown as "Off". Every touch sends one "^HDMIINPUT".
TEST_F(SourceSelection, HdmiInputWrapsAfterFour)
{
    const struct {
        int from, to;
        const char* text;
    } cases[] = {{0, 1, "1"}, {3, 4, "4"}, {4, 0, "Off"}, {9, 0, "Off"}, {-3, 0, "Off"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        unit({"set source 1", "set hdmiInput " + std::to_string(c.from)});
        const int before = sent("^HDMIINPUT");
        touch(setupSrc::hdmiInput);
        EXPECT_EQ(cf->hdmiInput, c.to);
        EXPECT_EQ(sent("^HDMIINPUT"), before + 1);
        picture(*screen);
        EXPECT_EQ(screen->text(setupSrc::hdmiInput), c.text);
    }
}

// Microphone power toggles only for sources 2, 3 and 4; for every other source a touch changes
// nothing and sends no "^MICPWR".
TEST_F(SourceSelection, MicPowerOnlyForNonSyncAndMicSources)
{
    const struct {
        int source;
        bool toggles;
    } cases[] = {{4, true}, {2, true}, {3, true}, {1, false}, {5, false}, {11, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        unit({"set micPower 0", "set source " + std::to_string(c.source)});
        const int before = sent("^MICPWR");
        touch(setupSrc::micPower);
        EXPECT_EQ(cf->micPower, c.toggles ? 1 : 0);
        EXPECT_EQ(sent("^MICPWR"), before + (c.toggles ? 1 : 0));
        if (c.toggles) {
            picture(*screen);
            EXPECT_EQ(screen->text(setupSrc::micPower), "MicPower\nOn");
            // A second touch proves the same button also turns the power back off.
            touch(setupSrc::micPower);
            EXPECT_EQ(cf->micPower, 0);
        }
    }
}

// The processor's second line depends on the source and, for sources 2 and 3, on nsRoute, and for
// source 4 on micRoute; the decoder box is drawn for 9, 11 and 14 but not for 1 to 7 or 0.
TEST_F(SourceSelection, ProcessorTextAndDecoderBySource)
{
    const struct {
        int source, nsRoute, micRoute;
        const char* text;
        bool decoder;
    } cases[] = {
        {1, 0, 0, "Processor\nCh: 1->8", false},    {2, 1, 0, "Processor\nL,R", false},
        {2, 4, 0, "Processor\nMatrix", false},      {3, 3, 0, "Processor\nL,R,Ls,Rs", false},
        {3, 9, 0, "Processor\nCh: 1->2", false},    {4, 0, 3, "Processor\nCenter", false},
        {4, 0, 1, "Processor\nLs,Rs", false},       {4, 0, 7, "Processor\nCh: 1->16", false},
        {5, 0, 0, "Processor\nCh: 1->8", false},    {6, 0, 0, "Processor\nCh: 1->16", false},
        {7, 0, 0, "Processor\nCh: 1->8", false},    {9, 0, 0, "Processor\nCh: 1->8", true},
        {11, 0, 0, "Processor\nCh: 1->8", true},    {14, 0, 0, "Processor\nCh: 1->8", true},
        {0, 0, 0, "Processor\nCh: 1->16", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        unit({"set source " + std::to_string(c.source), "set nsRoute " + std::to_string(c.nsRoute),
              "set micRoute " + std::to_string(c.micRoute)});
        const QImage img = picture(*screen);
        EXPECT_EQ(screen->text(setupSrc::processor), c.text);
        // The decoder box's fill shows inside its rectangle only when drawn.
        const QRect inner = screen->rect(setupSrc::decoder).adjusted(4, 4, -4, -40);
        const QColor fill = st.theme->generalBackgroundFormatsLite;
        EXPECT_EQ(pixelCount::pixelsOf(img, inner, fill, 6) > inner.width() * 4, c.decoder);
    }
}

TEST_F(SourceSelection, Pictures)
{
    // Per unit: the row the connector leaves from, the processor's second
    // line, and which of the decoder, the microphone power and the optical
    // button are drawn.
    const struct {
        const char* name;
        std::vector<std::string> unit;
        int row;
        const char* feeds;
        bool decoder, micPower, optical;
    } cases[] = {
        {"setupSrc_analog", {"set source 1"}, 27, "Ch: 1->8", false, false, true},
        {"setupSrc_nonSyncMicPower", {"set source 2", "set micPower 1", "set nsRoute 3"}, 72, "L,R,Ls,Rs", false, true, true},
        {"setupSrc_digital", {"set source 6", "set numChans 16"}, 215, "Ch: 1->16", false, false, true},
        {"setupSrc_dig1to8", {"set source 7"}, 215, "Ch: 1->8", false, false, true},
        {"setupSrc_dig9to16", {"set source 8"}, 215, "Ch: 1->8", false, false, true},
        {"setupSrc_dig12Decoder", {"set source 9"}, 215, "Ch: 1->8", true, false, true},
        {"setupSrc_dig910Decoder", {"set source 10"}, 215, "Ch: 1->8", true, false, true},
        {"setupSrc_noOpticalBoard", {"set source 11", "set k618Present 0", "set hdmiBoardPresent 1"}, 260, "Ch: 1->8", true, false, false},
    };
    const QColor line = st.theme->generalLine, text = st.theme->generalText, fill = st.theme->generalBackgroundFormatsLite;
    // A box counts as drawn when fill covers more than half of its interior, inset by 4 px per
    // side: for a 100 by 60 box that interior is 92 by 52 = 4784 pixels, so more than 2392 are
    // needed.
    const auto drawn = [&fill](const QImage& img, QRect r) {
        return pixelCount::pixelsOf(img, r.adjusted(4, 4, -4, -4), fill, 6) * 2 > (r.width() - 8) * (r.height() - 8);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both boards and HDMI input 2 are set before each case's own lines, so a case such as the
        // no-optical one can override them.
        engine("set k618Present 1");
        engine("set hdmiBoardPresent 1");
        engine("set hdmiInput 2");
        unit(c.unit);
        const QImage img = gallery::grab(screen.get(), c.name);
        // Between the source buttons and the bend, the connector is the one
        // line that crosses x 340.
        EXPECT_EQ(pixelCount::pixelsOf(img, QRect(340, 0, 1, 420), line, 6), 1);
        EXPECT_EQ(img.pixelColor(340, c.row).name(), line.name());
        const QRect processor = screen->rect(setupSrc::processor);
        // The band is 18 px tall, starts just below the processor box's centre and is inset 2 px
        // on each side.
        const QRect secondLine(processor.left() + 2, processor.center().y() + 1, processor.width() - 4, 18);
        // The ink measured in the band must be within 5 px of the width the case's text should
        // take.
        EXPECT_NEAR(pixelCount::inkWidth(img, secondLine, text), pixelCount::textWidth(c.feeds, 15), 5);
        EXPECT_EQ(drawn(img, screen->rect(setupSrc::decoder)), c.decoder);
        EXPECT_EQ(drawn(img, screen->rect(setupSrc::micPower)), c.micPower);
        EXPECT_EQ(drawn(img, screen->rect(setupSrc::optical)), c.optical);
    }
}
