// The colour theme: which colour file is read and how its lines are taken.
#include "core/guiColors.h"
#include "sandboxTest.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using member = QColor GuiColors::*;

// A file to write before the theme is built: its absolute path and its exact bytes, with no line
// feed added.
struct fileText {
    const char* path;
    std::string text;
};

// A member and the colour it must hold, written as 0xRRGGBB with no alpha.
struct expectColor {
    member m;
    QRgb rgb;
};

// One table row: the files present, the PRODUCTNAME value and the members checked; members that
// are not listed are not checked.
struct themeCase {
    const char* name;
    std::vector<fileText> files;
    const char* model;  // PRODUCTNAME, null = unset
    std::vector<expectColor> expect;
};

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const themeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every key of the colour file and its member.
struct keyed {
    const char* key;
    member m;
};
// Listed in file order. The right-column top key appears twice, and the second row stands for the
// bottom member, because that key sets both members.
const keyed allKeys[] = {
    {"main.buttonTop", &GuiColors::mainButtonTop},
    {"main.buttonBottom", &GuiColors::mainButtonBottom},
    {"main.faderText", &GuiColors::mainFaderText},
    {"main.faderValueText", &GuiColors::mainFaderValueText},
    {"main.fmtButBackgroundTop", &GuiColors::mainFmtButBackgroundTop},
    {"main.fmtButBackgroundBottom", &GuiColors::mainFmtButBackgroundBottom},
    {"main.rightButBackgroundTop", &GuiColors::mainRightButBackgroundTop},
    {"main.rightButBackgroundTop", &GuiColors::mainRightButBackgroundBottom},
    {"main.faderBackground", &GuiColors::mainFaderBackground},
    {"main.buttonOnTop", &GuiColors::mainButtonOnTop},
    {"main.buttonOnBottom", &GuiColors::mainButtonOnBottom},
    {"main.muteButtonOnTop", &GuiColors::mainMuteButtonOnTop},
    {"main.muteButtonOnBottom", &GuiColors::mainMuteButtonOnBottom},
    {"main.buttonText", &GuiColors::mainButtonText},
    {"main.generalText", &GuiColors::mainGeneralText},
    {"main.generalTextHilite", &GuiColors::mainGeneralTextHilite},
    {"main.statusArea", &GuiColors::mainStatusArea},
    {"vu.gridDark", &GuiColors::vuGridDark},
    {"vu.gridLight", &GuiColors::vuGridLight},
    {"vu.peak", &GuiColors::vuPeak},
    {"vu.clip", &GuiColors::vuClip},
    {"vu.barLo", &GuiColors::vuBarLo},
    {"vu.barMid", &GuiColors::vuBarMid},
    {"vu.barHi", &GuiColors::vuBarHi},
    {"vu.generalText", &GuiColors::vuGeneralText},
    {"vu.generalTextHilite", &GuiColors::vuGeneralTextHilite},
    {"general.text", &GuiColors::generalText},
    {"general.textHilite", &GuiColors::generalTextHilite},
    {"general.background", &GuiColors::generalBackground},
    {"general.backgroundLite", &GuiColors::generalBackgroundLite},
    {"general.backgroundSystem", &GuiColors::generalBackgroundSystem},
    {"general.backgroundSystemLite", &GuiColors::generalBackgroundSystemLite},
    {"general.backgroundFormats", &GuiColors::generalBackgroundFormats},
    {"general.backgroundFormatsLite", &GuiColors::generalBackgroundFormatsLite},
    {"general.backgroundEqs", &GuiColors::generalBackgroundEqs},
    {"general.backgroundEqsLite", &GuiColors::generalBackgroundEqsLite},
    {"general.backgroundProfiles", &GuiColors::generalBackgroundProfiles},
    {"general.backgroundProfilesLite", &GuiColors::generalBackgroundProfilesLite},
    {"general.backgroundAut", &GuiColors::generalBackgroundAut},
    {"general.backgroundRta", &GuiColors::generalBackgroundRta},
    {"general.line", &GuiColors::generalLine},
    {"general.light", &GuiColors::generalLight},
    {"general.outline", &GuiColors::generalOutline},
    {"general.alertBox", &GuiColors::generalAlertBox},
    {"general.alertText", &GuiColors::generalAlertText},
};

