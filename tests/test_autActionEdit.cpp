// The action editor against the stand-in engine (every save meets a
// reload): the hand-over through the handle, OK and Cancel, the knob
// tables, the line and format corrections, the keyboard fields, one touch
// on one list, the bar staying off, a handle gone stale, the whole path
// from the macros screen, and the pictures.
#include "automation/autActionEdit.h"
#include "automation/autMacros.h"
#include "automation/automation.h"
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
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const std::string loadRequest = automation::loadRequest;
using A = autActionEdit;

// Every test edits action 0 of a single macro "A" holding two actions, handed to the editor
// through st.autEditAction.
struct ActionEditor : automationFixture {
    std::unique_ptr<autActionEdit> editor;

    void SetUp() override
    {
        automationFixture::SetUp();
        // A skip or a fatal failure in the base setup keeps the test body from running, so nothing
        // further is built.
        if (IsSkipped() || HasFatalFailure())
            return;
        threeFormats();
        aut = new automation;
        aut->macros.push_back({"A", {macroAction(), macroAction()}});
    }
    void TearDown() override
    {
        // The editor is destroyed before the base teardown, while the state it refers to still
        // exists.
        editor.reset();
        automationFixture::TearDown();
    }
    // Edits action 0 of macro "A", holding rec.
    void open(const macroAction& rec)
    {
        aut->macros[0].actions[0] = rec;
        st.autEditAction = aut->refMacroAction(0, 0);
        // One editor is made and reused across open() calls. A reopened case gets a fresh handle
        // but the same widgets.
        if (!editor)
            editor = std::make_unique<autActionEdit>();
        show(*editor);
    }
    macroAction& model() { return aut->macros[0].actions[0]; }
    void press(int id) { tap(*editor, editor->controls.center(id)); }
    // Opens a list and chooses the item named so.
    void choose(int list, const QString& name) { pickItem(*editor, editor->controls.combo(list), name); }
    static macroAction make(int id, int arg1 = 0, int arg2 = 0, const std::string& arg3 = "")
    {
        macroAction a;
        a.id = id;
        a.arg1 = arg1;
        a.arg2 = arg2;
        a.arg3 = arg3;
        // The text is derived from the id and arguments, for example "Mute Off" for mute with arg1
        // 0, so records match what OK would write.
        automation::updateActionText(&a);
        return a;
    }
};

} // namespace

TEST_F(ActionEditor, CancelLeavesTheRecordAndOkWritesEveryField)
{
    macroAction rec = make(macroAction::mute, 0);
    open(rec);
    // cs carries the target screen, and it is sent once per Cancel or OK.
    QSignalSpy asked(editor.get(), &zkInput::cs);
    const int before = saves();
    cf->serialCapture = 1;
    tap(*editor, editor->controls.rect(A::idOn).center());
    EXPECT_EQ(editor->act.arg1, 1);
    press(A::idCancel);
    // The editor works on its own copy in act. Cancel leaves the model, the file and serialCapture
    // as they were before the edit.
    EXPECT_EQ(model().arg1, 0);
    EXPECT_EQ(model().text, "Mute Off");
    EXPECT_EQ(cf->serialCapture, 0);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked[0][0].toInt(), screenId::back);
    editor->hide();
    EXPECT_EQ(saves(), before);

    open(rec);
    tap(*editor, editor->controls.rect(A::idOn).center());
    tap(*editor, editor->controls.rect(A::idConditional).center());
    editor->act.execVar = "night";
    press(A::idOk);
    EXPECT_EQ(model().id, macroAction::mute);
    EXPECT_EQ(model().arg1, 1);
    EXPECT_EQ(model().execState, 1);
    EXPECT_EQ(model().execVar, "night");
    // execState 1 is written as "if(!" plus the variable, ahead of the action text.
    EXPECT_EQ(model().text, "if(!night)Mute On");
    EXPECT_EQ(asked.count(), 2);
    editor->hide();
    EXPECT_EQ(saves(), before + 1);
}

