/*
 * Edits a working copy of one automation action and writes it back on OK. The tables below set,
 * per action type, which controls and fixed labels appear, and showControls applies them before
 * each touch and each paint. A touch goes first to any open list, then to the current type's
 * controls, the type list, the Always/Conditional pair and finally OK or Cancel. The knob changes
 * the delay, the fader level or the GPO pulse width. Keyboard entries share one buffer, with a
 * slot connected for each launch, and the editing flag pairs onShown's beginEdit with onHidden's
 * endEdit.
 */
#include "automation/autActionEdit.h"

#include "automation/automation.h"
#include "core/screenIds.h"
#include "core/screenManager.h"
#include "core/util.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "setup/tellError.h"
#include "widgets/errorBox.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"
#include "widgets/zkCombo.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// TR only marks the table strings for translation in the autActionEdit context; trText translates
// them when they are shown.
#define TR(text) QT_TRANSLATE_NOOP("autActionEdit", text)
using A = autActionEdit;

// Painted in table order (an open list last): the type list comes last so
// that its open list lies over the rest, the line and trigger lists after
// the mode list.
const controlDef autActionEditTable[] = {
    {A::idAlways, ctl::square, centred(40, 265, 12, 12)},
    {A::idConditional, ctl::square, centred(240, 265, 12, 12)},
    {A::idCondVar, ctl::valueButton, centred(100, 315, 180, 40), nullptr, 18},
    {A::idCancel, ctl::button, centred(500, 370, 100, 45), TR("Cancel"), 18, 6},
    {A::idOk, ctl::button, centred(700, 370, 100, 40), TR("OK"), 18, 6},
    {A::idDelayBox, ctl::valueButton, centred(600, 200, 180, 45), nullptr, 18},
    {A::idWidthBox, ctl::valueButton, centred(660, 270, 180, 40), nullptr, 18},
    {A::idAddressBox, ctl::valueButton, centred(650, 130, 250, 40), nullptr, 18},
    {A::idPortBox, ctl::valueButton, centred(650, 180, 200, 40), nullptr, 18},
    {A::idDataBox, ctl::valueButton, centred(600, 290, 350, 80), nullptr, 16},
    {A::idOff, ctl::square, centred(500, 190, 12, 12)},
    {A::idOn, ctl::square, centred(700, 190, 12, 12)},
    {A::idSet, ctl::square, centred(500, 190, 12, 12)},
    {A::idAdjust, ctl::square, centred(700, 190, 12, 12)},
    {A::idFaderBox, ctl::valueButton, centred(600, 260, 100, 40), nullptr, 18},
    {A::idNameBox, ctl::valueButton, centred(700, 140, 180, 40), nullptr, 18},
    {A::idCondList, ctl::combo, QRect(230, 295, 160, 40), nullptr, 18},
    {A::idModeList, ctl::combo, QRect(570, 180, 180, 40), nullptr, 18},
    {A::idLineList, ctl::combo, QRect(570, 110, 180, 40), nullptr, 18},
    {A::idTriggerList, ctl::combo, QRect(570, 110, 180, 40), nullptr, 18},
    {A::idFormatList, ctl::combo, QRect(440, 200, 320, 40), nullptr, 18},
    {A::idValueList, ctl::combo, QRect(570, 200, 100, 40), nullptr, 18},
    {A::idTypeList, ctl::combo, QRect(80, 120, 230, 40), nullptr, 18},
};

// Builds a mask with bit n set for each listed type n; for example types({2, 10}) is 4 + 1024 =
// 1028. Every id must be below 32 for the shift to be defined.
constexpr unsigned types(std::initializer_list<int> ids)
{
    unsigned m = 0;
    for (int i : ids)
        m |= 1u << i;
    return m;
}

