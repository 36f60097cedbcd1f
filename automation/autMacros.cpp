/*
 * Manages named macros and their ordered actions. The left list holds the model's macros, the
 * right list holds the actions of the current macro, and a toolbar acts on them. Touching a list
 * makes it the knob's target through activeList. Adding or copying a macro fills newMacro first
 * and asks for its name on the keyboard; kbOk then appends it. Deleting a macro or an action sets
 * delMacroPending or delActionPending, which puts up a confirmation box, blocks every other touch
 * and the knob, and leaves the deletion to confirm. Each change saves the model. Editing an action
 * hands st.autEditAction to the action editor, and onShown rebuilds both lists when the screen
 * comes back.
 */
#include "automation/autMacros.h"

#include "automation/automation.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"
#include "widgets/zkList.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstring>

namespace {

// Marks the strings for translation under the "autMacros" context and leaves them unchanged.
#define TR(text) QT_TRANSLATE_NOOP("autMacros", text)

// Painted in this order: the toolbar, the action list, the macro list. The
// box's buttons are drawn with the box only.
const controlDef autMacrosTable[] = {
    {autMacros::idAddMacro, ctl::button, centred(50, 370, 70, 45), TR("Add\nMacro"), 15, 6},
    {autMacros::idDeleteMacro, ctl::button, centred(135, 370, 70, 45), TR("Delete\nMacro"), 15, 6},
    {autMacros::idCopyMacro, ctl::button, centred(220, 370, 70, 45), TR("Copy\nMacro"), 15, 6},
    {autMacros::idAddBefore, ctl::button, centred(310, 370, 60, 45), TR("Add\nBefore"), 15, 6},
    {autMacros::idAddAfter, ctl::button, centred(385, 370, 60, 45), TR("Add\nAfter"), 15, 6},
    {autMacros::idDelete, ctl::button, centred(460, 370, 60, 45), TR("Delete"), 15, 6},
    {autMacros::idEdit, ctl::button, centred(535, 370, 60, 45), TR("Edit"), 15, 6},
    {autMacros::idCopy, ctl::button, centred(610, 370, 60, 45), TR("Copy"), 15, 6},
    {autMacros::idMoveUp, ctl::button, centred(685, 370, 60, 45), TR("Move\nUp"), 15, 6},
    {autMacros::idMoveDown, ctl::button, centred(760, 370, 60, 45), TR("Move\nDown"), 15, 6},
    {autMacros::idActionList, ctl::list, QRect(280, 100, 500, 230)},
    {autMacros::idMacroList, ctl::list, QRect(20, 100, 240, 230)},
    {autMacros::idBoxDelete, ctl::button, centred(480, 250, 80, 45), TR("Delete"), 15, 6},
    {autMacros::idBoxCancel, ctl::button, centred(320, 250, 80, 45), TR("Cancel"), 15, 6},
};

// The buttons pressedFirst checks a touch against. The box's two buttons are not in it, so they
// act only through confirm.
const int toolbarIds[] = {
    autMacros::idAddMacro, autMacros::idCopyMacro, autMacros::idDeleteMacro, autMacros::idAddBefore,
    autMacros::idAddAfter, autMacros::idCopy,      autMacros::idDelete,      autMacros::idEdit,
    autMacros::idMoveUp,   autMacros::idMoveDown,
};

#undef TR

} // namespace

const QRect autMacros::confirmBox(200, 150, 400, 150);

autMacros::autMacros() : setupScreen("autMacros", "Automation Macros", background::aut)
{
    showHeading = false;   // this screen's rule is shorter
    cycle.connectChanged = false;
    cycle.refreshOnShow = false;
    if (!aut)
        aut = new automation;
    controls.add(autMacrosTable);
    macroList().bgColor = themeColors().generalLight;
    actionList().bgColor = themeColors().generalLight;
    // The macro list starts as the one the knob moves.
    macroList().knobActive = 1;
    controls.setVisible(idBoxDelete, false);
    controls.setVisible(idBoxCancel, false);
    updateMacroList();
}

zkList& autMacros::macroList() { return controls.list(idMacroList); }
zkList& autMacros::actionList() { return controls.list(idActionList); }

// The pointer points into aut->macros, so any insert or erase in that vector invalidates it. It is
// null when no row is current or the row lies beyond the model.
macro* autMacros::currentMacro()
{
    const int m = macroList().getCurrent();
    if (!aut || m < 0 || size_t(m) >= aut->macros.size())
        return nullptr;
    return &aut->macros[size_t(m)];
}

void autMacros::save()
{
    if (aut)
        aut->save();
}

