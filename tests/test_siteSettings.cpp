/*
 * Checks siteSettings against a file in a fresh scratch directory. Values in the file override
 * built-in defaults. set rewrites or appends one key, keeps every other line and leaves the file
 * at mode 0600. set refuses a key that holds '=' or is empty, and a value that holds a line break
 * or carriage return. The fixture repoints siteSettings::path before each test, so a test starts
 * with no file unless it writes one.
 */
#include "core/siteSettings.h"

#include "support/scratchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct SiteSettings : ::testing::Test {
    scratchDir dir;
    void SetUp() override { siteSettings::path = dir.at("zk47.site"); }
};

TEST_F(SiteSettings, FileValuesOverDefaults)
{
    EXPECT_EQ(siteSettings::value(siteKey::stickPartition), "/dev/sda1");
    EXPECT_EQ(siteSettings::value(siteKey::stickDisk), "/dev/sda");
    EXPECT_EQ(siteSettings::value(siteKey::updateMainPassword), "");

    // The file mixes a comment, a CRLF line whose \r is not part of the value, a line with no '='
    // that is skipped without spoiling the rest, and a value split only at its first '='.
    writeFile(siteSettings::path, "# site\nupdateMainHost=ftp.example\r\nstickDisk=/dev/sdb\n"
                                  "broken line\nupdateMainPassword=a=b\n");
    EXPECT_EQ(siteSettings::value(siteKey::updateMainHost), "ftp.example");
    EXPECT_EQ(siteSettings::value(siteKey::stickDisk), "/dev/sdb");
    EXPECT_EQ(siteSettings::value(siteKey::updateMainPassword), "a=b");
    EXPECT_EQ(siteSettings::value(siteKey::stickPartition), "/dev/sda1");
}

TEST_F(SiteSettings, SetKeepsOtherLinesAndStaysPrivate)
{
    writeFile(siteSettings::path, "# site\nupdateMainHost=old\nother=1\n");
    ASSERT_EQ(siteSettings::set(siteKey::updateMainHost, "new"), 0);
    ASSERT_EQ(siteSettings::set(siteKey::updateSecondaryHost, "second"), 0);
    EXPECT_EQ(readFile(siteSettings::path),
              "# site\nupdateMainHost=new\nother=1\nupdateSecondaryHost=second\n");
    struct stat st {};
    ASSERT_EQ(stat(siteSettings::path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SiteSettings, RefusesWhatWouldForgeAnotherLine)
{
    writeFile(siteSettings::path, "updateMainHost=kept\n");
    // Each case must return -1, and the file must keep its one line byte for byte.
    for (auto [key, value] : {std::pair<std::string, std::string>{"updateMainHost", "a\nstickDisk=/dev/x"},
                              {"a=b", "c"},
                              {"", "c"},
                              {"updateMainHost", "cr\r"}})
        EXPECT_EQ(siteSettings::set(key, value), -1) << key;
    EXPECT_EQ(readFile(siteSettings::path), "updateMainHost=kept\n");
}

} // namespace
