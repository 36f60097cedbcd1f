// The DC audio configuration screen and its signal-flow diagram: the
// mapping combo by channel count, source, mode and matrix switch; the
// option boxes and their mutual rules; the clearing of options a mode does
// not allow; the diagram's labels and lines per mode; the touch zones;
// pictures of every mode.
#include "screenFixture.h"

#include "core/zk.h"
#include "gallery.h"
#include "pixelCount.h"
#include "setup/dcDiagram.h"
#include "setup/setupDCOpt.h"
#include "widgets/paintKit.h"
#include "widgets/zkCombo.h"

#include <algorithm>

namespace {

struct DCOpt : screenFixture {
    // Unit settings by the stand-in's script.
    void unit(int numChans, int source, int esMode, int matrixEn = 0)
    {
        engine("set numChans " + std::to_string(numChans));
        engine("set source " + std::to_string(source));
        engine("set esMode " + std::to_string(esMode));
        engine("set matrixEn " + std::to_string(matrixEn));
    }
    // The names of the mapping items in list order.
    static std::vector<std::string> items(setupDCOpt& s)
    {
        std::vector<std::string> names;
        const zkCombo& c = s.controls.combo(setupDCOpt::idMapping);
        for (unsigned i = 0; i < c.items.size(); ++i)
            names.push_back(c.getName(i));
        return names;
    }
    static std::string selected(setupDCOpt& s)
    {
        const zkCombo& c = s.controls.combo(setupDCOpt::idMapping);
        return c.getName(c.current);
    }
    // Opens the mapping list and touches the row with this text.
    void choose(setupDCOpt& s, const std::string& text)
    {
        zkCombo& c = s.controls.combo(setupDCOpt::idMapping);
        if (!c.open)
            tap(s, c.box.center());
        ASSERT_TRUE(c.open);
        auto names = items(s);
        auto at = std::find(names.begin(), names.end(), text);
        ASSERT_NE(at, names.end()) << text;
        const int row = int(at - names.begin());
        tap(s, QPoint(c.box.center().x(), c.box.top() + c.box.height() * (row + 1) + 20));
    }
};

// The two lists differ only by "7.1 DCP".
const std::vector<std::string> withDcp71 = {"Default", "5.1 DCP", "7.1 DCP", "5.1 DCP to 7.1 Speakers",
                                            "ES Matrix", "Matrix"};
const std::vector<std::string> withoutDcp71 = {"Default", "5.1 DCP", "5.1 DCP to 7.1 Speakers",
                                               "ES Matrix", "Matrix"};

TEST_F(DCOpt, ComboItemsAndSelectionFollowChannelsSourceModeAndMatrix)
{
    struct comboCase {
        int numChans, source, esMode, matrixEn;
        std::vector<std::string> items;
        std::string selected;
    } cases[] = {
        {8, 7, 6, 0, withDcp71, "Default"},
        {8, 7, 6, 1, withDcp71, "Matrix"},
        {8, 7, 3, 0, withDcp71, "7.1 DCP"},
        {16, 6, 3, 0, withDcp71, "7.1 DCP"},
        {16, 7, 0, 0, withoutDcp71, "5.1 DCP"},
        {16, 8, 1, 0, withoutDcp71, "5.1 DCP to 7.1 Speakers"},
        {16, 7, 2, 1, withoutDcp71, "ES Matrix"},     // the switch counts only with mode 6
        {-1, 7, 0, 0, withoutDcp71, "5.1 DCP"},       // a negative count is a large one
    };
    for (const comboCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.numChans << " ch, source " << c.source << ", mode "
                                        << c.esMode << "/" << c.matrixEn);
        unit(c.numChans, c.source, c.esMode, c.matrixEn);
        setupDCOpt s;
        show(s);
        EXPECT_EQ(items(s), c.items);
        EXPECT_EQ(selected(s), c.selected);
    }
    // A value no item carries is shown as "Invalid", appended and selected.
    struct invalidCase {
        int numChans, source, esMode, matrixEn;
        unsigned position;
        int value;
    } invalid[] = {
        {16, 7, 3, 0, 5, 3},    // no "7.1 DCP" on 16 channels from source 7
        {8, 7, 4, 0, 6, 4},
        {16, 6, 5, 1, 6, 5},
        {8, 6, 9, 0, 6, 9},
    };
    for (const invalidCase& c : invalid) {
        SCOPED_TRACE(c.esMode);
        unit(c.numChans, c.source, c.esMode, c.matrixEn);
        setupDCOpt s;
        show(s);
        const zkCombo& combo = s.controls.combo(setupDCOpt::idMapping);
        EXPECT_EQ(combo.current, c.position);
        EXPECT_EQ(selected(s), "Invalid");
        EXPECT_EQ(combo.getValue(combo.current), c.value);
        EXPECT_EQ(cf->esMode, c.esMode) << "the mode is left as it is";
    }
}

