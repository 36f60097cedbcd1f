// The stand-in engine's parts on their own: the link codec against
// hand-written bytes, the token file rules, the log's masking, times and
// counted meter requests, and the name table verbs.
#include "standin/authToken.h"
#include "standin/engineLog.h"
#include "standin/frameCodec.h"
#include "standin/nameTables.h"
#include "scratchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>

using namespace standin;

namespace {

// Builds a byte string from small integers, one char per value, so tests can spell frames out byte
// by byte; values above 127 such as 0xff wrap into a signed char.
std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b)
        s.push_back(char(v));
    return s;
}

// A frame header followed by a payload written out by hand.
std::string frame(int type, int length, const std::string& payload)
{
    // The eight-byte header carries the type in its first two bytes and the length in bytes four
    // and five, low byte first, with the rest zero. The length is written as given rather than
    // measured from the payload, so a case can claim more or fewer bytes than it supplies.
    return bytes({type & 0xff, (type >> 8) & 0xff, 0, 0, length & 0xff, (length >> 8) & 0xff, 0, 0}) +
           payload;
}

} // namespace

TEST(StandinCodec, EncodesTheFramesOfTheLink)
{
    // The length counts the header as well: 8 header bytes plus 9 text bytes plus the NUL gives
    // 18, and type 0x0403 is 1027.
    EXPECT_EQ(frameCodec::encodeText("STS READY"),
              bytes({0x03, 0x04, 0, 0, 18, 0, 0, 0}) + "STS READY" + bytes({0}));
    // A long-text frame has type 0 and a 16-byte header whose second half is zero, so "WRN x"
    // gives 16 + 5 + 1 = 22.
    EXPECT_EQ(frameCodec::encodeLongText("WRN x"),
              bytes({0, 0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + "WRN x" + bytes({0}));
    int32_t bands[2] = {-1, 258};
    // Each band is four bytes, low byte first: -1 becomes ff ff ff ff and 258 becomes 02 01 00 00.
    // The length is 8 + 2 × 4 = 16 and the type is 0x2009 (8201), with no trailing NUL.
    EXPECT_EQ(frameCodec::encodeRta(bands, 2),
              bytes({0x09, 0x20, 0, 0, 16, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 2, 1, 0, 0}));

    // Panel frames have a fixed size of 136 bytes, an 8-byte header and a 128-byte body, so 300
    // characters are cut to 127, leaving room for the NUL in the last byte.
    std::string panel = frameCodec::encodePanelText(std::string(300, 'a'));
    ASSERT_EQ(panel.size(), 136u);
    EXPECT_EQ(panel.substr(0, 8), bytes({0x03, 0x04, 0, 0, 136, 0, 0, 0}));
    EXPECT_EQ(panel.substr(8, 127), std::string(127, 'a'));
    EXPECT_EQ(panel[135], 0);

    // Ordinary text is capped at 2048 bytes including its header, so 2039 of the 5000 characters
    // survive, followed by the NUL.
    std::string longest = frameCodec::encodeText(std::string(5000, 'b'));
    EXPECT_EQ(longest.size(), 2048u) << "cut to the largest frame";
    EXPECT_EQ(longest.back(), 0);
}

struct decodeCase {
    const char* name;
    std::string stream;
    std::vector<std::pair<uint32_t, std::string>> frames;  // type, text
    bool ok;
};

// Lets gtest print a failing case by its name instead of dumping the raw stream.
void PrintTo(const decodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class StandinDecode : public testing::TestWithParam<decodeCase> {};

TEST_P(StandinDecode, WholeAndByteByByte)
{
    const decodeCase& c = GetParam();
    // Feeds the same stream whole, a byte at a time and in 7-byte pieces. The frames and the
    // result must not depend on how the stream is split, so partial headers and bodies must be
    // carried between calls.
    for (size_t chunk : {c.stream.size(), size_t(1), size_t(7)}) {
        frameCodec codec;
        std::vector<linkFrame> got;
        bool ok = true;
        // Feeding stops at the first refusal. Frames decoded before the bad header stay in the
        // output, as GoodThenBad expects.
        for (size_t at = 0; at < c.stream.size() && ok; at += chunk)
            ok = codec.feed(c.stream.data() + at, std::min(chunk, c.stream.size() - at), got);
        EXPECT_EQ(ok, c.ok) << "chunk " << chunk;
        ASSERT_EQ(got.size(), c.frames.size()) << "chunk " << chunk;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.frames[i].first);
            EXPECT_EQ(got[i].text, c.frames[i].second);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, StandinDecode,
    testing::Values(
        decodeCase{"PanelFrame", frame(1027, 136, "*REG UPD" + std::string(120, '\0')),
                   {{1027, "*REG UPD"}}, true},
        decodeCase{"NoNulEndsAtFrameEnd", frame(1027, 12, "ABCD"), {{1027, "ABCD"}}, true},
        decodeCase{"LongHeader", frame(0, 20, "xxxxxxxxAB") + bytes({0, 'Z'}), {{0, "AB"}}, true},
        decodeCase{"LongHeaderWithoutText", frame(0, 16, "12345678"), {{0, ""}}, true},
        decodeCase{"OtherTypeHasNoText", frame(8201, 12, "ABCD"), {{8201, ""}}, true},
        decodeCase{"TwoFramesBackToBack", frame(1027, 11, "AB") + bytes({0}) + frame(1027, 10, "CD"),
                   {{1027, "AB"}, {1027, "CD"}}, true},
        decodeCase{"HalfAFrameWaits", frame(1027, 136, "PWOP"), {}, true},
        decodeCase{"TooShort", frame(1027, 4, ""), {}, false},
        decodeCase{"TooLong", frame(1027, 4096, "x"), {}, false},
        decodeCase{"GoodThenBad", frame(1027, 10, "OK") + frame(5, 7, ""), {{1027, "OK"}}, false}),
    [](const testing::TestParamInfo<decodeCase>& i) { return std::string(i.param.name); });

// Once a length has been refused, the codec keeps refusing even well-formed input until reset() is
// called, and it yields nothing in the meantime.
TEST(StandinCodec, StaysRefusingAfterAFramingError)
{
    frameCodec codec;
    std::vector<linkFrame> got;
    std::string bad = frame(1027, 3000, "");
    EXPECT_FALSE(codec.feed(bad.data(), bad.size(), got));
    std::string good = frameCodec::encodePanelText("PWOP");
    EXPECT_FALSE(codec.feed(good.data(), good.size(), got));
    EXPECT_TRUE(got.empty());
    codec.reset();
    EXPECT_TRUE(codec.feed(good.data(), good.size(), got));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "PWOP");
}

// --- token file -------------------------------------------------------------

class StandinToken : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the Xs in place, giving each test its own directory. The token path
        // inside it is then fixed for every case.
        char tmpl[] = "/tmp/standinTokenXXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir = tmpl;
        path = dir + "/zk47.auth";
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    // The stream is a temporary, so the file is flushed and closed before chmod sets the mode
    // under test.
    void writeToken(const std::string& body, mode_t mode)
    {
        std::ofstream(path) << body;
        chmod(path.c_str(), mode);
    }
    std::string dir, path;
};

// Only the first line is the token, and the later line is ignored. Matching is exact and
// case-sensitive: a different case, a character more or less, or an empty string all fail.
TEST_F(StandinToken, AcceptsAPrivateFileWithSixLettersOrDigits)
{
    writeToken("Ab12cD\nsecond line\n", 0600);
    authToken t;
    std::string why;
    ASSERT_TRUE(t.load(path, &why)) << why;
    EXPECT_TRUE(t.matches("Ab12cD"));
    for (const char* wrong : {"ab12cd", "Ab12c", "Ab12cDx", "", "Ab12cE"})
        EXPECT_FALSE(t.matches(wrong)) << wrong;
}

// Every case must fail with a non-empty reason that never contains the token text, and a failed
// load must leave nothing that matches.
TEST_F(StandinToken, RefusesUnsafeOrMalformedFilesWithoutShowingTheToken)
{
    struct refusal {
        const char* name;
        std::function<void()> make;
    };
    const std::string secret = "Q7w8E9";
    std::vector<refusal> cases = {
        {"group readable", [&] { writeToken(secret + "\n", 0640); }},
        {"world readable", [&] { writeToken(secret + "\n", 0604); }},
        {"too short", [&] { writeToken("abc12\n", 0600); }},
        {"not alphanumeric", [&] { writeToken("abc!12\n", 0600); }},
        {"empty", [&] { writeToken("", 0600); }},
        {"other owner", [&] { writeToken(secret + "\n", 0600); EXPECT_EQ(chown(path.c_str(), 4321, 4321), 0); }},
        {"symbolic link", [&] {
             std::string real = dir + "/real";
             std::ofstream(real) << secret << "\n";
             chmod(real.c_str(), 0600);
             EXPECT_EQ(symlink(real.c_str(), path.c_str()), 0);
         }},
        {"directory", [&] { mkdir(path.c_str(), 0700); }},
        {"missing", [] {}},
    };
    // Clears whatever the previous case left at the path, whether a file, a link or a directory,
    // so each case starts from nothing. The "missing" case depends on this.
    for (const refusal& c : cases) {
        unlink(path.c_str());
        rmdir(path.c_str());
        c.make();
        authToken t;
        std::string why;
        EXPECT_FALSE(t.load(path, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_EQ(why.find(secret), std::string::npos) << c.name;
        EXPECT_FALSE(t.matches(secret)) << c.name;
    }
}

// --- log ----------------------------------------------------------------------

TEST(StandinLog, MasksSecretsAndKeepsOneLineAMessage)
{
    struct row {
        std::string in, out;
    } rows[] = {
        {"_AUTH Ab12cD", "_AUTH ***"},
        {"_AUTH", "_AUTH ***"},
        {"_PWSETUP hunter2", "_PWSETUP ***"},
        {"_PWOP 1234", "_PWOP ***"},
        {"_AUTHX 1", "_AUTHX 1"},
        {"*REG UPD", "*REG UPD"},
        {"a\nb\\c", "a\\x0ab\\x5cc"},
    };
    // Masking hides everything after _AUTH, _PWSETUP and _PWOP, even when nothing follows. It goes
    // by the whole word, so _AUTHX is kept. Escaping then turns a newline into \x0a and a
    // backslash into \x5c, so one message stays on one line.
    for (const row& r : rows)
        EXPECT_EQ(engineLog::escaped(engineLog::masked(r.in)), r.out) << r.in;
}

namespace {

// One step of a log's life on a clock of the test's own.
struct logStep {
    int64_t at;             // ms after the log was made
    // A step with no channel only advances the clock and calls tick(), which is when due counts
    // get written.
    const char* channel;    // nullptr: a tick, no message
    int port;
    const char* text;
};

struct logCase {
    const char* name;
    engineLog::form form;
    std::vector<logStep> steps;
    // Expected file content after the header line; a port of -1 is written as "-".
    const char* written;    // the file once the log is gone
};

void PrintTo(const logCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr auto counted = engineLog::form::summarised;
constexpr auto each = engineLog::form::eachMessage;

} // namespace

class StandinLogForm : public testing::TestWithParam<logCase> {};

TEST_P(StandinLogForm, WritesTheFileAsTheOperatorReadsIt)
{
    const logCase& c = GetParam();
    scratchDir dir;
    // The header's epoch shows this origin, 7000 ms as "7.000", while each line's time is measured
    // from the moment the log was made.
    const int64_t origin = 7000;    // the clock does not start at 0
    int64_t now = origin;
    {
        // The log reads the time only through this lambda, which captures now by reference, so the
        // steps control every timestamp.
        engineLog log([&] { return now; });
        std::string why;
        ASSERT_TRUE(log.open(dir.at("standin.log"), c.form, &why)) << why;
        for (const logStep& s : c.steps) {
            now = origin + s.at;
            if (s.channel)
                log.record(s.channel, s.port, s.text);
            else
                log.tick();
        }
        // The log writes any leftover counts when it is destroyed at the closing brace, and they
        // are stamped 5 ms after the last step, as in 2.015 and 0.405.
        now += 5;
    }
    const std::string file = readFile(dir.at("standin.log"));
    const size_t eol = file.find('\n');
    ASSERT_NE(eol, std::string::npos) << file;
    EXPECT_TRUE(std::regex_match(file.substr(0, eol),
                                 std::regex("# zkMgrStandin started [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}\\.000 "
                                            "\\(epoch 7\\.000\\), times in seconds since")))
        << file;
    EXPECT_EQ(file.substr(eol + 1), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Log, StandinLogForm,
    testing::Values(
        logCase{"SecondsWithMilliseconds", counted,
                {{0, "q", -1, "^FADER"}, {62007, "tcp", 15001, "FORMAT DCP 5.1"}, {62008, "q", -1, "_PWOP 12"}},
                "0.000 q - ^FADER\n"
                "62.007 tcp 15001 FORMAT DCP 5.1\n"
                "62.008 q - _PWOP ***\n"},
        // Counted per channel and peer; a count waits a second from its
        // first request, and the next one starts afresh.
        logCase{"MeterRequestsCountedAtMostOnceASecond", counted,
                {{0, "q", -1, "^READVU"}, {60, "q", -1, "^READVU"}, {300, "tcp", 15001, "^READVU"},
                 {320, "tcp", 15002, "^READVU"}, {500, nullptr, 0, nullptr}, {999, nullptr, 0, nullptr},
                 {1000, nullptr, 0, nullptr}, {1010, "q", -1, "^READVU"}, {1299, nullptr, 0, nullptr},
                 {1300, nullptr, 0, nullptr}, {1310, "tcp", 15001, "^READVU"}, {1320, nullptr, 0, nullptr},
                 {2009, nullptr, 0, nullptr}, {2010, nullptr, 0, nullptr}},
                "1.000 q - ^READVU x2\n"
                "1.300 tcp 15001 ^READVU x1\n"
                "1.320 tcp 15002 ^READVU x1\n"
                "2.010 q - ^READVU x1\n"
                "2.015 tcp 15001 ^READVU x1\n"},
        // What the operator did comes after the requests before it and
        // before those after it; the count left at the end is written too.
        logCase{"OtherMessagesKeepTheirPlace", counted,
                {{0, "q", -1, "^READVU"}, {50, "tcp", 15001, "^READVU"}, {100, "q", -1, "^READVU"},
                 {200, "q", -1, "^EXECBUTTON 1"}, {250, "q", -1, "^READVU"}, {300, "q", -1, "^READVUX"},
                 {400, "q", -1, "^READVU"}},
                "0.200 q - ^READVU x2\n"
                "0.200 tcp 15001 ^READVU x1\n"
                "0.200 q - ^EXECBUTTON 1\n"
                "0.300 q - ^READVU x1\n"
                "0.300 q - ^READVUX\n"
                "0.405 q - ^READVU x1\n"},
        logCase{"AClockSetBackWritesTheCount", counted,
                {{1000, "q", -1, "^READVU"}, {1999, nullptr, 0, nullptr}, {400, nullptr, 0, nullptr}},
                "0.400 q - ^READVU x1\n"},
        logCase{"EachMessageOnItsOwnLine", each,
                {{0, "q", -1, "^READVU"}, {60, "q", -1, "^READVU"}, {1500, nullptr, 0, nullptr},
                 {1600, "tcp", 15001, "^READVU"}},
                "0.000 q - ^READVU\n"
                "0.060 q - ^READVU\n"
                "1.600 tcp 15001 ^READVU\n"}),
    [](const testing::TestParamInfo<logCase>& i) { return std::string(i.param.name); });

// --- name tables ------------------------------------------------------------

class StandinNames : public testing::Test {
protected:
    void SetUp() override
    {
        block = std::make_unique<SharedConfig>();
        // The block is zeroed so every name slot starts empty, and a slot with a zero first byte
        // counts as free.
        memset(block.get(), 0, sizeof(SharedConfig));
        put(block->formatNames[0], "DCP 5.1");
        put(block->formatNames[2], "Analog");
        put(block->formatPresets[0], "Film Preset");
        put(block->fmtButtons[0], "DCP 5.1");
        put(block->fmtButtons[1], "Analog");
        put(block->startupFmt, "Analog");
        put(block->format, "DCP 5.1");
        put(block->eqSetNames[0], "Flat");
        put(block->eqPresets[0], "X-Curve");
        put(block->eqSet, "Flat");
        put(block->profileNames[0], "Default");
        put(block->profile, "Default");
        tables = std::make_unique<nameTables>(block.get());
        // Slot 0 (DCP 5.1) maps to source 7 and slot 2 (Analog) to source 1. The block's source is
        // set to agree with the current format.
        tables->setSource(0, 7);
        tables->setSource(2, 1);
        block->source = 7;
    }
    static void put(char* dst, const char* s) { strcpy(dst, s); }
    nameTables::result apply(const std::string& line)
    {
        // Splits the line at its first blank into the verb and the rest, which may itself hold
        // blanks. With no blank the argument is empty.
        size_t blank = line.find(' ');
        return tables->apply(line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1),
                             &why);
    }
    std::unique_ptr<SharedConfig> block;
    std::unique_ptr<nameTables> tables;
    std::string why;
};

TEST_F(StandinNames, VerbsChangeTheTablesAndTheCurrentNames)
{
    EXPECT_EQ(apply("FORMAT Analog"), nameTables::applied);
    EXPECT_STREQ(block->format, "Analog");
    // Selecting Analog sets the source from its slot-2 mapping, 1.
    EXPECT_EQ(block->source, 1) << "the source follows the format";

    // Arguments are "source,new name". Slot 1 is the first free one, so the copy lands there and
    // takes its source's mapping.
    EXPECT_EQ(apply("FORMATADD Analog,Analog 2"), nameTables::applied);
    EXPECT_STREQ(block->formatNames[1], "Analog 2") << "first free slot";
    EXPECT_EQ(apply("FORMAT Analog 2"), nameTables::applied);
    EXPECT_EQ(block->source, 1) << "a copy keeps the source";

    // A preset can seed a new format; slots 1 and 2 are taken, so it goes to slot 3.
    EXPECT_EQ(apply("FORMATPRESETADD Film Preset,Film"), nameTables::applied);
    EXPECT_STREQ(block->formatNames[3], "Film");

    EXPECT_EQ(apply("FORMATRENAME Analog,Stage"), nameTables::applied);
    EXPECT_STREQ(block->formatNames[2], "Stage");
    EXPECT_STREQ(block->fmtButtons[1], "Stage") << "buttons follow a rename";
    EXPECT_STREQ(block->startupFmt, "Stage");

    // Deleting is allowed because the current format is now "Analog 2". The startup choice that
    // named it falls back to "Last Format".
    EXPECT_EQ(apply("FORMATDEL Stage"), nameTables::applied);
    EXPECT_EQ(block->formatNames[2][0], 0);
    EXPECT_EQ(block->fmtButtons[1][0], 0) << "a deleted format leaves its button";
    EXPECT_STREQ(block->startupFmt, "Last Format");

    EXPECT_EQ(apply("EQPRESETADD X-Curve,House"), nameTables::applied);
    EXPECT_STREQ(block->eqSetNames[1], "House");
    EXPECT_EQ(apply("EQSET House"), nameTables::applied);
    EXPECT_STREQ(block->eqSet, "House");
    EXPECT_EQ(apply("EQRENAME House,Room"), nameTables::applied);
    EXPECT_STREQ(block->eqSet, "Room") << "renaming the current set renames the current name";

    EXPECT_EQ(apply("PROFILEADD Default,Small"), nameTables::applied);
    EXPECT_EQ(apply("PROFILEDEL Small"), nameTables::applied);
    EXPECT_EQ(block->profileNames[1][0], 0);
    // A verb outside these tables returns notMine, not refused, so the caller can pass it
    // elsewhere.
    EXPECT_EQ(apply("PROFILENAMES"), nameTables::applied);
    EXPECT_EQ(apply("MONITORLEVEL"), nameTables::notMine);
}

TEST_F(StandinNames, RefusesWhatWouldBreakTheTables)
{
    const char* refused[] = {
        "FORMAT Nothing",                     // unknown name
        "FORMATADD Analog",                   // one name only
        "FORMATADD Nothing,New",              // unknown source
        "FORMATADD Analog,DCP 5.1",           // name taken
        "FORMATADD Analog,",                  // empty name
        "FORMATADD Analog,ABCDEFGHIJKLMNOPQRST",  // 20 characters
        "FORMATRENAME Analog,DCP 5.1",
        "FORMATPRESETADD Analog,New",         // not a preset
        "FORMATDEL DCP 5.1",                  // the current format
        "EQDEL Flat",                         // the current set
        "PROFILERENAME Nothing,New",
    };
    // Each refused line must leave the whole block byte-for-byte unchanged and must set a reason.
    SharedConfig before;
    memcpy(&before, block.get(), sizeof before);
    for (const char* line : refused) {
        why.clear();
        EXPECT_EQ(apply(line), nameTables::refused) << line;
        EXPECT_FALSE(why.empty()) << line;
        EXPECT_EQ(memcmp(&before, block.get(), sizeof before), 0) << line << " changed the block";
    }
}

TEST_F(StandinNames, AFullTableTakesNoMore)
{
    // Fills every empty slot of the 40 name fields, each written within 20 bytes, so no free slot
    // remains.
    for (int i = 0; i < 40; ++i)
        if (!block->formatNames[i][0])
            snprintf(block->formatNames[i], 20, "F%d", i);
    EXPECT_EQ(apply("FORMATADD Analog,One more"), nameTables::refused);
    EXPECT_EQ(why, "table full");
}

TEST_F(StandinNames, KeepsTheSetCommandsOfTheFormatScreens)
{
    struct setCase {
        const char* text;
        bool taken;
        const char* startup;
        const char* slot0;
        const char* slot9;
    } const cases[] = {
        {"_STARTUPFMT Last Format", true, "Last Format", "DCP 5.1", "Analog"},
        {"_FMTBUTTONS A,,C,,,,,,,J,", true, "Last Format", "A", "J"},
        {"_FMTBUTTONS ,,,,,,,,,,", true, "Last Format", "", ""},
        {"_FMTBUTTONS A,B,", false, "Last Format", "", ""},          // not ten slots: kept as it was
        {"_FMTBUTTONS A,,,,,,,,,,extra", false, "Last Format", "", ""},
        {"^FORMAT", false, "Last Format", "", ""},
    };
    // Slot 9 is given a value first, so the first case shows that _STARTUPFMT leaves the buttons
    // alone.
    put(block->fmtButtons[9], "Analog");
    // The cases share one block, so a refused line is checked against what the previous accepted
    // one left. That is why the later rows expect empty slots.
    for (const setCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The shown cases accept ten comma-ended slots, empty ones included. They refuse fewer
        // commas or text after the tenth comma, and ^FORMAT is not taken at all.
        EXPECT_EQ(tables->setCommand(c.text), c.taken);
        EXPECT_STREQ(block->startupFmt, c.startup);
        EXPECT_STREQ(block->fmtButtons[0], c.slot0);
        EXPECT_STREQ(block->fmtButtons[9], c.slot9);
    }
    // The write-back verb needs no argument and is accepted through the same apply path.
    EXPECT_EQ(apply("^FORMATWRITEBACK"), nameTables::applied);
}