// Which action types show a control; the always-shown ones are absent.
const struct {
    int id;
    unsigned types;
} shownFor[] = {
    {A::idDelayBox, types({1})},       {A::idLineList, types({2})},
    {A::idModeList, types({2, 10})},   {A::idWidthBox, types({2, 10})},
    {A::idTriggerList, types({10})},   {A::idFormatList, types({3})},
    {A::idAddressBox, types({4})},     {A::idPortBox, types({4})},
    {A::idDataBox, types({4, 7, 11})}, {A::idOff, types({5})},
    {A::idOn, types({5})},             {A::idSet, types({6})},
    {A::idAdjust, types({6})},         {A::idFaderBox, types({6})},
    {A::idNameBox, types({8, 9})},     {A::idValueList, types({8})},
};

// Fixed texts of the right-hand side, by action type.
const struct {
    // Bit mask of the action types this label is drawn for; paintScreen tests it against 1 <<
    // act.id.
    unsigned types;
    int x, y;
    const char* text;
} labels[] = {
    {types({1}), 500, 100, TR("Delay for:")},
    {types({2, 10}), 480, 140, TR("Set")},
    {types({2, 10}), 480, 210, TR("To")},
    {types({2, 10}), 480, 280, TR("Width")},
    {types({3}), 500, 140, TR("Change Format To:")},
    {types({4}), 410, 80, TR("Send TCP Data:")},
    {types({4}), 410, 140, TR("IP Address")},
    {types({4}), 410, 190, TR("TCP Port")},
    {types({4, 7}), 410, 240, TR("Data")},
    {types({7}), 410, 80, TR("Send Serial Data:")},
    {types({11}), 410, 80, TR("Execute Command:")},
    {types({11}), 410, 240, TR("Cmd")},
    {types({5}), 430, 100, TR("Set Mute:")},
    {types({5}), 430, 200, TR("Off")},
    {types({5}), 630, 200, TR("On")},
    {types({6}), 430, 100, TR("Fader:")},
    {types({6}), 430, 200, TR("Set")},
    {types({6}), 610, 200, TR("Adjust")},
    {types({8}), 430, 100, TR("Set Variable:")},
    {types({8}), 430, 150, TR("Variable Name:")},
    {types({8}), 430, 230, TR("Set to:")},
    {types({9}), 430, 100, TR("Run Macro:")},
    {types({9}), 430, 150, TR("Macro Name:")},
};

// The type list's entries: a shown name, and the action id stored as the item value. There is no
// item for value 10, so that type cannot be chosen from this list.
const struct {
    const char* name;
    int value;
} typeItems[] = {
    {TR("No Action"), 0}, {TR("Delay"), 1},         {TR("GPO"), 2},       {TR("Format"), 3},
    {TR("Network"), 4},   {TR("Mute"), 5},          {TR("Fader"), 6},     {TR("Serial"), 7},
    {TR("Set Variable"), 8}, {TR("Run Macro"), 9}, {TR("Run Command"), 11},
};

#undef TR

// The int's bytes go unchanged into in_addr, so arg1 holds the address in network byte order,
// which is how kbIp stores it with inet_aton.
std::string dotted(int32_t addr)
{
    in_addr a;
    memcpy(&a, &addr, sizeof a);
    return inet_ntoa(a);
}

} // namespace

autActionEdit::autActionEdit() : setupScreen("autActionEdit", "Automation Edit Action", background::aut)
{
    showHeading = false;   // this screen's rule is shorter
    setFixedSize(width, height);
    cycle.connectChanged = false;
    cycle.refreshOnShow = false;
    controls.add(autActionEditTable);
    controls.button(idDataBox).flags = 0x2084;   // centred, wrapped anywhere
    for (const auto& t : typeItems)
        controls.combo(idTypeList).addItem(trText(t.name), t.value);
    controls.combo(idCondList).addItem(trText("False"), 1);
    controls.combo(idCondList).addItem(trText("True"), 2);
    for (int i = 1; i <= 20; ++i)
        controls.combo(idLineList).addItem(trText("GPO-%1").arg(i), i);
    controls.combo(idLineList).addItem(trText("Projector"), 21);
    controls.combo(idModeList).addItem(trText("Pulse"), 0);
    controls.combo(idModeList).addItem(trText("Low"), 1);
    controls.combo(idModeList).addItem(trText("High"), 2);
    controls.combo(idValueList).addItem(trText("False"), 0);
    controls.combo(idValueList).addItem(trText("True"), 1);
    for (int i = 1; i <= 4; ++i)
        controls.combo(idTriggerList).addItem(trText("Trigger-Out %1").arg(i), i - 1);
    if (aut)
        if (macroAction* a = aut->action(st.autEditAction))
            act = *a;
    // Fills the format list before the first showing, and also sets act.arg3 when no name matches
    // it.
    changed();
}

