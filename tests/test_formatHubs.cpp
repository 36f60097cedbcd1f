// Audio Format Setup, Channel Profile Setup and Audio EQ Setup against the
// stand-in engine: lists built from the name tables (gaps, duplicates, no
// match, an empty table), choices that write and send once, the start-up
// format correction, touches across two lists, the knob, the green rules
// of the EQ and routing buttons, and pictures of each hub.
#include "core/screenIds.h"
#include "core/zk.h"
#include "gallery.h"
#include "nameTableFill.h"
#include "pixelCount.h"
#include "screenFixture.h"
#include "setup/setupAudio.h"
#include "setup/setupEqSet.h"
#include "setup/setupProfile.h"
#include "widgets/paintKit.h"
#include "widgets/zkCombo.h"

#include <QSignalSpy>
#include <memory>

using namespace nameTableFill;
using strings = std::vector<std::string>;

namespace {

// Fixture for the three hub screens: adds a record of the screen ids the screens ask for, plus
// helpers that show several screens, zero the block's EQ and crossover state, and pick one row of
// a list by touch.
struct Hubs : screenFixture {
    // Every id sent through the cs signal of a followed screen, in the order sent; tests clear it
    // before each press they check, so one press that opens one screen leaves exactly one entry.
    std::vector<int> asked;

    void follow(zkInput& s)
    {
        // One entry is appended per emission; an empty vector after a tap therefore means no
        // button under the touch was pressed.
        QObject::connect(&s, &zkInput::cs, [this](int id) { asked.push_back(id); });
    }
    void showAll(std::initializer_list<QWidget*> screens)
    {
        // Screens are shown through the fixture's show one by one, in the order given.
        for (QWidget* w : screens)
            show(*w);
    }
    // Clears every EQ and crossover setting of the block.
    void noEq()
    {
        // sizeof on the array itself covers its whole storage, so the two-dimensional tables
        // (eqBands is indexed [channel][band], pFilters [channel][filter]) are zeroed entirely,
        // not just their first row.
        memset(cf->eqBands, 0, sizeof cf->eqBands);
        memset(cf->pFilters, 0, sizeof cf->pFilters);
        memset(cf->bassGains, 0, sizeof cf->bassGains);
        memset(cf->trebleGains, 0, sizeof cf->trebleGains);
        memset(cf->loPassSlopes, 0, sizeof cf->loPassSlopes);
        memset(cf->hiPassSlopes, 0, sizeof cf->hiPassSlopes);
        // With both switches at 0 as well, the block matches the "nothing" green-rule case, in
        // which no EQ or routing button is green.
        cf->eqEnable = 0;
        cf->diracEnable = 0;
    }
    // Opens a list and touches one of its rows.
    void choose(setupScreen& s, int list, int row)
    {
        // The press must open the list; a failed ASSERT_TRUE returns only from this void helper,
        // so the tap is skipped while the calling test goes on and reports the failure.
        pressControl(s, s.controls, list);
        ASSERT_TRUE(s.controls.combo(list).open);
        // rowPoint yields a point on the given row of the open drop list, so the tap chooses that
        // row.
        tap(s, rowPoint(s.controls.combo(list), row));
    }
};

// Twenty characters, which fill a 20-byte name field with no room for a terminator: the lists show
// all twenty, and a choice writes only the first 19 into the format field.
const char* const twentyChars = "ABCDEFGHIJKLMNOPQRST";

// One name-table case: the table filled into the block, the current name written beside it, the
// expected list items and the row expected to be current.
struct listCase {
    const char* name;
    entries table;
    const char* current;
    strings items;          // the current-name list
    // A row in items, not a table index: in "gaps", Film is entry 7 but row 2, because gaps in the
    // table add no rows.
    int currentRow;
};

// When the current name matches no entry, an empty item is appended as the last row and made
// current; an empty table yields just that empty item at row 0.
const listCase listCases[] = {
    {"gaps", {{0, "DCP 5.1"}, {3, "Analog"}, {7, "Film"}}, "Film",
     {"DCP 5.1", "Analog", "Film"}, 2},
    {"no match adds the empty item", {{1, "DCP 5.1"}, {2, "Analog"}}, "Gone",
     {"DCP 5.1", "Analog", ""}, 2},
    {"empty table", {}, "DCP 5.1", {""}, 0},
    {"unterminated entry is cut at 20 bytes", {{0, twentyChars}, {1, "Analog"}}, "Analog",
     {twentyChars, "Analog"}, 1},
};

} // namespace

