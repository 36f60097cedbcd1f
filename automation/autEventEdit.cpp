/*
 * Edits a copy of the event at st.autEventIndex and writes it back on OK. loadEv copies the event,
 * records the model generation, opens a model edit and fills the macro, format, line and level
 * lists; touches and the knob then change only the copy. An own action goes to the action editor
 * by pointing the model's draft at the copy's action. inActionEditor keeps the edit and the copy
 * across that trip, and onShown skips the reload on return. finish writes only if the generation
 * is unchanged, saves, then ends the edit.
 */
#include "automation/autEventEdit.h"

#include "automation/automation.h"
#include "automation/serialCapture.h"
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
#include "widgets/zkCombo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

// TR only marks the strings for translation in the autEventEdit context; trText translates them
// when drawn.
#define TR(text) QT_TRANSLATE_NOOP("autEventEdit", text)
using E = autEventEdit;

// Painted in table order, an open list last; the lists in the order the
// later ones lie over the earlier.
const controlDef autEventEditTable[] = {
    {E::idName, ctl::valueButton, centred(200, 120, 200, 40), nullptr, 18, 6},
    {E::idNameTall, ctl::valueButton, centred(200, 120, 140, 70), nullptr, 18, 6},
    {E::idNoEvent, ctl::square, centred(100, 230, 12, 12)},
    {E::idGpi, ctl::square, centred(100, 280, 12, 12)},
    {E::idFormat, ctl::square, centred(100, 330, 12, 12)},
    {E::idSerial, ctl::square, centred(100, 380, 12, 12)},
    {E::idAction, ctl::square, centred(585, 230, 12, 12)},
    {E::idMacro, ctl::square, centred(740, 230, 12, 12)},
    {E::idActionButton, ctl::valueButton, centred(600, 280, 380, 60), nullptr, 18, 6},
    {E::idMatch, ctl::valueButton, centred(600, 110, 360, 40), nullptr, 20, 6},
    {E::idCapture, ctl::button, centred(600, 160, 90, 45), TR("Capture"), 18, 6},
    {E::idCancel, ctl::button, centred(500, 370, 100, 45), TR("Cancel"), 20, 6},
    {E::idOk, ctl::button, centred(700, 370, 100, 50), TR("OK"), 20, 6},
    {E::idMacroList, ctl::combo, QRect(440, 260, 320, 40), nullptr, 20},
    {E::idFormatList, ctl::combo, QRect(440, 110, 320, 40), nullptr, 20},
    {E::idLevelList, ctl::combo, QRect(700, 110, 80, 40), nullptr, 20},
    {E::idLineList, ctl::combo, QRect(420, 110, 180, 40), nullptr, 20},
};

// The type radios, tested in this order, and the type each stands for.
const struct {
    int id;
    int32_t type;
} radios[] = {
    {E::idGpi, autEvent::gpi},
    {E::idFormat, autEvent::formatChange},
    {E::idSerial, autEvent::serial},
    {E::idNoEvent, autEvent::noEvent},
};

// Which trigger types show a text: bit n for type n; `others` stands for
// the types above 4 that the file may hold.
constexpr unsigned bit(int type) { return 1u << type; }
// Stands for any type outside 0..4, as typeBit maps it.
constexpr unsigned others = 1u << 31;
// The types that show the type radios: all but Button.
constexpr unsigned notButton = bit(0) | bit(1) | bit(2) | bit(3) | others;
// The types that show the Run choice: all but No Event.
constexpr unsigned running = bit(1) | bit(2) | bit(3) | bit(4) | others;

// A label is drawn when its types hold the event's type bit; ~0u draws it for every type.
const struct {
    unsigned types;
    int x, y;
    const char* text;
} autEventEditLabels[] = {
    {~0u, 20, 80, TR("Event Name:")},
    {notButton, 20, 200, TR("Event Type:")},
    {notButton, 140, 240, TR("No Event")},
    {notButton, 140, 290, TR("GPI")},
    {notButton, 140, 340, TR("Format Change")},
    {notButton, 140, 390, TR("Serial")},
    {bit(1), 420, 80, TR("When")},
    {bit(1), 630, 140, TR("goes")},
    {bit(2), 420, 80, TR("When Format changes to:")},
    {bit(3), 420, 80, TR("When serial data matches:")},
    {running, 420, 235, TR("Run:")},
    {running, 500, 235, TR("Action")},
    {running, 650, 235, TR("Macro")},
};

