// The update screen's progress reader: lines reach the screen while the
// program still runs, cut as the style says, and the end status follows.
#include "scratchDir.h"

#include "update/progressReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using style = updProtocol::lineCutter::style;

TEST(ProgressReader, HandsEachLineOverWhileTheProgramRuns)
{
    scratchDir dir;
    const std::string seen = dir.at("seen");
    // The program goes on only once its first line has been handed over.
    progressReader reader(style::installer);
    ASSERT_TRUE(reader.start({"sh", "-c",
                              "echo first; i=0; while [ ! -e \"$1\" ]; do i=$((i+1)); "
                              "[ $i -gt 600 ] && exit 9; sleep 0.1; done; printf 'second\\rthird'; exit 3",
                              "sh", seen},
                             {}));
    std::vector<std::string> lines;
    const int status = reader.readAll([&](const std::string& line) {
        lines.push_back(line);
        if (lines.size() == 1)
            writeFile(seen, "");
    });
    EXPECT_EQ(status, 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(ProgressReader, MeterLinesEndAtCarriageReturnsAndErrorsCanJoin)
{
    runProgram::options o;
    o.errors = runProgram::stream::joined;
    progressReader reader(style::meter);
    ASSERT_TRUE(reader.start({"sh", "-c", "printf '10%%\\r' >&2; printf '20%%\\n\\r'"}, o));
    std::vector<std::string> lines;
    EXPECT_EQ(reader.readAll([&](const std::string& line) { lines.push_back(line); }), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"10%", "20%\n"}));
}

TEST(ProgressReader, AProgramThatCannotStartIsSaidSo)
{
    progressReader reader(style::installer);
    EXPECT_FALSE(reader.start({"/nonexistent/installer"}, {}));
}