TEST_F(ActionEditor, KnobTables)
{
    const struct {
        const char* name;
        macroAction start;
        std::vector<int> turns;
        int arg1, arg2;
    } cases[] = {
        {"delay 3", make(1, 0), {3}, 30, 0},
        {"delay 7", make(1, 0), {7}, 210, 0},
        {"delay 12", make(1, 0), {12}, 1200, 0},
        {"delay -5", make(1, 100), {-5}, 50, 0},
        {"delay top", make(1, 9990), {5, 9}, 10000, 0},
        {"delay bottom", make(1, 20), {-9}, 0, 0},
        {"gpo width", make(2, 3, 0), {1}, 3, 255 << 8},
        {"gpo width low end", make(2, 3, 0), {-40}, 3, 100 << 8},
        {"gpo width high end", make(2, 3, 990 << 8), {9}, 3, 1000 << 8},
        {"gpo level keeps its mode", make(2, 3, 1), {4}, 3, 1 | (100 << 8)},
        {"fader set top", make(6, 0, 100), {1}, 0, 100},
        {"fader set bottom", make(6, 0, 3), {-5}, 0, 0},
        {"fader adjust bottom", make(6, 1, -95), {-10}, 1, -100},
        {"fader adjust", make(6, 1, 0), {-15}, 1, -15},
        {"mute", make(5, 1), {3}, 1, 0},
    };
    // The delay step per detent grows with the turn: 3 detents add 10 each, 7 add 30 each, 12 add
    // 100 each. The delay is held to 0 to 10000, so 9990 + 5 × 10 stops at 10000. GPO arg2 holds
    // the width above bit 8 and the mode in the low byte. The width runs 100 to 1000 from a
    // default of 250, so one detent gives 255. Fader steps are one per detent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.start);
        picture(*editor);   // a paint first: the GPO width shows its default
        for (int t : c.turns)
            editor->knobEvent(t);
        EXPECT_EQ(editor->act.arg1, c.arg1);
        EXPECT_EQ(editor->act.arg2, c.arg2);
        EXPECT_EQ(model().arg1, c.start.arg1) << "the model waits for OK";
        editor->hide();
    }
}

TEST_F(ActionEditor, GpoModeAndWidth)
{
    open(make(2, 4, 500 << 8));
    choose(A::idModeList, "Low");
    // Low is a level mode: arg2 becomes 1, with no width bits.
    EXPECT_EQ(editor->act.arg2, 1);
    choose(A::idModeList, "Pulse");
    EXPECT_EQ(editor->act.arg2, 250 << 8) << "the paint restores the default width";
    EXPECT_EQ(editor->controls.text(A::idWidthBox), "250 ms");
    editor->knobEvent(1);
    EXPECT_EQ(editor->act.arg2 >> 8, 255);
    choose(A::idLineList, "Projector");
    EXPECT_EQ(editor->act.arg1, 21);
    press(A::idOk);
    EXPECT_EQ(model().arg1, 21);
    EXPECT_EQ(model().text, "Proj -> Pulse");
}

TEST_F(ActionEditor, LineAndFormatCorrections)
{
    const struct {
        macroAction start;
        int arg1;
        std::string arg3;
        unsigned current;     // the list's current item
    } cases[] = {
        {make(2, 0), 1, "", 0},  {make(2, 22), 1, "", 0},  {make(2, 20), 20, "", 19},
        {make(2, 21), 21, "", 20}, {make(10, 7), 0, "", 0}, {make(10, 3), 3, "", 3},
        {make(3, 0, 0, "Music"), 0, "Music", 2}, {make(3, 0, 0, "Gone"), 0, "Film", 0},
    };
    for (const auto& c : cases) {
        open(c.start);
        SCOPED_TRACE(editor->act.text.toStdString());
        EXPECT_EQ(editor->act.arg1, c.arg1);
        EXPECT_EQ(editor->act.arg3, c.arg3);
        const int list = c.start.id == 2 ? A::idLineList : c.start.id == 10 ? A::idTriggerList : A::idFormatList;
        EXPECT_EQ(editor->controls.combo(list).current, c.current);
        press(A::idOk);
        // OK saves the corrected value, not the one the record came with.
        EXPECT_EQ(model().arg1, c.arg1) << "saved corrected";
        editor->hide();
    }
    // Only the used slots, in table order.
    const zkCombo& formats = editor->controls.combo(A::idFormatList);
    ASSERT_EQ(formats.items.size(), 3u);
    EXPECT_EQ(formats.items[1].name, "Digital");

    // Serial to Run Command keeps the text; to Format replaces it.
    open(make(7, 0, 0, "PLAY"));
    choose(A::idTypeList, "Run Command");
    EXPECT_EQ(editor->act.arg3, "PLAY");
    choose(A::idTypeList, "Format");
    EXPECT_EQ(editor->act.arg3, "Film");
}

