// The macros screen against the stand-in engine, which answers every
// LOADAUT with AUTCHANGED (so each save meets a reload): the toolbar over
// the cursor positions, new and copied macros through the keyboard, the
// confirmation box, the knob, the hand-over handle, and the pictures.
#include "automation/autMacros.h"
#include "automation/automation.h"
#include "core/screenIds.h"
#include "core/zkNet.h"
#include "gallery.h"
#include "pixelCount.h"
#include "automationFixture.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/zkList.h"

#include <QSignalSpy>
#include <memory>

namespace {

const std::string loadRequest = automation::loadRequest;

// Fixture for the macros screen; TearDown destroys the screen before automationFixture::TearDown
// runs.
struct Macros : automationFixture {
    std::unique_ptr<autMacros> screen;

    void TearDown() override
    {
        screen.reset();
        automationFixture::TearDown();
    }

    // Uses the fixture's model. base is reset to its generation here; the tests compare only
    // differences in saves().
    void build()
    {
        screen = std::make_unique<autMacros>();
        base = aut->generation();
        show(*screen);
    }
    // Builds a delay step of ms milliseconds with its text filled in. delays() reads it back as
    // that number.
    static macroAction delay(int ms)
    {
        macroAction a;
        a.setId(macroAction::delay);
        a.arg1 = ms;
        automation::updateActionText(&a);
        return a;
    }
    // Macro "A" with delays 1, 2, 3 and an empty macro "B", saved and
    // reloaded, so that no reload of an earlier save is still on its way.
    void standardModel()
    {
        aut->macros.clear();
        aut->macros.push_back({"A", {delay(1), delay(2), delay(3)}});
        aut->macros.push_back({"B", {}});
        settle();
        aut->macros.clear();
        aut->macros.push_back({"A", {delay(1), delay(2), delay(3)}});
        aut->macros.push_back({"B", {}});
        ASSERT_EQ(aut->save(), 0);
        settle();
        screen->macroList().current = 0;
        screen->actionList().current = 0;
        screen->updateMacroList();
    }
    // Reads macro m as its delays in milliseconds; any step that is not a delay, such as a newly
    // added empty step, reads as 0.
    std::vector<int> delays(int m)
    {
        std::vector<int> v;
        for (const macroAction& a : aut->macros[size_t(m)].actions)
            v.push_back(a.id == macroAction::delay ? a.arg1 : 0);
        return v;
    }
    void press(int id) { tap(*screen, screen->controls.center(id)); }
    // The keyboard must be open. Each character is sent as a key event with code Key_A and the
    // character as text, then the keyboard's OK or Cancel button is tapped.
    void typeAndClose(const char* text, bool ok)
    {
        ASSERT_NE(keyboard, nullptr);
        ASSERT_TRUE(keyboard->isVisible());
        for (const char* c = text; *c; ++c)
            keyboard->keyEvent(Qt::Key_A, *c);
        pointerEvents::tap(keyboard, (ok ? keyboard->okButton : keyboard->cancelButton)->rect.center());
    }
};

} // namespace