// Scales a knob delta by its size: up to 5 steps move 10 ms each, 6 to 8 steps move 30 ms, and
// more move 100 ms. For example, delta 3 gives 30, delta -7 gives -210 and delta 10 gives 1000.
int autActionEdit::delayStep(int delta)
{
    const int size = std::abs(delta);
    return delta * (size <= 5 ? 10 : size <= 8 ? 30 : 100);
}

// Grows the indicator's rect by 20 pixels up, down and left and by 100 pixels to the right, so a
// touch near the small square still counts.
QRect autActionEdit::indicatorTouch(int id) const
{
    return controls.rect(id).adjusted(-20, -20, 100, 20);
}

// ---- hand-over --------------------------------------------------------------

void autActionEdit::onShown()
{
    if (sm)
        sm->enableNavButtons(0);
    if (aut) {
        // An engine reload waits until the editor closes.
        aut->beginEdit();
        // The flag is set only after beginEdit, so onHidden calls endEdit exactly once for each
        // beginEdit.
        editing = true;
        if (macroAction* a = aut->action(st.autEditAction)) {
            // The copy is taken again at every showing, so changes left from a Cancel are gone.
            act = *a;
        } else if (st.autEditAction.isSet()) {
            // Handed an action that a reload took away: nothing to edit.
            tellGone();
            // Going back waits for a later turn of the event loop and is skipped if the screen has
            // been left by then.
            QTimer::singleShot(0, this, [this] {
                if (cycleShown())
                    emit cs(screenId::back);
            });
        }
    }
    // Brings the lists in line with the copy, correcting its GPO line or trigger output, before
    // the first paint.
    updateAct();
    refresh();
}

void autActionEdit::tellGone()
{
    tellError("The action being edited is gone: the automation was reloaded.\nNothing was saved.");
}

void autActionEdit::onHidden()
{
    if (sm)
        sm->enableNavButtons(1);
    // Nothing happens here when no edit was opened, for example when aut was null at showing.
    if (editing) {
        editing = false;
        aut->endEdit();
    }
}

// OK refreshes the copy's summary text and writes the copy only if the handle still resolves, then
// saves; an unset handle writes nothing. Cancel clears the block's serialCapture field instead.
// Both go back, and onHidden then ends the edit.
void autActionEdit::finish(bool ok)
{
    if (ok) {
        automation::updateActionText(&act);
        if (aut && st.autEditAction.isSet()) {
            if (macroAction* target = aut->action(st.autEditAction)) {
                *target = act;
                aut->save();
            } else {
                tellGone();
            }
        }
    } else if (cf) {
        cf->serialCapture = 0;
    }
    emit cs(screenId::back);
}

// ---- the working copy and the lists ----------------------------------------

void autActionEdit::updateAct()
{
    if (act.id == macroAction::gpo) {
        if (act.arg1 < 1 || act.arg1 > 21)
            act.arg1 = 1;
        controls.combo(idLineList).setCurrent(unsigned(act.arg1 - 1));
        controls.combo(idModeList).setCurrent(unsigned(act.arg2 & 0xff));
    } else if (act.id == macroAction::trigger) {
        // A trigger output outside 0..3 becomes 0; the value is also the item's index.
        if (act.arg1 < 0 || act.arg1 > 3)
            act.arg1 = 0;
        controls.combo(idTriggerList).setCurrent(unsigned(act.arg1));
        controls.combo(idModeList).setCurrent(unsigned(act.arg2 & 0xff));
    } else if (act.id == macroAction::format) {
        // A Format action re-reads the format list so that its current item matches arg3.
        changed();
    }
    controls.combo(idTypeList).setCurrentByValue(act.id);
}