TEST_F(Hubs, AudioListsFollowTheFormatTable)
{
    for (const listCase& c : listCases) {
        SCOPED_TRACE(c.name);
        fill(cf->formatNames, c.table);
        set(cf->format, c.current);
        set(cf->startupFmt, "Last Format");
        setupAudio s;
        // The lists are checked straight after construction, without show, so the screen builds
        // them from the block while it is being constructed.
        EXPECT_EQ(names(s.controls.combo(setupAudio::idFormat)), c.items);
        EXPECT_EQ(int(s.controls.combo(setupAudio::idFormat).current), c.currentRow);
        // The start-up list is "Last Format" followed by every table name cut at 20 bytes, with no
        // empty item even when the format name has no match; row 0 is current because startupFmt
        // reads "Last Format".
        strings startup{"Last Format"};
        for (const auto& e : c.table)
            startup.push_back(std::string(e.second, strnlen(e.second, 20)));
        EXPECT_EQ(names(s.controls.combo(setupAudio::idStartup)), startup);
        EXPECT_EQ(s.controls.combo(setupAudio::idStartup).current, 0u);
    }
}

TEST_F(Hubs, AudioLaterDuplicateIsCurrentProfileAndEqFirst)
{
    // Entries 0 and 5 carry the same name in all three tables, so each list has the rows Same,
    // Other, Same.
    fill(cf->formatNames, {{0, "Same"}, {2, "Other"}, {5, "Same"}});
    set(cf->format, "Same");
    fill(cf->profileNames, {{0, "Same"}, {2, "Other"}, {5, "Same"}});
    set(cf->profile, "Same");
    fill(cf->eqSetNames, {{0, "Same"}, {2, "Other"}, {5, "Same"}});
    set(cf->eqSet, "Same");
    setupAudio a;
    setupProfile p;
    setupEqSet e;
    showAll({&a, &p, &e});
    picture(p);   // the paint selects by name: the first equal entry
    picture(e);
    // Row 2 is entry 5: the format list makes the later of two equal names current, while the
    // profile and EQ lists end up on row 0.
    EXPECT_EQ(a.controls.combo(setupAudio::idFormat).current, 2u);
    EXPECT_EQ(p.controls.combo(setupProfile::idProfile).current, 0u);
    EXPECT_EQ(e.controls.combo(setupEqSet::idEqSet).current, 0u);
}

TEST_F(Hubs, ProfileAndEqListsFollowTheirTables)
{
    for (const listCase& c : listCases) {
        SCOPED_TRACE(c.name);
        fill(cf->profileNames, c.table);
        set(cf->profile, c.current);
        fill(cf->eqSetNames, c.table);
        set(cf->eqSet, c.current);
        setupProfile p;
        setupEqSet e;
        EXPECT_EQ(names(p.controls.combo(setupProfile::idProfile)), c.items);
        EXPECT_EQ(int(p.controls.combo(setupProfile::idProfile).current), c.currentRow);
        EXPECT_EQ(names(e.controls.combo(setupEqSet::idEqSet)), c.items);
        EXPECT_EQ(int(e.controls.combo(setupEqSet::idEqSet).current), c.currentRow);
    }
}