// A 64-character key, which the bad-lines row expects to change nothing. That row also shows the
// rules: the command word is lower case and must start the line, blanks are allowed before the key
// and after commas but not before a comma, and there must be exactly three components, each 0 to
// 255, with numbers too large for an int rejected.
const std::string longKey(64, 'k');

// Lookup tries /tmp first, then /rwm, then the model folder, and only the first file found is
// read, so the lines of hidden files change nothing. PRODUCTNAME TN64 or ZK58 picks its lower-case
// folder; an unset or empty value, or any other spelling, lowercase tn64 included, falls back to
// zk47. Members that no read line sets keep their built-in colours, such as 0x4a4b4e for the
// button bottom.
const themeCase themeCases[] = {
    {"NoFileGivesDefaults", {}, nullptr,
     {{&GuiColors::mainButtonTop, 0xd6d7da}, {&GuiColors::vuBarLo, 0x008000},
      {&GuiColors::mainGeneralText, 0xa0a0a4}, {&GuiColors::mainRightButBackgroundTop, 0x7080c0},
      {&GuiColors::mainRightButBackgroundBottom, 0x000020}, {&GuiColors::generalAlertBox, 0xffc0cb}}},
    {"TmpFileHidesRwmFile",
     {{"/tmp/guicolors.txt", "color main.buttonTop 10,20,30\n"},
      {"/rwm/guicolors.txt", "color main.buttonBottom 1,2,3\n"}},
     nullptr, {{&GuiColors::mainButtonTop, 0x0a141e}, {&GuiColors::mainButtonBottom, 0x4a4b4e}}},
    {"RwmFileHidesModelFile",
     {{"/rwm/guicolors.txt", "color vu.peak 1,2,3\n"},
      {"/qmx/lib/ui/tn64/guicolors.txt", "color vu.clip 4,5,6\n"}},
     "TN64", {{&GuiColors::vuPeak, 0x010203}, {&GuiColors::vuClip, 0xff0000}}},
    {"ModelTn64", {{"/qmx/lib/ui/tn64/guicolors.txt", "color vu.clip 4,5,6\n"}}, "TN64",
     {{&GuiColors::vuClip, 0x040506}}},
    {"ModelZk58", {{"/qmx/lib/ui/zk58/guicolors.txt", "color vu.clip 4,5,6\n"}}, "ZK58",
     {{&GuiColors::vuClip, 0x040506}}},
    {"UnsetModelReadsZk47", {{"/qmx/lib/ui/zk47/guicolors.txt", "color vu.clip 7,8,9\n"}},
     nullptr, {{&GuiColors::vuClip, 0x070809}}},
    {"EmptyModelReadsZk47", {{"/qmx/lib/ui/zk47/guicolors.txt", "color vu.clip 7,8,9\n"}}, "",
     {{&GuiColors::vuClip, 0x070809}}},
    {"OtherModelReadsZk47",
     {{"/qmx/lib/ui/zk47/guicolors.txt", "color vu.clip 7,8,9\n"},
      {"/qmx/lib/ui/tn64/guicolors.txt", "color vu.clip 4,5,6\n"}},
     "tn64", {{&GuiColors::vuClip, 0x070809}}},
    {"LastLineForAKeyWins",
     {{"/tmp/guicolors.txt", "color vu.barHi 1,1,1\ncolor vu.barHi 2,2,2\n"}}, nullptr,
     {{&GuiColors::vuBarHi, 0x020202}}},
    {"RightColumnKeySetsTopAndBottom",
     {{"/tmp/guicolors.txt", "color main.rightButBackgroundTop 0,0,255\n"}}, nullptr,
     {{&GuiColors::mainRightButBackgroundTop, 0x0000ff},
      {&GuiColors::mainRightButBackgroundBottom, 0x0000ff}}},
    {"LastLineWithoutLineFeed",
     {{"/tmp/guicolors.txt", "color vu.peak 9,9,9\ncolor general.line 0,0,255"}}, nullptr,
     {{&GuiColors::generalLine, 0x0000ff}, {&GuiColors::vuPeak, 0x090909}}},
    {"BlanksAfterCommasAndBeforeKey",
     {{"/tmp/guicolors.txt", "color    main.buttonTop 1, 2, 3\n"}}, nullptr,
     {{&GuiColors::mainButtonTop, 0x010203}}},
    {"CarriageReturnLines",
     {{"/tmp/guicolors.txt", "color vu.peak 1,2,3\r\ncolor vu.clip 4,5,6\r\n"}}, nullptr,
     {{&GuiColors::vuPeak, 0x010203}, {&GuiColors::vuClip, 0x040506}}},
    {"BadLinesChangeNothing",
     {{"/tmp/guicolors.txt",
       "Color main.buttonTop 1,2,3\n"
       "color main.buttonBottom 1 ,2,3\n"
       "color main.faderText 1,2\n"
       "color main.faderValueText\n"
       "color main.buttonOnTop 256,0,0\n"
       "color main.buttonOnBottom 0,-1,0\n"
       "color " + longKey + " 1,2,3\n"
       "color " + std::string(63, 'k') + "1,2,3\n"
       "colormain.statusArea 1,2,3\n"
       " color main.statusArea 1,2,3\n"
       "# color vu.gridDark 1,2,3\n"
       "\n\n"
       "just junk !@#$%^&*()\n"
       "color vu.gridLight x,y,z\n"
       "color main.buttonTop 4294967296,0,0\n"
       "color main.buttonTop 0,0,-4294967296\n"
       "color main.statusArea 0,99999999999999999999999,0\n"}},
     nullptr,
     {{&GuiColors::mainButtonTop, 0xd6d7da}, {&GuiColors::mainButtonBottom, 0x4a4b4e},
      {&GuiColors::mainFaderText, 0xffff00}, {&GuiColors::mainFaderValueText, 0x00ffff},
      {&GuiColors::mainButtonOnTop, 0xb0e0b0}, {&GuiColors::mainButtonOnBottom, 0x508030},
      {&GuiColors::mainStatusArea, 0x202020}, {&GuiColors::vuGridDark, 0x0000ff},
      {&GuiColors::vuGridLight, 0x00ffff}}},
    {"GoodLineAfterBadOnesAndALongLine",
     {{"/tmp/guicolors.txt",
       "junk\n" + std::string(300, 'x') + "\ncolor general.outline 5,6,7\n"}},
     nullptr, {{&GuiColors::generalOutline, 0x050607}}},
    {"KeysAreCaseSensitive", {{"/tmp/guicolors.txt", "color MAIN.BUTTONTOP 1,2,3\n"}}, nullptr,
     {{&GuiColors::mainButtonTop, 0xd6d7da}}},
};