// Each case runs one toolbar button on macro A (delays 1, 2, 3) or on empty macro B. Add
// before/after inserts an empty step (read as 0), puts the cursor on it and hands it to the editor
// with one save. For example, add after at cursor 0 gives {1, 0, 2, 3} with cursor and handle 1.
// Copy duplicates the step after itself and opens no editor. Edit hands over without saving. Up on
// the first step and down on the last change nothing and save nothing.
TEST_F(Macros, ToolbarOverCursorPositions)
{
    enum { none = -1, pastEnd = 3 };
    const struct {
        const char* name;
        int button;
        int macroRow;        // 0 "A" (1, 2, 3), 1 "B" (empty)
        int cursor;          // action cursor before; pastEnd: one past the last row
        std::vector<int> after;
        int cursorAfter;     // -1: on no row
        int handle;          // action index handed to the editor, -1 none
        int saved;
    } cases[] = {
        {"add after, empty macro", autMacros::idAddAfter, 1, 0, {0}, 0, 0, 1},
        {"add before, empty macro", autMacros::idAddBefore, 1, 0, {}, -1, -1, 0},
        {"edit, empty macro", autMacros::idEdit, 1, 0, {}, -1, -1, 0},
        {"add before, first", autMacros::idAddBefore, 0, 0, {0, 1, 2, 3}, 0, 0, 1},
        {"add after, first", autMacros::idAddAfter, 0, 0, {1, 0, 2, 3}, 1, 1, 1},
        {"copy, first", autMacros::idCopy, 0, 0, {1, 1, 2, 3}, 1, -1, 1},
        {"edit, first", autMacros::idEdit, 0, 0, {1, 2, 3}, 0, 0, 0},
        {"up, first", autMacros::idMoveUp, 0, 0, {1, 2, 3}, 0, -1, 0},
        {"down, first", autMacros::idMoveDown, 0, 0, {2, 1, 3}, 1, -1, 1},
        {"add before, middle", autMacros::idAddBefore, 0, 1, {1, 0, 2, 3}, 1, 1, 1},
        {"add after, middle", autMacros::idAddAfter, 0, 1, {1, 2, 0, 3}, 2, 2, 1},
        {"copy, middle", autMacros::idCopy, 0, 1, {1, 2, 2, 3}, 2, -1, 1},
        {"edit, middle", autMacros::idEdit, 0, 1, {1, 2, 3}, 1, 1, 0},
        {"up, middle", autMacros::idMoveUp, 0, 1, {2, 1, 3}, 0, -1, 1},
        {"down, middle", autMacros::idMoveDown, 0, 1, {1, 3, 2}, 2, -1, 1},
        {"add before, last", autMacros::idAddBefore, 0, 2, {1, 2, 0, 3}, 2, 2, 1},
        {"add after, last", autMacros::idAddAfter, 0, 2, {1, 2, 3, 0}, 3, 3, 1},
        {"copy, last", autMacros::idCopy, 0, 2, {1, 2, 3, 3}, 3, -1, 1},
        {"up, last", autMacros::idMoveUp, 0, 2, {1, 3, 2}, 1, -1, 1},
        {"down, last", autMacros::idMoveDown, 0, 2, {1, 2, 3}, 2, -1, 0},
        {"add after, past the end", autMacros::idAddAfter, 0, pastEnd, {0, 1, 2, 3}, 0, 0, 1},
        {"add before, past the end", autMacros::idAddBefore, 0, pastEnd, {1, 2, 3}, -1, -1, 0},
        {"copy, past the end", autMacros::idCopy, 0, pastEnd, {1, 2, 3}, -1, -1, 0},
        {"edit, past the end", autMacros::idEdit, 0, pastEnd, {1, 2, 3}, -1, -1, 0},
        {"up, past the end", autMacros::idMoveUp, 0, pastEnd, {1, 2, 3}, -1, -1, 0},
        {"down, past the end", autMacros::idMoveDown, 0, pastEnd, {1, 2, 3}, -1, -1, 0},
        {"delete, past the end", autMacros::idDelete, 0, pastEnd, {1, 2, 3}, -1, -1, 0},
    };
    // The screen is built once; standardModel resets the model and both cursors for each case.
    build();
    QSignalSpy asked(screen.get(), &zkInput::cs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standardModel();
        screen->macroList().setCurrent(unsigned(c.macroRow));
        screen->updateActionList();
        // The cursor is written to the field directly, so it can be placed one past the last row
        // (3 of 3).
        screen->actionList().current = unsigned(c.cursor);
        // Clears the handle and the spy so each case sees only its own hand-over.
        st.autEditAction.clear();
        asked.clear();
        const int savedBefore = saves();

        press(c.button);

        EXPECT_EQ(delays(c.macroRow), c.after);
        EXPECT_EQ(screen->actionList().getCurrent(), c.cursorAfter);
        // No case may leave a confirmation open.
        EXPECT_FALSE(screen->delActionPending || screen->delMacroPending);
        if (c.handle >= 0) {
            ASSERT_EQ(asked.count(), 1);
            EXPECT_EQ(asked[0][0].toInt(), screenId::autActionEdit);
            EXPECT_EQ(st.autEditAction.kind, autActionRef::macroStep);
            EXPECT_EQ(st.autEditAction.macroIndex, c.macroRow);
            EXPECT_EQ(st.autEditAction.actionIndex, c.handle);
        } else {
            EXPECT_EQ(asked.count(), 0);
            EXPECT_FALSE(st.autEditAction.isSet());
        }
        EXPECT_EQ(saves() - savedBefore, c.saved);
        // The list shows the model.
        ASSERT_EQ(screen->actionList().items.size(), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(screen->actionList().items[i].c1, aut->macros[size_t(c.macroRow)].actions[i].text);
    }
}

// An empty name or Cancel adds nothing. Twenty typed characters are stored as the first fifteen.
// Copy duplicates the current macro (A after standardModel), even under A's own name. A new macro
// is appended as index 2 and selected, and the action list shows its actions.
TEST_F(Macros, NewAndCopiedMacrosThroughTheKeyboard)
{
    const struct {
        const char* name;
        int button;
        const char* typed;
        bool ok;
        bool added;
        std::string stored;
        std::vector<int> actions;
    } cases[] = {
        {"add, ok", autMacros::idAddMacro, "intro", true, true, "intro", {}},
        {"add, cancel", autMacros::idAddMacro, "intro", false, false, "", {}},
        {"add, empty", autMacros::idAddMacro, "", true, false, "", {}},
        {"add, too long", autMacros::idAddMacro, "abcdefghijklmnopqrst", true, true, "abcdefghijklmno", {}},
        {"copy, ok", autMacros::idCopyMacro, "copy", true, true, "copy", {1, 2, 3}},
        {"copy, same name", autMacros::idCopyMacro, "A", true, true, "A", {1, 2, 3}},
        {"copy, cancel", autMacros::idCopyMacro, "copy", false, false, "", {}},
    };
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standardModel();
        const int savedBefore = saves();
        press(c.button);
        ASSERT_NE(keyboard, nullptr);
        // The keyboard opens empty, even when copying.
        EXPECT_EQ(keyboard->text, "") << "the keyboard opens empty";
        EXPECT_EQ(keyboard->title, "Macro Name");
        typeAndClose(c.typed, c.ok);
        ASSERT_EQ(aut->macros.size(), c.added ? 3u : 2u);
        EXPECT_EQ(delays(0), (std::vector<int>{1, 2, 3})) << "the source is unchanged";
        EXPECT_EQ(saves() - savedBefore, c.added ? 1 : 0);
        if (!c.added)
            continue;
        EXPECT_EQ(aut->macros[2].name, c.stored);
        EXPECT_EQ(delays(2), c.actions);
        EXPECT_EQ(screen->macroList().getCurrent(), 2);
        EXPECT_EQ(screen->actionList().items.size(), c.actions.size());
    }
}