TEST_F(ActionEditor, KeyboardFields)
{
    open(make(4, 0, 0, ""));
    const struct {
        int box;
        const char* typed;
        int32_t arg1;      // expected afterwards
        int32_t arg2;
        std::string arg3;
    } cases[] = {
        {A::idAddressBox, "192.168.1.10", 0, 0, ""},
        {A::idAddressBox, "hello", 0, 0, ""},          // no address: the previous stays
        {A::idPortBox, "5000", 0, 5000, ""},
        {A::idPortBox, "abc", 0, 0, ""},
        {A::idDataBox, "PLAY now", 0, 0, "PLAY now"},
    };
    int32_t addr;
    // The address is kept in arg1 as four bytes in memory order, built here the same way.
    const unsigned char bytes[4] = {192, 168, 1, 10};
    memcpy(&addr, bytes, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        press(c.box);
        typeAndOk(c.typed);
        // Text that is no address leaves arg1 as it was, while a port that is no number gives 0.
        if (c.box == A::idAddressBox) {
            EXPECT_EQ(editor->act.arg1, addr);
        } else if (c.box == A::idPortBox) {
            EXPECT_EQ(editor->act.arg2, c.arg2);
        } else {
            EXPECT_EQ(editor->act.arg3, c.arg3);
        }
    }
    picture(*editor);
    EXPECT_EQ(editor->controls.text(A::idAddressBox), "192.168.1.10");
    // The keyboard opens on the field's text.
    press(A::idAddressBox);
    EXPECT_EQ(keyboard->text, "192.168.1.10");
    EXPECT_EQ(keyboard->title, "IP Address");
}

TEST_F(ActionEditor, OneTouchActsOnOneList)
{
    macroAction rec = make(2, 3, 0);
    rec.execState = 2;
    open(rec);
    zkCombo& type = editor->controls.combo(A::idTypeList);
    zkCombo& cond = editor->controls.combo(A::idCondList);
    tap(*editor, type.box.center());
    ASSERT_TRUE(type.open);
    // A row of the open type list over the condition list's box.
    const QPoint overCond(300, 315);
    // The two assertions make sure the point lies both in the open type list and on the closed
    // condition box.
    ASSERT_TRUE(type.dropRect.contains(overCond));
    ASSERT_TRUE(cond.box.contains(overCond));
    tap(*editor, overCond);
    EXPECT_FALSE(type.open);
    EXPECT_FALSE(cond.open);
    // The touch went only to the open type list, which chose a new type. The condition list
    // neither opened nor changed execState.
    EXPECT_NE(editor->act.id, 2) << "the type list chose";
    EXPECT_EQ(editor->act.execState, 2);

    // An open list closes on a touch on another list's box, which opens.
    editor->hide();
    open(make(2, 3, 0));
    zkCombo& line = editor->controls.combo(A::idLineList);
    zkCombo& mode = editor->controls.combo(A::idModeList);
    tap(*editor, line.box.center());
    ASSERT_TRUE(line.open);
    tap(*editor, QPoint(700, 420 - 5));   // below the open line list
    EXPECT_FALSE(line.open);
    tap(*editor, line.box.center());
    // With the line list open, Cancel closes it and opens no other list.
    tap(*editor, editor->controls.center(A::idCancel));
    EXPECT_FALSE(line.open);
    EXPECT_FALSE(mode.open);
}

TEST_F(ActionEditor, BarStaysOffUntilOkOrCancel)
{
    withShell();
    open(make(7, 0, 0, "x"));
    // The setup bar's buttons stay off while the editor is shown, through the keyboard opening and
    // closing. They come back only after Cancel and hide.
    EXPECT_EQ(manager->setupScreen->navButtonsEnabled(), 0);
    press(A::idDataBox);
    ASSERT_TRUE(keyboard->isVisible());
    typeAndOk("hello");
    EXPECT_EQ(editor->act.arg3, "hello");
    ASSERT_TRUE(waitFor([&] { return !keyboard->isVisible(); }));
    // processEvents lets any pending bar update run before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(manager->setupScreen->navButtonsEnabled(), 0);
    press(A::idCancel);
    editor->hide();
    EXPECT_EQ(manager->setupScreen->navButtonsEnabled(), 1);
}

TEST_F(ActionEditor, StaleHandleWritesNothing)
{
    open(make(5, 0));
    const int before = saves();
    aut->macros.clear();   // as a reload that lost the macro
    press(A::idOk);
    EXPECT_TRUE(aut->macros.empty());
    EXPECT_EQ(saves(), before);
    // The error box reports that nothing was saved. waitFor is needed because the message appears
    // later.
    EXPECT_TRUE(waitFor([&] { return err->message().contains("Nothing was saved"); }));
}