TEST_F(DCOpt, ChoosingAMappingWritesBothFieldsAndSendsModeThenMatrix)
{
    struct choiceCase {
        const char* text;
        int esMode, matrixEn;
    } cases[] = {
        {"Matrix", 6, 1}, {"Default", 6, 0}, {"5.1 DCP", 0, 0}, {"7.1 DCP", 3, 0},
        {"5.1 DCP to 7.1 Speakers", 1, 0}, {"ES Matrix", 2, 0}, {"Matrix", 6, 1},
    };
    unit(8, 7, 6, 0);
    setupDCOpt s;
    show(s);
    // queue() holds every notice so far; sent marks where this choice's two start.
    size_t sent = 0;
    for (const choiceCase& c : cases) {
        SCOPED_TRACE(c.text);
        choose(s, c.text);
        EXPECT_EQ(cf->esMode, c.esMode);
        EXPECT_EQ(cf->matrixEn, c.matrixEn);
        EXPECT_EQ(selected(s), c.text);
        texts q = queue();
        ASSERT_EQ(q.size(), sent + 2);
        // The mode notice always comes before the matrix switch notice.
        EXPECT_EQ(texts(q.begin() + long(sent), q.end()), (texts{"^ESMODE", "^MATRIXEN"}));
        sent = q.size();
    }
    // The selected row again only closes the list.
    choose(s, "Matrix");
    // Choosing the selected row sends nothing and writes nothing.
    EXPECT_FALSE(s.controls.combo(setupDCOpt::idMapping).open);
    EXPECT_EQ(queue().size(), sent);
}

TEST_F(DCOpt, AModeChangeClearsWhatItDoesNotAllowWithoutNotices)
{
    unit(16, 7, 0, 0);
    engine("set hiMode 1");
    setupDCOpt s;
    show(s);
    choose(s, "ES Matrix");
    // Mode 2 clears HI, and only the mode and matrix notices go out, not "^HIMODE".
    EXPECT_EQ(cf->hiMode, 0);
    EXPECT_EQ(queue(), (texts{"^ESMODE", "^MATRIXEN"}));

    // Matrix with bass and copy on; "Default" clears the bass but keeps the copy.
    choose(s, "Matrix");
    pressControl(s, s.controls, setupDCOpt::idObe);
    pressControl(s, s.controls, setupDCOpt::idCopy);
    EXPECT_EQ(cf->obeEn, 1);
    EXPECT_EQ(cf->matrix7, 1);
    // Default is mode 6 with the switch off: it clears the bass but keeps the copy.
    choose(s, "Default");
    EXPECT_EQ(cf->obeEn, 0);
    EXPECT_EQ(cf->matrix7, 1);
    EXPECT_EQ(queue(), (texts{"^ESMODE", "^MATRIXEN", "^ESMODE", "^MATRIXEN", "^OBEEN", "^MATRIX7",
                              "^ESMODE", "^MATRIXEN"}));
}