// Header of a Button event, filled with the slot number counted from 1.
const char* const buttonHeader = TR("When Button %1 pressed:");

#undef TR

unsigned typeBit(int32_t type)
{
    return type >= 0 && type <= 4 ? bit(type) : others;
}

// Replaces every occurrence, resuming the search after the inserted text so that text is not
// searched again.
void replaceAll(std::string& s, const std::string& from, const std::string& to)
{
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

} // namespace

autEventEdit::autEventEdit() : setupScreen("autEventEdit", "Automation Edit Event", background::aut)
{
    showHeading = false;   // this screen's rule is shorter
    setFixedSize(width, height);
    cycle.connectChanged = false;
    cycle.refreshOnShow = false;
    controls.add(autEventEditTable);
    controls.button(idNameTall).fitMargin = 4;
    controls.button(idName).fitMargin = 4;
    controls.button(idActionButton).fitMargin = 4;
    controls.button(idMatch).fitMargin = 4;
    for (int line = 1; line <= 18; ++line)
        controls.combo(idLineList).addItem(trText("GPI-%1").arg(line), line);
    controls.combo(idLineList).addItem(trText("Projector"), 21);
    controls.combo(idLevelList).addItem(trText("Low"), 0);
    controls.combo(idLevelList).addItem(trText("High"), 1);
}

// The model's draft pointer must not outlive the copy it points into.
autEventEdit::~autEventEdit()
{
    if (aut && aut->draftAction == &work.action)
        aut->draftAction = nullptr;
}

// Stored names keep a line break as backslash and n; these two convert to and from the real break
// that the keyboard shows.
std::string autEventEdit::storedToShown(std::string s)
{
    replaceAll(s, "\\n", "\n");
    return s;
}

std::string autEventEdit::shownToStored(std::string s)
{
    replaceAll(s, "\n", "\\n");
    return s;
}

// Action and Macro grow 80 pixels to the left, so Action's square reaches from 579 to 499, under
// its label at x 500. The type radios grow 120 pixels to the right, over their labels at x 140.
QRect autEventEdit::radioTouch(int id) const
{
    const QRect r = controls.rect(id);
    if (id == idAction || id == idMacro)
        return r.adjusted(-80, -20, 20, 20);
    return r.adjusted(-20, -20, 120, 20);
}

// ---- show, load, hide ----------------------------------------------------------

void autEventEdit::onShown()
{
    if (sm)
        sm->enableNavButtons(0);
    // Back from the action editor through this editor's own handle: the
    // unsaved copy stays. Any other showing loads the event afresh.
    const bool back = inActionEditor && evIndex >= 0 && st.autEventIndex == evIndex &&
                      st.autEditAction.kind == autActionRef::eventDraft;
    // Cleared at every showing, so only the hide caused by editAction counts as a trip to the
    // action editor.
    inActionEditor = false;
    // The handle is cleared at every showing, whether or not the copy is kept.
    st.autEditAction.clear();
    if (!back)
        loadEv();
    update();
}

void autEventEdit::onHidden()
{
    if (sm)
        sm->enableNavButtons(1);
    // While the action editor is shown, the edit and the draft pointer both stay in place.
    if (inActionEditor)
        return;
    // Hidden some other way than by OK, Cancel or the action editor: the
    // next showing loads afresh, so nothing holds the model meanwhile.
    if (editing)
        serialCapture::end();
    // Without an open edit, endEdit only clears the draft pointer.
    endEdit();
}

// Repeated calls add nothing: the draft pointer is cleared only if it points into this copy, and
// the editing flag ends the model edit once for each beginEdit.
void autEventEdit::endEdit()
{
    if (aut && aut->draftAction == &work.action)
        aut->draftAction = nullptr;
    if (editing) {
        editing = false;
        if (aut)
            aut->endEdit();
    }
}

// The shell pushes this screen on its back list after showing it: a Back
// asked for during the showing would drop the caller's entry instead.
void autEventEdit::goBackLater()
{
    // Back is emitted a turn later, and only if this screen is still shown with no event loaded.
    QTimer::singleShot(0, this, [this] {
        if (cycleShown() && evIndex < 0)
            emit cs(screenId::back);
    });
}

