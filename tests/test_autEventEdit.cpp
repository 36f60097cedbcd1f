// The event editor against the stand-in engine (every save meets a reload;
// the engine records a scripted serial capture while the capture flag is
// up): loading, OK and Cancel, the capture handshake byte by byte on the
// shared block, the name conversion, type switches, the keyboards, the bar
// staying off, an immediate go-back through the shell, the trip to the
// action editor and back with the unsaved copy, a copy never kept for an
// event opened afresh, and the pictures.
#include "automation/autActionEdit.h"
#include "automation/autEventEdit.h"
#include "automation/autEvents.h"
#include "automation/automation.h"
#include "automation/serialCapture.h"
#include "core/screenIds.h"
#include "core/screenManager.h"
#include "core/zkNet.h"
#include "gallery.h"
#include "pixelCount.h"
#include "automationFixture.h"
#include "scratchDir.h"
#include "setup/setup.h"
#include "widgets/errorBox.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"
#include "widgets/themeColors.h"
#include "widgets/zkCombo.h"
#include "widgets/zkList.h"

#include <QSignalSpy>
#include <cstring>
#include <memory>

namespace {

// Drives the automation event editor against the fixture's engine and the shared block cf. Each
// test fills the model through model(), which saves and waits for the reload. It then sets
// st.autEventIndex, shows the editor, taps controls and checks editor->work, the model and the
// persistent file. The editor edits the copy in work: OK writes it back and saves once, Cancel
// writes nothing, and both clear the index and the capture flag and ask for screenId::back through
// zkInput::cs. serialCapture::onStep records every step of the capture handshake together with the
// flag, word and data at that moment. The shell tests go through the setup screen to check
// navigation, the back list and the nav bar.
const std::string loadRequest = automation::loadRequest;
using E = autEventEdit;

// arg1 defaults to 1, which the editor shows as line "GPI-1". updateEventText fills evText and
// runText from the fields set here.
autEvent make(const std::string& name, int id, int arg1 = 1, int arg2 = 0, const std::string& arg3 = "")
{
    autEvent e;
    e.id = id;
    e.name = name;
    e.arg1 = arg1;
    e.arg2 = arg2;
    e.arg3 = arg3;
    automation::updateEventText(&e);
    return e;
}

struct EventEditor : automationFixture {
    std::unique_ptr<autEventEdit> editor;

    void SetUp() override
    {
        automationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // threeFormats supplies the three-entry format table that the list checks below expect.
        // The capture flag starts down, so every capture begins from a lowered flag.
        threeFormats();
        cf->serialCapture = 0;
        aut = new automation;
        base = aut->generation();
    }
    void TearDown() override
    {
        // The hook captures test locals by reference, so it is cleared before they go out of
        // scope.
        serialCapture::onStep = nullptr;
        editor.reset();
        automationFixture::TearDown();
    }
    // The model holds these events (and the macros "Intro" and "Outro"),
    // saved and reloaded.
    void model(std::vector<autEvent> events)
    {
        // Settling before and after keeps this save and its reload from overlapping the test's own
        // steps.
        settle();
        aut->events = std::move(events);
        aut->macros = {{"Intro", {}}, {"Outro", {}}};
        // An ASSERT inside a helper only returns from the helper, so a failed save still lets the
        // calling test continue.
        ASSERT_EQ(aut->save(), 0);
        settle();
    }
    void open(int index)
    {
        st.autEventIndex = index;
        // The editor is created once and reused. Hiding it first makes the next show load the
        // event at the new index.
        if (editor && editor->isVisible())
            editor->hide();
        if (!editor)
            editor = std::make_unique<autEventEdit>();
        show(*editor);
    }
    void press(int id) { tap(*editor, editor->controls.center(id)); }
    void radio(int id) { tap(*editor, editor->controls.rect(id).center()); }
    void choose(int list, const QString& name) { pickItem(*editor, editor->controls.combo(list), name); }
    // Replacing aut->events, as model() does, invalidates references returned earlier.
    autEvent& at(int i) { return aut->events[size_t(i)]; }
};

} // namespace

