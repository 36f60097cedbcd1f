// The pure rules of the update: file names, details, versions, model
// checks, signature names, URLs and the two output protocols.
#include "scratchDir.h"

#include "update/updNames.h"
#include "update/updProtocol.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace updNames;

// Mode 0 offers only names tagged "_rel", mode 1 offers any name whose rest reads as a version and
// shows its tag, and mode 2 also offers, in angle brackets, names without the versioned form, such
// as readme.upd or the empty name. A versioned name too short to read is refused in every mode.
TEST(UpdNames, FileNamesAreOfferedByModeAndNeverThrow)
{
    // Result is 0 when the name is offered and -1 when it is refused; text is the expected shown
    // form, with the version, a space, then the tag.
    struct { const char* name; int mode; int result; const char* text; } cases[] = {
        {"ciZK47v10503_rel.upd", 0, 0, "1.05.03 "},
        {"ciZK47v10503_beta.upd", 0, -1, ""},
        {"ciZK47v10503_beta.upd", 1, 0, "1.05.03 beta"},
        {"ciZK47v10503_rel.upd.old", 1, 0, "1.05.03 rel.old"},
        {"readme.upd", 0, -1, ""},
        {"readme.upd", 1, -1, ""},
        {"readme.upd", 2, 0, "<readme.upd>"},
        {"ciZK47v10503.upd", 0, -1, ""},
        {"ciZK47v10503.upd", 1, 0, "1.05.03 upd"},       // the tag is what follows the separator
        {"ciZK47v10503.upd", 2, 0, "1.05.03 upd"},
        {"ciZK47v10503_.upd", 1, 0, "1.05.03 "},
        {"ciZK47v10503_rel", 1, 0, "1.05.03 "},          // no ".upd" to remove
        {"ciZK47v10503_rel", 0, 0, "1.05.03 "},
        // Three characters before ".upd" are enough; a rest shorter than the
        // version and separator gives what it has and an empty tag.
        {"ciZK47v1.upd", 2, -1, ""},
        {"ciZK47v10.upd.upd", 2, -1, ""},
        {"ciZK47v.upd", 2, -1, ""},
        {"ciZK47v105.upd", 1, 0, "1.05..u d"},
        {"ciZK47v105", 2, 0, "1.05. "},
        {"ciZK47v1050", 2, 0, "1.05.0 "},
        {"ciZK47v10503_", 1, 0, "1.05.03 "},
        {"ciZK47v10", 2, -1, ""},
        {"ciZK47v", 2, -1, ""},
        {"", 2, 0, "<>"},
        {"", 0, -1, ""},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(parseFileName(c.name, c.mode, &text), c.result) << c.name << " mode " << c.mode;
        // Text is compared only for offered names, because a refused name leaves nothing to show.
        if (c.result == 0) {
            EXPECT_EQ(text, c.text) << c.name;
        }
    }
}

// Only a five-digit REL value gives a version, split 1, 05, 03 into "1.05.03"; any other value, or
// no REL line, gives "Unknown". A missing DATE line leaves the date empty, and a trailing CR is
// dropped from each line.
TEST(UpdNames, DetailsGiveVersionAndDate)
{
    struct { const char* text; const char* version; const char* date; } cases[] = {
        {"REL:10503\nDATE:12 May 2015\n", "1.05.03", "12 May 2015"},
        {"REL:10503\r\nDATE:12 May 2015\r\n", "1.05.03", "12 May 2015"},   // CR LF lines
        {"DATE:1 Jan\nOTHER:x\nnocolon\nREL:\n", "Unknown", "1 Jan"},
        {"REL:1050\n", "Unknown", ""},      // not five digits
        {"REL:105034\n", "Unknown", ""},
        {"REL:1a503\n", "Unknown", ""},
        {"REL:10503", "1.05.03", ""},      // no line feed at the end
        {"", "Unknown", ""},
    };
    for (const auto& c : cases) {
        const details d = parseDetails(c.text);
        EXPECT_EQ(d.version, c.version) << c.text;
        EXPECT_EQ(d.date, c.date) << c.text;
    }
    // selectedText puts "V" before the version and a space before the date, even when the version
    // is "Unknown".
    EXPECT_EQ(selectedText(parseDetails("REL:10503\nDATE:12 May 2015\n")), "V1.05.03 12 May 2015");
    EXPECT_EQ(selectedText(parseDetails("DATE:x\n")), "VUnknown x");
}