// The current row is remembered across the rebuild; a list that had none gets row 0. The action
// list is then rebuilt for whichever macro is current.
void autMacros::updateMacroList()
{
    zkList& list = macroList();
    const int remembered = list.getCurrent();
    list.clear();
    if (aut)
        for (size_t i = 0; i < aut->macros.size(); ++i)
            list.addItem(QString::fromStdString(aut->macros[i].name), QString(), QString(), QString(), int(i));
    if (!list.items.empty())
        list.setCurrent(remembered < 0 ? 0u : unsigned(remembered));
    updateActionList();
    update();
}

// Follows the same rebuild pattern as updateMacroList. With no current macro the list is left
// empty.
void autMacros::updateActionList()
{
    zkList& list = actionList();
    const macro* m = currentMacro();
    if (!m) {
        list.clear();
        update();
        return;
    }
    const int remembered = list.getCurrent();
    list.clear();
    for (size_t i = 0; i < m->actions.size(); ++i)
        list.addItem(m->actions[i].text, QString(), QString(), QString(), int(i));
    if (!list.items.empty())
        list.setCurrent(remembered < 0 ? 0u : unsigned(remembered));
    update();
}

// Shown again (after the action editor, or with a reloaded model): both
// lists from the model, and no action handed over any more.
void autMacros::onShown()
{
    updateMacroList();
    st.autEditAction.clear();
}

void autMacros::knobEvent(int delta)
{
    if (delMacroPending || delActionPending)
        return;
    if (activeList == 0) {
        const int before = macroList().getCurrent();
        macroList().knobClick(delta);
        update();
        // The remembered action row belongs to the previous macro, so after a change of macro the
        // cursor moves to its first action.
        if (macroList().getCurrent() != before) {
            updateActionList();
            actionList().setCurrent(0);
        }
    } else {
        actionList().knobClick(delta);
        update();
    }
}

// A touch inside a list only switches the knob's target. Whatever was touched, the touch counts as
// handled.
bool autMacros::pressedFirst(QPoint p)
{
    if (delMacroPending || delActionPending) {
        // Only the box's buttons act while it is up.
        for (int id : {idBoxCancel, idBoxDelete})
            if (controls.touchRect(id).contains(p))
                confirm(id);
        return true;
    }
    if (actionList().rect.contains(p)) {
        activeList = 1;
        actionList().knobActive = 1;
        macroList().knobActive = 0;
        update();
    } else if (macroList().rect.contains(p)) {
        activeList = 0;
        actionList().knobActive = 0;
        macroList().knobActive = 1;
        update();
    }
    for (int id : toolbarIds)
        if (controls.touchRect(id).contains(p)) {
            toolbar(id);
            return true;
        }
    return true;
}

void autMacros::confirm(int id)
{
    // The kind of box is read before both flags are cleared; either button closes the box.
    const bool macroBox = delMacroPending;
    delMacroPending = delActionPending = false;
    if (id == idBoxCancel) {
        update();
        return;
    }
    const int m = macroList().getCurrent();
    // The macro and its row are taken before any erase, since the erase invalidates the pointer.
    macro* mac = currentMacro();
    if (macroBox) {
        if (mac) {
            aut->macros.erase(aut->macros.begin() + m);
            // The cursor stays on the index, or on the new last macro.
            if (!aut->macros.empty() && size_t(m) >= aut->macros.size())
                macroList().current = unsigned(aut->macros.size() - 1);
            updateMacroList();
            save();
        }
    } else {
        const int a = actionList().getCurrent();
        // The action row is checked again against the macro as it is now.
        if (mac && a >= 0 && size_t(a) < mac->actions.size()) {
            mac->actions.erase(mac->actions.begin() + a);
            updateActionList();
            save();
        }
    }
    update();
}