TEST(DCDiagram, SanitizeClearsTheOptionsEachModeForbids)
{
    struct sanitizeCase {
        int esMode, matrixEn, numChans;
        int hi, vi, obe;            // before
        int hiAfter, viAfter, obeAfter;
    } cases[] = {
        {0, 0, 8, 1, 1, 1, 1, 1, 0},
        {1, 0, 8, 1, 1, 0, 1, 0, 0},     // 5.1 to 7.1 on 8 channels: no VI
        {1, 0, 16, 1, 1, 0, 1, 1, 0},
        {2, 0, 16, 1, 1, 1, 0, 0, 0},
        {3, 0, 8, 1, 1, 0, 0, 0, 0},     // 7.1 DCP on 8 channels: neither
        {3, 0, 16, 1, 1, 0, 1, 1, 0},
        {4, 0, 16, 1, 1, 1, 1, 1, 0},
        {5, 0, 8, 1, 1, 1, 1, 1, 0},
        {6, 0, 16, 1, 1, 1, 0, 0, 0},    // Default: bass off too
        {6, 1, 16, 1, 1, 1, 0, 0, 1},    // Matrix keeps the bass
        {7, 0, 16, 1, 1, 1, 0, 0, 0},
        {0, 0, -8, 2, 2, 1, 2, 2, 0},    // values other than 1 are kept, not set
    };
    for (const sanitizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.esMode << "/" << c.matrixEn << ", "
                                        << c.numChans << " ch");
        dcState s;
        s.esMode = c.esMode;
        s.matrixEn = c.matrixEn;
        s.numChans = c.numChans;
        s.source = 7;
        s.hiMode = c.hi;
        s.viMode = c.vi;
        s.obeEn = c.obe;
        s.esRoute78 = 1;
        s.matrix7 = 1;
        // sanitized works on a copy, and leaves esRoute78 and matrix7 alone in every row here.
        const dcState r = dcDiagram::sanitized(s);
        EXPECT_EQ(r.hiMode, c.hiAfter);
        EXPECT_EQ(r.viMode, c.viAfter);
        EXPECT_EQ(r.obeEn, c.obeAfter);
        EXPECT_EQ(r.esRoute78, 1);
        EXPECT_EQ(r.matrix7, 1);
    }
}

TEST_F(DCOpt, TheScreenClearsOptionsWhenBuiltAndPaintedWithoutNotices)
{
    unit(8, 7, 2, 0);
    engine("set hiMode 1");
    engine("set viMode 1");
    engine("set obeEn 1");
    setupDCOpt s;
    // Clearing happens in the constructor, before the screen is shown.
    EXPECT_EQ(cf->hiMode, 0) << "built";
    EXPECT_EQ(cf->viMode, 0);
    EXPECT_EQ(cf->obeEn, 0);
    show(s);
    // Another writer changes the mode under the shown screen: the next paint clears.
    engine("set esMode 6");
    engine("set obeEn 1");
    // Clearing at paint sends nothing.
    s.repaint();
    EXPECT_EQ(cf->obeEn, 0);
    EXPECT_TRUE(queue().empty());
}

struct boxCase {
    const char* name;
    int esMode, matrixEn, numChans, source;
    int hi, vi, route, obe, copy;        // before
    int box;
    int hiAfter, viAfter, routeAfter, obeAfter, copyAfter;
    texts sent;
};

// Each row writes the fields directly and repaints so the boxes for its mode are shown before the
// press.
TEST_F(DCOpt, OptionBoxesFollowTheirRulesAndSendOnlyTheirOwnNotice)
{
    // Rules: HI or VI on clears route 7-8; route on clears HI and VI; any value other than 1
    // counts as off, so HI 2 turns on and copy 5 turns off. Each press sends only its own notice.
    const boxCase cases[] = {
        {"HI on clears route", 1, 0, 16, 7, 0, 0, 1, 0, 0, setupDCOpt::idHi, 1, 0, 0, 0, 0, {"^HIMODE"}},
        {"HI off", 0, 0, 16, 7, 1, 0, 0, 0, 0, setupDCOpt::idHi, 0, 0, 0, 0, 0, {"^HIMODE"}},
        {"HI 2 counts as off", 0, 0, 16, 7, 2, 0, 0, 0, 0, setupDCOpt::idHi, 1, 0, 0, 0, 0, {"^HIMODE"}},
        {"VI on clears route", 1, 0, 16, 7, 0, 0, 1, 0, 0, setupDCOpt::idVi, 0, 1, 0, 0, 0, {"^VIMODE"}},
        {"VI off", 0, 0, 16, 7, 0, 1, 0, 0, 0, setupDCOpt::idVi, 0, 0, 0, 0, 0, {"^VIMODE"}},
        {"route on clears HI and VI", 1, 0, 16, 7, 1, 1, 0, 0, 0, setupDCOpt::idRoute78, 0, 0, 1, 0, 0,
         {"^ESROUTE78"}},
        {"route off", 1, 0, 16, 8, 0, 0, 1, 0, 0, setupDCOpt::idRoute78, 0, 0, 0, 0, 0, {"^ESROUTE78"}},
        {"bass on", 6, 1, 16, 7, 0, 0, 0, 0, 0, setupDCOpt::idObe, 0, 0, 0, 1, 0, {"^OBEEN"}},
        {"bass off", 6, 1, 8, 7, 0, 0, 0, 1, 0, setupDCOpt::idObe, 0, 0, 0, 0, 0, {"^OBEEN"}},
        {"copy on", 6, 1, 16, 7, 0, 0, 0, 0, 0, setupDCOpt::idCopy, 0, 0, 0, 0, 1, {"^MATRIX7"}},
        {"copy off", 6, 1, 16, 7, 0, 0, 0, 0, 5, setupDCOpt::idCopy, 0, 0, 0, 0, 0, {"^MATRIX7"}},
    };
    setupDCOpt s;
    show(s);
    size_t before = 0;
    for (const boxCase& c : cases) {
        SCOPED_TRACE(c.name);
        cf->esMode = c.esMode;
        cf->matrixEn = c.matrixEn;
        cf->numChans = c.numChans;
        cf->source = c.source;
        cf->hiMode = c.hi;
        cf->viMode = c.vi;
        cf->esRoute78 = c.route;
        cf->obeEn = c.obe;
        cf->matrix7 = c.copy;
        s.repaint();
        pressControl(s, s.controls, c.box);
        EXPECT_EQ(cf->hiMode, c.hiAfter);
        EXPECT_EQ(cf->viMode, c.viAfter);
        EXPECT_EQ(cf->esRoute78, c.routeAfter);
        EXPECT_EQ(cf->obeEn, c.obeAfter);
        EXPECT_EQ(cf->matrix7, c.copyAfter);
        texts q = queue();
        EXPECT_EQ(texts(q.begin() + long(before), q.end()), c.sent);
        before = q.size();
    }
}

