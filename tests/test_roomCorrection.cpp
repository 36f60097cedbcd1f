// The two room-correction screens: the coefficient sets of the engine
// (DIRACCOEF replies through the real handler, rows kept by name or index,
// Select and Delete with their refusals) and the filter-slot files of the
// filter directory (names, sort, colour bands, dates, Select Slot and the
// slot display), against the stand-in and files in the sandbox.
#include "screenFixture.h"

#include "core/cmd.h"
#include "core/zk.h"
#include "gallery.h"
#include "setup/filterSlotName.h"
#include "setup/setupDirac.h"
#include "setup/setupDirac2.h"
#include "setup/setupScreenTable.h"
#include "widgets/errorBox.h"
#include "widgets/zkList.h"

#include <QPaintEvent>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>

namespace {

// Collects each row's first column in list order, so one comparison checks both which rows exist
// and the order they were sorted into.
std::vector<std::string> firstColumn(zkList& l)
{
    std::vector<std::string> names;
    for (const listItem& i : l.items)
        names.push_back(i.c1.toStdString());
    return names;
}

// ---- the file names ------------------------------------------------------------

TEST(FilterSlotName, NamesAndTheirParts)
{
    // 35 characters, five more than a set name keeps: the case built from it expects only the
    // first 30 back.
    const std::string name35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghi";
    // When ok is false, parse must return no value and the other fields are not checked.
    struct nameCase {
        std::string name;
        bool ok;
        int slot;
        uint32_t mask;
        std::string set;
    } cases[] = {
        {"2_3_Main room.filter", true, 2, 3, "Main room"},
        {"1_c_Cinema.filter", true, 1, 0xc, "Cinema"},
        {"1_C_Cinema.filter", true, 1, 0xc, "Cinema"},
        {"3_1_A.filter.bak", true, 3, 1, "A"},
        {"3_1_A_B.filter", true, 3, 1, "A_B"},
        {"3_1_ x.filter", true, 3, 1, " x"},
        {" 7_0x1F_Set.filter", true, 7, 0x1f, "Set"},
        {"-2_1_N.filter", true, -2, 1, "N"},
        {"5_FFFFFF_A.filter", true, 5, 0xffffff, "A"},
        {"1_3_" + name35 + ".filter", true, 1, 3, name35.substr(0, 30)},
        {"3_1_.filter", false, 0, 0, ""},
        {"x_1_A.filter", false, 0, 0, ""},
        {"3_1.filter", false, 0, 0, ""},
        {"3__A.filter", false, 0, 0, ""},
        {"3_g_A.filter", false, 0, 0, ""},
        {"readme.txt", false, 0, 0, ""},
        {"3_1_A.filte", false, 0, 0, ""},
        {".filter", false, 0, 0, ""},
        {"99999999999_1_A.filter", false, 0, 0, ""},   // slot beyond int
        {"1_100000000_A.filter", false, 0, 0, ""},     // mask beyond 32 bits
        {"5_2000000_A.filter", false, 0, 0, ""},       // row value beyond int
        {"4_-1_A.filter", false, 0, 0, ""},            // mask all ones: the same
    };
    // Each name is parsed alone; SCOPED_TRACE puts the name on any failure, since the case array
    // gives no index.
    for (const nameCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<filterSlotName> f = filterSlotName::parse(c.name);
        ASSERT_EQ(f.has_value(), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(f->slot, c.slot);
        EXPECT_EQ(f->mask, c.mask);
        EXPECT_EQ(f->setName, c.set);
        // The row value is slot plus 100 times mask, computed in long long so that overflow is
        // caught here rather than wrapped. Example: "2_3_Main room" gives 2 + 300 = 302, and
        // "5_FFFFFF" gives 5 + 1677721500, which still fits an int. But "5_2000000" needs 100 ×
        // 33554432 = 3355443200, which is beyond INT_MAX, so that name is refused.
        EXPECT_EQ(f->rowValue(), int((long long)c.slot + 100LL * c.mask));
    }
    // Only the bytes given are read.
    const char cut[] = "2_3_Main room.filterXYZ";
    // "2_3_Main room.filter" is 20 bytes. The first 19 stop at ".filte" and fail, while 20 end
    // exactly at ".filter", so the trailing "XYZ" is never read.
    EXPECT_FALSE(filterSlotName::parse(cut, 19).has_value());
    EXPECT_TRUE(filterSlotName::parse(cut, 20).has_value());
}

// The slot text is the number with a colon, negatives included. The channel text lists the set
// bits among the low 16 as 1-based numbers: 0x8001 gives "1,16", while 0x10000 only has bit 17 set
// and so gives nothing.
TEST(FilterSlotName, SlotAndChannelTexts)
{
    struct textCase {
        int slot;
        uint32_t mask;
        const char* slotText;
        const char* channels;
    } cases[] = {
        {2, 3, "2:", "1,2"}, {1, 0x8001, "1:", "1,16"}, {10, 0, "10:", ""},
        {0, 0x10000, "0:", ""}, {-4, 0xffff, "-4:", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"},
    };
    for (const textCase& c : cases) {
        filterSlotName f;
        f.slot = c.slot;
        f.mask = c.mask;
        EXPECT_EQ(f.slotText(), c.slotText);
        EXPECT_EQ(f.channelText(), c.channels);
    }
}

// Only leading digits count: "7abc" reads 7, while "-1", "Cinema" and "" read 0. A number beyond
// int clamps to INT_MAX instead of wrapping.
TEST(FilterSlotName, TheSlotDisplayReadsLeadingDigits)
{
    struct slotCase {
        const char* text;
        int n;
    } cases[] = {{"10", 10}, {"0", 0}, {"11", 11}, {"Cinema", 0}, {"7abc", 7}, {"", 0},
                 {"9999999999999999999", INT_MAX}, {"-1", 0}};
    for (const slotCase& c : cases) {
        // The field is zeroed and strncpy leaves its last byte alone, so every case ends with a
        // terminator.
        char field[20] = {};
        strncpy(field, c.text, sizeof field - 1);
        EXPECT_EQ(setupDirac2::currentSlot(field, sizeof field), c.n) << c.text;
    }
    // A field without a terminator is read only to its end.
    char full[20];
    // Twenty '1' bytes with no terminator: reading stops at the given size, and 20 digits overflow
    // to INT_MAX.
    memset(full, '1', sizeof full);
    EXPECT_EQ(setupDirac2::currentSlot(full, sizeof full), INT_MAX);
}

// ---- the filter-slot screen ----------------------------------------------------------

struct FilterSlots : screenFixture {
    // The caller's TZ is saved so that TearDown can put it back, or unset it if it was never set.
    std::string oldTz;
    bool hadTz = false;

    void SetUp() override
    {
        screenFixture::SetUp();
        if (IsSkipped())
            return;
        if (const char* tz = getenv("TZ")) {
            hadTz = true;
            oldTz = tz;
        }
        // With UTC fixed, a file's mtime always turns into the same date text. For example,
        // 1425719100 is 65 days and 32700 s after 2015-01-01, which is 3/7/2015 at 09:05.
        setenv("TZ", "UTC", 1);
        tzset();
        // Leftovers from an earlier run are cleared first, so each test sees only the files it
        // makes.
        clearDir();
        mkdir(setupDirac2::filterDir, 0755);
        err = new errorBox;
        // The whole field is zeroed so that strcpy into it later always leaves a terminated
        // string.
        memset(cf->diracCoef, 0, sizeof cf->diracCoef);
        cf->diracEnable = 0;
        // The link is up, so that the engine's refresh requests arrive.
        openLink("AUTIN");
    }
    void TearDown() override
    {
        delete err;
        err = nullptr;
        clearDir();
        if (hadTz)
            setenv("TZ", oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        screenFixture::TearDown();
    }
    // Entries are removed one level deep, with rmdir for directories (it only succeeds on empty
    // ones) and unlink for the rest, and then the directory itself. The "." and ".." entries are
    // skipped.
    static void clearDir()
    {
        if (DIR* d = opendir(setupDirac2::filterDir)) {
            while (const dirent* e = readdir(d)) {
                const std::string p = std::string(setupDirac2::filterDir) + "/" + e->d_name;
                if (strcmp(e->d_name, ".") && strcmp(e->d_name, ".."))
                    (e->d_type == DT_DIR ? rmdir : unlink)(p.c_str());
            }
            closedir(d);
        }
        rmdir(setupDirac2::filterDir);
    }
    // A filter file with its modification time (seconds since 1970, UTC).
    static void file(const std::string& name, time_t mtime = 1425719100)
    {
        // Creates or overwrites the file and then sets both its access and modification time to
        // mtime, so the row date does not depend on when the test ran.
        const std::string p = std::string(setupDirac2::filterDir) + "/" + name;
        std::ofstream(p) << "filter";
        const timeval t[2] = {{mtime, 0}, {mtime, 0}};
        utimes(p.c_str(), t);
    }
    // The entries in the order the directory lists them.
    static std::vector<std::string> listing()
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(setupDirac2::filterDir)) {
            while (const dirent* e = readdir(d))
                names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }
    // Returns v.size() for a missing name, so a missing entry compares after every present one.
    static size_t at(const std::vector<std::string>& v, const std::string& s)
    {
        return size_t(std::find(v.begin(), v.end(), s) - v.begin());
    }
};

// Refused names, readme.txt and the directory named like a filter all leave no row, while
// ".filter.bak" is accepted. Rows sort by slot text as strings: "10:" comes before "1:" because
// '0' sorts below ':'.
TEST_F(FilterSlots, RowsSortedByslotTextAndBandedBySlot)
{
    file("1_3_Cinema.filter");
    file("1_c_Cinema.filter");
    file("2_3_Music.filter", 1425719100 + 86400 * 300 + 3600 * 14 + 60 * 31);
    file("10_1_Ten.filter");
    file("3_1_.filter");
    file("x_1_A.filter");
    file("3_1.filter");
    file("readme.txt");
    file("4_1_A.filter.bak");
    mkdir((std::string(setupDirac2::filterDir) + "/5_1_Dir.filter").c_str(), 0755);
    setupDirac2 s;
    show(s);
    zkList& l = s.slotList();
    EXPECT_EQ(firstColumn(l), (std::vector<std::string>{"10:", "1:", "1:", "2:", "4:"}));
    const std::vector<std::string> dir = listing();
    // The two slot-1 rows keep the directory's own order, so which one comes first is read from
    // the listing rather than assumed.
    const bool threeFirst = at(dir, "1_3_Cinema.filter") < at(dir, "1_c_Cinema.filter");
    EXPECT_EQ(l.items[1].c4, threeFirst ? QStringLiteral("1,2") : QStringLiteral("3,4"))
        << "rows of one slot keep the directory's order";
    EXPECT_EQ(l.items[2].c4, threeFirst ? QStringLiteral("3,4") : QStringLiteral("1,2"));
    EXPECT_EQ(l.items[1].c2, QStringLiteral("Cinema"));
    EXPECT_EQ(l.items[3].c2, QStringLiteral("Music"));
    // 2 + 100 × 3 = 302.
    EXPECT_EQ(l.items[3].value, 302);
    EXPECT_EQ(l.items[1].c3, QStringLiteral("3/7/2015,09:05"));
    // The base time plus 300 days and 14:31 lands on day 366 of 2015, which is 1/1/2016, at 09:05
    // + 14:31 = 23:36.
    EXPECT_EQ(l.items[3].c3, QStringLiteral("1/1/2016,23:36"));
    EXPECT_EQ(l.items[4].c2, QStringLiteral("A"));
    // The band colour flips at each change of slot: 10 is white, the two 1s are blue, 2 is white
    // and 4 is blue.
    const QColor white(Qt::white), blue(192, 192, 255);
    const std::vector<QColor> bands = {white, blue, blue, white, blue};
    for (size_t i = 0; i < bands.size(); ++i)
        EXPECT_EQ(l.items[i].color, bands[i]) << i;
    // Building and showing the screen queues exactly one entry.
    EXPECT_EQ(queue(), texts{"_DIRAC2 SLOTS"});
}

// Twelve files are more than one screen shows, so the list is turned to scroll. The pixel 15 below
// the Enable button's centre is green while diracEnable is set.
TEST_F(FilterSlots, GalleryOfTheSlotList)
{
    const char* const names[] = {
        "1_3_Cinema.filter", "1_c_Cinema.filter", "1_30_Cinema.filter", "2_3_Music room.filter",
        "3_ffff_All channels at once, long name.filter", "4_8001_Edge.filter", "10_1_Ten.filter",
        "5_1_A.filter", "6_1_B.filter", "7_1_C.filter", "8_1_D.filter", "9_1_E.filter",
    };
    for (const char* n : names)
        file(n);
    strcpy(cf->diracCoef, "2");
    cf->diracEnable = 1;
    setupDirac2 s;
    show(s);
    turn(s, 3);
    const QImage img = picture(s);
    EXPECT_EQ(img.pixelColor(s.controls.rect(setupDirac2::idEnable).center() + QPoint(0, 15)),
              QColor(0, 255, 0));
    gallery::save(img, "setup_dirac2_slots_enabled");
    // One tap on Enable clears diracEnable, and the second picture is taken after turning past the
    // end of the list.
    tap(s, s.controls.rect(setupDirac2::idEnable).center());
    EXPECT_EQ(cf->diracEnable, 0);
    turn(s, 20);
    gallery::save(picture(s), "setup_dirac2_slots_disabled_end");
}

TEST_F(FilterSlots, SelectSlotWritesTheSlotOrRefuses)
{
    file("2_3_Music.filter");
    file("150_1_Far.filter");
    file("-3_1_Neg.filter");
    setupDirac2 s;
    show(s);
    zkList& l = s.slotList();
    // String order puts "-3:" first, since '-' sorts below '1', and "150:" before "2:".
    ASSERT_EQ(firstColumn(l), (std::vector<std::string>{"-3:", "150:", "2:"}));
    struct selectCase {
        int row;
        const char* written;    // nullptr: refused
    } cases[] = {{2, "2"}, {1, nullptr}, {0, nullptr}};
    for (const selectCase& c : cases) {
        SCOPED_TRACE(c.row);
        l.setCurrent(unsigned(c.row));
        // "x" is a marker: if it is still there after Select, nothing was written.
        strcpy(cf->diracCoef, "x");
        // The box is cleared and events are run, so a message left by the previous case cannot
        // count for this one.
        err->off();
        QCoreApplication::processEvents();
        const size_t q0 = queue().size();
        pressControl(s, s.controls, setupDirac2::idSelect);
        EXPECT_EQ(std::string(cf->diracCoef), c.written ? c.written : "x");
        EXPECT_EQ(queue().size(), q0 + (c.written ? 1 : 0));
        EXPECT_EQ(err->message().isEmpty(), c.written != nullptr);
    }
    // The list emptied: "-1" still goes out.
    clearDir();
    // "changed" makes the screen rescan the now missing directory. Select on the empty list still
    // writes "-1" and queues one entry.
    engine("changed");
    ASSERT_TRUE(waitFor([&] { return l.items.empty(); }));
    const size_t q0 = queue().size();
    pressControl(s, s.controls, setupDirac2::idSelect);
    EXPECT_EQ(std::string(cf->diracCoef), "-1");
    EXPECT_EQ(queue().size(), q0 + 1);
    EXPECT_EQ(queue().back(), "^DIRACCOEF");
}

// The line shows a number only when the leading digits read 1 to 10: "0", "11", "-1" and "Cinema"
// leave it blank, while "7 (old)" shows 7.
TEST_F(FilterSlots, TheCurrentSlotLine)
{
    struct lineCase {
        const char* coef;
        const char* line;
    } cases[] = {{"10", "Current Slot = 10"}, {"1", "Current Slot = 1"}, {"0", "Current Slot ="},
                 {"11", "Current Slot ="}, {"Cinema", "Current Slot ="}, {"-1", "Current Slot ="},
                 {"7 (old)", "Current Slot = 7"}};
    setupDirac2 s;
    for (const lineCase& c : cases) {
        memset(cf->diracCoef, 0, sizeof cf->diracCoef);
        strcpy(cf->diracCoef, c.coef);
        EXPECT_EQ(s.slotLine().toStdString(), c.line) << c.coef;
    }
}

TEST_F(FilterSlots, TheCurrentRowStaysAcrossARescan)
{
    file("2_3_Music.filter");
    file("2_1_Music.filter");
    setupDirac2 s;
    show(s);
    zkList& l = s.slotList();
    // The current row is chosen by its value, 302 (slot 2, mask 3), not by index, because the
    // order of rows within slot 2 follows the directory.
    for (unsigned i = 0; i < l.items.size(); ++i)
        if (l.items[i].value == 302)
            l.setCurrent(i);
    // Three rows that sort before "2:" are added, so 302 moves down the list. The current row must
    // follow it by value, and Select then reads slot "2".
    file("0_1_A.filter");
    file("1_1_B.filter");
    file("1_2_C.filter");
    engine("changed");
    ASSERT_TRUE(waitFor([&] { return l.items.size() == 5; }));
    ASSERT_GE(l.getCurrent(), 0);
    EXPECT_EQ(l.items[size_t(l.getCurrent())].value, 302);
    EXPECT_EQ(s.selectText(), "2");
}

TEST_F(FilterSlots, AFailedScanShowsTheEmptiedList)
{
    file("2_3_Music.filter");
    setupDirac2 s;
    show(s);
    ASSERT_EQ(s.slotList().items.size(), 1u);
    // Counts paint events on the screen. The filter returns false, so painting still happens.
    struct painted : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            n += e->type() == QEvent::Paint;
            return false;
        }
    } log;
    s.installEventFilter(&log);
    // With the directory gone, calling changed() directly must empty the rows and repaint the
    // screen, rather than keep showing the old list.
    clearDir();
    s.changed();
    EXPECT_TRUE(s.slotList().items.empty());
    EXPECT_GE(log.n, 1);
    s.removeEventFilter(&log);
}

TEST_F(FilterSlots, LongPathsAreSkippedWhole)
{
    // "/rwm/dirac/" is 11 characters: 116 more fit the 128-byte path, 117 do not.
    const std::string fits = "1_1_" + std::string(105, 'a') + ".filter";
    const std::string over = "2_1_" + std::string(106, 'b') + ".filter";
    ASSERT_EQ(fits.size(), 116u);
    file(fits);
    file(over);
    setupDirac2 s;
    EXPECT_EQ(firstColumn(s.slotList()), std::vector<std::string>{"1:"});
    // The 105-character set name is shortened to 30 characters in the row.
    EXPECT_EQ(s.slotList().items[0].c2.size(), 30);
}

// ---- the coefficient-set screen -------------------------------------------------------

struct CoefSets : screenFixture {
    // Counts dfChanged signals, one for each DIRACCOEF reply the handler passes on.
    int replies = 0;
    void SetUp() override
    {
        screenFixture::SetUp();
        if (IsSkipped())
            return;
        err = new errorBox;
        // The lambda holds this, and the fixture outlives every test body that waits on replies.
        QObject::connect(cmdProc, &zkCmd::dfChanged, [this] { ++replies; });
        cf->diracEnable = 0;
        memset(cf->diracCoef, 0, sizeof cf->diracCoef);
        st.diracCoefs.clear();
    }
    void TearDown() override
    {
        delete err;
        err = nullptr;
        st.diracCoefs.clear();
        screenFixture::TearDown();
    }
    // "DIRACCOEF LIST" requests the engine got so far.
    int lists()
    {
        // Only exact "DIRACCOEF LIST" texts count; DELETE requests do not.
        const texts t = coefLink();
        return int(std::count(t.begin(), t.end(), "DIRACCOEF LIST"));
    }
    // Asks for the list and waits until every request has its reply
    // (`unanswered` of them carry no LIST and emit nothing).
    void ask(setupDirac& s, int unanswered = 0)
    {
        // The wait ends once a new LIST has gone out and every LIST but the unanswered ones has a
        // reply. The later processEvents lets the queued row updates reach the list.
        const int n0 = lists();
        s.getData();
        ASSERT_TRUE(waitFor([&] {
            const int n = lists();
            return n > n0 && replies == n - unanswered;
        }));
        QCoreApplication::processEvents();
    }
    texts coefLink()
    {
        texts out;
        // rfind at position 0 is a prefix test, keeping only texts that start with "DIRACCOEF".
        for (const std::string& t : link())
            if (t.rfind("DIRACCOEF", 0) == 0)
                out.push_back(t);
        return out;
    }
};

TEST_F(CoefSets, RepliesThroughTheHandler)
{
    const std::string longName(150, 'x');
    struct replyCase {
        std::string script;
        std::vector<std::string> rows;
    } cases[] = {
        {"diracreply LIST Cinema,Home,", {"Cinema", "Home"}},
        {"diracreply LIST Cinema,Home", {"Cinema"}},
        {"diracreply LIST ", {}},
        {"diracreply LIST", {}},
        {"diracreply LIST a,,b,", {"a", "", "b"}},
        {"diracreply LIST " + longName + ",", {longName}},
        {"diracsets Room A|Room B|Flat", {"Room A", "Room B", "Flat"}},
    };
    setupDirac s;
    show(s);
    for (const replyCase& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 40));
        engine(c.script);
        ask(s);
        EXPECT_EQ(firstColumn(s.coefList()), c.rows);
    }
    // A reply without LIST changes nothing: the next reply is the first seen.
    engine("diracreply Cinema,Home,");
    // The reply has no LIST, so the request goes out but no signal follows; the wait checks for
    // exactly one request more than replies.
    s.getData();
    ASSERT_TRUE(waitFor([&] { return lists() == replies + 1; }));
    engine("diracreply LIST Z,");
    const int before = replies;
    // One request is still without a reply, so ask is told to expect one unanswered. The next
    // reply, Z, is the only one counted.
    ask(s, 1);
    EXPECT_EQ(replies, before + 1);
    EXPECT_EQ(firstColumn(s.coefList()), std::vector<std::string>{"Z"});
}