void autEventEdit::loadEv()
{
    // Open lists are closed so that a fresh load starts with every list shut.
    for (int id : {idMacroList, idFormatList, idLevelList, idLineList})
        controls.combo(id).open = 0;
    const int i = st.autEventIndex;
    // No model or an index out of range leaves nothing to edit, so the edit is ended and the
    // screen goes back.
    if (!aut || i < 0 || size_t(i) >= aut->events.size()) {
        evIndex = -1;
        endEdit();
        goBackLater();
        return;
    }
    // namesLock guards cf->formatNames, read below; the copy, the generation and the start of the
    // edit are taken under it too.
    pthread_mutex_lock(&st.namesLock);
    evIndex = i;
    work = aut->events[size_t(i)];
    // finish compares this with the model's generation to know whether the event is still the one
    // loaded.
    loadedGen = aut->generation();
    if (!editing) {
        aut->beginEdit();
        editing = true;
    }

    zkCombo& macros = controls.combo(idMacroList);
    macros.clear();
    // Item 0 is a blank name with value 0, and macro m has value m + 1. The blank item is selected
    // first, then the event's macro is selected by name.
    macros.addItem(QString(), 0);
    for (size_t m = 0; m < aut->macros.size(); ++m)
        macros.addItem(QString::fromStdString(aut->macros[m].name), int(m + 1));
    macros.setCurrent(0);
    macros.setCurrentByName(QString::fromStdString(work.macro));

    zkCombo& formats = controls.combo(idFormatList);
    formats.clear();
    bool found = false;
    if (cf) {
        // Scans 40 format-name entries; each item's value is its entry index f, so skipping empty
        // entries keeps the original index. The first item equal to work.arg3 is selected.
        for (int f = 0; f < 40; ++f) {
            const char* entry = cf->formatNames[f];
            const std::string name(entry, strnlen(entry, sizeof cf->formatNames[f]));
            if (name.empty())
                continue;
            formats.addItem(QString::fromStdString(name), f);
            if (!found && name == work.arg3) {
                found = true;
                formats.setCurrent(unsigned(formats.items.size() - 1));
            }
        }
        // With no match, arg3 takes entry 0's name and the list selects by that name.
        if (!found) {
            work.arg3.assign(cf->formatNames[0], strnlen(cf->formatNames[0], sizeof cf->formatNames[0]));
            formats.setCurrentByName(QString::fromStdString(work.arg3));
        }
    }
    printf("found %d ev.arg3 <%s>\n", int(found), work.arg3.c_str());
    controls.combo(idLevelList).setCurrentByValue(work.arg2);
    controls.combo(idLineList).setCurrentByValue(work.arg1);
    pthread_mutex_unlock(&st.namesLock);
}

// ---- OK and Cancel -------------------------------------------------------------

void autEventEdit::finish(bool ok)
{
    // Whether to write is decided while the model is still held, and the index is also checked
    // against the current event count.
    bool write = false;
    if (ok) {
        automation::updateEventText(&work);
        if (aut && evIndex >= 0) {
            // The edit holds reloads, so the event is where it was loaded.
            write = aut->generation() == loadedGen && size_t(evIndex) < aut->events.size();
            if (write)
                aut->events[size_t(evIndex)] = work;
            else
                tellError(trText("The event being edited is gone: the automation was reloaded.\n"
                                 "Nothing was saved."));
        }
    }
    // Capture is ended on both OK and Cancel.
    serialCapture::end();
    evIndex = -1;
    // Clearing the indices means a later showing without a new index loads nothing and goes back.
    st.autEventIndex = -1;
    // Saved while the edit still holds reloads, so none runs in between.
    if (write)
        aut->save();
    endEdit();
    emit cs(screenId::back);
}

// ---- touch ------------------------------------------------------------------------