// Rebuilds the format list under st.namesLock from cf->formatNames, skipping empty entries. Each
// entry is read with strnlen, so an entry that fills its whole array still ends. When no item
// equals act.arg3, the first item is selected and arg3 is set from entry 0.
void autActionEdit::changed()
{
    zkCombo& list = controls.combo(idFormatList);
    // Without a block, the list stays empty and arg3 is left as it is.
    if (!cf) {
        list.clear();
        return;
    }
    pthread_mutex_lock(&st.namesLock);
    list.clear();
    int chosen = -1;
    for (const auto& entry : cf->formatNames) {
        const size_t len = strnlen(entry, sizeof entry);
        if (len == 0)
            continue;
        const std::string name(entry, len);
        if (name == act.arg3)
            chosen = int(list.items.size());
        list.addItem(QString::fromStdString(name), 0);
    }
    if (chosen >= 0) {
        list.setCurrent(unsigned(chosen));
    } else {
        list.setCurrent(0);
        act.arg3.assign(cf->formatNames[0], strnlen(cf->formatNames[0], sizeof cf->formatNames[0]));
    }
    pthread_mutex_unlock(&st.namesLock);
}

// A GPO action's arg2 holds the mode in its low byte and the pulse width in ms in the bits above.
// A pulse (mode 0) with no width gets 250 ms: arg2 0 becomes 250 << 8 = 64000, and 64000 >> 8
// returns 250. Any other value is returned as stored.
int autActionEdit::gpoWidth()
{
    if ((act.arg2 & 0xff) == 0 && (act.arg2 >> 8) == 0)
        act.arg2 |= 250 << 8;
    return act.arg2 >> 8;
}

// ---- keyboard -----------------------------------------------------------------

void autActionEdit::launch(const char* title, const std::string& text, int mode, void (autActionEdit::*slot)())
{
    // The text is cut to bufSize - 1 bytes. The keyboard edits buf in place, and the connected
    // slot reads it back.
    strnncpy(buf, text.c_str(), bufSize - 1);
    kb::launch(trText(title), buf, bufSize, mode);
    // The slot is connected for each launch, so ok reaches only the slot for the field being
    // edited.
    if (keyboard)
        connect(keyboard, &kb::ok, this, slot);
}

// The keyboard switches the bar on when it hides, right after the slot:
// switch it off again once that has happened.
void autActionEdit::afterKeyboard(void (autActionEdit::*slot)())
{
    // Disconnecting stops a later launch for another field from also calling this slot.
    if (keyboard)
        disconnect(keyboard, &kb::ok, this, slot);
    QTimer::singleShot(0, this, [this] {
        if (cycleShown() && sm)
            sm->enableNavButtons(0);
    });
}

void autActionEdit::kbIp()
{
    afterKeyboard(&autActionEdit::kbIp);
    in_addr a;
    // Text that is no dotted address keeps the previous one.
    if (inet_aton(buf, &a))
        memcpy(&act.arg1, &a, sizeof act.arg1);
    refresh();
}

void autActionEdit::kbPort()
{
    afterKeyboard(&autActionEdit::kbPort);
    // strtol reads the leading decimal digits, so text without any gives port 0.
    act.arg2 = int32_t(strtol(buf, nullptr, 10));
    refresh();
}

void autActionEdit::kbData()
{
    afterKeyboard(&autActionEdit::kbData);
    // strnlen bounds the read at the buffer's size.
    act.arg3.assign(buf, strnlen(buf, sizeof buf));
    refresh();
}

void autActionEdit::kbExecVar()
{
    afterKeyboard(&autActionEdit::kbExecVar);
    act.execVar.assign(buf, strnlen(buf, sizeof buf));
    refresh();
}

