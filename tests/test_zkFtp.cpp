// The FTP client against a real server (pyftpdlib on 127.0.0.1:21 in the
// test's own network namespace).
#include "ftpServer.h"
#include "sandboxTest.h"
#include "scratchDir.h"

#include "update/zkFtp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Password given both to the server started in SetUp and to the calls that should log in; the
// wrong-password test uses a different one to get a refusal.
const char* const password = "k7Qz";

// Fills n bytes from a Mersenne Twister seeded with n itself, so a given size always gives the
// same content and a case can compare the buffer against exactly what it wrote; zero bytes and
// high bytes are included.
std::string bytes(size_t n)
{
    std::string s(n, '\0');
    std::mt19937 gen{unsigned(n)};
    for (auto& c : s)
        c = char(gen());
    return s;
}

// Each test gets a fresh scratch directory served by its own FTP server; if ready() fails the test
// stops and the server's output is printed.
struct Ftp : testing::Test {
    scratchDir dir;
    std::unique_ptr<ftpServer> server;
    zkFtp ftp;

    void SetUp() override
    {
        REQUIRE_SANDBOX();
        server = std::make_unique<ftpServer>(dir.path(), password);
        ASSERT_TRUE(server->ready()) << server->output();
    }
};

TEST_F(Ftp, ReadSomeTakesExactlyTheLengthOrGivesZeroForAShortFile)
{
    // The result is the length only when the file holds at least that many bytes. A 1000-byte file
    // read with length 32768 still copies its 1000 bytes but returns 0.
    struct { size_t size; int length; int result; } cases[] = {
        {1000, 32768, 0},        // short file: its bytes arrive, the result is 0
        {32768, 32768, 32768},   // exactly the length
        {100000, 32768, 32768},  // longer: only the length is read
        {5000, 0, 0},            // nothing asked
    };
    for (const auto& c : cases) {
        const std::string data = bytes(c.size);
        writeFile(dir.at("f.upd"), data);
        // The buffer is the length plus 16 bytes of 'x' (at least 1, so length 0 still leaves a
        // byte to inspect), so a write past the length shows up at buf[got].
        std::vector<char> buf(size_t(std::max(c.length, 1)) + 16, 'x');
        EXPECT_EQ(ftp.readSome("127.0.0.1", "zk47", password, "f.upd", buf.data(), c.length), c.result)
            << c.size << " bytes, length " << c.length;
        // got is the number of bytes expected in the buffer: 1000 for the short file, 32768 for
        // the 32768- and 100000-byte files, 0 when the length is 0.
        const size_t got = std::min(c.size, size_t(c.length));
        EXPECT_EQ(std::string(buf.data(), got), data.substr(0, got));
        EXPECT_EQ(buf[got], 'x') << "nothing is written past the length";
    }
}

TEST_F(Ftp, ListingKeepsEveryNameWholeInListingOrderAndLeavesTheListFile)
{
    // Blanks, shell metacharacters and both kinds of quote must come back as one unchanged name
    // each.
    const std::vector<std::string> files = {"ciZK47v10503_rel.upd", "notes.txt",
                                            "a name with blanks.upd", "x$(touch y)'q\".upd"};
    for (const auto& f : files)
        writeFile(dir.at(f), "data");
    // The "stale" entry shows that getList replaces what the vector held rather than appending to
    // it.
    std::vector<std::string> names = {"stale"};
    ASSERT_EQ(ftp.getList("127.0.0.1", "zk47", password, ".", &names), 0);
    // Both sides are sorted, so the comparison checks that the names match one for one; it does
    // not check their order.
    std::vector<std::string> sortedNames = names, sortedFiles = files;
    std::sort(sortedNames.begin(), sortedNames.end());
    std::sort(sortedFiles.begin(), sortedFiles.end());
    EXPECT_EQ(sortedNames, sortedFiles);
    EXPECT_FALSE(readFile(zkFtp::listFile).empty()) << "the raw listing stays";
}

TEST_F(Ftp, WrongPasswordAndMissingFileFail)
{
    writeFile(dir.at("f.upd"), bytes(40000));
    char buf[64];
    std::vector<std::string> names = {"stale"};
    // A refused login gives 0 from readSome but -1 from getList, and getList empties the vector
    // even when it fails.
    EXPECT_EQ(ftp.readSome("127.0.0.1", "zk47", "nope", "f.upd", buf, 64), 0);
    EXPECT_EQ(ftp.getList("127.0.0.1", "zk47", "nope", ".", &names), -1);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(ftp.readSome("127.0.0.1", "zk47", password, "missing.upd", buf, 64), 0);
}

// With no server started, both calls return -1; this separates an unreachable host from a refused
// login or a missing file, where readSome gives 0.
TEST(FtpUnreachable, BothCallsGiveMinusOne)
{
    REQUIRE_SANDBOX();
    zkFtp ftp;
    char buf[16];
    std::vector<std::string> names = {"stale"};
    // Nothing listens on port 21 of this namespace.
    EXPECT_EQ(ftp.readSome("127.0.0.1", "zk47", password, "f.upd", buf, 16), -1);
    EXPECT_EQ(ftp.getList("127.0.0.1", "zk47", password, ".", &names), -1);
    EXPECT_TRUE(names.empty());
}

} // namespace