bool autEventEdit::pressedFirst(QPoint p)
{
    // Touches are ignored while no event is loaded.
    if (evIndex < 0)
        return true;
    // Opened bits of the lists offered so far, passed to each later click; once set, the touch is
    // done.
    unsigned flag = 0;

    // offer(): one list; true when the touch is done with (a new item).
    auto offer = [&](int id) {
        zkCombo& c = controls.combo(id);
        const unsigned r = c.click(p, int(flag));
        if (r & zkCombo::Taken)
            update();
        if (r & zkCombo::Changed) {
            switch (id) {
            case idLineList: puts("gpiLine"); work.arg1 = c.getValue(c.current); break;
            case idLevelList: puts("formatSelector"); work.arg2 = c.getValue(c.current); break;
            case idFormatList: work.arg3 = c.getName(c.current); break;
            case idMacroList: puts("macroSelector"); work.macro = c.getName(c.current); break;
            default: break;
            }
            update();
            return true;
        }
        flag |= r & zkCombo::Opened;
        return false;
    };
    const int32_t type = work.id;
    if (type == autEvent::gpi) {
        // A GPI event offers its line and level lists first, and the touch ends if either one
        // opened.
        if (offer(idLineList) || offer(idLevelList) || flag)
            return true;
    }
    if (type == autEvent::formatChange && offer(idFormatList))
        return true;
    // The macro list takes part only when the event runs a macro.
    if (type != autEvent::noEvent && work.hasAction == 0 && offer(idMacroList))
        return true;
    if (flag)
        return true;

    // A Button event's type is fixed, so its radios are not tested; the other types are tried in
    // the order of radios.
    if (type != autEvent::button)
        for (const auto& r : radios)
            if (radioTouch(r.id).contains(p)) {
                work.id = r.type;
                update();
                return true;
            }
    // A Button event's name uses the taller 140 x 70 box.
    if (controls.rect(type == autEvent::button ? idNameTall : idName).contains(p)) {
        openKeyboard(field::name);
        return true;
    }
    // No Event runs nothing, so the Run choices are skipped.
    if (type != autEvent::noEvent) {
        if (radioTouch(idMacro).contains(p)) {
            work.hasAction = 0;
            update();
            return true;
        }
        if (radioTouch(idAction).contains(p)) {
            work.hasAction = 1;
            update();
            return true;
        }
        // The action box opens the action editor only when an action is chosen.
        if (work.hasAction && controls.rect(idActionButton).contains(p)) {
            editAction();
            return true;
        }
    }
    if (type == autEvent::serial) {
        if (controls.rect(idMatch).contains(p)) {
            openKeyboard(field::match);
            return true;
        }
        if (controls.rect(idCapture).contains(p)) {
            toggleCapture();
            update();
            return true;
        }
    }
    if (controls.rect(idOk).contains(p)) {
        finish(true);
        return true;
    }
    if (controls.rect(idCancel).contains(p))
        finish(false);
    return true;
}

// The action editor edits the copy's action through the draft handle; the
// edit stays open meanwhile.
void autEventEdit::editAction()
{
    if (!aut)
        return;
    aut->draftAction = &work.action;
    // The handle names the draft, which the action editor resolves to work.action.
    st.autEditAction = aut->refDraftAction();
    // Tells onHidden to keep the edit, and onShown to keep the copy on return.
    inActionEditor = true;
    emit cs(screenId::autActionEdit);
}

// The first press starts a capture. The next press stops it and copies the captured text into the
// match string, or shows the reason on failure.
void autEventEdit::toggleCapture()
{
    if (!serialCapture::running()) {
        serialCapture::start();
        return;
    }
    const serialCapture::result r = serialCapture::stop();
    if (r.ok)
        work.match = r.text;
    else
        tellError(r.why);
}

// ---- keyboard -------------------------------------------------------------------

void autEventEdit::openKeyboard(field f)
{
    // kbOk reads kbTarget to know which field buf belongs to.
    kbTarget = f;
    // The name is shown with real line breaks; the match string is shown as stored.
    const std::string text = f == field::name ? storedToShown(work.name) : work.match;
    strnncpy(buf, text.c_str(), bufSize - 1);
    if (f == field::name)
        kb::launch(trText("Event Name"), buf, bufSize, work.id == autEvent::button ? 0 : kb::LettersOnly);
    else
        kb::launch(trText("Match String"), buf, bufSize, 1);
    if (keyboard)
        connect(keyboard, &kb::ok, this, &autEventEdit::kbOk);
}

