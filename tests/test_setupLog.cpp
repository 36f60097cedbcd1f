// The log viewer: the file split into lines (an unfinished last line left
// out, a zero byte ending a line's text), the knob's step table and its
// clamps, the text dropped on hide and read again on show, a log that shrank
// between two visits, a missing file; pictures with rows and of an empty log.
#include "screenFixture.h"

#include "gallery.h"
#include "setup/setupLog.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct LogViewer : screenFixture {
    void SetUp() override
    {
        screenFixture::SetUp();
        std::remove(setupLog::logPath);
    }
    static void writeLog(const std::string& bytes)
    {
        std::ofstream f(setupLog::logPath, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    static std::string numbered(int n)
    {
        std::string s;
        for (int i = 1; i <= n; ++i)
            s += "Dec 14 20:" + std::to_string(10 + i % 50) + ":00 zk47 kernel: line " + std::to_string(i) + "\n";
        return s;
    }
};

TEST_F(LogViewer, SplitsTheFileIntoLines)
{
    struct splitCase {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", {}},
        {"two lines", "first\nsecond\n", {"first", "second"}},
        {"unfinished last line", "first\nsecond", {"first"}},
        {"only an unfinished line", "partial", {}},
        {"empty lines", "\n\nx\n", {"", "", "x"}},
        {"zero byte inside a line", std::string("ab\0cd\nnext\n", 11), {"ab", "next"}},
        {"8-bit bytes", "caf\xe9\n", {"caf\xe9"}},
    };
    setupLog s;
    for (const splitCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeLog(c.bytes);
        show(s);
        ASSERT_EQ(s.lines(), int(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(s.line(int(i)), c.lines[i]) << "line " << i;
        EXPECT_EQ(s.line(int(c.lines.size())), "");
        EXPECT_EQ(s.line(-1), "");
        s.hide();
        EXPECT_EQ(s.lines(), 0) << "dropped when hidden";
    }
}

TEST_F(LogViewer, KnobStepsAndClamps)
{
    struct stepCase {
        int delta, step;
    } steps[] = {
        {1, 1}, {5, 5}, {6, 18}, {8, 24}, {9, 90}, {20, 200},
        {-1, -1}, {-5, -5}, {-6, -18}, {-8, -24}, {-9, -90}, {0, 0},
    };
    for (const stepCase& c : steps)
        EXPECT_EQ(setupLog::scrollStep(c.delta), c.step) << c.delta;
    EXPECT_GT(setupLog::scrollStep(INT_MAX), 0) << "no overflow";
    EXPECT_LT(setupLog::scrollStep(INT_MIN), 0);

    writeLog(numbered(200));
    setupLog s;
    show(s);
    ASSERT_EQ(s.lines(), 200);
    struct turnCase {
        int delta, top;
    } turns[] = {
        {3, 3}, {6, 21}, {-1, 20}, {9, 110}, {-8, 86}, {-9, 0}, {-1, 0},
        {9, 90}, {9, 180}, {9, 199}, {1, 199}, {INT_MAX, 199}, {INT_MIN + 1, 0},
    };
    for (const turnCase& c : turns) {
        turn(s, c.delta);
        EXPECT_EQ(s.top(), c.top) << "after " << c.delta;
    }
}

TEST_F(LogViewer, StatusLineAndTheLastLineAlone)
{
    writeLog(numbered(20));
    setupLog s;
    show(s);
    EXPECT_EQ(s.statusText(), QStringLiteral("/var/log/messages:   Line 1 of 20"));
    turn(s, 9);
    EXPECT_EQ(s.statusText(), QStringLiteral("/var/log/messages:   Line 20 of 20"));
    EXPECT_EQ(s.line(s.top()), "Dec 14 20:30:00 zk47 kernel: line 20");
    gallery::grab(&s, "setup_log_last_line");
}

TEST_F(LogViewer, EmptyAndMissingLogs)
{
    setupLog s;
    show(s);   // no file at all
    EXPECT_EQ(s.lines(), 0);
    EXPECT_EQ(s.statusText(), QStringLiteral("/var/log/messages:   Line 1 of 0"));
    s.hide();

    writeLog("");
    show(s);
    EXPECT_EQ(s.lines(), 0);
    turn(s, 5);
    turn(s, -9);
    EXPECT_EQ(s.top(), 0);
    EXPECT_EQ(s.statusText(), QStringLiteral("/var/log/messages:   Line 1 of 0"));
    gallery::grab(&s, "setup_log_empty");
}

TEST_F(LogViewer, ReadOnEveryShowAndALogThatShrank)
{
    writeLog(numbered(100));
    setupLog s;
    show(s);
    turn(s, 9);
    turn(s, 5);
    EXPECT_EQ(s.top(), 95);
    writeLog(numbered(100) + "Dec 14 21:00:00 zk47 kernel: after\n");
    EXPECT_EQ(s.lines(), 100) << "not refreshed while shown";
    s.hide();

    writeLog(numbered(10));   // rotated
    show(s);
    EXPECT_EQ(s.lines(), 10);
    EXPECT_EQ(s.top(), 95) << "the line number is kept";
    EXPECT_EQ(s.statusText(), QStringLiteral("/var/log/messages:   Line 96 of 10"));
    picture(s);   // no rows, and nothing read past the lines
    turn(s, 1);
    EXPECT_EQ(s.top(), 9) << "back to the last line";
}

// Lines of exactly width bytes, newline included, numbered from first.
std::string fixedLines(int first, int count, int width)
{
    std::string s;
    s.reserve(size_t(count) * size_t(width));
    for (int i = first; i < first + count; ++i) {
        std::string l = "line " + std::to_string(i);
        l.resize(size_t(width) - 1, '.');
        s += l + "\n";
    }
    return s;
}

// A log past the limit is read from its end, from its first whole line on,
// under a first line that says it was cut; a huge one costs no more.
TEST_F(LogViewer, AHugeLogIsReadFromItsEndAndSaysSo)
{
    const long limit = setupLog::readLimit;
    struct cutCase {
        const char* name;
        long hole;              // zero bytes before the lines (sparse)
        int count, width;       // the lines
        int firstShown;         // number of the first line after the notice; 0: no notice
    } cases[] = {
        {"at the limit", 0, int(limit / 64), 64, 0},
        {"cut between two lines", 0, int(limit / 64) + 10, 64, 11},
        {"cut inside a line", 0, 50000, 100, 8058},
        {"a sparse file of 3 GiB", 3L << 30, 2000, 100, 1},
    };
    setupLog s;
    for (const cutCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream f(setupLog::logPath, std::ios::binary | std::ios::trunc);
            if (c.hole) {
                f.seekp(c.hole - 1);
                f.put('\n');       // the hole ends with a line of its own
            }
            f << fixedLines(1, c.count, c.width);
        }
        const long size = c.hole + long(c.count) * c.width;
        show(s);
        if (!c.firstShown) {
            EXPECT_EQ(s.lines(), c.count);
            EXPECT_EQ(s.line(0).substr(0, 7), "line 1.");
        } else {
            const int kept = c.count - c.firstShown + 1;
            ASSERT_EQ(s.lines(), 1 + kept);
            EXPECT_EQ(s.line(0), setupLog::cutNotice(limit, size));
            EXPECT_EQ(s.line(1).substr(0, 6 + std::to_string(c.firstShown).size()),
                      "line " + std::to_string(c.firstShown) + ".");
            EXPECT_EQ(s.line(kept).substr(0, 6 + std::to_string(c.count).size()),
                      "line " + std::to_string(c.count) + ".");
        }
        s.hide();
    }
    EXPECT_EQ(setupLog::cutNotice(limit, 3L << 30),
              "--- log cut: only its last 4194304 of 3221225472 bytes were read ---");
    show(s);
    gallery::grab(&s, "setup_log_cut");
}

TEST_F(LogViewer, PictureWithRows)
{
    std::string bytes = numbered(30);
    bytes += "Dec 14 20:45:00 zk47 kernel: a very long line that runs off the right edge of the "
             "screen because nothing wraps it and nothing cuts it either\n";
    writeLog(bytes);
    setupLog s;
    show(s);
    turn(s, 5);
    turn(s, 5);
    turn(s, 5);
    turn(s, 3);
    gallery::grab(&s, "setup_log");
}

} // namespace