// An unknown or empty start-up name is corrected to "Last Format" by a message, while the screen's
// own block keeps the text it was given.
TEST_F(Hubs, StartupListAndItsCorrection)
{
    struct startupCase {
        const char* name;
        const char* startup;
        unsigned row;
        bool corrected;
    } const cases[] = {
        {"last format", "Last Format", 0, false},
        {"entry 25", "Late", 3, false},
        {"unknown name", "Gone", 0, true},
        {"empty", "", 0, true},
    };
    // The start-up list here reads Last Format, DCP 5.1, Analog, Late, so "Late" (entry 25) is row
    // 3.
    fill(cf->formatNames, {{0, "DCP 5.1"}, {3, "Analog"}, {25, "Late"}});
    set(cf->format, "Analog");
    for (const startupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A block of its own, so that the engine's answer cannot change it.
        auto own = std::make_unique<SharedConfig>(*cf);
        // The engine's block is kept aside so that cf can point at the copy while the screen is
        // alive and be restored afterwards.
        SharedConfig* engineBlock = cf;
        cf = own.get();
        set(cf->startupFmt, c.startup);
        // The count so far, so that only the messages this case adds are compared.
        const int before = count("q", "_STARTUPFMT Last Format");
        {
            setupAudio s;
            EXPECT_EQ(s.controls.combo(setupAudio::idStartup).current, c.row);
            // Building the screen sends the correction once for a corrected case, and the list
            // shows row 0 for it.
            EXPECT_EQ(count("q", "_STARTUPFMT Last Format"), before + (c.corrected ? 1 : 0));
            // changed() sends the same correction again, bringing the count to before plus two;
            // uncorrected names send nothing either time.
            s.changed();
            EXPECT_EQ(count("q", "_STARTUPFMT Last Format"), before + (c.corrected ? 2 : 0));
        }
        EXPECT_EQ(fieldText(cf->startupFmt), c.startup) << "the screen wrote the block";
        // cf points back at the engine's block before own frees the copy at the end of the
        // iteration.
        cf = engineBlock;
        if (c.corrected) {
            EXPECT_EQ(fieldText(cf->startupFmt), "Last Format") << "the engine keeps the correction";
        }
    }
}

TEST_F(Hubs, AChoiceWritesAndSendsOnce)
{
    struct choiceCase {
        const char* name;
        int list;
        int row;
        const char* format;       // cf.format afterwards
        const char* startup;      // cf.startupFmt afterwards
        // Messages expected to be appended to the queue by the choice; empty when the chosen row
        // is already current.
        texts sent;
    } const cases[] = {
        {"another format", setupAudio::idFormat, 1, "Analog", "Analog", {"^FORMAT"}},
        {"the current format", setupAudio::idFormat, 0, "DCP 5.1", "Analog", {}},
        {"a 20-byte name is cut to 19", setupAudio::idFormat, 2, "ABCDEFGHIJKLMNOPQRS", "Analog",
         {"^FORMAT"}},
        {"last format", setupAudio::idStartup, 0, "DCP 5.1", "Last Format", {"^STARTUPFMT"}},
        {"the current start-up format", setupAudio::idStartup, 2, "DCP 5.1", "Analog", {}},
        {"another start-up format", setupAudio::idStartup, 1, "DCP 5.1", "DCP 5.1",
         {"^STARTUPFMT"}},
    };
    for (const choiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 2 of the format list is the twenty-character name, and the start-up list reads Last
        // Format, DCP 5.1, Analog, ...
        fill(cf->formatNames, {{0, "DCP 5.1"}, {1, "Analog"}, {2, twentyChars}});
        set(cf->format, "DCP 5.1");
        set(cf->startupFmt, "Analog");
        setupAudio s;
        show(s);
        // Taken after show, so that only the messages of the choice itself are compared.
        const size_t before = queue().size();
        choose(s, c.list, c.row);
        EXPECT_FALSE(s.controls.combo(c.list).open);
        EXPECT_EQ(fieldText(cf->format), c.format);
        EXPECT_EQ(fieldText(cf->startupFmt), c.startup);
        texts after = queue();
        // The queue's tail from before onwards is exactly what the choice sent.
        EXPECT_EQ(texts(after.begin() + long(before), after.end()), c.sent);
    }
}

TEST_F(Hubs, TheEmptyItemSendsNothing)
{
    fill(cf->formatNames, {{0, "DCP 5.1"}});
    set(cf->format, "Gone");
    fill(cf->profileNames, {{0, "Default"}});
    set(cf->profile, "Gone");
    fill(cf->eqSetNames, {{0, "Flat"}});
    set(cf->eqSet, "Gone");
    setupAudio a;
    setupProfile p;
    setupEqSet e;
    showAll({&a, &p, &e});
    const size_t before = queue().size();
    // Make the named entry current, then choose the empty item again.
    a.controls.combo(setupAudio::idFormat).setCurrent(0);
    choose(a, setupAudio::idFormat, 1);
    p.controls.combo(setupProfile::idProfile).setCurrent(0);
    choose(p, setupProfile::idProfile, 1);
    e.controls.combo(setupEqSet::idEqSet).setCurrent(0);
    choose(e, setupEqSet::idEqSet, 1);
    // The empty item neither queues a message nor writes the block: all three fields still read
    // "Gone".
    EXPECT_EQ(queue().size(), before);
    EXPECT_EQ(fieldText(cf->format), "Gone");
    EXPECT_EQ(fieldText(cf->profile), "Gone");
    EXPECT_EQ(fieldText(cf->eqSet), "Gone");
}