// Ok and Cancel both arrive here; Cancel leaves the buffer as prepared.
void autEventEdit::kbOk()
{
    if (keyboard)
        disconnect(keyboard, &kb::ok, this, &autEventEdit::kbOk);
    // Both fields go through shownToStored, so a line break typed into the match string is also
    // stored as backslash and n.
    std::string& target = kbTarget == field::name ? work.name : work.match;
    target = shownToStored(std::string(buf, strnlen(buf, sizeof buf)));
    update();
    // The keyboard switches the bar on when it hides, right after this
    // slot: switch it off again once that has happened.
    QTimer::singleShot(0, this, [this] {
        if (cycleShown() && sm)
            sm->enableNavButtons(0);
    });
}

// ---- knob and paint ---------------------------------------------------------------

void autEventEdit::knobEvent(int delta)
{
    if (evIndex < 0)
        return;
    // Only the macro, line and format lists move with the knob; the level list does not.
    for (int id : {idMacroList, idLineList, idFormatList}) {
        zkCombo& c = controls.combo(id);
        if (c.open && c.knobClick(delta))
            update();
    }
}

// With no event loaded, every control set here is hidden. Button events hide the type radios.
// Every type but No Event shows the Run choice, and with it the macro list or the action box.
void autEventEdit::showControls()
{
    const bool loaded = evIndex >= 0;
    const int32_t type = work.id;
    const bool runs = loaded && type != autEvent::noEvent;
    const bool isButton = type == autEvent::button;
    controls.setVisible(idName, loaded && !isButton);
    controls.setVisible(idNameTall, loaded && isButton);
    for (const auto& r : radios) {
        controls.setVisible(r.id, loaded && !isButton);
        controls.setOn(r.id, type == r.type);
    }
    controls.setVisible(idAction, runs);
    controls.setVisible(idMacro, runs);
    controls.setOn(idAction, work.hasAction != 0);
    controls.setOn(idMacro, work.hasAction == 0);
    controls.setVisible(idMacroList, runs && work.hasAction == 0);
    controls.setVisible(idActionButton, runs && work.hasAction != 0);
    controls.setVisible(idLineList, loaded && type == autEvent::gpi);
    controls.setVisible(idLevelList, loaded && type == autEvent::gpi);
    controls.setVisible(idFormatList, loaded && type == autEvent::formatChange);
    controls.setVisible(idMatch, loaded && type == autEvent::serial);
    controls.setVisible(idCapture, loaded && type == autEvent::serial);
    controls.setVisible(idOk, loaded);
    controls.setVisible(idCancel, loaded);
}

void autEventEdit::paintScreen(QPainter& p)
{
    showControls();
    // With no event, only a notice is drawn, and goBackLater takes the screen back.
    if (evIndex < 0) {
        p.setPen(plainPen(fixedColors::ink(), 1));
        p.drawText(400, 200, trText("No EVENT"));
        return;
    }
    paintKit::setFont(p, 20);
    p.setPen(plainPen(lineColor(), 3));
    p.drawLine(20, 50, 760, 50);
    p.setPen(plainPen(textColor(), 1));
    p.drawText(20, 40, trText("Automation Edit Event"));
    p.setPen(plainPen(lineColor(), 1));
    p.drawLine(400, 80, 400, 380);
    p.drawLine(420, 320, 780, 320);
    p.setPen(plainPen(textColor(), 1));
    // A type outside 0..4 draws only the labels marked others.
    const unsigned mine = typeBit(work.id);
    for (const auto& l : autEventEditLabels)
        if (l.types & mine)
            p.drawText(l.x, l.y, trText(l.text));
    // arg1 counts slots from 0, so slot 0 reads Button 1.
    if (work.id == autEvent::button)
        p.drawText(420, 80, trText(buttonHeader).arg(work.arg1 + 1));

    // The controls' state for this paint.
    automation::updateActionText(&work.action);
    // The action summary was just recomputed, so the box shows the copy's current action.
    controls.setText(idActionButton, work.action.text);
    controls.setText(idMatch, QString::fromStdString(work.match));
    // The Capture button reads StopCap and shows on while a capture runs.
    const bool capturing = serialCapture::running();
    controls.setOn(idCapture, capturing);
    controls.setText(idCapture, capturing ? trText("StopCap") : trText("Capture"));
    const QString name = QString::fromStdString(storedToShown(work.name));
    controls.setText(idName, name);
    controls.setText(idNameTall, name);
}