// ---- touch and knob -----------------------------------------------------------

bool autActionEdit::pressedFirst(QPoint p)
{
    // Visibility must match the copy before the in() tests below, which skip hidden controls.
    showControls();
    bool handled = false;
    // Opened bits returned by the lists offered so far, passed on to each later list's click.
    unsigned opened = 0;

    // A chosen item of a list: the working copy follows.
    auto choose = [this](int id) {
        zkCombo& c = controls.combo(id);
        const int v = c.getValue(c.current);
        switch (id) {
        case idCondList: act.execState = v; break;
        case idLineList: puts("gpoLine"); act.arg1 = v; break;
        case idModeList: puts("gpiLine"); act.arg2 = v; break;
        // Every format item carries value 0, so the item's name is stored instead.
        case idFormatList: puts("format"); act.arg3 = c.getName(c.current); break;
        case idValueList: puts("var"); act.arg1 = v; break;
        case idTypeList: act.id = v; updateAct(); break;
        default: break;
        }
        refresh();
    };
    // An open list sees the touch first: a touch in it is its own; one
    // outside closes it and goes on to the rest.
    for (int id : {idCondList, idModeList, idLineList, idFormatList, idValueList, idTypeList, idTriggerList}) {
        zkCombo& c = controls.combo(id);
        if (!c.open)
            continue;
        const bool inside = c.dropRect.contains(p);
        // click runs whether or not the touch is inside, so a touch outside the list reaches it
        // too; handled then asks for a repaint at the end.
        const unsigned r = c.click(p, 0);
        if (inside) {
            if (r & zkCombo::Changed)
                choose(id);
            else
                refresh();
            return true;
        }
        handled = true;
    }
    // offer(): one list, given the open bits of those offered before; true
    // when it chose a new item (the touch is then done).
    auto offer = [&](int id) {
        const unsigned r = controls.combo(id).click(p, int(opened));
        opened |= r & zkCombo::Opened;
        handled |= (r & zkCombo::Taken) != 0;
        if (r & zkCombo::Changed) {
            choose(id);
            return true;
        }
        return false;
    };
    auto in = [&](int id) { return controls.isVisible(id) && controls.touchRect(id).contains(p); };

    // The condition list takes part only when execution is conditional (execState 1 or 2).
    if (act.execState != 0 && offer(idCondList))
        return true;
    switch (act.id) {
    case macroAction::gpo:
        if (offer(idLineList) || offer(idModeList))
            return true;
        break;
    case macroAction::format:
        if (offer(idFormatList))
            return true;
        break;
    case macroAction::network:
        // Each box opens the keyboard on its current text, and the new value arrives later in the
        // slot named here.
        if (in(idAddressBox))
            launch("IP Address", dotted(act.arg1), kb::LettersOnly, &autActionEdit::kbIp);
        else if (in(idPortBox))
            launch("TCP Port", std::to_string(act.arg2), kb::LettersOnly, &autActionEdit::kbPort);
        else if (in(idDataBox))
            launch("Network Data", act.arg3, 1, &autActionEdit::kbData);
        break;
    case macroAction::serial:
    case macroAction::runCommand:
        if (in(idDataBox))
            launch(act.id == macroAction::serial ? "Serial Data" : "Command", act.arg3, 1, &autActionEdit::kbData);
        break;
    case macroAction::mute:
    case macroAction::fader: {
        // Mute uses On and Off, and Fader uses Adjust and Set; both store the choice in arg1 as 1
        // or 0.
        const bool mute = act.id == macroAction::mute;
        if (indicatorTouch(mute ? idOn : idAdjust).contains(p)) {
            act.arg1 = 1;
            refresh();
            return true;
        }
        if (indicatorTouch(mute ? idOff : idSet).contains(p)) {
            act.arg1 = 0;
            // Set allows levels 0..100 only, as knobEvent's lower bound is 0 when arg1 is 0. A
            // negative Adjust level is therefore raised to 0, so -35 becomes 0.
            if (!mute && act.arg2 < 0)
                act.arg2 = 0;
            refresh();
            return true;
        }
        break;
    }
    case macroAction::setVariable:
        if (in(idNameBox))
            launch("Variable Name", act.arg3, 1, &autActionEdit::kbData);
        if (offer(idValueList))
            return true;
        break;
    case macroAction::runMacro:
        if (in(idNameBox))
            launch("Macro Name", act.arg3, 1, &autActionEdit::kbData);
        break;
    default:
        break;
    }
    // Every touch not taken above reaches the type list, after the type's own lists.
    if (offer(idTypeList))
        return true;
    // A list that this touch opened ends the touch, with a repaint if any list took it.
    if (opened) {
        if (handled)
            refresh();
        return true;
    }
    // Always sets execState to 0. Conditional takes 1 when the condition list shows False (value
    // 1), and 2 otherwise.
    if (indicatorTouch(idAlways).contains(p) || indicatorTouch(idConditional).contains(p)) {
        if (indicatorTouch(idAlways).contains(p)) {
            act.execState = 0;
        } else {
            const zkCombo& c = controls.combo(idCondList);
            const int v = c.getValue(c.current);
            act.execState = v == 1 ? 1 : 2;
        }
        updateAct();
        refresh();
        return true;
    }
    // The variable box is there only for conditional execution.
    if (act.execState != 0 && controls.touchRect(idCondVar).contains(p)) {
        launch("Variable Name", act.execVar, kb::LettersOnly, &autActionEdit::kbExecVar);
        return true;
    }
    if (controls.touchRect(idOk).contains(p)) {
        finish(true);
        return true;
    }
    if (controls.touchRect(idCancel).contains(p)) {
        finish(false);
        return true;
    }
    if (handled)
        refresh();
    return true;
}