void autMacros::toolbar(int id)
{
    // Adding a macro is the only command that works without a current macro; every other command
    // returns at the next check.
    if (id == idAddMacro) {
        // An empty template; kbOk appends it under the typed name.
        newMacro = macro();
        openKeyboard();
        return;
    }
    macro* mac = currentMacro();
    if (!mac)
        return;
    const int m = macroList().getCurrent();
    const int a = actionList().getCurrent();
    const int n = int(mac->actions.size());
    const bool onAction = a >= 0 && a < n;
    std::vector<macroAction>& acts = mac->actions;
    switch (id) {
    case idCopyMacro:
        newMacro = *mac;
        openKeyboard();
        break;
    case idDeleteMacro:
        delMacroPending = true;
        update();
        break;
    case idAddBefore:
        if (!onAction)
            return;
        // The new action takes position a and pushes the old one down, so the unchanged cursor now
        // rests on the new action.
        acts.insert(acts.begin() + a, macroAction());
        updateActionList();
        save();
        editAction(m, a);
        break;
    case idAddAfter: {
        // With no current action (for example an empty list) it inserts at 0; otherwise right
        // after the cursor, so a=2 gives 3.
        const int at = a < 0 ? 0 : a + 1;
        acts.insert(acts.begin() + at, macroAction());
        updateActionList();
        save();
        // The cursor is set after the rebuild, because the rebuild restores the old row.
        actionList().setCurrent(unsigned(at));
        editAction(m, at);
        break;
    }
    case idCopy:
        if (!onAction)
            return;
        // The copy is made as the argument, before the insert, so a reallocation during insert
        // cannot leave it reading freed storage.
        acts.insert(acts.begin() + a + 1, macroAction(acts[size_t(a)]));
        updateActionList();
        save();
        actionList().setCurrent(unsigned(a + 1));
        break;
    case idDelete:
        if (!onAction)
            return;
        delActionPending = true;
        update();
        break;
    case idEdit:
        if (onAction)
            editAction(m, a);
        break;
    case idMoveUp:
    case idMoveDown: {
        // For example, Move Up on row 0 gives -1 and Move Down on the last row gives n; both are
        // rejected.
        const int to = id == idMoveUp ? a - 1 : a + 1;
        if (!onAction || to < 0 || to >= n)
            return;
        // The action is copied out because erase invalidates references into the vector.
        macroAction moved = acts[size_t(a)];
        acts.erase(acts.begin() + a);
        acts.insert(acts.begin() + to, std::move(moved));
        // The cursor is set before the rebuild so that the remembered row the rebuild restores is
        // the new position.
        actionList().setCurrent(unsigned(to));
        updateActionList();
        save();
        break;
    }
    default:
        break;
    }
}

// The action editor gets the action's position in this load of the model.
void autMacros::editAction(int m, int a)
{
    // onShown clears this handle when the screen is shown again.
    st.autEditAction = aut->refMacroAction(m, a);
    emit cs(screenId::autActionEdit);
}

void autMacros::openKeyboard()
{
    // The buffer is emptied so that kbOk can tell an empty entry from a typed name.
    nameBuf[0] = 0;
    kb::launch("Macro Name", nameBuf, nameSize, kb::LettersOnly);
    if (keyboard)
        connect(keyboard, &kb::ok, this, &autMacros::kbOk);
}

void autMacros::kbOk()
{
    // Disconnecting stops a later openKeyboard from adding a second connection to the same
    // keyboard.
    if (keyboard)
        disconnect(keyboard, &kb::ok, this, &autMacros::kbOk);
    // With an empty name nothing is added and newMacro is left as it was.
    if (nameBuf[0] == 0 || !aut)
        return;
    // strnlen keeps the copy within the buffer even if it has no terminator.
    newMacro.name.assign(nameBuf, strnlen(nameBuf, sizeof nameBuf));
    aut->macros.push_back(newMacro);
    updateMacroList();
    // The rebuild restored the old row, so the new last macro is selected here and its actions are
    // then loaded.
    macroList().setCurrent(unsigned(aut->macros.size() - 1));
    updateActionList();
    save();
}

// showHeading is off, so the title, the shorter rule and the divider between the lists are drawn
// here.
void autMacros::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 20);
    p.setPen(plainPen(fixedColors::ink(), 1));
    p.drawLine(270, 60, 270, 410);
    p.setPen(plainPen(lineColor(), 3));
    p.drawLine(20, 50, 760, 50);
    p.setPen(plainPen(textColor(), 1));
    p.drawText(20, 40, trText("Automation Macros"));
    paintKit::setFont(p, 18);
    p.drawText(20, 80, trText("Macros"));
    const int m = macroList().getCurrent();
    // The caption names the current macro's row, or shows an empty name when there is none.
    p.drawText(320, 80, trText("Actions for \"%1\"").arg(m < 0 ? QString() : macroList().getName(unsigned(m))));
}

void autMacros::paintEvent(QPaintEvent* e)
{
    setupScreen::paintEvent(e);
    // The box is drawn only while a deletion waits; its question depends on which flag is set.
    if (!delMacroPending && !delActionPending)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintQuestion(p, confirmBox, 15, {idBoxCancel, idBoxDelete},
                  delMacroPending ? trText("\nDelete Macro?") : trText("\nDelete Action?"));
}