TEST_F(CoefSets, ARebuildKeepsTheRowByNameElseByIndex)
{
    struct rebuildCase {
        const char* sets;
        int current;        // -1: none
        const char* name;
    } cases[] = {
        {"X|Y|B", 2, "B"},      // by name
        {"A|C", 1, "C"},        // B gone: the same index, now C
        {"A", -1, ""},          // shorter: no current row
    };
    // The screen starts with B, at index 1, as the current row.
    engine("diracsets A|B|C");
    setupDirac s;
    show(s);
    ask(s);
    turn(s, 1);
    ASSERT_EQ(s.coefList().getCurrent(), 1);
    for (const rebuildCase& c : cases) {
        SCOPED_TRACE(c.sets);
        engine(std::string("diracsets ") + c.sets);
        ask(s);
        EXPECT_EQ(s.coefList().getCurrent(), c.current);
        if (c.current < 0)
            continue;
        EXPECT_EQ(s.coefList().getName(unsigned(c.current)).toStdString(), c.name);
        // After X|Y|B, the list is put back to A|B|C so that B is again at index 1 before the A|C
        // case tests the fallback to the same index.
        if (std::string(c.sets) == "X|Y|B") {
            engine("diracsets A|B|C");      // B back at index 1, by name
            ask(s);
            ASSERT_EQ(s.coefList().getCurrent(), 1);
        }
    }
    // No current row: Select and Delete do nothing.
    const size_t q0 = queue().size(), l0 = coefLink().size();
    pressControl(s, s.controls, setupDirac::idSelect);
    pressControl(s, s.controls, setupDirac::idDelete);
    EXPECT_EQ(queue().size(), q0);
    EXPECT_EQ(coefLink().size(), l0);
    EXPECT_EQ(std::string(cf->diracCoef), "");
}