TEST_F(EventEditor, LoadCopiesTheEventAndFillsTheLists)
{
    autEvent e = make("Door\\nOpen", autEvent::gpi, 21, 1, "Digital");
    e.macro = "Outro";
    model({make("A", 0), e});
    open(1);
    EXPECT_EQ(editor->index(), 1);
    const autEvent& w = editor->work;
    EXPECT_EQ(w.name, "Door\\nOpen");
    EXPECT_EQ(w.id, autEvent::gpi);
    EXPECT_EQ(w.arg1, 21);
    EXPECT_EQ(w.arg3, "Digital");
    EXPECT_EQ(w.macro, "Outro");
    const zkCombo& macros = editor->controls.combo(E::idMacroList);
    // The macro list starts with an empty item, followed by "Intro" and "Outro". So "Outro" has
    // value 2 and is current at position 2.
    ASSERT_EQ(macros.items.size(), 3u);
    EXPECT_EQ(macros.items[0].name, "");
    EXPECT_EQ(macros.items[2].value, 2);
    EXPECT_EQ(macros.current, 2u);
    const zkCombo& formats = editor->controls.combo(E::idFormatList);
    // "Digital" is the second format, at position 1 with value 2, and arg3 selects it.
    ASSERT_EQ(formats.items.size(), 3u);
    EXPECT_EQ(formats.items[1].name, "Digital");
    EXPECT_EQ(formats.items[1].value, 2);
    EXPECT_EQ(formats.current, 1u);
    EXPECT_EQ(editor->controls.combo(E::idLineList).getName(editor->controls.combo(E::idLineList).current),
              "Projector");
    EXPECT_EQ(editor->controls.combo(E::idLevelList).current, 1u);
    // A format the table does not hold becomes its first entry; an
    // unknown macro shows the empty item and stays stored.
    editor->hide();
    autEvent g = make("G", autEvent::gpi, 3, 0, "Gone");
    g.macro = "Missing";
    model({g});
    open(0);
    // "Film" is the first entry of the three-format table.
    EXPECT_EQ(editor->work.arg3, "Film");
    EXPECT_EQ(editor->controls.combo(E::idMacroList).current, 0u);
    EXPECT_EQ(editor->work.macro, "Missing");
}

TEST_F(EventEditor, OkWritesSavesAndGoesBackCancelWritesNothing)
{
    model({make("A", autEvent::noEvent), make("B", autEvent::gpi, 2)});
    open(1);
    QSignalSpy asked(editor.get(), &zkInput::cs);
    // These changes touch only the copy in work.
    radio(E::idFormat);
    choose(E::idFormatList, "Music");
    choose(E::idMacroList, "Intro");
    const int before = saves();
    // The flag is raised by hand to show that Cancel lowers it.
    cf->serialCapture = 1;
    press(E::idCancel);
    EXPECT_EQ(at(1).id, autEvent::gpi);
    EXPECT_EQ(at(1).macro, "");
    EXPECT_EQ(st.autEventIndex, -1);
    EXPECT_EQ(cf->serialCapture, 0);
    EXPECT_EQ(editor->index(), -1);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked[0][0].toInt(), screenId::back);
    editor->hide();
    // Cancel sends no save, and the edit is no longer marked open.
    EXPECT_EQ(saves(), before);
    EXPECT_FALSE(aut->editOpen());

    open(1);
    EXPECT_EQ(editor->work.id, autEvent::gpi) << "loaded afresh";
    radio(E::idFormat);
    choose(E::idFormatList, "Music");
    choose(E::idMacroList, "Intro");
    cf->serialCapture = 1;
    press(E::idOk);
    // OK copies every field of work and computes the texts again, giving "Fmt -> Music" and "run
    // Intro". Changing the type leaves arg1 as it was.
    EXPECT_EQ(at(1).id, autEvent::formatChange);
    EXPECT_EQ(at(1).arg3, "Music");
    EXPECT_EQ(at(1).macro, "Intro");
    EXPECT_EQ(at(1).evText, "Fmt -> Music");
    EXPECT_EQ(at(1).runText, "run Intro");
    EXPECT_EQ(at(1).arg1, 2) << "the GPI line stays";
    EXPECT_EQ(at(0).name, "A");
    EXPECT_EQ(st.autEventIndex, -1);
    EXPECT_EQ(cf->serialCapture, 0);
    EXPECT_EQ(asked.count(), 2);
    editor->hide();
    // Exactly one save per OK.
    EXPECT_EQ(saves(), before + 1);
    // The save reaches the persistent file asynchronously, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return readFile(automation::persistentFile).find("Music") != std::string::npos; }));
}