TEST_F(DCOpt, BoxesAreShownOnlyWhereTheModeAllowsThem)
{
    struct shownCase {
        int esMode, matrixEn, numChans, source;
        // HI shows in modes 0, 1, 3 (16 channels only), 4 and 5; VI likewise but not for mode 1 on
        // 8; route 7-8 only in mode 1 on 16 channels from source 7; bass and copy only in Matrix.
        bool hi, vi, route, obe, copy;
    } cases[] = {
        {0, 0, 8, 7, true, true, false, false, false},
        {1, 0, 8, 7, true, false, false, false, false},
        {1, 0, 16, 7, true, true, true, false, false},
        {1, 0, 16, 6, true, true, false, false, false},
        {2, 0, 16, 7, false, false, false, false, false},
        {3, 0, 8, 7, false, false, false, false, false},
        {3, 0, 16, 6, true, true, false, false, false},
        {4, 0, 16, 7, true, true, false, false, false},
        {5, 0, 16, 7, true, true, false, false, false},
        {6, 0, 16, 7, false, false, false, false, false},
        {6, 1, 16, 7, false, false, false, true, true},
    };
    for (const shownCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.esMode << "/" << c.matrixEn << ", "
                                        << c.numChans << " ch, source " << c.source);
        unit(c.numChans, c.source, c.esMode, c.matrixEn);
        setupDCOpt s;
        show(s);
        // The repaint makes sure visibility is worked out from the current fields.
        s.repaint();
        EXPECT_EQ(s.controls.isVisible(setupDCOpt::idHi), c.hi);
        EXPECT_EQ(s.controls.isVisible(setupDCOpt::idVi), c.vi);
        EXPECT_EQ(s.controls.isVisible(setupDCOpt::idRoute78), c.route);
        EXPECT_EQ(s.controls.isVisible(setupDCOpt::idObe), c.obe);
        EXPECT_EQ(s.controls.isVisible(setupDCOpt::idCopy), c.copy);
    }
}