TEST_F(CoefSets, SelectAndDelete)
{
    // A, B, C, the 20-character name and its first 19 characters: turning from B by 2 lands on the
    // long name, then by 1 on the 19-character one.
    const std::string longName = "A set name of twenty";     // one more than the field holds
    const std::string fullName = longName.substr(0, 19);
    engine("diracsets A|B|C|" + longName + "|" + fullName);
    setupDirac s;
    show(s);
    ask(s);
    turn(s, 1);
    size_t q0 = queue().size();
    pressControl(s, s.controls, setupDirac::idSelect);
    EXPECT_EQ(std::string(cf->diracCoef), "B");
    EXPECT_EQ(queue().size(), q0 + 1);
    EXPECT_EQ(queue().back(), "^DIRACCOEF");
    // Too long for cf.diracCoef: refused with the error box, not cut and sent.
    turn(s, 2);
    pressControl(s, s.controls, setupDirac::idSelect);
    QCoreApplication::processEvents();
    EXPECT_EQ(std::string(cf->diracCoef), "B");
    EXPECT_EQ(queue().size(), q0 + 1);
    EXPECT_TRUE(err->message().contains(QStringLiteral("too long to select")));
    EXPECT_TRUE(err->message().contains(QString::fromStdString(longName)));
    // 19 characters fit.
    turn(s, 1);
    pressControl(s, s.controls, setupDirac::idSelect);
    EXPECT_EQ(std::string(cf->diracCoef), fullName);
    EXPECT_EQ(queue().size(), q0 + 2);

    // Back three rows from index 4 lands on index 1, B. Delete sends DELETE then LIST, and the
    // rebuilt list keeps index 1, which is now C.
    turn(s, -3);    // B
    const size_t l0 = coefLink().size();
    pressControl(s, s.controls, setupDirac::idDelete);
    ASSERT_TRUE(waitFor([&] { return coefLink().size() >= l0 + 2; }));
    const texts sent = coefLink();
    EXPECT_EQ(texts(sent.begin() + long(l0), sent.end()),
              (texts{"DIRACCOEF DELETE B", "DIRACCOEF LIST"}));
    EXPECT_TRUE(waitFor([&] { return s.coefList().items.size() == 4; }));
    EXPECT_EQ(firstColumn(s.coefList()), (std::vector<std::string>{"A", "C", longName, fullName}));
    EXPECT_EQ(s.coefList().getCurrent(), 1) << "the row that stands where B stood";
}