TEST_F(Hubs, ProfileAndEqChoicesWriteAndSend)
{
    // Table indices 2, 5 and 9 become rows 0, 1 and 2, so Small (current) is row 2; on the EQ
    // list, House is row 1.
    fill(cf->profileNames, {{2, "Default"}, {5, "Main"}, {9, "Small"}});
    set(cf->profile, "Small");
    fill(cf->eqSetNames, {{1, "Flat"}, {4, "House"}});
    set(cf->eqSet, "House");
    setupProfile p;
    setupEqSet e;
    show(p);
    show(e);
    const size_t before = queue().size();
    choose(p, setupProfile::idProfile, 2);   // the current one
    choose(e, setupEqSet::idEqSet, 1);       // the current one
    // Choosing the row that is already current queues nothing on either screen.
    EXPECT_EQ(queue().size(), before);
    choose(p, setupProfile::idProfile, 1);
    choose(e, setupEqSet::idEqSet, 0);
    EXPECT_EQ(fieldText(cf->profile), "Main");
    EXPECT_EQ(fieldText(cf->eqSet), "Flat");
    texts after = queue();
    // One message per real choice, in the order the choices were made.
    EXPECT_EQ(texts(after.begin() + long(before), after.end()), (texts{"^PROFILE", "^EQSET"}));
}

TEST_F(Hubs, TouchesAcrossTheTwoAudioLists)
{
    fill(cf->formatNames, {{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}, {4, "E"}, {5, "F"}, {6, "G"}});
    set(cf->format, "A");
    set(cf->startupFmt, "Last Format");
    setupAudio s;
    follow(s);
    show(s);
    zkCombo& formats = s.controls.combo(setupAudio::idFormat);
    zkCombo& startup = s.controls.combo(setupAudio::idStartup);

    // A row of the open format list lying over the start-up box chooses it.
    pressControl(s, s.controls, setupAudio::idFormat);
    // This point lies on row 1 of the open format list ("B") and also over the start-up box; the
    // list takes the touch, so the start-up list does not open.
    tap(s, QPoint(200, 200));
    EXPECT_EQ(fieldText(cf->format), "B");
    EXPECT_FALSE(startup.open);
    EXPECT_FALSE(formats.open);

    // A row over a lower button acts on the list only, also the current row.
    pressControl(s, s.controls, setupAudio::idFormat);
    tap(s, QPoint(120, 220));   // row 2: "B", the current one
    EXPECT_FALSE(formats.open);
    pressControl(s, s.controls, setupAudio::idFormat);
    tap(s, QPoint(120, 360));   // row 5 over the "Input Source" button
    EXPECT_EQ(fieldText(cf->format), "F");
    // The row at x 120, y 360 chose F without the Input Source button under it asking for its
    // screen.
    EXPECT_TRUE(asked.empty()) << "a list row pressed the button below it";

    // A touch on the other list's box closes one and opens the other.
    pressControl(s, s.controls, setupAudio::idStartup);
    ASSERT_TRUE(startup.open);
    // With the start-up list open, a touch on the format box closes that list and opens the format
    // list in the same tap.
    tap(s, s.controls.center(setupAudio::idFormat));
    EXPECT_FALSE(startup.open);
    EXPECT_TRUE(formats.open);
    // A touch on the open list's own box only closes it.
    tap(s, s.controls.center(setupAudio::idFormat));
    EXPECT_FALSE(formats.open);

    // A touch outside an open list closes it and presses the button there.
    pressControl(s, s.controls, setupAudio::idStartup);
    tap(s, s.controls.center(setupAudio::idEditFormats));
    EXPECT_FALSE(startup.open);
    // Closing the list does not swallow the touch: the Edit Formats button under it still asks for
    // its screen.
    EXPECT_EQ(asked, (std::vector<int>{screenId::editFmt}));
}

