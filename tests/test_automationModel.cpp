// The automation model against the stand-in engine: migration of old button
// settings end to end, reloads on AUTCHANGED (none before the model exists,
// held while an edit is open), saves that cannot write, and format renaming.
#include "automation/automation.h"
#include "automation/scAut.h"
#include "core/noticeCatalogue.h"
#include "core/zkNet.h"
#include "screenFixture.h"
#include "scratchDir.h"
#include "widgets/errorBox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fstream>
#include <functional>

namespace {

// The engine's load command, kept as a std::string so that count() can find each save that reached
// the engine in the "tcp" log.
const std::string loadRequest = automation::loadRequest;

// Each test starts with neither the persistent nor the output automation file, so loads and saves
// see only what the test itself writes. aut and err are globals that the fixture deletes and
// resets in TearDown.
struct Model : screenFixture {
    void SetUp() override
    {
        REQUIRE_SANDBOX();
        unlink(automation::persistentFile);
        unlink(automation::outFile);
        screenFixture::SetUp();
        // When the base fixture skipped or failed, setup returns before any error box is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        err = new errorBox;
    }
    void TearDown() override
    {
        // The model is deleted before the base TearDown runs, while the screen fixture it was
        // built under still exists.
        delete aut;
        aut = nullptr;
        delete err;
        err = nullptr;
        screenFixture::TearDown();
    }

    std::vector<std::string> notes()
    {
        std::vector<std::string> n;
        for (const engineLogEntry& e : standin->log())
            if (e.channel == "aut")
                n.push_back(e.text);
        return n;
    }
};

// Slots 2 and 7 hold old button settings. Building screen one must turn them into button events in
// slot order, clear the slots, post one notice and send exactly one load.
TEST_F(Model, OldButtonsMigrateWhenScreenOneOpens)
{
    standin->control("autbutton names 2 Curtain");
    standin->control("autbutton macros 2 Open curtain");
    // Forty bytes fill the name field with no terminator, so the migration has to bound its read
    // by the field size.
    standin->control("autbutton names 7 " + std::string(40, 'N'));   // no terminator
    standin->control("autbutton macros 7 Lights");
    // No model exists yet, so the screen is what creates it.
    ASSERT_EQ(aut, nullptr);
    testing::internal::CaptureStdout();
    scAut screen;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\n\n\n\n\nmigrate\n\n\n\n\n\n"), std::string::npos);
    ASSERT_NE(aut, nullptr);

    ASSERT_EQ(aut->events.size(), 2u);
    EXPECT_EQ(aut->events[0].id, autEvent::button);
    EXPECT_EQ(aut->events[0].arg1, 2);
    EXPECT_EQ(aut->events[0].name, "Curtain");
    EXPECT_EQ(aut->events[0].macro, "Open curtain");
    EXPECT_EQ(aut->events[0].evText, "Button 2");
    EXPECT_EQ(aut->events[0].runText, "run Open curtain");
    EXPECT_EQ(aut->events[1].arg1, 7);
    EXPECT_EQ(aut->events[1].name, std::string(40, 'N')) << "read bounded by its 40 bytes";
    EXPECT_EQ(aut->events[1].macro, "Lights");
    // The selection is left on the second migrated event, the one from slot 7.
    EXPECT_EQ(st.autEventIndex, 1);
    for (int i : {2, 7}) {
        EXPECT_EQ(cf->autButtonNames[i][0], 0);
        EXPECT_EQ(cf->autButtonMacros[i][0], 0);
    }
    // Clearing writes only byte 0, so "Open curtain" still holds 'p' at index 1.
    EXPECT_EQ(cf->autButtonMacros[2][1], 'p') << "only the first byte is cleared";

    ASSERT_TRUE(waitCount("q", notices::autButton1.text, 1));
    EXPECT_EQ(count("tcp", loadRequest), 1) << "one save";
    ASSERT_TRUE(standin->waitMessage("loaded /tmp/automation.xml", 5000, "aut"));
    // After the engine's load, the persistent file and the sent file hold the same bytes.
    EXPECT_EQ(readFile(automation::persistentFile), readFile(automation::outFile));

    // The engine's AUTCHANGED reloads its copy: the same two events.
    uint32_t before = aut->generation();
    ASSERT_TRUE(waitFor([&] { return aut->generation() > before; }));
    ASSERT_EQ(aut->events.size(), 2u);
    EXPECT_EQ(aut->events[1].name, std::string(40, 'N'));
    // The count stays at one notice because the reload finds cleared slots and migrates nothing
    // again.
    EXPECT_EQ(count("q", notices::autButton1.text), 1) << "nothing left to migrate";
}

// The stored file already has a button event (id 4) for slot 3, so the old event "Old" is kept
// rather than replaced by "New". The slot is still cleared, with one notice and one save.
TEST_F(Model, ExistingButtonEventIsKeptAndTheSlotStillCleared)
{
    {
        std::ofstream f(automation::persistentFile);
        f << "<zk47automation><events><event name=\"Old\"><id>4</id><arg1>3</arg1><arg2>0</arg2>"
             "<macro>M</macro></event></events></zk47automation>";
    }
    standin->control("autbutton names 3 New");
    testing::internal::CaptureStdout();
    // The model is built directly, without the screen, and migration still runs when it is
    // constructed.
    aut = new automation;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("migrate, 0 exists\n"), std::string::npos);
    ASSERT_EQ(aut->events.size(), 1u);
    EXPECT_EQ(aut->events[0].name, "Old");
    EXPECT_EQ(cf->autButtonNames[3][0], 0);
    ASSERT_TRUE(waitCount("q", notices::autButton1.text, 1));
    EXPECT_EQ(count("tcp", loadRequest), 1);
}