// readDetails reports opened only for a plain file that exists; a symbolic link to a good file and
// a missing path are both refused.
TEST(UpdNames, DetailsFileMustBeAPlainFile)
{
    scratchDir dir;
    writeFile(dir.at("zk47.txt"), "REL:10503\n");
    EXPECT_TRUE(readDetails(dir.at("zk47.txt")).opened);
    EXPECT_EQ(readDetails(dir.at("zk47.txt")).version, "1.05.03");
    // ASSERT because the link check below means nothing if the link could not be made.
    ASSERT_EQ(symlink(dir.at("zk47.txt").c_str(), dir.at("link.txt").c_str()), 0);
    EXPECT_FALSE(readDetails(dir.at("link.txt")).opened) << "a link is not followed";
    EXPECT_FALSE(readDetails(dir.at("missing.txt")).opened);
}

TEST(UpdNames, VersionNumbersReadOnlyWhatIsThere)
{
    EXPECT_EQ(versionNumber("1.05.03"), 10503);
    for (const char* bad : {"Unknown", "", "1.05.0", "1.05.0x", "10.5.03", "1.05.033"})
        EXPECT_EQ(versionNumber(bad), 0) << bad;
    EXPECT_EQ(installedVersion("ZK47106.00 build"), 10600);
    for (const char* bad : {"", "ZK47", "ZK47106.0", "ZK47x06.00"})
        EXPECT_EQ(installedVersion(bad), 0) << bad;
}