void autActionEdit::knobEvent(int delta)
{
    // An open list scrolls.
    if (controls.comboOpen()) {
        if (controls.knob(delta) & 0x8000)
            refresh();
        return;
    }
    switch (act.id) {
    case macroAction::delay:
        // The delay is held within 0..10000 ms; for example, 9990 plus delta 3 (30 ms) stops at
        // 10000.
        act.arg1 = std::clamp(act.arg1 + delayStep(delta), 0, 10000);
        automation::updateActionText(&act);
        refresh();
        break;
    case macroAction::fader:
        // The level is in tenths. Adjust (arg1 1) allows -100..100, shown as -10.0..10.0, while
        // Set allows 0..100. Only the fader box is repainted, and paintEvent recognises that rect.
        act.arg2 = std::clamp(act.arg2 + delta, act.arg1 ? -100 : 0, 100);
        automation::updateActionText(&act);
        refresh(controls.rect(idFaderBox));
        break;
    case macroAction::gpo: {
        // The width moves 5 ms per step within 100..1000, and the mode byte is kept. For example,
        // width 250 with delta 2 gives 260, stored as mode | 260 << 8.
        const int w = std::clamp(gpoWidth() + 5 * delta, 100, 1000);
        act.arg2 = (act.arg2 & 0xff) | (w << 8);
        refresh();
        break;
    }
    default:
        break;
    }
}

// ---- paint ----------------------------------------------------------------------

void autActionEdit::showControls()
{
    // An id outside 0..31 maps to bit 31, which no shownFor entry uses, so every listed control is
    // hidden.
    const unsigned mine = 1u << (act.id >= 0 && act.id < 32 ? act.id : 31);
    for (const auto& s : shownFor)
        controls.setVisible(s.id, (s.types & mine) != 0);
    // The width box stays only in pulse mode (arg2's low byte is 0).
    const bool pulse = (act.arg2 & 0xff) == 0;
    controls.setVisible(idWidthBox, controls.isVisible(idWidthBox) && pulse);
    controls.setVisible(idCondVar, act.execState != 0);
    controls.setVisible(idCondList, act.execState != 0);
}

