// The automation file: the writer's lines against golden files, round trips
// of awkward texts, texts the file cannot carry, and malformed input.
#include "automation/automation.h"
#include "core/zk.h"
#include "sandboxTest.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Golden files are compared byte for byte with the writer's output.
const std::string goldenDir = std::string(ZK_SOURCE_DIR) + "/tests/data/automation/";

// Reads in binary so that CR bytes and invalid bytes arrive unchanged. A path that cannot be
// opened gives an empty string.
std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void put(const std::string& path, const std::string& bytes)
{
    // Truncates, so a shorter write leaves no bytes of an earlier file behind.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// The model with no file to load: created, then filled by the test.
struct File : testing::Test {
    // A new block per test. SetUp points cf at it and TearDown sets cf back to null.
    std::unique_ptr<SharedConfig> block = std::make_unique<SharedConfig>();
    std::unique_ptr<automation> model;

    void SetUp() override
    {
        REQUIRE_SANDBOX();
        // Removed before the model is built, so the constructor finds nothing to load.
        unlink(automation::persistentFile);
        cf = block.get();
        model = std::make_unique<automation>();
    }
    void TearDown() override { cf = nullptr; }
};

// Fills the action's text through updateActionText, so it can be compared with actions read back.
macroAction action(int32_t id, int32_t a1, int32_t a2, std::string a3 = "", int32_t es = 0,
                   std::string ev = "")
{
    macroAction a;
    a.id = id;
    a.arg1 = a1;
    a.arg2 = a2;
    a.arg3 = std::move(a3);
    a.execState = es;
    a.execVar = std::move(ev);
    automation::updateActionText(&a);
    return a;
}

// The model of the golden file model.xml.
void fillGoldenModel(automation* m)
{
    // The macro name carries &, <, > and a quote so the golden file pins the escaping. The second
    // action has execState 2 and reads back with the text "if(night)…".
    m->macros = {{"Intro & <Show> \"A\"", {action(1, 100, 0), action(3, 0, 0, "Scope <2>", 2, "night")}},
                 {"Empty", {}}};
    autEvent serial;
    serial.name = "Serial GO";
    serial.id = autEvent::serial;
    serial.match = "ABC";
    serial.macro = "Intro";
    autEvent own;
    own.name = "Own";
    own.id = autEvent::gpi;
    own.arg1 = 3;
    own.arg2 = 1;
    own.hasAction = 1;
    // execState 1 reads back as "if(!night)Mute On", the negated form of the condition.
    own.action = action(5, 1, 0, "", 1, "night");
    // With hasAction set, the macro is not saved and reads back as an empty string.
    own.macro = "not written";
    autEvent button;
    // This event has no name, and its name reads back as empty, with "Button 19" as its text.
    button.id = autEvent::button;
    button.arg1 = 19;
    m->events = {serial, own, button};
    for (autEvent& e : m->events)
        automation::updateEventText(&e);
}

TEST_F(File, EmptyModelIsWrittenAsTheBareTree)
{
    std::string doc, why;
    // toXml produces the document in memory. save() then writes the same bytes to outFile.
    ASSERT_TRUE(model->toXml(&doc, &why));
    EXPECT_EQ(doc, slurp(goldenDir + "empty.xml"));
    ASSERT_EQ(model->save(), 0);
    EXPECT_EQ(slurp(automation::outFile), slurp(goldenDir + "empty.xml"));
}

TEST_F(File, ModelIsWrittenLineByLine)
{
    fillGoldenModel(model.get());
    ASSERT_EQ(model->save(), 0);
    EXPECT_EQ(slurp(automation::outFile), slurp(goldenDir + "model.xml"));
    struct stat sb;
    ASSERT_EQ(stat(automation::outFile, &sb), 0);
    // Only the permission bits are checked; 0644 lets the engine read the file.
    EXPECT_EQ(sb.st_mode & 0777, 0644u) << "the engine reads the file";
}

TEST_F(File, GoldenFileReadsBackToTheSameRecords)
{
    // Reading the golden file and writing it again must give identical bytes, so reader and writer
    // agree field by field.
    ASSERT_EQ(model->readXml(goldenDir + "model.xml"), 0);
    ASSERT_EQ(model->macros.size(), 2u);
    EXPECT_EQ(model->macros[0].name, "Intro & <Show> \"A\"");
    ASSERT_EQ(model->macros[0].actions.size(), 2u);
    EXPECT_EQ(model->macros[0].actions[1].text, "if(night)Format -> \"Scope <2>\"");
    EXPECT_TRUE(model->macros[1].actions.empty()) << "a macro without actions is kept";
    ASSERT_EQ(model->events.size(), 3u);
    const autEvent& serial = model->events[0];
    EXPECT_EQ(serial.match, "ABC");
    EXPECT_EQ(serial.arg3, "");
    EXPECT_EQ(serial.evText, "Serial \"ABC\"");
    EXPECT_EQ(serial.runText, "run Intro");
    // The serial event stored no action of its own, so the action's id keeps the marker value for
    // an absent field.
    EXPECT_EQ(serial.action.id, automation::missing) << "an own action that is not stored";
    const autEvent& own = model->events[1];
    EXPECT_EQ(own.hasAction, 1);
    EXPECT_EQ(own.macro, "");
    EXPECT_EQ(own.runText, "if(!night)Mute On");
    EXPECT_EQ(own.evText, "GPI-3 -> High");
    EXPECT_EQ(model->events[2].evText, "Button 19");
    EXPECT_EQ(model->events[2].name, "");

    std::string doc, why;
    ASSERT_TRUE(model->toXml(&doc, &why));
    EXPECT_EQ(doc, slurp(goldenDir + "model.xml"));
}

// ---- round trip of awkward texts ------------------------------------------

struct textCase {
    const char* name;
    std::string text;
};

// gtest prints the case name rather than raw bytes such as CR or DEL.
void PrintTo(const textCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each text must come back byte-identical through every text field. The cases cover blanks at the
// ends, CR, CRLF, entity lookalikes, "]]>", four-byte UTF-8, DEL and a 3000-character text.
const textCase awkwardTexts[] = {
    {"markup", "a&b<c>d\"e'f"},
    {"entityLookalike", "&amp; &#10; &lt;"},
    {"tab", "col\tcol"},
    {"lineFeed", "line\nfeed"},
    {"carriageReturn", "cr\rhere"},
    {"crlf", "\r\n"},
    {"blanksAround", "  both ends  "},
    {"onlyBlanks", "   "},
    {"backslashN", "two\\nlines"},
    {"cdataEnd", "]]>"},
    {"placeholders", "%1 %2 %s %d"},
    {"utf8", "Kinosaal Zürich – “A” €"},
    {"fourByte", "clap \xF0\x9F\x8E\xAC"},
    {"delete", "x\x7Fy"},
    {"long", std::string(3000, 'L')},
};

class roundTrip : public File, public testing::WithParamInterface<textCase> {};

TEST_P(roundTrip, EveryTextFieldSurvivesSaveAndRead)
{
    const std::string& t = GetParam().text;
    // The "m" prefix keeps the name non-empty even for texts like "   "; a macro with an empty
    // name is dropped when read.
    model->macros = {{"m" + t, {action(7, 0, 0, t, 1, t)}}};
    autEvent serial;
    serial.id = autEvent::serial;
    serial.name = t;
    serial.match = t;
    serial.macro = t;
    autEvent own;
    own.id = autEvent::formatChange;
    own.name = t;
    own.arg3 = t;
    own.hasAction = 1;
    own.action = action(11, 0, 0, t, 2, t);
    model->events = {serial, own};
    ASSERT_EQ(model->save(), 0);

    // A separate model does the reading, so nothing left over from the writer's memory can pass
    // the test.
    automation back;
    ASSERT_EQ(back.readXml(automation::outFile), 0);
    ASSERT_EQ(back.macros.size(), 1u);
    EXPECT_EQ(back.macros[0].name, "m" + t);
    ASSERT_EQ(back.macros[0].actions.size(), 1u);
    EXPECT_EQ(back.macros[0].actions[0].arg3, t);
    EXPECT_EQ(back.macros[0].actions[0].execVar, t);
    ASSERT_EQ(back.events.size(), 2u);
    EXPECT_EQ(back.events[0].name, t);
    EXPECT_EQ(back.events[0].match, t);
    EXPECT_EQ(back.events[0].macro, t);
    EXPECT_EQ(back.events[1].name, t);
    EXPECT_EQ(back.events[1].arg3, t);
    EXPECT_EQ(back.events[1].action.arg3, t);
    EXPECT_EQ(back.events[1].action.execVar, t);
}

INSTANTIATE_TEST_SUITE_P(cases, roundTrip, testing::ValuesIn(awkwardTexts),
                         [](const testing::TestParamInfo<textCase>& i) { return i.param.name; });

TEST_F(File, NumbersSurviveIncludingTheMarkerValue)
{
    autEvent e;
    e.id = autEvent::gpi;
    // The marker written as an explicit value must come back as that number, not be taken for an
    // absent field.
    e.arg1 = automation::missing;   // a real value, not a missing field
    e.arg2 = INT32_MIN;
    e.hasAction = 1;
    e.action = action(4, automation::missing, INT32_MAX, "x");
    model->events = {e};
    model->macros = {{"m", {action(-3, INT32_MIN, automation::missing)}}};
    ASSERT_EQ(model->save(), 0);
    automation back;
    ASSERT_EQ(back.readXml(automation::outFile), 0);
    ASSERT_EQ(back.events.size(), 1u);
    EXPECT_EQ(back.events[0].arg1, automation::missing);
    EXPECT_EQ(back.events[0].arg2, INT32_MIN);
    EXPECT_EQ(back.events[0].action.arg1, automation::missing);
    EXPECT_EQ(back.events[0].action.arg2, INT32_MAX);
    ASSERT_EQ(back.macros.size(), 1u);
    ASSERT_EQ(back.macros[0].actions.size(), 1u);
    EXPECT_EQ(back.macros[0].actions[0].id, -3);
    EXPECT_EQ(back.macros[0].actions[0].arg2, automation::missing);
    // Action id -3 is kept when read, but its text becomes "Invalid Action".
    EXPECT_EQ(back.macros[0].actions[0].text, "Invalid Action");
}

// ---- texts the file cannot carry --------------------------------------------

const textCase refusedTexts[] = {
    {"controlByte", "a\x01z"},
    {"escape", "\x1b[0m"},
    {"formFeed", "page\x0c"},
    {"loneContinuation", "\x80"},
    {"invalidLead", "\xff\xfe"},
    {"truncatedSequence", "ab\xc3"},
    {"overlong", "\xc0\xaf"},
    {"surrogate", "\xed\xa0\x80"},
    {"nonCharacter", "\xef\xbf\xbe"},
    {"aboveUnicode", "\xf4\x90\x80\x80"},
};

class refused : public File, public testing::WithParamInterface<textCase> {};

TEST_P(refused, NothingIsWrittenAndTheOldFileStays)
{
    const std::string old = "previous file\n";
    put(automation::outFile, old);
    const std::string& t = GetParam().text;
    // Each field is tried alone: action arg3, action execVar, event name and event macro. Any one
    // of them makes toXml fail with "cannot carry", makes save return -1, and leaves the old file
    // unchanged.
    for (int field = 0; field < 4; ++field) {
        model->macros = {{"m", {action(7, 0, 0, field == 0 ? t : "", 1, field == 1 ? t : "")}}};
        autEvent e;
        e.name = field == 2 ? t : "";
        e.macro = field == 3 ? t : "";
        model->events = {e};
        std::string doc, why;
        EXPECT_FALSE(model->toXml(&doc, &why)) << "field " << field;
        EXPECT_NE(why.find("cannot carry"), std::string::npos) << why;
        EXPECT_EQ(model->save(), -1);
        EXPECT_EQ(slurp(automation::outFile), old);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, refused, testing::ValuesIn(refusedTexts),
                         [](const testing::TestParamInfo<textCase>& i) { return i.param.name; });

std::vector<std::string> tmpEntries()
{
    // Finds every /tmp entry whose name starts with "automation.xml", so a leftover temporary
    // would show as an extra name.
    std::vector<std::string> names;
    if (DIR* d = opendir("/tmp")) {
        while (dirent* e = readdir(d))
            if (strncmp(e->d_name, "automation.xml", 14) == 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

TEST_F(File, FailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    unlink(automation::outFile);
    ASSERT_EQ(mkdir(automation::outFile, 0755), 0);   // rename onto it fails
    model->macros = {{"m", {}}};
    EXPECT_EQ(model->save(), -1);
    struct stat sb;
    ASSERT_EQ(stat(automation::outFile, &sb), 0);
    EXPECT_TRUE(S_ISDIR(sb.st_mode));
    // The only entry expected is the directory standing at outFile.
    EXPECT_EQ(tmpEntries(), std::vector<std::string>{"automation.xml"});
    EXPECT_EQ(model->macros.size(), 1u) << "the model in memory stays";
    // Removed so that later tests can write outFile again.
    rmdir(automation::outFile);
}

// ---- malformed and unusual input --------------------------------------------

std::string wrap(const std::string& inner, const std::string& doctype = "")
{
    // The doctype, when given, goes between the declaration and the root.
    return "<?xml version=\"1.0\" ?>\n" + doctype + "<zk47automation version=\"1.0\">" + inner +
           "</zk47automation>\n";
}

std::string event(const std::string& fields, const std::string& name = "e")
{
    return "<events><event name=\"" + name + "\">" + fields + "</event></events>";
}

std::string macroWith(const std::string& actions, const std::string& name = "m")
{
    return "<macros><macro name=\"" + name + "\">" + actions + "</macro></macros>";
}

// A complete action whose arg3 is "x".
const std::string fullAction = "<action><id>7</id><arg1>0</arg1><arg2>0</arg2><arg3>x</arg3></action>";

struct inputCase {
    const char* name;
    std::string bytes;
    int result;             // of readXml
    int macros, events;     // counts afterwards (the model held 1 and 1)
    // "kept" means the earlier model survived, "none" means the first macro has no actions, and an
    // empty string skips this check.
    std::string firstText;  // arg3 of the first macro's first action, if any
};

void PrintTo(const inputCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each entity is ten copies of the one before, so "&f;" would grow to a million characters from
// the ten of "a".
const std::string laughs =
    "<?xml version=\"1.0\"?><!DOCTYPE z [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
    "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
    "<zk47automation><macros><macro name=\"m\"><action><id>7</id><arg1>0</arg1><arg2>0</arg2>"
    "<arg3>&f;</arg3></action></macro></macros></zk47automation>";

// Parse errors return -1 and keep the old model. A successful read replaces it, even with nothing.
// Events with id 0 to 5 are kept; other ids, or a missing id or arg2, drop the event. Such faults
// in an action drop only the action. A repeated element keeps its last value, and repeated
// sections add up in any order.
const inputCase inputCases[] = {
    {"emptyFile", "", -1, 1, 1, "kept"},
    {"notXml", "hello", -1, 1, 1, "kept"},
    {"unclosedRoot", "<zk47automation><macros>", -1, 1, 1, "kept"},
    {"mismatchedTags", wrap("<macros></events>"), -1, 1, 1, "kept"},
    {"twoRoots", "<zk47automation/><zk47automation/>", -1, 1, 1, "kept"},
    {"badUtf8", wrap(macroWith("<action><id>7</id><arg1>0</arg1><arg2>0</arg2><arg3>\xff</arg3></action>")),
     -1, 1, 1, "kept"},
    {"controlCharacter", wrap(macroWith("<action><arg3>\x01</arg3></action>")), -1, 1, 1, "kept"},
    {"undefinedEntity", wrap(macroWith("<action><arg3>&nope;</arg3></action>")), -1, 1, 1, "kept"},
    {"otherRoot", "<automation><macros><macro name=\"m\"/></macros></automation>", 0, 0, 0, ""},
    {"childlessRoot", "<zk47automation version=\"1.0\"/>", 0, 0, 0, ""},
    {"bareTree", wrap("<macros></macros><events></events>"), 0, 0, 0, ""},
    {"externalEntityNotRead",
     wrap(macroWith("<action><id>7</id><arg1>0</arg1><arg2>0</arg2><arg3>&x;</arg3></action>"),
          "<!DOCTYPE z [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"),
     0, 1, 0, ""},
    {"internalEntityNotSubstituted",
     wrap(macroWith("<action><id>7</id><arg1>0</arg1><arg2>0</arg2><arg3>&x;</arg3></action>"),
          "<!DOCTYPE z [<!ENTITY x \"boom\">]>"),
     0, 1, 0, ""},
    {"billionLaughs", laughs, -1, 1, 1, "kept"},  // refused as an amplification
    {"externalDtdNotLoaded",
     wrap(macroWith(fullAction), "<!DOCTYPE zk47automation SYSTEM \"http://192.0.2.1/a.dtd\">"), 0, 1, 0, "x"},
    {"cdataIsNoText",
     wrap(macroWith("<action><id>7</id><arg1>0</arg1><arg2>0</arg2><arg3><![CDATA[a<b]]></arg3></action>")),
     0, 1, 0, ""},
    {"charReferences", wrap(macroWith("<action><id>7</id><arg1>0</arg1><arg2>0</arg2>"
                                      "<arg3>&#65;&#x42;&amp;&#9;</arg3></action>")),
     0, 1, 0, "AB&\t"},
    {"textBeforeComment", wrap(macroWith("<action><id>7</id><arg1>0</arg1><arg2>0</arg2>"
                                         "<arg3>a<!-- c -->b</arg3></action>")),
     0, 1, 0, "a"},
    {"latin1Declared",
     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><zk47automation>" +
         macroWith("<action><id>7</id><arg1>0</arg1><arg2>0</arg2><arg3>\xe9</arg3></action>") +
         "</zk47automation>",
     0, 1, 0, "\xc3\xa9"},
    {"eventsBeforeMacrosAndRepeated",
     wrap(event("<id>0</id><arg1>0</arg1><arg2>0</arg2>") + macroWith(fullAction) +
          event("<id>1</id><arg1>1</arg1><arg2>0</arg2>") + macroWith("", "n")),
     0, 2, 2, "x"},
    {"eventWithoutId", wrap(event("<arg1>0</arg1><arg2>0</arg2>")), 0, 0, 0, ""},
    {"eventId5Kept", wrap(event("<id>5</id><arg1>0</arg1><arg2>0</arg2>")), 0, 0, 1, ""},
    {"eventId6Dropped", wrap(event("<id>6</id><arg1>0</arg1><arg2>0</arg2>")), 0, 0, 0, ""},
    {"eventNegativeIdDropped", wrap(event("<id>-1</id><arg1>0</arg1><arg2>0</arg2>")), 0, 0, 0, ""},
    {"eventWithoutArg2", wrap(event("<id>1</id><arg1>0</arg1>")), 0, 0, 0, ""},
    {"actionNegativeIdKept", wrap(macroWith("<action><id>-3</id><arg1>0</arg1><arg2>0</arg2></action>")), 0, 1,
     0, ""},
    {"actionId12Dropped", wrap(macroWith("<action><id>12</id><arg1>0</arg1><arg2>0</arg2></action>")), 0, 1, 0,
     "none"},
    {"actionWithoutArg2", wrap(macroWith("<action><id>1</id><arg1>0</arg1></action>")), 0, 1, 0, "none"},
    {"actionWithoutId", wrap(macroWith("<action><arg1>0</arg1><arg2>0</arg2></action>")), 0, 1, 0, "none"},
    {"macroEmptyName", wrap(macroWith(fullAction, "")), 0, 0, 0, ""},
    {"macroNoName", wrap("<macros><macro>" + fullAction + "</macro></macros>"), 0, 0, 0, ""},
    {"elementRepeated", wrap(macroWith("<action><id>7</id><arg1>0</arg1><arg2>0</arg2>"
                                       "<arg3>first</arg3><arg3>second</arg3></action>")),
     0, 1, 0, "second"},
    {"unknownElementsSkipped", wrap("<junk/>" + macroWith("<note>n</note>" + fullAction) + "<x>y</x>"), 0, 1, 0,
     "x"},
    {"nestedTooDeep", std::string(2000, '<') + "", -1, 1, 1, "kept"},
};

class malformed : public File, public testing::WithParamInterface<inputCase> {};

TEST_P(malformed, ReadOrRefused)
{
    const inputCase& c = GetParam();
    // One macro and one event, so both a kept model and a replaced one can be recognised.
    model->macros = {{"kept", {action(7, 0, 0, "kept")}}};
    model->events = {autEvent()};
    put("/tmp/input.xml", c.bytes);
    // Captured so the error line can be checked when reading fails.
    testing::internal::CaptureStdout();
    int r = model->readXml("/tmp/input.xml");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, c.result);
    if (r < 0) {
        EXPECT_NE(out.find("contentInfo::readXml error /tmp/input.xml\n"), std::string::npos);
    }
    EXPECT_EQ(int(model->macros.size()), c.macros);
    EXPECT_EQ(int(model->events.size()), c.events);
    // Skipped when the read left no macros or the case expects no text.
    if (!model->macros.empty() && !c.firstText.empty()) {
        const auto& actions = model->macros[0].actions;
        EXPECT_EQ(actions.empty() ? std::string("none") : actions[0].arg3, c.firstText);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, malformed, testing::ValuesIn(inputCases),
                         [](const testing::TestParamInfo<inputCase>& i) { return i.param.name; });

struct numberCase {
    const char* name;
    std::string text;
    int32_t value;
};

void PrintTo(const numberCase& c, std::ostream* os)
{
    *os << c.name;
}

// Leading whitespace is skipped and trailing junk ignored. No digits gives 0, values out of range
// clamp to the int32 limits, and "0x1F" stops at the x.
const numberCase numberCases[] = {
    {"plain", "42", 42},
    {"blankThenJunk", " 42xyz", 42},
    {"empty", "", 0},
    {"noDigits", "abc", 0},
    {"signs", "-17", -17},
    {"plusSign", "+5", 5},
    {"leadingLineBreak", "\n\t 8", 8},
    {"aboveRange", "99999999999", INT32_MAX},
    {"belowRange", "-99999999999", INT32_MIN},
    {"hugeDigits", std::string(400, '9'), INT32_MAX},
    {"hexNotRead", "0x1F", 0},
};

class numbers : public File, public testing::WithParamInterface<numberCase> {};

TEST_P(numbers, Arg1Conversion)
{
    const numberCase& c = GetParam();
    // The text goes into arg1 of an id-1 event, which is otherwise complete so that the event is
    // kept.
    put("/tmp/input.xml", wrap(event("<id>1</id><arg1>" + c.text + "</arg1><arg2>0</arg2>")));
    ASSERT_EQ(model->readXml("/tmp/input.xml"), 0);
    ASSERT_EQ(model->events.size(), 1u);
    EXPECT_EQ(model->events[0].arg1, c.value);
}

INSTANTIATE_TEST_SUITE_P(cases, numbers, testing::ValuesIn(numberCases),
                         [](const testing::TestParamInfo<numberCase>& i) { return i.param.name; });

TEST_F(File, MissingFileOversizedFileAndDirectoryLeaveTheModel)
{
    model->macros = {{"kept", {}}};
    // A comment of maxFileSize bytes plus the wrapper puts the file just over the limit.
    std::string big = wrap("<!--" + std::string(size_t(automation::maxFileSize), 'x') + "-->");
    put("/tmp/big.xml", big);
    mkdir("/tmp/dir.xml", 0755);
    // An absent file, one over the size limit and a directory each return -1, and the model is
    // left unchanged.
    for (const char* path : {"/tmp/none.xml", "/tmp/big.xml", "/tmp/dir.xml"}) {
        EXPECT_EQ(model->readXml(path), -1) << path;
        ASSERT_EQ(model->macros.size(), 1u) << path;
    }
}

TEST_F(File, EventFieldsOfTheReaderEdges)
{
    put("/tmp/input.xml",
        wrap(event("<id>2</id><arg1>0</arg1><arg2>0</arg2><arg3>Flat</arg3><action><arg1>4</arg1></action>") +
             event("<id>1</id><arg1>21</arg1><arg2>0</arg2>", "a &amp; b &quot;q&quot; &#10;x")));
    ASSERT_EQ(model->readXml("/tmp/input.xml"), 0);
    ASSERT_EQ(model->events.size(), 2u);
    const autEvent& fmt = model->events[0];
    EXPECT_EQ(fmt.hasAction, 1);
    EXPECT_EQ(fmt.action.id, automation::missing) << "the own action's id is not checked";
    EXPECT_EQ(fmt.action.arg1, 4);
    EXPECT_EQ(fmt.runText, "Invalid Action");
    EXPECT_EQ(fmt.evText, "Fmt -> Flat");
    // Entities in the name attribute are decoded, and "&#10;" becomes a line feed.
    EXPECT_EQ(model->events[1].name, "a & b \"q\" \nx");
    EXPECT_EQ(model->events[1].evText, "Proj -> Low");
    // An event with no macro and no own action gives "run " with nothing after it.
    EXPECT_EQ(model->events[1].runText, "run ");
}

} // namespace