TEST_F(Hubs, ButtonsOpenTheirScreens)
{
    struct buttonCase {
        int control;
        int screen;
    };
    setupAudio a;
    follow(a);
    show(a);
    // Every hub button tried here maps to exactly one screen id; the press is checked for that
    // single request.
    for (buttonCase c : {buttonCase{setupAudio::idEditFormats, screenId::editFmt},
                         {setupAudio::idAssign, screenId::assign}, {setupAudio::idSource, screenId::src},
                         {setupAudio::idFormatOptions, screenId::formatOpt},
                         {setupAudio::idEq, screenId::eqSet}, {setupAudio::idProfile, screenId::profile},
                         {setupAudio::idLevels, screenId::lv}}) {
        asked.clear();
        pressControl(a, a.controls, c.control);
        EXPECT_EQ(asked, (std::vector<int>{c.screen}));
    }
    setupProfile p;
    follow(p);
    show(p);
    for (buttonCase c : {buttonCase{setupProfile::idEditProfiles, screenId::editProf},
                         {setupProfile::idChanNames, screenId::ch}, {setupProfile::idRouting, screenId::xv},
                         {setupProfile::idChanDelays, screenId::dl}}) {
        asked.clear();
        pressControl(p, p.controls, c.control);
        EXPECT_EQ(asked, (std::vector<int>{c.screen}));
    }
}

TEST_F(Hubs, EqScreenLowerRowFollowsTheModel)
{
    struct modelCase {
        int model, option;
        bool dirac;
        int levelsX;
    } const cases[] = {
        {22, 1, false, 175}, {25, 0, false, 175}, {25, 1, true, 250}, {7, 0, true, 250},
    };
    for (const modelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " option " << c.option);
        cf->modelCode = c.model;
        cf->diracOption = c.option;
        setupEqSet s;
        follow(s);
        show(s);
        asked.clear();
        EXPECT_EQ(s.controls.rect(setupEqSet::idLevels), centred(c.levelsX, 360, 130, 80));
        EXPECT_EQ(s.controls.rect(setupEqSet::idCopyClear), centred(c.levelsX + 450, 360, 130, 80));
        // A tap where the Dirac button sits at the row's left asks for the Dirac screen only when
        // that button was built.
        tap(s, QPoint(100, 360));
        EXPECT_EQ(asked, c.dirac ? std::vector<int>{screenId::dirac} : std::vector<int>{});
        struct buttonCase {
            int control, screen;
        } const buttons[] = {
            {setupEqSet::idEditEqs, screenId::editEq}, {setupEqSet::idLevels, screenId::lv},
            {setupEqSet::idThirdOctave, screenId::eq}, {setupEqSet::idParametric, screenId::pm},
            {setupEqSet::idCopyClear, screenId::eqCopy},
        };
        for (const buttonCase& b : buttons) {
            asked.clear();
            pressControl(s, s.controls, b.control);
            EXPECT_EQ(asked, (std::vector<int>{b.screen}));
        }
        // The model changing later hides the button but never builds one.
        cf->modelCode = c.dirac ? 22 : 7;
        // Repainted under the opposite model: a button that was built is now hidden, and one never
        // built does not appear, so the tap asks nothing either way.
        picture(s);
        asked.clear();
        tap(s, QPoint(100, 360));
        EXPECT_TRUE(asked.empty());
    }
}