TEST_F(EventEditor, TypeSwitchesKeepLineAndLevel)
{
    model({make("A", autEvent::noEvent, 1, 0)});
    open(0);
    // No trigger: no trigger controls and no Run section.
    tap(*editor, QPoint(740, 230));
    tap(*editor, QPoint(600, 280));
    EXPECT_EQ(editor->work.hasAction, 0);
    // arg1 1 and arg2 0 show as "GPI-1" and "Low".
    radio(E::idGpi);
    EXPECT_EQ(editor->controls.combo(E::idLineList).getName(editor->controls.combo(E::idLineList).current), "GPI-1");
    EXPECT_EQ(editor->controls.combo(E::idLevelList).getName(editor->controls.combo(E::idLevelList).current), "Low");
    choose(E::idLineList, "Projector");
    choose(E::idLevelList, "High");
    EXPECT_EQ(editor->work.arg1, 21);
    EXPECT_EQ(editor->work.arg2, 1);
    // A trip through another type keeps the line and level held in work.
    radio(E::idSerial);
    radio(E::idGpi);
    EXPECT_EQ(editor->work.arg1, 21);
    EXPECT_EQ(editor->work.arg2, 1);
    // The widened touch area of a radio reaches over its label.
    tap(*editor, editor->controls.rect(E::idSerial).center() + QPoint(110, 0));
    EXPECT_EQ(editor->work.id, autEvent::serial);
    radio(E::idGpi);
    press(E::idOk);
    // The event text is computed on OK from the line and level, giving "Proj -> High".
    EXPECT_EQ(at(0).evText, "Proj -> High");

    // A type the file may hold beyond 4: no radio chosen, Run section shown.
    model({make("X", 5)});
    open(0);
    // The Action radio works for a type beyond the known ones. Choosing "no event" afterwards sets
    // id 0.
    tap(*editor, editor->controls.rect(E::idAction).center());
    EXPECT_EQ(editor->work.hasAction, 1);
    radio(E::idNoEvent);
    EXPECT_EQ(editor->work.id, 0);
}

TEST_F(EventEditor, OneTouchOnOneList)
{
    // More format names make the open format list long enough that one of its rows lies over the
    // macro list's box, which the next tap needs.
    for (int f = 6; f < 12; ++f)
        strcpy(cf->formatNames[f], ("Format " + std::to_string(f)).c_str());
    model({make("A", autEvent::formatChange, 1, 0, "Film")});
    open(0);
    zkCombo& formats = editor->controls.combo(E::idFormatList);
    zkCombo& macros = editor->controls.combo(E::idMacroList);
    tap(*editor, formats.box.center());
    ASSERT_TRUE(formats.open);
    // A row of the open format list over the macro list's box.
    tap(*editor, macros.box.center());
    // The tap chooses a format row and closes the list, without opening the macro list beneath it,
    // so arg3 no longer holds "Film".
    EXPECT_FALSE(formats.open);
    EXPECT_FALSE(macros.open);
    EXPECT_NE(editor->work.arg3, "Film");
    // The macro list open over OK: a touch there chooses a row.
    tap(*editor, macros.box.center());
    ASSERT_TRUE(macros.open);
    QSignalSpy asked(editor.get(), &zkInput::cs);
    // With the macro list open, the tap on OK chooses a row: no screen change is asked for and no
    // save is made.
    press(E::idOk);
    EXPECT_EQ(asked.count(), 0);
    EXPECT_FALSE(macros.open);
    EXPECT_EQ(editor->work.macro, "Intro");
    // The name button closes an open list and opens its keyboard.
    tap(*editor, macros.box.center());
    // One press both closes the list and opens the name keyboard.
    press(E::idName);
    EXPECT_FALSE(macros.open);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->isVisible());
    keyboardCancel();
}