TEST_F(DCOpt, TouchZonesAndTheirOverlaps)
{
    // In matrix mode: the bass box reaches 200 pixels to its right, (240, 200) is nothing.
    unit(16, 7, 6, 1);
    setupDCOpt s;
    show(s);
    tap(s, QPoint(240, 200));
    EXPECT_TRUE(queue().empty());
    tap(s, QPoint(240, 250));
    EXPECT_EQ(cf->obeEn, 1);
    // The zone ends at x 250; the 1 is kept because no second toggle happened.
    tap(s, QPoint(251, 250));
    EXPECT_EQ(cf->obeEn, 1) << "one pixel past the zone";
    EXPECT_EQ(queue(), (texts{"^OBEEN"}));

    // Mode 1, 16 channels from source 7: (100, 316) lies in HI's and route 7-8's zones; HI wins.
    choose(s, "5.1 DCP to 7.1 Speakers");
    // In this mode both HI and route 7-8 are shown and their zones overlap.
    tap(s, QPoint(100, 316));
    EXPECT_EQ(cf->hiMode, 1);
    EXPECT_EQ(cf->esRoute78, 0);

    // A touch outside the open list that lands in a box closes the list and toggles the box.
    zkCombo& combo = s.controls.combo(setupDCOpt::idMapping);
    tap(s, combo.box.center());
    ASSERT_TRUE(combo.open);
    // A touch outside the open list is not swallowed: it closes the list and still toggles VI.
    tap(s, QPoint(30, 385));
    EXPECT_FALSE(combo.open);
    EXPECT_EQ(cf->viMode, 1);
    // A touch on the box of the open list closes it.
    tap(s, combo.box.center());
    ASSERT_TRUE(combo.open);
    tap(s, combo.box.center());
    EXPECT_FALSE(combo.open);
    // The list opening and closing send nothing.
    EXPECT_EQ(queue(), (texts{"^OBEEN", "^ESMODE", "^MATRIXEN", "^HIMODE", "^VIMODE"}));
}

// Counts paints, so a knob turn that repaints can be told from one that does not.
struct counted : setupDCOpt {
    int paints = 0;
    void paintEvent(QPaintEvent* e) override
    {
        ++paints;
        setupDCOpt::paintEvent(e);
    }
};

TEST_F(DCOpt, TheKnobScrollsOnlyAnOpenList)
{
    unit(8, 7, 0, 0);
    counted s;
    show(s);
    const int paints = s.paints;
    const unsigned current = s.controls.combo(setupDCOpt::idMapping).current;
    for (int delta : {1, -3, 5}) {
        turn(s, delta);
        QCoreApplication::processEvents();
    }
    // With the list closed, a turn neither paints nor moves the selection.
    EXPECT_EQ(s.paints, paints) << "the knob repaints with the list closed";
    zkCombo& combo = s.controls.combo(setupDCOpt::idMapping);
    EXPECT_EQ(combo.current, current);
    tap(s, combo.box.center());
    turn(s, 2);
    // The tap that opens the list paints once; more than that means the turn scrolled it.
    EXPECT_TRUE(waitFor([&] { return s.paints > paints + 1; }));
    EXPECT_EQ(combo.current, current) << "the knob never chooses";
    EXPECT_TRUE(queue().empty());
}

// Diagram tables.

dcState mode(int esMode, int numChans, int source, int matrixEn = 0)
{
    // Fields not given keep their dcState defaults.
    dcState s;
    s.esMode = esMode;
    s.numChans = numChans;
    s.source = source;
    s.matrixEn = matrixEn;
    return s;
}

