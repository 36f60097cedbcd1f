// Framing of the engine link without a socket: outbound frames, inbound
// assembly from any split of the byte stream, and knob-byte summing.
#include "core/frameAssembler.h"
#include "core/zkNet.h"
#include "linkBytes.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

using linkBytes::frame;
using linkBytes::le32;
using linkBytes::textFrame;

namespace {

// Type and text of one dispatched frame, so whole sequences can be compared.
struct seen {
    uint32_t type;
    std::string text;   // the command text, or "<n bytes>" for other types
    bool operator==(const seen& o) const { return type == o.type && text == o.text; }
};

std::ostream& operator<<(std::ostream& os, const seen& s)
{
    return os << s.type << ":" << s.text;
}

// Feeds the stream in pieces of the given size; returns the frames seen and
// whether a framing error stopped it.
std::vector<seen> assemble(const std::string& stream, size_t piece, bool* ok = nullptr)
{
    // The last piece may be shorter than the rest, and feeding stops at the first false return
    // from feed.
    frameAssembler a;
    std::vector<seen> out;
    auto sink = [&](const inboundFrame& f) {
        std::string text;
        if (!frameAssembler::text(f, &text))
            text = "<" + std::to_string(f.length) + " bytes>";
        out.push_back({f.type, text});
    };
    bool good = true;
    for (size_t pos = 0; pos < stream.size() && good; pos += piece)
        good = a.feed(stream.data() + pos, std::min(piece, stream.size() - pos), sink);
    if (ok)
        *ok = good;
    return out;
}

} // namespace

// Every frame is 136 bytes: an 8-byte header of type 1027 and length 136, then 128 bytes of text.
// Text is cut at 127 characters so at least one NUL remains, and everything after it must be zero.
TEST(Frames, OutboundFrameIsFixedSizeAndCutsTheText)
{
    struct row {
        std::string text;
        std::string carried;
    };
    const row rows[] = {
        {"MONITORLEVEL", "MONITORLEVEL"},
        {"", ""},
        {std::string(300, 'x'), std::string(127, 'x')},
        {std::string(127, 'y'), std::string(127, 'y')},
    };
    for (const auto& r : rows) {
        char f[zkNet::frameSize];
        // Prefilling with a nonzero byte exposes any byte that buildFrame leaves unwritten.
        memset(f, 0x55, sizeof f);
        zkNet::buildFrame(r.text, f);
        EXPECT_EQ(std::string(f, 8), le32(1027) + le32(136));
        EXPECT_EQ(std::string(f + 8), r.carried);
        for (int i = 8 + int(r.carried.size()); i < zkNet::frameSize; ++i)
            ASSERT_EQ(f[i], 0) << "byte " << i << " after the text";
    }
}

TEST(Frames, StreamIsAssembledWhateverItsSplit)
{
    // A type-0 "long header" carries 8 more bytes before its text. Counted lengths include the
    // header: 8201 with a 2040-byte body gives 2048, and 77 with "junk" gives 12.
    const std::string stream =
        textFrame("STS READY") +                          // 18 bytes
        frame(1027, "PROJ 2") +                           // no NUL: text ends with the frame
        frame(0, "12345678CONFIGCHANGED") +               // long header
        frame(0, "12345678") +                            // long header, 16 bytes: empty
        frame(0, "1234") +                                // long header, shorter still
        frame(1027, "") +                                 // bare header
        frame(8201, std::string(2040, '\x7f')) +          // analyser announcement, 2048
        frame(77, "junk") +                               // unknown type
        frame(1027, std::string("GUI EQ\0GUI BACK", 15)); // text stops at its NUL
    const std::vector<seen> want = {
        {1027, "STS READY"}, {1027, "PROJ 2"}, {0, "CONFIGCHANGED"}, {0, ""}, {0, ""},
        {1027, ""}, {8201, "<2048 bytes>"}, {77, "<12 bytes>"}, {1027, "GUI EQ"},
    };
    // The piece sizes cover a byte at a time, splits inside headers, exactly one header, a split
    // across frames and the whole stream at once.
    for (size_t piece : {size_t(1), size_t(3), size_t(8), size_t(137), size_t(4096)}) {
        SCOPED_TRACE(piece);
        bool ok;
        EXPECT_EQ(assemble(stream, piece, &ok), want);
        EXPECT_TRUE(ok);
    }
}

TEST(Frames, BadLengthStopsTheStreamAndDispatchesNothingOfIt)
{
    struct row {
        const char* what;
        int length;
    };
    // Lengths below the 8-byte header or above 2048 are refused, and -2 marks 2^32-1. PROJ 1
    // before the bad header is dispatched and PROJ 2 after it never is, whatever the split.
    const row rows[] = {{"length 0", 0}, {"length 7", 7}, {"length 2049", 2049},
                        {"length 4096", 4096}, {"length 2^32-1", -2}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        uint32_t length = r.length == -2 ? 0xffffffffu : uint32_t(r.length);
        std::string bad = le32(1027) + le32(length);
        std::string stream = textFrame("PROJ 1") + bad + textFrame("PROJ 2");
        for (size_t piece : {size_t(1), size_t(4096)}) {
            bool ok;
            std::vector<seen> got = assemble(stream, piece, &ok);
            EXPECT_FALSE(ok);
            EXPECT_EQ(got, (std::vector<seen>{{1027, "PROJ 1"}}));
        }
    }
    bool ok;
    // The limit is inclusive: 8 + 2040 = 2048 is accepted even when fed in 5-byte pieces.
    EXPECT_EQ(assemble(frame(1027, std::string(2040, 'a')), 5, &ok).size(), 1u) << "2048 is allowed";
    EXPECT_TRUE(ok);
}

TEST(Frames, ResetDropsAPartFrame)
{
    frameAssembler a;
    std::vector<std::string> texts;
    auto sink = [&](const inboundFrame& f) {
        std::string t;
        frameAssembler::text(f, &t);
        texts.push_back(t);
    };
    std::string first = textFrame("PROJ 1");
    // Eleven bytes stop partway through the first frame, which leaves the assembler mid-frame.
    EXPECT_TRUE(a.feed(first.data(), 11, sink));
    EXPECT_TRUE(a.midFrame());
    a.reset();
    EXPECT_FALSE(a.midFrame());
    std::string second = textFrame("PROJ 2");
    // After reset the next frame is read from its own start, so only PROJ 2 is seen.
    EXPECT_TRUE(a.feed(second.data(), second.size(), sink));
    EXPECT_EQ(texts, std::vector<std::string>{"PROJ 2"});
}

TEST(Frames, KnobBytesSumToOneSignedStep)
{
    struct row {
        std::vector<unsigned char> bytes;
        int step;
    };
    // The bytes are summed modulo 256 and the result is read as a signed byte. For example, 2+255
    // = 257 wraps to 1, and 100+100 = 200 becomes 200-256 = -56.
    const row rows[] = {
        {{2, 255}, 1},
        {{1, 255}, 0},
        {{100, 100}, -56},
        {{255}, -1},
        {{127}, 127},
        {{128}, -128},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 10},
    };
    for (const auto& r : rows)
        EXPECT_EQ(zkNet::knobStep(r.bytes.data(), int(r.bytes.size())), r.step);
}