TEST_F(Hubs, GreenRulesOfTheEqAndRoutingButtons)
{
    struct eqCase {
        const char* name;
        void (*set)(SharedConfig&);
        bool formatEq;      // Audio Format Setup: "Audio EQ Setup"
        bool thirdOctave;   // Audio EQ Setup
        bool parametric;
        bool routing;       // Channel Profile Setup
    } const cases[] = {
        {"nothing", [](SharedConfig&) {}, false, false, false, false},
        {"dirac on", [](SharedConfig& c) { c.diracEnable = 1; }, true, false, false, false},
        {"treble of channel 16, EQ off", [](SharedConfig& c) { c.trebleGains[15] = 2; }, true,
         false, false, false},
        {"bass, EQ on", [](SharedConfig& c) { c.bassGains[3] = -1; c.eqEnable = 1; }, true, true,
         false, false},
        {"band gain, EQ off", [](SharedConfig& c) { c.eqBands[15][30] = 5; }, false, false, false,
         false},
        {"band gain, EQ on", [](SharedConfig& c) { c.eqBands[15][30] = 5; c.eqEnable = 1; }, true,
         true, false, false},
        {"filter of channel 1, EQ on", [](SharedConfig& c) { c.pFilters[0][0].on = 1; c.eqEnable = 1; },
         true, false, true, false},
        {"low pass of output 0", [](SharedConfig& c) { c.loPassSlopes[0] = 2; }, false, false, false,
         true},
        {"high pass of output 15", [](SharedConfig& c) { c.hiPassSlopes[15] = 1; }, false, false,
         false, true},
        {"high pass of output 20 only", [](SharedConfig& c) { c.hiPassSlopes[20] = 1; }, false,
         false, false, false},
    };
    // Model 7 builds the Dirac button, so its green state can be checked in every case.
    cf->modelCode = 7;
    setupAudio a;
    setupEqSet e;
    setupProfile p;
    // The screens are built once and repainted per case, so the look follows the block at paint
    // time, not at construction.
    for (const eqCase& c : cases) {
        SCOPED_TRACE(c.name);
        noEq();
        // Each case sets its single change on a block that noEq has just zeroed.
        c.set(*cf);
        picture(a);
        picture(e);
        picture(p);
        EXPECT_EQ(a.controls.isOn(setupAudio::idEq), c.formatEq);
        EXPECT_EQ(e.controls.isOn(setupEqSet::idThirdOctave), c.thirdOctave);
        EXPECT_EQ(e.controls.isOn(setupEqSet::idParametric), c.parametric);
        // The Dirac button's green simply mirrors diracEnable in every case.
        EXPECT_EQ(e.controls.isOn(setupEqSet::idDirac), cf->diracEnable != 0);
        EXPECT_EQ(p.controls.isOn(setupProfile::idRouting), c.routing);
    }
}