TEST(DCDiagram, LabelsPerMode)
{
    struct labelCase {
        const char* name;
        dcState s;
        // Passed to labels as the mode read before sanitizing; the last case shows its labels win
        // over the current mode.
        int modeBefore;
        std::vector<std::pair<int, const char*>> in, out;   // channel (1-based), label
    };
    dcState hiVi = mode(0, 16, 6);
    hiVi.hiMode = 1;
    hiVi.viMode = 1;
    dcState vi8 = mode(0, 8, 7);
    vi8.viMode = 1;
    dcState route = mode(1, 16, 7);
    route.esRoute78 = 1;
    dcState routeFrom6 = mode(1, 16, 6);
    routeFrom6.esRoute78 = 1;
    dcState hi2 = mode(0, 16, 7);
    hi2.hiMode = 2;
    const labelCase cases[] = {
        {"5.1 DCP", mode(0, 8, 7), 0, {{1, "L"}, {6, "Rs"}, {7, ""}, {8, ""}}, {{7, ""}, {8, ""}}},
        {"5.1 to 7.1", mode(1, 8, 7), 1, {{7, ""}}, {{7, "Lrs"}, {8, "Rrs"}}},
        {"ES matrix", mode(2, 16, 7), 2, {{5, "Ls"}}, {{7, "Lrs"}, {8, "Rrs"}}},
        {"7.1 DCP on 8", mode(3, 8, 7), 3, {{7, "Lrs"}, {8, "Rrs"}, {11, ""}}, {{7, "Lrs"}, {8, "Rrs"}}},
        {"7.1 DCP on 16", mode(3, 16, 6), 3, {{7, ""}, {11, "Lrs"}, {12, "Rrs"}}, {{7, "Lrs"}}},
        {"mode 4", mode(4, 16, 7), 4, {{7, ""}}, {{7, ""}, {8, ""}}},
        {"Default", mode(6, 16, 7), 6, {{3, "C"}}, {{7, "Lrs"}, {8, "Rrs"}}},
        {"Matrix", mode(6, 16, 7, 1), 6, {{1, "L"}, {2, "R"}, {3, ""}, {6, ""}, {16, ""}},
         {{3, "C"}, {7, "Lrs"}}},
        {"HI and VI on 16", hiVi, 0, {{7, "HI"}, {8, "VI-N"}}, {{8, ""}, {16, "VI-N"}}},
        {"VI on 8", vi8, 0, {{8, "VI-N"}}, {{8, "VI-N"}, {16, ""}}},
        {"route 7-8", route, 1, {{7, "Lx"}, {8, "Rx"}}, {{9, "Lx"}, {10, "Rx"}, {7, "Lrs"}}},
        {"route 7-8 from source 6", routeFrom6, 1, {{7, ""}}, {{9, ""}}},
        {"HI holding 2", hi2, 0, {{7, ""}}, {}},
        // The labels of the mode before it was sanitized: mode 3 read, then another.
        {"mode read before", mode(0, 8, 7), 3, {{7, "Lrs"}}, {{7, "Lrs"}}},
    };
    for (const labelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Channels are 1-based in the table, so channel 7 is index 6.
        const dcLabels l = dcDiagram::labels(c.s, c.modeBefore);
        for (auto [ch, text] : c.in)
            EXPECT_EQ(l.in[size_t(ch - 1)].toStdString(), text) << "input " << ch;
        for (auto [ch, text] : c.out)
            EXPECT_EQ(l.out[size_t(ch - 1)].toStdString(), text) << "output " << ch;
    }
}

// True when a path has exactly these points, in order, and this pen.
bool hasPath(const std::vector<dcItem>& d, std::vector<QPoint> pts, dcItem::pen look = dcItem::line)
{
    return std::any_of(d.begin(), d.end(), [&](const dcItem& i) {
        return i.what == dcItem::path && i.points == pts && i.look == look;
    });
}

// The first box with exactly this rect, or null.
const dcItem* findBox(const std::vector<dcItem>& d, QRect r)
{
    for (const dcItem& i : d)
        if (i.what == dcItem::box && i.rect == r)
            return &i;
    return nullptr;
}

bool hasNode(const std::vector<dcItem>& d)
{
    return std::any_of(d.begin(), d.end(), [](const dcItem& i) { return i.what == dcItem::node; });
}

// A level line from x 510 to 690 at the channel's row: 19 px per row from y 97, so channel 7 at
// 211 and 16 at 382.
std::vector<QPoint> straight(int ch) { return {{510, 97 + 19 * (ch - 1)}, {690, 97 + 19 * (ch - 1)}}; }