TEST_F(EventEditor, NameConversionBothWays)
{
    // The stored form writes a line break as backslash plus n, and the shown form uses a real line
    // break. In "back\\\\nslash" only the backslash-n pair turns into a line break, and the
    // backslash before it stays.
    const struct {
        std::string stored, shown;
    } cases[] = {
        {"Door\\nOpen", "Door\nOpen"},
        {"a\\nb\\nc", "a\nb\nc"},
        {"\\n", "\n"},
        {"back\\\\nslash", "back\\\nslash"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Each case must convert both ways, so a stored name survives being shown and edited
        // unchanged.
        EXPECT_EQ(E::storedToShown(c.stored), c.shown) << c.stored;
        EXPECT_EQ(E::shownToStored(c.shown), c.stored) << c.stored;
    }
    model({make("Door\\nOpen", autEvent::gpi), make("B", autEvent::button, 2)});
    open(0);
    press(E::idName);
    ASSERT_NE(keyboard, nullptr);
    // The keyboard gets the shown form. OK without typing writes back the same stored form.
    EXPECT_EQ(keyboard->text, "Door\nOpen");
    EXPECT_EQ(keyboard->title, "Event Name");
    // A non-button event's name uses the letters-only keyboard.
    EXPECT_EQ(keyboard->mode, int(kb::LettersOnly));
    pointerEvents::tap(keyboard, keyboard->okButton->rect.center());
    EXPECT_EQ(editor->work.name, "Door\\nOpen");
    press(E::idName);
    typeAndOk("LOBBY");
    EXPECT_EQ(editor->work.name, "LOBBY");

    // 45 characters: 39 after the keyboard, by Ok or by Cancel.
    editor->work.name = std::string(45, 'N');
    press(E::idName);
    keyboardCancel();
    EXPECT_EQ(editor->work.name, std::string(39, 'N'));
    radio(E::idSerial);
    editor->work.match = std::string(45, 'M');
    press(E::idMatch);
    EXPECT_EQ(keyboard->title, "Match String");
    // The match keyboard uses mode 1 and cuts to the same 39 characters.
    EXPECT_EQ(keyboard->mode, 1);
    pointerEvents::tap(keyboard, keyboard->okButton->rect.center());
    EXPECT_EQ(editor->work.match, std::string(39, 'M'));

    // A button event: its name keyboard has the full table.
    press(E::idCancel);
    editor->hide();
    open(1);
    // A button event uses a tall 140x70 name button instead, and its keyboard mode is 0.
    EXPECT_EQ(editor->controls.rect(E::idNameTall).size(), QSize(140, 70));
    press(E::idNameTall);
    EXPECT_EQ(keyboard->mode, 0);
    keyboardCancel();
}

TEST_F(EventEditor, CaptureHandshakeOnTheSharedBlock)
{
    model({make("S", autEvent::serial)});
    // The step name, flag, word and whether the data area is all zero, as seen when serialCapture
    // reports a step.
    struct snapshot {
        std::string step;
        int32_t flag, word;
        bool dataZero;
    };
    std::vector<snapshot> seen;
    // Called at each handshake step, so the snapshots show the order of writes on the shared
    // block.
    serialCapture::onStep = [&](const char* step) {
        bool zero = true;
        for (char c : cf->serialCaptureData)
            zero = zero && c == 0;
        seen.push_back({step, cf->serialCapture, cf->serialCaptureWord, zero});
    };
    const std::string forty(40, 'Z');
    // Each case scripts what the engine records. taken tells whether the capture becomes the
    // match, or is refused with an error that leaves "old".
    const struct {
        const char* name;
        const char* script;       // hex bytes the engine records
        std::string before;       // match before the capture
        bool taken;
        std::string match;
    } cases[] = {
        {"carriage return", "504c41590d", "old", true, "PLAY\r"},
        {"a backspace", "41094208", "old", false, "old"},
        {"forty bytes, no zero", "5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a",
         "old", true, forty},
        {"a control byte", "500151", "old", false, "old"},
        {"nothing recorded", "", "old", true, ""},
        {"tab, return, line feed", "090d0a", "old", true, "\t\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripts the engine's recording before the editor opens.
        engine(std::string("capture ") + c.script);
        open(0);
        editor->work.match = c.before;
        // Left-overs of an earlier capture in the block.
        memset(cf->serialCaptureData, 0xAA, sizeof cf->serialCaptureData);
        cf->serialCaptureWord = 77;
        const size_t starts = got("serial").size();
        seen.clear();
        press(E::idCapture);
        // Starting a capture clears the word, then the data, and only then raises the flag. The
        // flag is still 0 at both clearing steps.
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].step, "word cleared");
        EXPECT_EQ(seen[1].step, "data cleared");
        EXPECT_EQ(seen[2].step, "flag raised");
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(seen[size_t(i)].flag, 0) << "cleared before the flag";
        EXPECT_EQ(seen[1].word, 0);
        EXPECT_TRUE(seen[1].dataZero);
        EXPECT_EQ(cf->serialCapture, 1);
        picture(*editor);
        EXPECT_EQ(editor->controls.text(E::idCapture), "StopCap");
        EXPECT_TRUE(editor->controls.isOn(E::idCapture));
        // The engine saw clean fields when the flag rose, and recorded.
        ASSERT_TRUE(waitFor([&] { return got("serial").size() > starts; }));
        EXPECT_EQ(got("serial").back(), "capture start");
        // The script holds two hex digits per byte, so "504c41590d" gives 5 bytes. The test waits
        // until the word reports that count. An empty script gives 0 and skips the wait.
        const int32_t len = int32_t(strlen(c.script) / 2);
        if (len) {
            ASSERT_TRUE(waitFor([&] { return cf->serialCaptureWord == len; }));
        }
        seen.clear();
        // Stopping a capture lowers the flag first and reads the data only after that.
        press(E::idCapture);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].step, "flag lowered");
        EXPECT_EQ(seen[1].step, "data read");
        EXPECT_EQ(seen[1].flag, 0) << "the flag is down before the data is read";
        EXPECT_EQ(cf->serialCapture, 0);
        EXPECT_EQ(editor->work.match, c.match);
        // A refused capture reports an error containing "cannot keep", and the match is left as it
        // was.
        if (!c.taken) {
            EXPECT_TRUE(waitFor([&] { return err->message().contains("cannot keep"); }));
        }
        picture(*editor);
        EXPECT_EQ(editor->controls.text(E::idCapture), "Capture");
        // The match as taken is what the file keeps.
        if (c.taken) {
            // OK saves, and settle waits for the reload, so the match below is read back from the
            // file.
            press(E::idOk);
            editor->hide();
            settle();
            EXPECT_EQ(at(0).match, c.match) << "read back from the engine's file";
        } else {
            press(E::idCancel);
            editor->hide();
        }
        // Clears the error so the next case starts without one.
        err->off();
    }
    // OK during a capture ends it and keeps the match.
    engine("capture 41");
    open(0);
    editor->work.match = "kept";
    press(E::idCapture);
    // The test waits until one byte is recorded. OK then lowers the flag and keeps "kept" instead
    // of the captured byte.
    ASSERT_TRUE(waitFor([&] { return cf->serialCaptureWord == 1; }));
    press(E::idOk);
    EXPECT_EQ(cf->serialCapture, 0);
    EXPECT_EQ(at(0).match, "kept");
}