TEST_F(Hubs, TheKnobScrollsOnlyAnOpenList)
{
    entries many;
    static const char* const n[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
    for (int i = 0; i < 12; ++i)
        many.push_back({i, n[i]});
    fill(cf->formatNames, many);
    set(cf->format, "C");
    fill(cf->profileNames, many);
    set(cf->profile, "C");
    setupAudio a;
    setupProfile p;
    show(a);
    show(p);
    zkCombo& formats = a.controls.combo(setupAudio::idFormat);
    // The knob does nothing while the list is closed: top stays at 0.
    turn(a, 3);
    EXPECT_EQ(formats.top, 0u);
    EXPECT_FALSE(formats.open);
    pressControl(a, a.controls, setupAudio::idFormat);
    turn(a, 3);
    EXPECT_EQ(formats.top, 3u);
    // Turning far past the end clamps top to the last full page, 12 entries minus 7 rows, so 5.
    turn(a, 100);
    EXPECT_EQ(formats.top, 12u - formats.rows);
    // Scrolling moves only the view; the current row stays at C, row 2.
    EXPECT_EQ(formats.current, 2u);
    EXPECT_EQ(formats.rows, 7u);
    // The start-up list shows 5 rows against the format list's 7, and the profile list 6.
    EXPECT_EQ(a.controls.combo(setupAudio::idStartup).rows, 5u);

    zkCombo& profiles = p.controls.combo(setupProfile::idProfile);
    EXPECT_EQ(profiles.rows, 6u);
    expectKnobScrollsOpenListOnly(p, p.controls, setupProfile::idProfile, 2);
    EXPECT_EQ(profiles.current, 2u);
}

TEST_F(Hubs, Pictures)
{
    noEq();
    cf->modelCode = 7;
    setupAudio a;
    setupProfile p;
    setupEqSet e;
    showAll({&a, &p, &e});
    // What a picture shows: a list open below its combo, a button green
    // (the active look) or grey (the standard look).
    const QColor dim = paintKit::colour(paintKit::role::dim);
    // A list counts as open when the inset area of its drop rectangle below the box is mostly the
    // dim colour.
    const auto listOpen = [&dim](const QImage& img, controlSet& c, int id) {
        const zkCombo& combo = c.combo(id);
        return pixelCount::mostly(img, combo.dropRect.adjusted(10, combo.box.height() + 5, -12, -5), dim);
    };
    // A button counts as green when the pixel 4 px below its top centre has a green component more
    // than 30 above its red.
    const auto green = [](const QImage& img, controlSet& c, int id) {
        const QRect r = c.rect(id);
        const QColor p = img.pixelColor(r.center().x(), r.top() + 4);
        return p.green() - p.red() > 30;
    };
    // Paints the screen, saves the image to the gallery under the given name, and returns it for
    // checks.
    const auto snap = [](QWidget& w, const char* name) {
        const QImage img = picture(w);
        gallery::save(img, QString::fromLatin1(name));
        return img;
    };
    const QImage closed = snap(a, "setupAudio_closed");
    EXPECT_FALSE(listOpen(closed, a.controls, setupAudio::idFormat));
    EXPECT_FALSE(green(closed, a.controls, setupAudio::idEq));
    EXPECT_FALSE(green(snap(p, "setupProfile_closed"), p.controls, setupProfile::idRouting));
    EXPECT_FALSE(green(snap(e, "setupEqSet_closed"), e.controls, setupEqSet::idThirdOctave));
    pressControl(a, a.controls, setupAudio::idFormat);
    EXPECT_TRUE(listOpen(snap(a, "setupAudio_formatOpen"), a.controls, setupAudio::idFormat));
    // A touch at the top right corner, used here to close the open format list before the start-up
    // list is opened.
    tap(a, QPoint(780, 20));
    pressControl(a, a.controls, setupAudio::idStartup);
    const QImage startup = snap(a, "setupAudio_startupOpen");
    EXPECT_TRUE(listOpen(startup, a.controls, setupAudio::idStartup));
    pressControl(p, p.controls, setupProfile::idProfile);
    EXPECT_TRUE(listOpen(snap(p, "setupProfile_open"), p.controls, setupProfile::idProfile));
    pressControl(e, e.controls, setupEqSet::idEqSet);
    EXPECT_TRUE(listOpen(snap(e, "setupEqSet_open"), e.controls, setupEqSet::idEqSet));

    // One setting per rule: EQ on with a band gain, filter 0 of channel 2 on, Dirac on, and a
    // low-pass slope on output 2.
    cf->eqEnable = 1;
    cf->eqBands[0][3] = 4;
    cf->pFilters[1][0].on = 1;
    cf->diracEnable = 1;
    cf->loPassSlopes[2] = 3;
    // The same corner touch is given on each screen after the block has changed and before its
    // picture is taken.
    tap(a, QPoint(780, 20));
    tap(p, QPoint(780, 20));
    tap(e, QPoint(780, 20));
    EXPECT_TRUE(green(snap(a, "setupAudio_eqGreen"), a.controls, setupAudio::idEq));
    EXPECT_TRUE(green(snap(p, "setupProfile_routingGreen"), p.controls, setupProfile::idRouting));
    const QImage eqGreen = snap(e, "setupEqSet_green");
    for (int id : {setupEqSet::idDirac, setupEqSet::idThirdOctave, setupEqSet::idParametric})
        EXPECT_TRUE(green(eqGreen, e.controls, id)) << id;
    // Levels follows no rule and stays grey while its neighbours are green.
    EXPECT_FALSE(green(eqGreen, e.controls, setupEqSet::idLevels));
    // Model 22 builds no Dirac button, so this new screen lays out four buttons.
    cf->modelCode = 22;
    setupEqSet noDirac;
    show(noDirac);
    const QImage without = snap(noDirac, "setupEqSet_noDirac");
    // Four buttons centred: the Dirac button's place at the left is empty.
    EXPECT_EQ(without.pixelColor(60, 330), without.pixelColor(60, 300));
    // Third octave stays green without Dirac, since EQ on and the band gain still hold.
    EXPECT_TRUE(green(without, noDirac.controls, setupEqSet::idThirdOctave));
}