// modelRefusal returns null when the update may go on. Model 22 needs at least 10402, model 25 at
// least 10504, and rev 6 at least 10500. An unreadable version (0) is refused by each of these
// checks, while model 0 with rev 0 accepts it.
TEST(UpdNames, ModelChecksRefuseInOrder)
{
    struct { int v, model, rev; const char* refusal; } cases[] = {
        {10401, 22, 0, "Invalid Update for ZK47L"},
        {10402, 22, 0, nullptr},
        {10503, 25, 0, "Invalid Update for ZK58"},
        {10504, 25, 0, nullptr},
        {10499, 0, 6, "s/w ver not supported on this h/w"},
        {10500, 0, 6, nullptr},
        {10499, 0, 5, nullptr},
        {0, 22, 0, "Invalid Update for ZK47L"},
        {0, 0, 6, "s/w ver not supported on this h/w"},
        {0, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        const char* r = modelRefusal(c.v, c.model, c.rev);
        EXPECT_STREQ(r, c.refusal) << c.v << " " << c.model << " " << c.rev;
    }
}

TEST(UpdNames, SignatureNameAndUrlKeepANameInert)
{
    // Only the last ".upd" becomes ".sig", as "a.upd.upd" shows; a name without it gets ".sig"
    // appended.
    EXPECT_EQ(signatureName("ciZK47v10503_rel.upd"), "ciZK47v10503_rel.sig");
    EXPECT_EQ(signatureName("a.upd.upd"), "a.upd.sig");
    EXPECT_EQ(signatureName("plain"), "plain.sig");
    // Spaces, quotes, "$", brackets, ";" and "/" in the name are percent-encoded, so the whole
    // name stays one path segment and carries no shell characters; the host is left as given.
    EXPECT_EQ(ftpUrl("host", "a b'\"$(x);/.upd"), "ftp://host/a%20b%27%22%24%28x%29%3B%2F.upd");
}

TEST(UpdNames, BuildVersionText)
{
    // The first line must be five digits to give "V1.05.03"; the second line, if present, follows
    // after a space.
    EXPECT_EQ(buildVersionText("10503\nbuild7\n"), "V1.05.03 build7");
    // A bad first line gives no version but keeps the space before the build text.
    EXPECT_EQ(buildVersionText("1050\nbuild7\n"), " build7");
    EXPECT_EQ(buildVersionText("10503\n"), "V1.05.03");
    EXPECT_EQ(buildVersionText(""), "");
}

// Each installer line maps to one effect kind with its text, or to none for unknown or lower-case
// prefixes.
TEST(UpdProtocol, InstallerLines)
{
    using e = updProtocol::effect;
    // lastErase is shared across the calls, so the case order matters: an erase line repeating the
    // last per cent gives no effect.
    int lastErase = 0;
    struct { const char* line; e::kind what; const char* text; int value; } cases[] = {
        {"STS:Writing kernel", e::title, "Writing kernel", 0},
        {"INF:step 2", e::info, "step 2", 0},
        {"ERR:bad block", e::error, "bad block", 0},
        {"Writing data to /dev/mtd3", e::detail, "Writing flash /dev/mtd3", 0},
        {"Writing data to", e::detail, "Writing flash ", 0},
        {"Erasing 128 Kibyte @ 20000 --  45 % complete", e::detail, "Erasing flash 45%", 0},
        {"Erasing 128 Kibyte @ 40000 --  45 % complete", e::none, "", 0},   // same per cent
        {"Erasing 128 Kibyte @ 60000 --  46 % complete", e::detail, "Erasing flash 46%", 0},
        {"Erasing no per cent", e::none, "", 0},
        {"%", e::none, "", 0},
        {"PCN 37", e::percent, "", 37},
        {"PCN ", e::percent, "", 0},
        {"BOOTFILE", e::hideBar, "", 0},
        {"sts:lower", e::none, "", 0},
        {"", e::none, "", 0},
    };
    for (const auto& c : cases) {
        const e got = updProtocol::installerLine(c.line, &lastErase);
        EXPECT_EQ(got.what, c.what) << c.line;
        EXPECT_EQ(got.text, c.text) << c.line;
        if (c.what == e::percent) {
            EXPECT_EQ(got.value, c.value) << c.line;
        }
    }
    // A "Writing data to" line with a 100-character device is cut so its detail text is 63
    // characters long.
    const std::string longWrite = "Writing data to " + std::string(100, 'x');
    EXPECT_EQ(updProtocol::installerLine(longWrite, &lastErase).text.size(), 63u);
}

// Both progress meter styles are read, the bar in "|" and the bar in "[ ]"; the detail is what
// follows the bar, trimmed, and in multi-line input only the last line counts.
TEST(UpdProtocol, MeterLines)
{
    struct { const char* line; bool ok; int percent; const char* detail; } cases[] = {
        {"zk47.upd  45% |*****     | 29000k 0:00:03 ETA", true, 45, "29000k 0:00:03 ETA"},
        {"zk47.upd            45%[=======>     ]  29.00M  10.2MB/s    eta 3s    ", true, 45,
         "29.00M  10.2MB/s    eta 3s"},
        {"--2026-01-01--  ftp://h/x\nLength: 5\nzk47.upd   7%[>   ]  1K", true, 7, "1K"},
        {"Connecting to host", false, 0, ""},
        {"a b'c.upd  62%[===>  ]  1.5M  eta 1s", true, 62, "1.5M  eta 1s"},
        {"|", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const auto& c : cases) {
        // p starts at -5 so a parse that sets no per cent cannot pass by chance.
        int p = -5;
        std::string d;
        EXPECT_EQ(updProtocol::meterLine(c.line, &p, &d), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(p, c.percent) << c.line;
            EXPECT_EQ(d, c.detail) << c.line;
        }
    }
}

TEST(UpdProtocol, InstallerLinesAreCutAt1023AndTheNextByteIsLost)
{
    // Installer style ends a line at 1023 bytes and drops the next byte. 2000 'a' give 1023, then
    // 2000 - 1024 = 976, then "STS:x" without its CR, then an empty last line.
    updProtocol::lineCutter cut(updProtocol::lineCutter::style::installer);
    const std::string input = std::string(2000, 'a') + "\nSTS:x\r\n";
    std::vector<std::string> lines;
    for (char c : input)
        if (cut.feed(c))
            lines.push_back(cut.take());
    if (cut.finish())
        lines.push_back(cut.take());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 1023u);
    EXPECT_EQ(lines[1].size(), 2000u - 1024u);
    EXPECT_EQ(lines[2], "STS:x");
    EXPECT_EQ(lines[3], "");

    // Meter style splits only at CR and keeps LF inside a line; finish hands over the unterminated
    // "c".
    updProtocol::lineCutter meter(updProtocol::lineCutter::style::meter);
    std::vector<std::string> m;
    for (char c : std::string("a\nb\rc"))
        if (meter.feed(c))
            m.push_back(meter.take());
    if (meter.finish())
        m.push_back(meter.take());
    EXPECT_EQ(m, (std::vector<std::string>{"a\nb", "c"}));
}