TEST(DCDiagram, SegmentsPerMode)
{
    const std::vector<QPoint> hiPath = {{510, 211}, {574, 211}, {574, 401}, {690, 401}};
    const std::vector<QPoint> viPath = {{510, 230}, {595, 230}, {595, 382}, {690, 382}};
    const std::vector<QPoint> route1 = {{510, 211}, {599, 211}, {599, 249}, {690, 249}};
    const std::vector<QPoint> copyLs = {{607, 173}, {607, 211}, {690, 211}};
    const std::vector<QPoint> dcp11 = {{510, 287}, {618, 287}, {618, 211}, {690, 211}};
    const std::vector<QPoint> in15 = {{510, 363}, {603, 363}, {603, 211}, {690, 211}};
    const std::vector<QPoint> in16 = {{510, 382}, {614, 382}, {614, 230}, {690, 230}};
    const std::vector<QPoint> in16aside = {{510, 382}, {555, 382}, {555, 372}, {614, 372}, {614, 230}, {690, 230}};
    const std::vector<QPoint> greyLs = {{635, 173}, {635, 211}, {690, 211}};
    const QRect esBox(605, 170, 28, 60), matrixBox(560, 94, 28, 104);

    struct segCase {
        const char* name;
        dcState s;
        std::vector<std::vector<QPoint>> present, absent;
        bool node;
    };
    dcState hi = mode(0, 16, 7);
    hi.hiMode = 1;
    dcState hi2 = hi;
    hi2.hiMode = 2;
    dcState vi16 = mode(0, 16, 6);
    vi16.viMode = 1;
    dcState vi8 = mode(0, 8, 7);
    vi8.viMode = 1;
    dcState route = mode(1, 16, 7);
    route.esRoute78 = 1;
    dcState mode5vi = mode(5, 16, 6);
    mode5vi.viMode = 1;
    dcState copy = mode(6, 16, 7, 1);
    copy.matrix7 = 1;
    const segCase cases[] = {
        {"5.1 DCP", mode(0, 8, 7), {straight(1), straight(6), straight(7), straight(8)}, {hiPath}, true},
        {"HI on", hi, {hiPath, straight(8)}, {straight(7)}, false},
        {"HI holding 2", hi2, {hiPath}, {}, false},
        {"16 from source 7", mode(0, 16, 7), {straight(7)}, {straight(9), straight(16)}, true},
        {"16 from source 6", mode(0, 16, 6), {straight(9), straight(12), straight(16)}, {}, true},
        {"VI on 16 from source 6", vi16, {viPath, straight(14)}, {straight(8), straight(15), straight(16)}, true},
        {"VI on 8", vi8, {straight(8)}, {viPath}, true},
        {"5.1 to 7.1", mode(1, 8, 7), {copyLs}, {straight(7), straight(8), route1}, true},
        {"route 7-8", route, {copyLs, route1}, {}, true},
        {"ES matrix", mode(2, 16, 7), {{{640, 211}, {690, 211}}}, {straight(7), straight(8)}, true},
        {"7.1 DCP on 8", mode(3, 8, 7), {straight(7), straight(8)}, {dcp11}, true},
        {"7.1 DCP on 16", mode(3, 16, 6), {dcp11}, {straight(7), straight(11), straight(12)}, true},
        {"mode 5", mode(5, 16, 7), {in15, in16}, {straight(7)}, true},
        {"mode 5 with VI", mode5vi, {in15, in16aside}, {in16, straight(15)}, true},
        {"Default", mode(6, 16, 7), {straight(3), straight(7), straight(8)}, {}, true},
        {"Matrix", mode(6, 16, 7, 1), {straight(1), {{550, 135}, {690, 135}}}, {straight(3), straight(7), straight(8)}, true},
    };
    for (const segCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<dcItem> d = dcDiagram::lines(c.s);
        for (const auto& p : c.present)
            EXPECT_TRUE(hasPath(d, p)) << "missing a path from " << p.front().x() << "," << p.front().y();
        for (const auto& p : c.absent)
            EXPECT_FALSE(hasPath(d, p)) << "a path from " << p.front().x() << "," << p.front().y();
        EXPECT_EQ(hasNode(d), c.node);
        // The ES box appears only in mode 2, the matrix box exactly when matrixMode() holds.
        EXPECT_EQ(findBox(d, esBox) != nullptr, c.s.esMode == 2);
        EXPECT_EQ(findBox(d, matrixBox) != nullptr, c.s.matrixMode());
    }
    // The matrix box's text follows the bass enhancement; the copies are grey.
    dcState be = mode(6, 16, 7, 1);
    be.obeEn = 1;
    // The matrix box label gains its "BE" line only with the bass on.
    EXPECT_EQ(findBox(dcDiagram::lines(be), matrixBox)->label, QStringLiteral("2:4\nw/\nBE"));
    EXPECT_EQ(findBox(dcDiagram::lines(copy), matrixBox)->label, QStringLiteral("2:4\n\n"));
    EXPECT_TRUE(hasPath(dcDiagram::lines(copy), greyLs, dcItem::grey));
    // The grey copy line appears only with the copy on.
    EXPECT_FALSE(hasPath(dcDiagram::lines(mode(6, 16, 7, 1)), greyLs, dcItem::grey));
    EXPECT_EQ(findBox(dcDiagram::lines(mode(2, 8, 7)), esBox)->label, QStringLiteral("2:3\n\nES"));
}