TEST_F(ActionEditor, AddAfterEditOkFromTheMacrosScreen)
{
    withShell();
    screenSetup* shell = manager->setupScreen;
    shell->show();
    // The save makes the engine answer with a reload that raises the generation. Waiting for it
    // means the later edits start from a loaded model.
    ASSERT_EQ(aut->save(), 0);
    const uint32_t loaded = aut->generation();
    ASSERT_TRUE(waitFor([&] { return aut->generation() > loaded; }));
    shell->setScreen(screenId::autMacros);
    auto* macros = dynamic_cast<autMacros*>(shell->page(screenId::autMacros));
    ASSERT_NE(macros, nullptr);
    // Add After: a new action 1, saved, and the editor on it.
    tap(*macros, macros->controls.center(autMacros::idAddAfter));
    auto* ed = dynamic_cast<autActionEdit*>(shell->page(screenId::autActionEdit));
    ASSERT_NE(ed, nullptr);
    ASSERT_EQ(shell->currentScreen(), screenId::autActionEdit);
    // The engine's answer to that save arrives while the editor is open.
    QCoreApplication::processEvents();
    // The type is set directly and updateAct applies it. Three detents then give 30 ms.
    ed->act.id = macroAction::delay;
    ed->updateAct();
    ed->knobEvent(3);
    tap(*ed, ed->controls.center(A::idOk));
    EXPECT_EQ(shell->currentScreen(), screenId::autMacros);
    // The wait needs both the model, now three actions with the new one at index 1, and the
    // persistent file holding arg1 30.
    ASSERT_TRUE(waitFor([&] {
        return aut->macros.size() == 1 && aut->macros[0].actions.size() == 3 &&
               aut->macros[0].actions[1].text == "Delay 30ms" &&
               readFile(automation::persistentFile).find("<arg1>30</arg1>") != std::string::npos;
    }));
    EXPECT_EQ(macros->actionList().items[1].c1, "Delay 30ms");

    // Edit, OK: the same action again.
    tap(*macros, macros->controls.center(autMacros::idEdit));
    ASSERT_EQ(shell->currentScreen(), screenId::autActionEdit);
    // Two more detents at 10 each take the same action from 30 to 50.
    ed->knobEvent(2);
    tap(*ed, ed->controls.center(A::idOk));
    ASSERT_TRUE(waitFor([&] {
        return aut->macros.size() == 1 && aut->macros[0].actions[1].arg1 == 50 &&
               readFile(automation::persistentFile).find("<arg1>50</arg1>") != std::string::npos;
    }));
    // After OK the handle is cleared.
    EXPECT_FALSE(st.autEditAction.isSet());
    shell->hide();
}