// Draws the fader box alone with its value in tenths; for example, arg2 -35 shows -3.5. Other
// action types draw nothing.
void autActionEdit::paintFaderVal(QPainter* p)
{
    if (act.id != macroAction::fader)
        return;
    char text[32];
    snprintf(text, sizeof text, "%2.1f", act.arg2 / 10.0);
    controls.setText(idFaderBox, QString::fromLatin1(text));
    controls.setOn(idFaderBox, true);
    controls.paint(*p, idFaderBox);
}

void autActionEdit::paintEvent(QPaintEvent* e)
{
    // A paint whose rect is exactly the fader box, as knobEvent's refresh asks for, redraws only
    // that box and skips the full screen paint.
    if (e->rect() == controls.rect(idFaderBox)) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(plainPen(fixedColors::ink(), 1));
        paintKit::setFont(p, 18);
        paintFaderVal(&p);
        return;
    }
    setupScreen::paintEvent(e);
}

// Draws the fixed texts and rules and the labels for the copy's type, then sets every control's
// text and state from the copy.
void autActionEdit::paintScreen(QPainter& p)
{
    showControls();
    paintKit::setFont(p, 20);
    p.drawText(20, 40, trText("Automation Edit Action"));
    p.setPen(plainPen(lineColor(), 3));
    p.drawLine(20, 50, 760, 50);
    p.setPen(plainPen(lineColor(), 1));
    p.drawLine(400, 80, 400, 380);
    p.drawLine(20, 210, 380, 210);
    p.setPen(plainPen(textColor(), 1));
    paintKit::setFont(p, 18);
    p.drawText(20, 100, trText("Action Type:"));
    p.drawText(20, 245, trText("Execute:"));
    p.drawText(70, 275, trText("Always"));
    p.drawText(270, 275, trText("Conditional"));
    // Unlike showControls, an id out of range gives mask 0 here, so no labels are drawn.
    const unsigned mine = act.id >= 0 && act.id < 32 ? 1u << act.id : 0;
    for (const auto& l : labels)
        if (l.types & mine)
            p.drawText(l.x, l.y, trText(l.text));

    // The controls' state for this paint.
    controls.setOn(idAlways, act.execState == 0);
    controls.setOn(idConditional, act.execState != 0);
    controls.setText(idCondVar, QString::fromStdString(act.execVar));
    // The condition list follows execState: 2 shows True, and 1 or 0 shows False.
    controls.combo(idCondList).setCurrentByName(act.execState == 2 ? trText("True") : trText("False"));
    controls.setText(idDelayBox, trText("%1 ms").arg(act.arg1));
    controls.setOn(idDelayBox, true);
    // Gives a pulse GPO its default width before the width box is labelled.
    if ((act.id == macroAction::gpo) && (act.arg2 & 0xff) == 0)
        gpoWidth();
    controls.setText(idWidthBox, trText("%1 ms").arg(act.arg2 >> 8));
    // The boxes of every type are filled from the shared fields; only those visible for the
    // current type are seen.
    controls.setText(idAddressBox, QString::fromStdString(dotted(act.arg1)));
    controls.setText(idPortBox, QString::number(act.arg2));
    controls.setText(idDataBox, QString::fromStdString(act.arg3));
    controls.setText(idNameBox, QString::fromStdString(act.arg3));
    controls.setOn(idOff, act.arg1 == 0);
    controls.setOn(idOn, act.arg1 != 0);
    controls.setOn(idSet, act.arg1 == 0);
    controls.setOn(idAdjust, act.arg1 != 0);
    char fader[32];
    snprintf(fader, sizeof fader, "%2.1f", act.arg2 / 10.0);
    controls.setText(idFaderBox, QString::fromLatin1(fader));
    controls.setOn(idFaderBox, true);
    if (act.id == macroAction::setVariable)
        controls.combo(idValueList).setCurrent(unsigned(act.arg1 ? 1 : 0));
    p.setPen(plainPen(fixedColors::ink(), 1));
}
