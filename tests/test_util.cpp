// The process-wide helpers.
#include "core/zk.h"
#include "sandboxTest.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>

// strnncpy copies at most n bytes, puts a terminator at dst[n] and zeroes the rest up to n.
TEST(Util, StrnncpyCutsAndTerminates)
{
    char dst[21];
    // Filling with 'x' exposes any byte the copy leaves unwritten.
    memset(dst, 'x', sizeof dst);
    strnncpy(dst, "abcdefghijklmnopqrstuvwxyz", 19);
    EXPECT_STREQ(dst, "abcdefghijklmnopqrs");
    EXPECT_EQ(dst[19], 0);
    strnncpy(dst, "ab", 19);
    EXPECT_STREQ(dst, "ab");
    // After copying "ab", bytes 2 to 19 must all be zero, not left over from the longer copy.
    for (int i = 2; i < 20; ++i)
        EXPECT_EQ(dst[i], 0) << i;
}

// A 150 ms sleep must measure at least 150 and well under a second.
TEST(Util, TimeMsCountsMilliseconds)
{
    int64_t a = timeMs();
    usleep(150000);
    int64_t d = timeMs() - a;
    EXPECT_GE(d, 150);
    EXPECT_LT(d, 1000);
}

// A file in /tmp wins over /rwm, which wins over /qmx/img; a name found nowhere gives "". The
// sandbox is needed because the test writes to these root paths.
TEST(Util, ImageFileSearchOrder)
{
    REQUIRE_SANDBOX();
    mkdir("/qmx/img", 0755);
    for (const char* p : {"/rwm/logo.png", "/qmx/img/logo.png", "/qmx/img/only.png"})
        close(open(p, O_CREAT | O_WRONLY, 0644));
    EXPECT_STREQ(utilImageFile("logo.png"), "/rwm/logo.png");
    EXPECT_STREQ(utilImageFile("only.png"), "/qmx/img/only.png");
    EXPECT_STREQ(utilImageFile("missing.png"), "");
    close(open("/tmp/logo.png", O_CREAT | O_WRONLY, 0644));
    EXPECT_STREQ(utilImageFile("logo.png"), "/tmp/logo.png");
}

// fieldText stops at the field's 20 bytes when no terminator is there.
TEST(Util, FieldTextStopsAtFieldEnd)
{
    char field[20];
    memset(field, 'A', sizeof field);
    EXPECT_EQ(fieldText(field), std::string(20, 'A'));
    strcpy(field, "Dolby");
    EXPECT_EQ(fieldText(field), "Dolby");
}

// Equal length and every byte must match, including bytes after an embedded zero.
TEST(Util, SameSecretNeedsEqualLengthAndContent)
{
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"Opera7", "Opera7", true},
        {"", "", true},
        {"Opera7", "Opera8", false},
        {"Opera7", "opera7", false},
        {"Opera7", "Opera", false},
        {"Opera", "Opera7", false},
        {"Opera7", "", false},
        {std::string("a\0b", 3), std::string("a\0c", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sameSecret(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// Every byte is zeroed, including the terminator; a null pointer with length 0 is accepted.
TEST(Util, SecureWipeClears)
{
    char secret[] = "Svc-1234";
    secureWipe(secret, sizeof secret);
    for (char c : secret)
        EXPECT_EQ(c, 0);
    secureWipe(nullptr, 0);
}

TEST(State, StartValues)
{
    EXPECT_EQ(st.curChannel, 1);
    EXPECT_EQ(st.loggedIn, 0);
    EXPECT_EQ(st.pwEntry[0], 0);
    EXPECT_FALSE(st.autEditAction.isSet());
}