// With empty slots the screen prints "nothing to do" and leaves aut null. A model built afterwards
// posts no notice and sends no load.
TEST_F(Model, NothingToMigrateSendsNothingAndScreenOneCreatesNoModel)
{
    testing::internal::CaptureStdout();
    {
        scAut screen;
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\n\n\n\n\nmigrate: nothing to do\n\n\n\n\n\n"), std::string::npos);
    EXPECT_EQ(aut, nullptr);
    aut = new automation;
    EXPECT_EQ(count("q", notices::autButton1.text), 0);
    EXPECT_EQ(count("tcp", loadRequest), 0);
}

TEST_F(Model, AutChangedBeforeTheModelExistsReadsNothing)
{
    openLink("AUTIN");
    int changes = 0;
    // Counting changed signals shows that AUTCHANGED was handled before the test checks that no
    // model was created.
    QObject::connect(cmdProc, &zkCmd::changed, [&] { ++changes; });
    standin->control("send AUTCHANGED");
    ASSERT_TRUE(waitFor([&] { return changes > 0; }));
    EXPECT_EQ(aut, nullptr);
}

// Two nested beginEdit calls hold a reload. The model keeps its macros and handles until the outer
// endEdit, then reloads once from the file written here.
TEST_F(Model, AutChangedDuringAnEditIsHeldUntilTheEditEnds)
{
    openLink("AUTIN");
    aut = new automation;
    aut->macros = {{"Show", {macroAction(), macroAction()}}};
    // A handle to action 1 of macro 0 in the current load.
    autActionRef ref = aut->refMacroAction(0, 1);
    ASSERT_NE(aut->action(ref), nullptr);
    uint32_t gen = aut->generation();
    {
        std::ofstream f(automation::persistentFile);
        // The file the held reload will read: one macro "Other" with no actions.
        f << "<zk47automation><macros><macro name=\"Other\"/></macros></zk47automation>";
    }

    aut->beginEdit();       // action editor shown
    aut->beginEdit();       // ... opened from the event editor
    standin->control("send AUTCHANGED");
    // reloadHeld turns true once AUTCHANGED arrives during the edit; the generation and the data
    // stay unchanged meanwhile.
    ASSERT_TRUE(waitFor([&] { return aut->reloadHeld(); }));
    EXPECT_EQ(aut->generation(), gen);
    ASSERT_EQ(aut->macros.size(), 1u);
    EXPECT_EQ(aut->macros[0].name, "Show");
    EXPECT_EQ(aut->action(ref), &aut->macros[0].actions[1]);

    // Edits nest, and the held reload runs only when the last one ends.
    aut->endEdit();
    EXPECT_TRUE(aut->reloadHeld()) << "the outer edit is still open";
    aut->endEdit();
    EXPECT_FALSE(aut->reloadHeld());
    // Exactly one reload ran at the final endEdit, which raised the generation by one.
    EXPECT_EQ(aut->generation(), gen + 1);
    ASSERT_EQ(aut->macros.size(), 1u);
    EXPECT_EQ(aut->macros[0].name, "Other");
    EXPECT_EQ(aut->action(ref), nullptr) << "a handle of the old load is stale";
    // "Other" has no actions, so even index 0 resolves to null.
    EXPECT_EQ(aut->action(aut->refMacroAction(0, 0)), nullptr) << "no such action";
}

// A draft handle is resolved through draftAction each time it is looked up, so it is null while no
// draft is set.
TEST_F(Model, DraftActionHandleNamesTheEditorsWorkingCopy)
{
    aut = new automation;
    autActionRef ref = aut->refDraftAction();
    EXPECT_EQ(aut->action(ref), nullptr);
    autEvent draft;
    aut->draftAction = &draft.action;
    EXPECT_EQ(aut->action(ref), &draft.action);
    // Cleared before the local draft goes out of scope, so the model keeps no pointer to it.
    aut->draftAction = nullptr;
}

// A directory at the output path makes the write fail. save returns -1, a red error appears, no
// load is sent and the macros stay. Once the directory is removed, save returns 0 and sends one
// load.
TEST_F(Model, SaveThatCannotWriteSendsNothing)
{
    aut = new automation;
    aut->macros = {{"Show", {}}};
    ASSERT_EQ(mkdir(automation::outFile, 0755), 0);
    EXPECT_EQ(aut->save(), -1);
    ASSERT_TRUE(waitFor([] { return err->message().startsWith("Automation not saved"); }));
    EXPECT_EQ(err->fill(), QColor("red"));
    EXPECT_EQ(count("tcp", loadRequest), 0);
    EXPECT_EQ(aut->macros.size(), 1u);
    rmdir(automation::outFile);

    EXPECT_EQ(aut->save(), 0);
    EXPECT_TRUE(waitCount("tcp", loadRequest, 1));
}

// Saves a run-command action and a network action; the engine logs every field of both but runs
// neither.
TEST_F(Model, EngineNotesActionsAndRunsNone)
{
    aut = new automation;
    macroAction run;
    run.id = macroAction::runCommand;
    run.arg3 = "touch /tmp/ran";
    macroAction tcp;
    tcp.id = macroAction::network;
    // The engine log prints this value in decimal as 16777343.
    tcp.arg1 = 0x0100007f;
    tcp.arg2 = 9;
    tcp.arg3 = "PLAY";
    aut->macros = {{"Danger", {run, tcp}}};
    ASSERT_EQ(aut->save(), 0);
    ASSERT_TRUE(standin->waitMessage("loaded /tmp/automation.xml", 5000, "aut"));
    auto n = notes();
    EXPECT_NE(std::find(n.begin(), n.end(), "action id=11 arg1=0 arg2=0 arg3=touch /tmp/ran"), n.end());
    EXPECT_NE(std::find(n.begin(), n.end(), "action id=4 arg1=16777343 arg2=9 arg3=PLAY"), n.end());
    struct stat sb;
    // The command's marker file /tmp/ran does not exist afterwards, which shows the command was
    // not run.
    EXPECT_NE(stat("/tmp/ran", &sb), 0) << "the engine never runs a command";
}

// ---- format renaming ----------------------------------------------------------

struct renameCase {
    // The case label, used as the test name suffix and in failure output.
    const char* name;
    std::string oldName;    // in the model: "Scope" everywhere
    bool renamed;
};

// gtest prints the case by its label instead of dumping its bytes.
void PrintTo(const renameCase& c, std::ostream* os)
{
    *os << c.name;
}

// Only the exact, case-sensitive name is renamed; a longer, shorter or differently cased name
// leaves everything unchanged.
const renameCase renameCases[] = {
    {"exact", "Scope", true},
    {"longer", "Scope2", false},
    {"shorter", "Scop", false},
    {"otherCase", "scope", false},
};

class rename : public testing::TestWithParam<renameCase> {};

// Uses its own config block rather than the screen fixture, points cf at it, and resets cf to null
// at the end.
TEST_P(rename, ExactMatchesOnlyInAllThreePlacesWithoutASave)
{
    REQUIRE_SANDBOX();
    SharedConfig block{};
    cf = &block;
    unlink(automation::persistentFile);
    unlink(automation::outFile);
    automation model;
    macroAction fmt;
    fmt.id = macroAction::format;
    fmt.arg3 = "Scope";
    // The text is built before copying, so the serial copy and the event's own action start with
    // the format text.
    automation::updateActionText(&fmt);
    // The copy keeps arg3 "Scope" but has the serial id, so renaming must check the id and not
    // only the text.
    macroAction serial = fmt;
    serial.id = macroAction::serial;
    model.macros = {{"m", {fmt, serial}}};
    autEvent change;
    change.id = autEvent::formatChange;
    change.arg3 = "Scope";
    autEvent own;
    own.id = autEvent::gpi;
    own.hasAction = 1;
    own.action = fmt;
    autEvent serialEvent;
    serialEvent.id = autEvent::serial;
    serialEvent.arg3 = "Scope";
    serialEvent.match = "Scope";
    // Three triggers are tested: a format change, a GPI with its own format action, and a serial
    // trigger whose arg3 and match equal the old name but must stay as they are.
    model.events = {change, own, serialEvent};
    for (autEvent& e : model.events)
        automation::updateEventText(&e);

    // renameFormat rewrites arg3 and rebuilds the summary texts but writes no file, as the stat
    // below checks.
    model.renameFormat(GetParam().oldName, "Flat");
    const std::string want = GetParam().renamed ? "Flat" : "Scope";
    EXPECT_EQ(model.macros[0].actions[0].arg3, want);
    EXPECT_EQ(model.macros[0].actions[0].text, QString("Format -> \"%1\"").arg(want.c_str()));
    EXPECT_EQ(model.macros[0].actions[1].arg3, "Scope") << "not a Format action";
    EXPECT_EQ(model.events[0].arg3, want);
    EXPECT_EQ(model.events[0].evText, QString("Fmt -> %1").arg(want.c_str()));
    EXPECT_EQ(model.events[1].action.arg3, want);
    EXPECT_EQ(model.events[1].runText, QString("Format -> \"%1\"").arg(want.c_str()));
    EXPECT_EQ(model.events[2].arg3, "Scope") << "not a format trigger";
    EXPECT_EQ(model.events[2].match, "Scope");
    struct stat sb;
    EXPECT_NE(stat(automation::outFile, &sb), 0) << "nothing saved";
    cf = nullptr;
}

INSTANTIATE_TEST_SUITE_P(cases, rename, testing::ValuesIn(renameCases),
                         [](const testing::TestParamInfo<renameCase>& i) { return i.param.name; });

} // namespace