class GuiColorsFile : public testing::TestWithParam<themeCase> {
protected:
    // Removes all five candidate files and PRODUCTNAME so each case starts from the built-in
    // colours; TearDown repeats this so no file carries over to the next test.
    void SetUp() override
    {
        for (const char* p : {"/tmp/guicolors.txt", "/rwm/guicolors.txt",
                              "/qmx/lib/ui/zk47/guicolors.txt", "/qmx/lib/ui/zk58/guicolors.txt",
                              "/qmx/lib/ui/tn64/guicolors.txt"})
            remove(p);
        unsetenv("PRODUCTNAME");
    }
    void TearDown() override { SetUp(); }

    static void write(const fileText& f)
    {
        // Creates the parent folder with mkdir -p. The text is written byte for byte, so a row
        // with no final line feed stays that way.
        std::string dir = std::string(f.path).substr(0, std::string(f.path).rfind('/'));
        ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
        FILE* out = fopen(f.path, "w");
        ASSERT_NE(out, nullptr) << f.path;
        fwrite(f.text.data(), 1, f.text.size(), out);
        fclose(out);
    }
};

} // namespace

TEST_P(GuiColorsFile, ColoursFromTheChosenFile)
{
    REQUIRE_SANDBOX();
    const themeCase& c = GetParam();
    // All files are written before the theme is built, so the lookup order, not the write order,
    // decides which file is read.
    for (const fileText& f : c.files)
        write(f);
    // A null model leaves PRODUCTNAME unset, while an empty string sets it to empty; both fall
    // back to zk47.
    if (c.model)
        setenv("PRODUCTNAME", c.model, 1);
    GuiColors theme;
    for (const expectColor& e : c.expect) {
        const QColor& got = theme.*e.m;
        EXPECT_TRUE(got.isValid());
        // The expected value is compared with full alpha added, so a colour that is not opaque
        // fails.
        EXPECT_EQ(got.rgba(), qRgb(qRed(e.rgb), qGreen(e.rgb), qBlue(e.rgb)))
            << std::hex << "got " << got.rgba() << " want " << e.rgb;
    }
}