// With the delete-action box open, the knob, the toolbar buttons and a tap on the macro list all
// change nothing. Only Cancel closes the box, and Cancel saves nothing.
TEST_F(Macros, ConfirmationBoxSwallowsKnobAndToolbar)
{
    build();
    standardModel();
    screen->actionList().current = 1;
    const int savedBefore = saves();
    press(autMacros::idDelete);
    ASSERT_TRUE(screen->delActionPending);
    screen->knobEvent(1);
    press(autMacros::idMoveDown);
    press(autMacros::idAddAfter);
    press(autMacros::idDeleteMacro);
    tap(*screen, screen->macroList().rect.center());
    EXPECT_EQ(delays(0), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(screen->actionList().getCurrent(), 1);
    EXPECT_TRUE(screen->delActionPending);
    EXPECT_FALSE(screen->delMacroPending);
    tap(*screen, screen->controls.center(autMacros::idBoxCancel));
    EXPECT_FALSE(screen->delActionPending);
    EXPECT_EQ(saves(), savedBefore) << "Cancel saves nothing";

    // Deleting the last action leaves the cursor past the end.
    screen->actionList().current = 2;
    press(autMacros::idDelete);
    tap(*screen, screen->controls.center(autMacros::idBoxDelete));
    EXPECT_EQ(delays(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(screen->actionList().getCurrent(), -1);
    EXPECT_EQ(saves(), savedBefore + 1);
    // Makes the action list the knob's list. One step back from no row then lands on row 1, the
    // new last row.
    screen->activeList = 1;
    screen->knobEvent(-1);
    EXPECT_EQ(screen->actionList().getCurrent(), 1) << "one step lands on the last row";
}

TEST_F(Macros, DeletingMacros)
{
    build();
    standardModel();
    // Macro C is added to the model without a save; updateMacroList shows it as row 2.
    aut->macros.push_back({"C", {delay(7)}});
    screen->updateMacroList();
    screen->macroList().setCurrent(2);
    screen->updateActionList();
    press(autMacros::idDeleteMacro);
    ASSERT_TRUE(screen->delMacroPending);
    tap(*screen, screen->controls.center(autMacros::idBoxDelete));
    ASSERT_EQ(aut->macros.size(), 2u);
    // Deleting the last of three macros moves the cursor to the new last one. Deleting the first
    // leaves B at row 0, and deleting the only macro leaves no row and an empty action list.
    EXPECT_EQ(screen->macroList().getCurrent(), 1) << "on the new last macro";

    screen->macroList().setCurrent(0);
    screen->updateActionList();
    press(autMacros::idDeleteMacro);
    tap(*screen, screen->controls.center(autMacros::idBoxDelete));
    ASSERT_EQ(aut->macros.size(), 1u);
    EXPECT_EQ(aut->macros[0].name, "B");
    EXPECT_EQ(screen->macroList().getCurrent(), 0);

    press(autMacros::idDeleteMacro);
    tap(*screen, screen->controls.center(autMacros::idBoxDelete));
    EXPECT_TRUE(aut->macros.empty());
    EXPECT_EQ(screen->macroList().getCurrent(), -1);
    EXPECT_TRUE(screen->actionList().items.empty());
}

TEST_F(Macros, KnobMovesTheChosenList)
{
    build();
    standardModel();
    screen->actionList().current = 2;
    // The macro list takes the knob here. Moving to B empties the action list.
    screen->knobEvent(1);   // macro list: to "B"
    EXPECT_EQ(screen->macroList().getCurrent(), 1);
    EXPECT_TRUE(screen->actionList().items.empty());
    // +5 stops at the last macro and -3 stops at the first. Changing the macro puts the action
    // cursor on its first action, though it was on 2 before.
    screen->knobEvent(5);
    EXPECT_EQ(screen->macroList().getCurrent(), 1);
    screen->knobEvent(-3);
    EXPECT_EQ(screen->macroList().getCurrent(), 0);
    EXPECT_EQ(screen->actionList().getCurrent(), 0) << "the first action of the macro";
    // A tap on the action list gives it the knob (activeList 1, knobActive moved over) without
    // moving its cursor. The next knob step then moves only the action cursor.
    tap(*screen, screen->actionList().rect.center());
    EXPECT_EQ(screen->activeList, 1);
    EXPECT_EQ(screen->actionList().knobActive, 1);
    EXPECT_EQ(screen->macroList().knobActive, 0);
    EXPECT_EQ(screen->actionList().getCurrent(), 0) << "a touch moves no cursor";
    screen->knobEvent(2);
    EXPECT_EQ(screen->actionList().getCurrent(), 2);
    EXPECT_EQ(screen->macroList().getCurrent(), 0);
}

// Hiding and showing clears the editor handle and rebuilds the action list from the model. A step
// changed without a list update shows its new text afterwards.
TEST_F(Macros, ShowClearsTheHandleAndRereadsTheModel)
{
    build();
    standardModel();
    st.autEditAction = aut->refMacroAction(0, 1);
    aut->macros[0].actions[1] = delay(42);
    screen->hide();
    show(*screen);
    EXPECT_FALSE(st.autEditAction.isSet());
    EXPECT_EQ(screen->actionList().items[1].c1, "Delay 42ms");
}

TEST_F(Macros, Pictures)
{
    // Row i of a list (20 px rows from y 100): the macro list's cursor row
    // in blue (the knob's list), the action list's cursor only outlined.
    const QColor blue(0, 0, 255), yellow(255, 255, 0);
    // Row i of a list spans y 100 + 20i + 6 for 14 px, inset 5 px from the left and 20 px
    // narrower. For example, row(20, 240, 0) is the rect at (25, 106) of size 220 × 14.
    const auto row = [](int left, int width, int i) { return QRect(left + 5, 100 + 20 * i + 6, width - 20, 14); };
    const QRect macroList(20, 100, 240, 230), actionList(280, 100, 500, 230);
    const QRect clearOfTexts(205, 195, 390, 25), question(205, 158, 390, 30);
    build();
    // Grabbed before standardModel fills the model: no cursor is drawn in blue, and the action
    // list holds no black text.
    const QImage empty = gallery::grab(screen.get(), "autMacros_empty");
    EXPECT_EQ(pixelCount::pixelsOf(empty, macroList, blue) + pixelCount::pixelsOf(empty, actionList, blue), 0);
    EXPECT_EQ(pixelCount::pixelsOf(empty, actionList.adjusted(2, 2, -2, -2), Qt::black), 0) << "no actions";
    standardModel();
    // Adds a fourth step, a default action with execState 2 and execVar "night". Its text must
    // measure like "if(night)No Action" at size 18, within 3 px.
    aut->macros[0].actions.push_back(macroAction());
    aut->macros[0].actions.back().execState = 2;
    aut->macros[0].actions.back().execVar = "night";
    automation::updateActionText(&aut->macros[0].actions.back());
    screen->updateMacroList();
    const QImage lists = gallery::grab(screen.get(), "autMacros_lists");
    EXPECT_TRUE(pixelCount::mostly(lists, row(20, 240, 0), blue)) << "macro A";
    EXPECT_FALSE(pixelCount::mostly(lists, row(20, 240, 1), blue)) << "macro B";
    EXPECT_EQ(pixelCount::pixelsOf(lists, actionList, blue), 0);
    // Rows 0 to 3 of macro A hold text; row 4 holds none.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pixelCount::pixelsOf(lists, row(280, 500, i), Qt::black) > 20, i < 4) << "action " << i;
    EXPECT_NEAR(pixelCount::inkWidth(lists, row(280, 500, 3), Qt::black), pixelCount::textWidth("if(night)No Action", 18), 3);
    EXPECT_EQ(pixelCount::pixelsOf(lists, clearOfTexts, yellow), 0);
    // Delete opens the action box with "Delete Action?". After Cancel, Delete Macro opens the same
    // box with "Delete Macro?".
    press(autMacros::idDelete);
    const QImage deleteAction = gallery::grab(screen.get(), "autMacros_deleteAction");
    EXPECT_TRUE(pixelCount::mostly(deleteAction, clearOfTexts, yellow));
    EXPECT_NEAR(pixelCount::inkWidth(deleteAction, question, Qt::black), pixelCount::textWidth("Delete Action?", 15), 3);
    tap(*screen, screen->controls.center(autMacros::idBoxCancel));
    press(autMacros::idDeleteMacro);
    const QImage deleteMacro = gallery::grab(screen.get(), "autMacros_deleteMacro");
    EXPECT_TRUE(pixelCount::mostly(deleteMacro, clearOfTexts, yellow));
    EXPECT_NEAR(pixelCount::inkWidth(deleteMacro, question, Qt::black), pixelCount::textWidth("Delete Macro?", 15), 3);
}