TEST_F(ActionEditor, Pictures)
{
    macroAction cond = make(5, 1);
    cond.execState = 2;
    cond.execVar = "night";
    int32_t addr;
    const unsigned char bytes[4] = {192, 168, 1, 10};
    memcpy(&addr, bytes, 4);
    const char* const data = "PLAY the feature presentation now";
    // Per type: the right-hand controls it draws and the indicators lit blue.
    const struct {
        const char* name;
        macroAction a;
        std::vector<int> shows, lit;
    } cases[] = {
        {"noAction", make(0), {}, {A::idAlways}},
        {"gpoPulse", make(2, 3, 500 << 8), {A::idLineList, A::idModeList, A::idWidthBox}, {A::idAlways}},
        {"gpoLevel", make(2, 21, 2), {A::idLineList, A::idModeList}, {A::idAlways}},
        {"delay", make(1, 1500), {A::idDelayBox}, {A::idAlways}},
        {"format", make(3, 0, 0, "Digital"), {A::idFormatList}, {A::idAlways}},
        {"network", make(4, addr, 5000, data), {A::idAddressBox, A::idPortBox, A::idDataBox}, {A::idAlways}},
        {"mute", make(5, 1), {A::idOff, A::idOn}, {A::idAlways, A::idOn}},
        {"fader", make(6, 1, -15), {A::idSet, A::idAdjust, A::idFaderBox}, {A::idAlways, A::idAdjust}},
        {"serial", make(7, 0, 0, "PWR ON"), {A::idDataBox}, {A::idAlways}},
        {"setVariable", make(8, 1, 0, "night"), {A::idNameBox, A::idValueList}, {A::idAlways}},
        {"runMacro", make(9, 0, 0, "Intro"), {A::idNameBox}, {A::idAlways}},
        {"runCommand", make(11, 0, 0, "/usr/bin/logger show started"), {A::idDataBox}, {A::idAlways}},
        {"trigger", make(10, 2, 0), {A::idTriggerList, A::idModeList, A::idWidthBox}, {A::idAlways}},
        {"conditional", cond, {A::idOff, A::idOn}, {A::idConditional, A::idOn}},
    };
    const QColor bg = themeColors().generalBackgroundAut, blue(0, 0, 255);
    // A control is drawn when the point just inside its left edge is not
    // the background (box texts are centred, away from that point).
    const auto probe = [this](int id) {
        const QRect r = editor->controls.rect(id);
        return QPoint(r.left() + 6, r.center().y());
    };
    const int indicators[] = {A::idAlways, A::idConditional, A::idOff, A::idOn, A::idSet, A::idAdjust};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.a);
        const QImage img = gallery::grab(editor.get(), QString("autActionEdit_") + c.name);
        for (int id : c.shows)
            EXPECT_NE(img.pixelColor(probe(id)).name(), bg.name()) << "control " << id;
        // Always and Conditional are drawn for every type. Other indicators count only when the
        // case lists them among the shown controls, and then their centre is blue exactly when
        // lit.
        for (int id : indicators) {
            const bool drawn = id == A::idAlways || id == A::idConditional ||
                               std::count(c.shows.begin(), c.shows.end(), id) > 0;
            const bool lit = std::count(c.lit.begin(), c.lit.end(), id) > 0;
            if (drawn) {
                EXPECT_EQ(img.pixelColor(editor->controls.rect(id).center()) == blue, lit) << "indicator " << id;
            }
        }
        // The condition's variable box only for a conditional action.
        EXPECT_EQ(img.pixelColor(probe(A::idCondVar)) != bg, c.a.execState != 0);
        if (c.shows.empty()) {
            EXPECT_TRUE(pixelCount::mostly(img, QRect(410, 60, 380, 270), bg)) << "nothing on the right";
        }
        // A GPO action with a non-zero mode byte is a level, drawn without the width box.
        if (c.a.id == 2 && (c.a.arg2 & 0xff) != 0) {
            EXPECT_EQ(img.pixelColor(probe(A::idWidthBox)).name(), bg.name()) << "no pulse width for a level";
        }
        if (c.a.id == 4) {
            // The data text whole, on one line inside its box.
            const QRect box = editor->controls.rect(A::idDataBox).adjusted(2, 2, -2, -2);
            // The data text's ink matches its width at size 16 within 3 pixels, so it is shown
            // whole on one line.
            EXPECT_NEAR(pixelCount::inkWidth(img, box, Qt::black), pixelCount::textWidth(data, 16), 3);
        }
        editor->hide();
    }
    const QColor dim = paintKit::colour(paintKit::role::dim);
    const auto listOpen = [&dim](const QImage& img, const zkCombo& c) {
        return pixelCount::mostly(img, c.dropRect.adjusted(10, c.box.height() + 5, -12, -5), dim);
    };
    open(make(3, 0, 0, "Digital"));
    const zkCombo& formats = editor->controls.combo(A::idFormatList);
    const zkCombo& types = editor->controls.combo(A::idTypeList);
    tap(*editor, formats.box.center());
    const QImage formatOpen = gallery::grab(editor.get(), "autActionEdit_formatListOpen");
    EXPECT_TRUE(listOpen(formatOpen, formats));
    EXPECT_FALSE(listOpen(formatOpen, types));
    // Tapping the format box again closes it before the type list opens, so each picture has
    // exactly one list open.
    tap(*editor, formats.box.center());
    tap(*editor, types.box.center());
    const QImage typeOpen = gallery::grab(editor.get(), "autActionEdit_typeListOpen");
    EXPECT_TRUE(listOpen(typeOpen, types));
    EXPECT_FALSE(listOpen(typeOpen, formats));
}

// A save while an edit is open drops a reload held for an earlier change:
// the engine now loads this model and answers with a reload of its own.
TEST_F(ActionEditor, SaveDropsAHeldReload)
{
    const uint32_t gen = aut->generation();
    aut->beginEdit();
    engine("send AUTCHANGED");
    // AUTCHANGED arriving during an edit is held, not applied.
    ASSERT_TRUE(waitFor([&] { return aut->reloadHeld(); }));
    aut->macros[0].actions[0] = make(macroAction::mute, 1);
    ASSERT_EQ(aut->save(), 0);
    // The save drops the held reload. endEdit leaves the generation as it was, and only the
    // engine's answer to this save raises it by one.
    EXPECT_FALSE(aut->reloadHeld());
    aut->endEdit();
    EXPECT_EQ(aut->generation(), gen) << "no reload of the older file at the end of the edit";
    ASSERT_TRUE(waitFor([&] { return aut->generation() == gen + 1; }));
    EXPECT_EQ(aut->macros[0].actions[0].text, "Mute On");
}