// Each row's name becomes its test name, so the names must stay unique and be valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(Table, GuiColorsFile, testing::ValuesIn(themeCases),
                         [](const testing::TestParamInfo<themeCase>& i) { return i.param.name; });

// Each key of the file reaches its own member: a file giving every key its
// own colour shows up in every member (the right-column key in two).
TEST_F(GuiColorsFile, EveryKeyReachesItsMember)
{
    REQUIRE_SANDBOX();
    std::string text;
    // Line i sets its key to (i,1,2), so the red value of each member tells which line reached it.
    for (size_t i = 0; i < std::size(allKeys); ++i)
        text += "color " + std::string(allKeys[i].key) + " " + std::to_string(i) + ",1,2\n";
    write({"/rwm/guicolors.txt", text});
    GuiColors theme;
    for (size_t i = 0; i < std::size(allKeys); ++i) {
        // The right-column top key comes again on the next line, and that later line also wins for
        // the top member, so the top member wants i+1; the bottom member, listed at i+1, also gets
        // i+1.
        int want = allKeys[i].m == &GuiColors::mainRightButBackgroundTop ? int(i) + 1 : int(i);
        EXPECT_EQ(theme.*allKeys[i].m, QColor(want, 1, 2)) << allKeys[i].key;
    }
}

TEST(GuiColors, LineAndFileResults)
{
    GuiColors theme;
    // processConfigLine returns 0 for a line starting with the known command, even if it sets
    // nothing, and -1 for an unknown command, a line with no separator or a line with a leading
    // blank; afterwards one entry remains, named vu.peak.
    EXPECT_EQ(theme.processConfigLine("color vu.peak 1,2,3"), 0);
    EXPECT_EQ(theme.processConfigLine("color vu.peak"), 0);  // a command ran, nothing set
    EXPECT_EQ(theme.processConfigLine("paint vu.peak 1,2,3"), -1);
    EXPECT_EQ(theme.processConfigLine("nosep"), -1);
    EXPECT_EQ(theme.processConfigLine(" color vu.peak 1,2,3"), -1);
    ASSERT_EQ(theme.entries.size(), 1u);
    EXPECT_EQ(theme.entries.front().name, "vu.peak");
    // readConfig gives -1 for a file that does not exist.
    EXPECT_EQ(theme.readConfig("/nonexistent/guicolors.txt"), -1);
}

// The theme file that the install puts in each model's folder keeps the
// built-in colours, every one of them.
TEST_F(GuiColorsFile, InstalledThemeFileKeepsTheBuiltInColours)
{
    REQUIRE_SANDBOX();
    // The installed file is read whole, in 512-byte chunks.
    const std::string shipped = std::string(ZK_BINARY_DIR) + "/theme/guicolors.txt";
    FILE* in = fopen(shipped.c_str(), "r");
    ASSERT_TRUE(in) << shipped;
    std::string text;
    char buf[512];
    for (size_t n; (n = fread(buf, 1, sizeof buf, in)) > 0;)
        text.append(buf, n);
    fclose(in);
    // More than 40 line feeds rules out an empty or cut-short file.
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 40);
    // Built before the file is written and after SetUp removed every candidate, so it holds only
    // the built-in colours.
    GuiColors builtIn;
    write({"/rwm/guicolors.txt", text});
    GuiColors fromFile;
    // Non-empty entries show that the file's lines were taken, so equal members mean the file
    // repeats the built-in values rather than being ignored.
    EXPECT_FALSE(fromFile.entries.empty());
    for (const keyed& k : allKeys)
        EXPECT_EQ(fromFile.*k.m, builtIn.*k.m) << k.key;
}