TEST(DCDiagram, RowsStayWithinSixteen)
{
    struct rowCase {
        int numChans, rows;
    } cases[] = {{0, 0}, {8, 8}, {16, 16}, {17, 16}, {1000, 16}, {-1, 16}, {-2147483647 - 1, 16}};
    for (const rowCase& c : cases)
        EXPECT_EQ(dcDiagram::rows(c.numChans), c.rows) << c.numChans;
}

TEST_F(DCOpt, OutlandishChannelCountsDrawSixteenRowsAtMost)
{
    for (int n : {-1, 40, 0}) {
        SCOPED_TRACE(n);
        unit(n, 6, 3, 0);
        engine("set viMode 1");
        setupDCOpt s;
        show(s);
        const QImage img = picture(s);
        // The picture stays 800x420 for each of these counts.
        EXPECT_EQ(img.size(), QSize(800, 420));
    }
}

// Pictures of every mode on 8 and 16 channels.
TEST_F(DCOpt, Gallery)
{
    struct shot {
        const char* name;
        int numChans, source, esMode, matrixEn;
        std::vector<std::string> extra;
    } shots[] = {
        {"5.1dcp_8", 8, 7, 0, 0, {}},
        {"5.1dcp_hi_8", 8, 7, 0, 0, {"set hiMode 1"}},
        {"5.1dcp_hi_vi_16_src6", 16, 6, 0, 0, {"set hiMode 1", "set viMode 1"}},
        {"5.1to7.1_8", 8, 7, 1, 0, {}},
        {"5.1to7.1_route78_16", 16, 7, 1, 0, {"set esRoute78 1"}},
        {"esmatrix_16", 16, 7, 2, 0, {}},
        {"7.1dcp_8", 8, 7, 3, 0, {}},
        {"7.1dcp_hi_16_src6", 16, 6, 3, 0, {"set hiMode 1"}},
        {"default_16", 16, 7, 6, 0, {}},
        {"default_copy_16", 16, 7, 6, 0, {"set matrix7 1"}},
        {"matrix_8", 8, 7, 6, 1, {}},
        {"matrix_be_copy_16", 16, 7, 6, 1, {"set obeEn 1", "set matrix7 1"}},
        {"invalid_mode5_16_src6", 16, 6, 5, 0, {"set viMode 1"}},
        {"invalid_mode3_16", 16, 7, 3, 0, {}},
    };
    for (const shot& g : shots) {
        unit(g.numChans, g.source, g.esMode, g.matrixEn);
        // Every shot clears the five options first, so a previous shot's extras cannot carry over.
        engine("set hiMode 0");
        engine("set viMode 0");
        engine("set esRoute78 0");
        engine("set obeEn 0");
        engine("set matrix7 0");
        for (const std::string& line : g.extra)
            engine(line);
        setupDCOpt s;
        show(s);
        const QImage img = gallery::grab(&s, QStringLiteral("setup_dcopt_%1").arg(g.name));
        SCOPED_TRACE(g.name);
        // The HI and VI squares, where the mode shows them, are blue when on.
        for (int id : {setupDCOpt::idHi, setupDCOpt::idVi}) {
            if (!s.controls.isVisible(id))
                continue;
            // A square should be blue only when this shot's extras turned its option on.
            const bool on = std::count(g.extra.begin(), g.extra.end(),
                                       id == setupDCOpt::idHi ? "set hiMode 1" : "set viMode 1") > 0;
            EXPECT_EQ(img.pixelColor(s.controls.rect(id).center()) == QColor(0, 0, 255), on) << id;
        }
        // Output row 16 of the diagram (its number in the box) on 16 channels only.
        EXPECT_EQ(pixelCount::pixelsOf(img, QRect(690, 373, 60, 18), Qt::black) > 10, g.numChans == 16);
    }
    unit(8, 7, 0, 0);
    setupDCOpt s;
    show(s);
    const zkCombo& mapping = s.controls.combo(setupDCOpt::idMapping);
    tap(s, mapping.box.center());
    const QImage open = gallery::grab(&s, QStringLiteral("setup_dcopt_list_open"));
    // The open list's rows, inset from its frame and below the box, are mostly the dim colour.
    EXPECT_TRUE(pixelCount::mostly(open, mapping.dropRect.adjusted(10, mapping.box.height() + 5, -12, -5),
                                   paintKit::colour(paintKit::role::dim)));
}

} // namespace