TEST_F(CoefSets, DeleteRefusesANameTheLinkWouldCut)
{
    struct verbCase {
        size_t length;
        bool fits;
    } cases[] = {{1, true}, {110, true}, {111, false}, {400, false}};
    for (const verbCase& c : cases) {
        // "DIRACCOEF DELETE " is 17 characters, so 110 more give 127, the longest verb accepted;
        // 111 is refused.
        const std::optional<std::string> v = setupDirac::deleteVerb(std::string(c.length, 'n'));
        EXPECT_EQ(v.has_value(), c.fits) << c.length;
        if (v) {
            EXPECT_EQ(*v, "DIRACCOEF DELETE " + std::string(c.length, 'n'));
        }
    }
    const std::string name(111, 'n');
    // Row 0 holds the 111-character name, which is refused with a red error. Row 1 holds its first
    // 110 characters, which is sent and followed by LIST.
    engine("diracsets " + name + "|" + name.substr(0, 110));
    setupDirac s;
    show(s);
    ask(s);
    const size_t l0 = coefLink().size();
    pressControl(s, s.controls, setupDirac::idDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(err->message().contains(QStringLiteral("too long")));
    EXPECT_EQ(err->fill(), QColor(Qt::red));
    // The one that fits goes out; the refused one never did.
    turn(s, 1);
    pressControl(s, s.controls, setupDirac::idDelete);
    ASSERT_TRUE(waitFor([&] { return coefLink().size() >= l0 + 2; }));
    const texts sent = coefLink();
    EXPECT_EQ(texts(sent.begin() + long(l0), sent.end()),
              (texts{"DIRACCOEF DELETE " + name.substr(0, 110), "DIRACCOEF LIST"}));
}

TEST_F(CoefSets, TheEnableButtonAndItsColours)
{
    engine("diracsets Cinema|Home|Flat|Late night");
    setupDirac s;
    show(s);
    ask(s);
    turn(s, 2);
    strcpy(cf->diracCoef, "Home");
    // Any nonzero value shows green. The first tap sets 0 and shows yellow, the second sets 1, and
    // each tap queues one "^DIRACENABLE".
    cf->diracEnable = 2;    // written by the engine
    const QPoint inside = s.controls.rect(setupDirac::idEnable).center() + QPoint(0, 20);
    QImage img = picture(s);
    EXPECT_EQ(img.pixelColor(inside), QColor(0, 255, 0));
    gallery::save(img, "setup_dirac_sets_enabled");
    const size_t q0 = queue().size();
    tap(s, s.controls.rect(setupDirac::idEnable).center());
    EXPECT_EQ(cf->diracEnable, 0);
    img = picture(s);
    EXPECT_EQ(img.pixelColor(inside), QColor(255, 255, 0));
    gallery::save(img, "setup_dirac_sets_disabled");
    tap(s, s.controls.rect(setupDirac::idEnable).center());
    EXPECT_EQ(cf->diracEnable, 1);
    const texts q = queue();
    EXPECT_EQ(texts(q.begin() + long(q0), q.end()), texts(2, "^DIRACENABLE"));
}

TEST_F(CoefSets, ShowAsksAndHideLetsGoOfTheReplies)
{
    engine("diracsets A|B");
    setupDirac s;
    // Building the screen already sends one LIST and gets its reply, but the rows stay empty until
    // the first show.
    ASSERT_TRUE(waitFor([&] { return coefLink().size() == 1; })) << "asked once when built";
    ASSERT_TRUE(waitFor([&] { return replies == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.coefList().items.empty()) << "not connected before the first show";
    show(s);
    ASSERT_TRUE(waitFor([&] { return s.coefList().items.size() == 2; }));
    engine("changed");
    // Three requests by the time show and the engine's refresh have been handled.
    EXPECT_TRUE(waitFor([&] { return coefLink().size() == 3; })) << "every refresh asks again";
    s.hide();
    engine("diracsets C");
    const int before = replies;
    // After hide, a LIST sent directly still gets its reply, counted by replies, but the screen's
    // two rows do not change.
    net->send("DIRACCOEF LIST");
    ASSERT_TRUE(waitFor([&] { return replies > before; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.coefList().items.size(), 2u) << "rows change only while shown";
}

// ---- the shell's choice for id 33 and the film card's id ---------------------------------

struct RoomCorrectionShell : screenFixture {};

TEST_F(RoomCorrectionShell, IdThirtyThreeFollowsTheVersionAtFirstUse)
{
    struct versionCase {
        int version;
        bool first;
    } cases[] = {{1, true}, {2, false}, {0, false}};
    // Each built screen is freed by unique_ptr. Id 33 gives setupDirac for version 1 and
    // setupDirac2 for versions 2 and 0.
    for (const versionCase& c : cases) {
        cf->diracVersion = c.version;
        std::unique_ptr<zkInput> w(setupScreenTable::build(33));
        EXPECT_EQ(dynamic_cast<setupDirac*>(w.get()) != nullptr, c.first) << c.version;
        EXPECT_EQ(dynamic_cast<setupDirac2*>(w.get()) != nullptr, !c.first) << c.version;
    }
}

} // namespace