TEST_F(EventEditor, BarStaysOffAfterEveryKeyboardEntry)
{
    withShell();
    model({make("A", autEvent::serial)});
    open(0);
    // The editor turns the nav bar off while it is shown.
    EXPECT_EQ(manager->setupScreen->navButtonsEnabled(), 0);
    for (int box : {E::idName, E::idMatch}) {
        press(box);
        ASSERT_TRUE(keyboard->isVisible());
        typeAndOk("X1");
        ASSERT_TRUE(waitFor([&] { return !keyboard->isVisible(); }));
        // Lets the work queued by the closing keyboard run before the bar is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(manager->setupScreen->navButtonsEnabled(), 0) << box;
    }
    press(E::idName);
    keyboardCancel();
    ASSERT_TRUE(waitFor([&] { return !keyboard->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(manager->setupScreen->navButtonsEnabled(), 0);
    press(E::idCancel);
    editor->hide();
    // Only leaving the editor turns the bar back on.
    EXPECT_EQ(manager->setupScreen->navButtonsEnabled(), 1);
}

TEST_F(EventEditor, AnImmediateGoBackLeavesTheRightScreenAndBackList)
{
    withShell();
    model({make("A", autEvent::gpi)});
    screenSetup* shell = manager->setupScreen;
    shell->show();
    shell->setScreen(screenId::aut);
    shell->setScreen(screenId::autEvents);
    const std::vector<int> before = shell->backList();
    // -1 means no event, and 1 and 7 are past the one-event model. Each makes the editor go
    // straight back to the events screen, leaving the back list as it was and the bar on.
    for (int index : {-1, 1, 7}) {
        SCOPED_TRACE(index);
        st.autEventIndex = index;
        shell->setScreen(screenId::autEventEdit);
        ASSERT_TRUE(waitFor([&] { return shell->currentScreen() == screenId::autEvents; }));
        EXPECT_EQ(shell->backList(), before);
        EXPECT_EQ(shell->navButtonsEnabled(), 1);
    }
    EXPECT_FALSE(aut->editOpen());
    shell->hide();
}

// Events screen -> editor -> action editor -> editor, with the engine's
// reload after every save: the unsaved copy comes back with the action.
TEST_F(EventEditor, ActionEditorAndBackKeepsTheUnsavedCopy)
{
    withShell();
    model({});
    screenSetup* shell = manager->setupScreen;
    shell->show();
    shell->setScreen(screenId::aut);
    shell->setScreen(screenId::autEvents);
    auto* events = dynamic_cast<autEvents*>(shell->page(screenId::autEvents));
    ASSERT_NE(events, nullptr);
    // Add appends a new event named "EV0", saves, and opens the editor at index 0 with the edit
    // marked open.
    tap(*events, events->controls.center(autEvents::idAdd));
    ASSERT_EQ(shell->currentScreen(), screenId::autEventEdit);
    auto* ed = dynamic_cast<autEventEdit*>(shell->page(screenId::autEventEdit));
    ASSERT_NE(ed, nullptr);
    ASSERT_EQ(ed->index(), 0);
    EXPECT_TRUE(aut->editOpen());
    // The engine's answer to the Add's save waits.
    ASSERT_TRUE(waitFor([&] { return aut->reloadHeld(); }));

    // Changes made to work only, before leaving for the action editor.
    tap(*ed, ed->controls.rect(E::idGpi).center());
    tap(*ed, ed->controls.rect(E::idAction).center());
    ed->work.name = "LOBBY";
    picture(*ed);
    tap(*ed, ed->controls.center(E::idActionButton));
    ASSERT_EQ(shell->currentScreen(), screenId::autActionEdit);
    auto* act = dynamic_cast<autActionEdit*>(shell->page(screenId::autActionEdit));
    ASSERT_NE(act, nullptr);
    // The action is set to mute with arg1 1, and updateAct refreshes the action editor before its
    // OK.
    act->act.setId(macroAction::mute);
    act->act.arg1 = 1;
    act->updateAct();
    tap(*act, act->controls.center(autActionEdit::idOk));
    ASSERT_EQ(shell->currentScreen(), screenId::autEventEdit);
    // The action editor's save met a reload, still held.
    QCoreApplication::processEvents();
    // The copy in work survives both the trip and the reload.
    EXPECT_EQ(ed->work.name, "LOBBY");
    EXPECT_EQ(ed->work.id, autEvent::gpi);
    EXPECT_EQ(ed->work.hasAction, 1);
    EXPECT_EQ(ed->work.action.id, macroAction::mute);
    picture(*ed);
    EXPECT_EQ(ed->controls.text(E::idActionButton), "Mute On");
    // The handle to the action is cleared on the way back.
    EXPECT_FALSE(st.autEditAction.isSet());
    EXPECT_EQ(at(0).name, "EV0") << "the model waits for OK";

    // OK writes the copy, saves and returns to the events screen.
    tap(*ed, ed->controls.center(E::idOk));
    EXPECT_EQ(shell->currentScreen(), screenId::autEvents);
    EXPECT_FALSE(aut->editOpen());
    // Reloads from here on read the saved copy.
    ASSERT_TRUE(waitFor([&] {
        return aut->events.size() == 1 && aut->events[0].name == "LOBBY" &&
               readFile(automation::persistentFile).find("LOBBY") != std::string::npos;
    }));
    EXPECT_EQ(at(0).action.text, "Mute On");
    // arg1 1 and arg2 0 give "GPI-1 -> Low".
    EXPECT_EQ(at(0).evText, "GPI-1 -> Low");
    EXPECT_EQ(events->list().items[0].c1, "LOBBY");

    // Once more, ended by Cancel: nothing of it stays.
    events->list().setCurrent(0);
    tap(*events, events->controls.center(autEvents::idEdit));
    ASSERT_EQ(shell->currentScreen(), screenId::autEventEdit);
    ed->work.name = "GONE";
    tap(*ed, ed->controls.center(E::idActionButton));
    act->act.setId(macroAction::delay);
    act->updateAct();
    // The knob changes the delay before its OK.
    act->knobEvent(3);
    tap(*act, act->controls.center(autActionEdit::idOk));
    ASSERT_EQ(shell->currentScreen(), screenId::autEventEdit);
    EXPECT_EQ(ed->work.action.id, macroAction::delay);
    // Cancel drops both the name and the new action: the model keeps "LOBBY" and mute.
    tap(*ed, ed->controls.center(E::idCancel));
    EXPECT_FALSE(aut->editOpen());
    ASSERT_EQ(aut->events.size(), 1u);
    EXPECT_EQ(at(0).name, "LOBBY");
    EXPECT_EQ(at(0).action.id, macroAction::mute);
    shell->hide();
}

// The copy is kept only for the way back from its own action editor.
TEST_F(EventEditor, AnEventOpenedAfreshIsLoaded)
{
    model({make("A", autEvent::gpi), make("B", autEvent::serial)});
    // Gives macro 0 an action, so refMacroAction(0, 0) names a real one.
    aut->macros[0].actions.push_back(macroAction());
    open(0);
    editor->work.name = "CHANGED";
    press(E::idCancel);
    editor->hide();
    // A handle left by the macros screen's action editor.
    st.autEditAction = aut->refMacroAction(0, 0);
    // Opening another event ignores the foreign handle, clears it, and loads "B".
    open(1);
    EXPECT_EQ(editor->work.name, "B");
    EXPECT_FALSE(st.autEditAction.isSet());
    // The editor's own handle, but another event asked for.
    radio(E::idAction);
    // The editor's own handle has kind eventDraft and points at work.action.
    press(E::idActionButton);
    EXPECT_EQ(st.autEditAction.kind, autActionRef::eventDraft);
    EXPECT_EQ(aut->action(st.autEditAction), &editor->work.action);
    editor->work.name = "UNSAVED";
    editor->hide();
    // Opening a different index loads afresh and discards "UNSAVED".
    open(0);
    EXPECT_EQ(editor->work.name, "A");
    EXPECT_EQ(editor->index(), 0);
    press(E::idCancel);
    // Cancel releases the draft action and closes the edit.
    EXPECT_EQ(aut->draftAction, nullptr);
    EXPECT_FALSE(aut->editOpen());
}

TEST_F(EventEditor, Pictures)
{
    // A serial event with a match and a network action whose long text needs two lines.
    autEvent own = make("Lamp\\nOn", autEvent::serial, 1, 0);
    own.match = "LAMP ON";
    own.hasAction = 1;
    own.action.setId(macroAction::network);
    own.action.arg1 = 0x0a01a8c0;
    own.action.arg2 = 5000;
    own.action.arg3 = "PLAY the feature presentation";
    automation::updateActionText(&own.action);
    autEvent withMacro = make("Intermission", autEvent::gpi, 4, 1);
    withMacro.macro = "Intro";
    // One event per case below, from "no event" through a button event to the unknown type 5.
    model({make("Nothing", autEvent::noEvent), withMacro,
           make("Trailer", autEvent::formatChange, 1, 0, "Digital"), own,
           make("House\\nLights", autEvent::button, 6), make("Odd", 5)});
    // Per event: the type radio lit blue (none for a button event, whose
    // radios are not drawn, nor for an unknown type) and the controls drawn.
    const struct {
        const char* name;
        int index, typeRadio;
        std::vector<int> shows;
    } shots[] = {
        {"noEvent", 0, E::idNoEvent, {E::idName}},
        {"gpiMacro", 1, E::idGpi, {E::idName, E::idLineList, E::idLevelList, E::idMacroList}},
        {"formatChange", 2, E::idFormat, {E::idName, E::idFormatList, E::idMacroList}},
        {"serialOwnAction", 3, E::idSerial, {E::idName, E::idMatch, E::idCapture, E::idActionButton}},
        {"button", 4, 0, {E::idNameTall, E::idMacroList}},
        {"otherType", 5, 0, {E::idName, E::idMacroList}},
    };
    const QColor bg = themeColors().generalBackgroundAut, blue(0, 0, 255);
    // A control is drawn when the point just inside its left edge is not
    // the background (texts are centred, away from that point).
    const auto probe = [this](int id) {
        const QRect r = editor->controls.rect(id);
        return QPoint(r.left() + 6, r.center().y());
    };
    // The radio counts as lit only when its centre pixel is exactly pure blue.
    const auto isBlue = [&](const QImage& img, int id) { return img.pixelColor(editor->controls.rect(id).center()) == blue; };
    // The Capture button's gradient: grey while idle, green while capturing.
    const auto greenCapture = [this](const QImage& img) {
        const QRect r = editor->controls.rect(E::idCapture);
        const QColor c = img.pixelColor(r.left() + 8, r.top() + 6);
        // Green must exceed red by more than 30 for the capturing colour.
        return c.green() - c.red() > 30;
    };
    const QColor dim = paintKit::colour(paintKit::role::dim);
    for (const auto& s : shots) {
        SCOPED_TRACE(s.name);
        open(s.index);
        const autEvent& w = editor->work;
        const QImage img = gallery::grab(editor.get(), QString("autEventEdit_") + s.name);
        for (int id : s.shows)
            EXPECT_NE(img.pixelColor(probe(id)).name(), bg.name()) << "control " << id;
        if (w.id == autEvent::button) {
            // A button event draws only the tall name button, not the usual one.
            EXPECT_EQ(img.pixelColor(probe(E::idName)).name(), bg.name()) << "the tall name button only";
        }
        for (int id : {E::idNoEvent, E::idGpi, E::idFormat, E::idSerial}) {
            // The four type radios are drawn for every type but button, and only the expected one
            // is blue.
            EXPECT_EQ(img.pixelColor(editor->controls.rect(id).center()) != bg, w.id != autEvent::button) << id;
            EXPECT_EQ(isBlue(img, id), id == s.typeRadio) << id;
        }
        // The Run section with its radios, for every type but none.
        const bool run = w.id != autEvent::noEvent;
        EXPECT_EQ(img.pixelColor(editor->controls.rect(E::idAction).center()) != bg, run);
        // The Action radio is blue only when the event has an action, and the Macro radio
        // otherwise.
        EXPECT_EQ(isBlue(img, E::idAction), run && w.hasAction);
        EXPECT_EQ(isBlue(img, E::idMacro), run && !w.hasAction);
        if (!run) {
            EXPECT_TRUE(pixelCount::mostly(img, QRect(410, 60, 380, 250), bg)) << "nothing on the right";
        }
        if (s.index == 2) {
            const zkCombo& formats = editor->controls.combo(E::idFormatList);
            // The list counts as open when the area under its box within dropRect, inset from the
            // edges, is mostly the dim colour.
            const auto listOpen = [&](const QImage& i) {
                return pixelCount::mostly(i, formats.dropRect.adjusted(10, formats.box.height() + 5, -12, -5), dim);
            };
            EXPECT_FALSE(listOpen(img));
            // One tap opens the format list for its own picture.
            tap(*editor, formats.box.center());
            EXPECT_TRUE(listOpen(gallery::grab(editor.get(), "autEventEdit_formatListOpen")));
        }
        if (s.index == 3) {
            // The match string whole; the action's summary on two lines.
            const QRect match = editor->controls.rect(E::idMatch).adjusted(2, 2, -2, -2);
            // The ink width matching the text width of "LAMP ON" at size 20, within 3 pixels,
            // shows the whole match is drawn.
            EXPECT_NEAR(pixelCount::inkWidth(img, match, Qt::black), pixelCount::textWidth("LAMP ON", 20), 3);
            const QRect action = editor->controls.rect(E::idActionButton).adjusted(2, 2, -2, -2);
            // More than 100 black pixels in the upper half and in the lower half shows the summary
            // spread over two lines.
            const QRect upper(action.topLeft(), QSize(action.width(), action.height() / 2));
            EXPECT_GT(pixelCount::pixelsOf(img, upper, Qt::black), 100);
            EXPECT_GT(pixelCount::pixelsOf(img, upper.translated(0, upper.height()), Qt::black), 100);
            EXPECT_FALSE(greenCapture(img));
            // The first press starts a capture and turns the button green. The second press stops
            // it before Cancel.
            press(E::idCapture);
            EXPECT_TRUE(greenCapture(gallery::grab(editor.get(), "autEventEdit_serialCapturing")));
            press(E::idCapture);
        }
        press(E::idCancel);
        editor->hide();
    }
    // With no index and a blank work, the grab shows the empty state without loading an event.
    st.autEventIndex = -1;
    editor->work = autEvent();
    // Nothing but "No EVENT" in the middle.
    const QImage img = gallery::grab(editor.get(), "autEventEdit_noEventLoaded");
    // Black pixels only in the centre box, where "No EVENT" stands, and none in the upper area.
    EXPECT_GT(pixelCount::pixelsOf(img, QRect(395, 180, 90, 25), Qt::black), 20);
    EXPECT_EQ(pixelCount::pixelsOf(img, QRect(10, 10, 780, 160), Qt::black), 0);
}
