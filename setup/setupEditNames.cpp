/*
 * Runs three name editors (formats, profiles and EQ sets) from one class; the kind picks a row of
 * `families` that supplies texts, name tables, engine messages and looks. The mode squares choose
 * Copy, Copy Preset, Rename or Delete. `act` sends the mode's messages in order and then asks for
 * the family's `after` screen. Delete first raises a confirmation panel, whose buttons
 * `pressedFirst` handles before the ordinary controls. `changed` refills the source and preset
 * lists from `cf` while holding `st.namesLock`. `onShown` clears the typed name before refilling.
 */
#include "setup/setupEditNames.h"
#include "widgets/paintKit.h"

#include "automation/automation.h"
#include "core/noticeCatalogue.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "setup/linkVerb.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/themeColors.h"
#include "widgets/misc.h"
#include "widgets/zkCombo.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <cstring>

namespace {

using nameTable = char (SharedConfig::*)[40][20];

// One message of an operation.
enum class arg {
    // A step whose verb is null sends nothing, which is how the unused steps in `ops` are skipped.
    none,        // the verb as it is (no verb: an unused step)
    oldAndNew,   // the chosen entry (or preset) and the typed name
    typed,       // the typed name alone
    model,       // the automation model follows a format rename
};
struct message {
    const char* verb;
    arg a;
};

// The looks that differ between the editors: the mode squares' fill and
// outline, and the name field's fill, outline and corners.
enum class fill { grey, light, white };
enum class edge { white, black, outline, line };

} // namespace

struct setupEditNames::family {
    const char* context;
    const char* title;
    background bg;
    bool header;                       // "Current Format: ..."
    nameTable names;
    nameTable presets;
    const char* modeLabels[4];         // Copy, Copy Preset, Rename, Delete
    int modeX, labelX;
    const char* upper[4];
    const char* lower[4];              // none in Delete mode
    const char* confirmText;
    const char* confirmButton;
    bool confirmTranslated;
    const char* kbTitle;
    // Indexed as [operation][step]; `act` runs the three steps of one operation in order.
    message ops[3][3];                    // Copy, Copy Preset, Rename; unused steps null
    const char* deleteVerb;
    int after;                         // screen asked for when done
    bool presetNamesNew;               // choosing a preset fills the new name
    const char* selectTrace;
    const char* changedTrace;          // null: none
    bool refreshAtBuild;
    fill modeFill;
    edge modeEdge;
    fill fieldFill;
    edge fieldEdge;
    int fieldRadius;
};

namespace {

// The constructor indexes this table by `int(kind)`, so the rows follow the order of the kind
// values.
const setupEditNames::family families[] = {
    {"setupEditFmt", "Audio Format Edit", setupScreen::background::general, false,
     &SharedConfig::formatNames, &SharedConfig::formatPresets,
     {"Copy Format", "Copy Preset to Format", "Rename Format", "Delete Format"}, 80, 105,
     {"Copy Format From:", "Copy From Preset:", "Rename Format", "Delete Format:"},
     {"to new Format:", "to new Format:", "To:", nullptr},
     "You are about to delete format:", "Delete", true, "New Format",
     {{{"FORMATADD %s,%s", arg::oldAndNew}, {"FORMAT %s", arg::typed}, {}},
      {{"FORMATPRESETADD %s,%s", arg::oldAndNew}, {notices::formatWriteback.text, arg::none},
       {"FORMAT %s", arg::typed}},
      {{"FORMATRENAME %s,%s", arg::oldAndNew}, {nullptr, arg::model}, {}}},
     "FORMATDEL %s", screenId::back, true, "fmtSelect", "======setupEditFmt changed", true,
     fill::grey, edge::white, fill::white, edge::black, 0},
    {"setupEditProf", "Audio Profile Edit", setupScreen::background::profiles, true,
     &SharedConfig::profileNames, &SharedConfig::profilePresets,
     {"Copy Profile", "Copy Default to Profile", "Rename Profile", "Delete Profile"}, 50, 75,
     {"Copy Profile From:", "Copy From Default:", "Rename Profile", "Delete Profile:"},
     {"to new Profile:", "to new Profile:", "To:", nullptr},
     "You are about to delete profile:", "OK", false, "New Profile",
     {{{"PROFILEADD %s,%s", arg::oldAndNew}, {"PROFILE %s", arg::typed},
       {"PROFILENAMES", arg::none}},
      {{"PROFILEPRESETADD %s,%s", arg::oldAndNew}, {"PROFILE %s", arg::typed},
       {"PROFILENAMES", arg::none}},
      {{"PROFILERENAME %s,%s", arg::oldAndNew}, {"PROFILENAMES", arg::none}, {}}},
     "PROFILEDEL %s", screenId::back, false, "profSelect", "======setupEditProf changed", false,
     fill::grey, edge::black, fill::white, edge::line, 0},
    {"setupEditEq", "Audio EQ Edit", setupScreen::background::eqs, true,
     &SharedConfig::eqSetNames, &SharedConfig::eqPresets,
     {"Copy EQ", "Copy Preset to EQ", "Rename EQ", "Delete EQ"}, 80, 105,
     {"Copy EQ From:", "Copy From Default:", "Rename EQ", "Delete EQ:"},
     {"to new EQ:", "to new EQ:", "To:", nullptr},
     "You are about to delete EQ:", "OK", false, "New EQ",
     {{{"EQADD %s,%s", arg::oldAndNew}, {"EQSET %s", arg::typed}, {}},
      {{"EQPRESETADD %s,%s", arg::oldAndNew}, {"EQSET %s", arg::typed}, {}},
      {{"EQRENAME %s,%s", arg::oldAndNew}, {}, {}}},
     "EQDEL %s", screenId::eqSet, false, "eqSelect", nullptr, true,
     fill::light, edge::outline, fill::light, edge::black, 6},
};

// The mode squares in the order they are hit: where two touch areas
// overlap, the earlier wins.
struct modeSquare {
    int id;
    int mode;
    int y;
} const squares[] = {
    {setupEditNames::idCopy, setupEditNames::copy, 120},
    {setupEditNames::idRename, setupEditNames::rename, 220},
    {setupEditNames::idCopyPreset, setupEditNames::copyPreset, 170},
    {setupEditNames::idDelete, setupEditNames::remove, 270},
};

// The confirm button has no text here; the constructor sets it from the family.
const controlDef panelTable[] = {
    {setupEditNames::idConfirm, ctl::button, centred(320, 300, 120, 40), nullptr, 20},
    {setupEditNames::idConfirmCancel, ctl::button, centred(480, 300, 120, 40), "Cancel", 20},
};

const QRect panelRect(200, 140, 400, 200);

QColor colour(fill f)
{
    switch (f) {
    case fill::grey: return paintKit::colour(paintKit::role::markerOff);
    case fill::white: return paintKit::colour(paintKit::role::paper);
    default: return themeColors().generalLight;
    }
}

QColor colour(edge e)
{
    switch (e) {
    case edge::white: return paintKit::colour(paintKit::role::paper);
    case edge::black: return fixedColors::ink();
    case edge::line: return themeColors().generalLine;
    default: return themeColors().generalOutline;
    }
}

// Entries are read up to 20 bytes, so a full entry with no terminator stays in bounds.
QString entryText(const char* e)
{
    return QString::fromLatin1(e, int(strnlen(e, 20)));
}

} // namespace

// A replaceable hook for the model step of a rename. By default it forwards to `aut` when that
// exists.
std::function<void(const std::string&, const std::string&)> setupEditNames::renameInModel =
    [](const std::string& from, const std::string& to) {
        if (aut)
            aut->renameFormat(from, to);
    };

setupEditNames::setupEditNames(kind k)
    : setupScreen(families[int(k)].context, families[int(k)].title, families[int(k)].bg),
      fam(families[int(k)]), panel(this, families[int(k)].context)
{
    showFormat = fam.header;
    // This stops the name being refreshed before `onShown` has cleared it.
    cycle.refreshOnShow = false;   // onShown empties the name, then refreshes
    // The source and preset lists share one box; `setMode` shows only one of them.
    const controlDef table[] = {
        {idSource, ctl::combo, QRect(470, 110, 250, 30), nullptr, 20},
        {idPreset, ctl::combo, QRect(470, 110, 250, 30), nullptr, 20},
        {idAction, ctl::button, centred(500, 370, 120, 40), nullptr, 20},
        {idCancel, ctl::button, centred(700, 370, 120, 40), "Cancel", 20},
        {squares[0].id, ctl::square, centred(fam.modeX, squares[0].y, 12, 12)},
        {squares[1].id, ctl::square, centred(fam.modeX, squares[1].y, 12, 12)},
        {squares[2].id, ctl::square, centred(fam.modeX, squares[2].y, 12, 12)},
        {squares[3].id, ctl::square, centred(fam.modeX, squares[3].y, 12, 12)},
        {idNameField, ctl::valueButton, centred(600, 260, 250, 40), nullptr, 20},
    };
    controls.add(table);
    panel.add(panelTable);
    panel.setText(idConfirm, fam.confirmTranslated ? trText(fam.confirmButton)
                                                   : QString::fromLatin1(fam.confirmButton));
    // Copy is the starting mode, and it is set before any refresh.
    setMode(copy);
    // The format and EQ editors fill their lists here; the profile editor waits for `onShown`.
    if (fam.refreshAtBuild)
        changed();
}

void setupEditNames::onShown()
{
    newName[0] = 0;
    changed();
}

void setupEditNames::changed()
{
    if (fam.changedTrace) {
        puts(fam.changedTrace);
        fflush(stdout);
    }
    // Without `cf` the lists keep their previous contents.
    if (!cf)
        return;
    zkCombo* lists[] = {&controls.combo(idSource), &controls.combo(idPreset)};
    const nameTable tables[] = {fam.names, fam.presets};
    pthread_mutex_lock(&st.namesLock);
    for (int l = 0; l < 2; ++l) {
        zkCombo& list = *lists[l];
        // The selection is restored by name after the refill, because row positions can shift.
        const QString kept = QString::fromLatin1(list.getName(list.current).c_str());
        list.clear();
        const char(&names)[40][20] = cf->*tables[l];
        // Empty table entries are skipped, and each item's value is its table index. Entries 0 and
        // 2 therefore give items with values 0 and 2.
        for (int i = 0; i < 40; ++i)
            if (names[i][0])
                list.addItem(entryText(names[i]), i);
        list.setCurrentByName(kept);
    }
    pthread_mutex_unlock(&st.namesLock);
    refresh();
}

void setupEditNames::setMode(int m)
{
    modeNow = m;
    for (const modeSquare& s : squares)
        controls.setOn(s.id, s.mode == m);
    controls.setVisible(idSource, m != copyPreset);
    controls.setVisible(idPreset, m == copyPreset);
    controls.setVisible(idNameField, m != remove);
    // Indexed by the mode value; Copy Preset also reads "Copy".
    static const char* const actions[] = {"Copy", "Copy", "Rename", "Delete"};
    controls.setText(idAction, trText(actions[m]));
}

std::string setupEditNames::sourceName() const
{
    // `combo` is not const, so the const getter has to cast.
    zkCombo& list = const_cast<controlSet&>(controls).combo(idSource);
    return list.getName(list.current);
}

std::string setupEditNames::presetName() const
{
    zkCombo& list = const_cast<controlSet&>(controls).combo(idPreset);
    return list.getName(list.current);
}

void setupEditNames::pressed(const controlSet::hit& h)
{
    switch (h.id) {
    case idSource:
        if (h.changed()) {
            puts(fam.selectTrace);
            fflush(stdout);
            refresh();
        }
        return;
    case idPreset:
        // Only the format editor copies the chosen preset into the typed name, at most 19
        // characters.
        if (h.changed() && fam.presetNamesNew) {
            strnncpy(newName, presetName().c_str(), 19);
            refresh();
        }
        return;
    case idAction:
        act();
        return;
    case idCancel:
        emit cs(fam.after);
        return;
    case idNameField:
        // The keyboard edits `newName` directly within its size. `UniqueConnection` keeps repeated
        // presses from connecting `kbok` more than once.
        kb::launch(trText(fam.kbTitle), newName, int(sizeof newName), kb::LettersOnly);
        if (keyboard)
            connect(keyboard, &kb::ok, this, &setupEditNames::kbok, Qt::UniqueConnection);
        refresh();
        return;
    }
    // Any other id is checked against the mode squares.
    for (const modeSquare& s : squares)
        if (s.id == h.id) {
            setMode(s.mode);
            refresh();
        }
}

// The operation of the current mode: Delete asks first; the others need a
// typed name that the engine's comma-separated verbs can carry.
void setupEditNames::act()
{
    if (modeNow == remove) {
        confirmShown = true;
        refresh();
        return;
    }
    // An empty or rejected name sends nothing and leaves the screen as it is.
    if (!newName[0] || !kb::nameOk(newName))
        return;
    // Copy Preset takes its source from the preset list; the other modes take it from the source
    // list.
    const std::string from = modeNow == copyPreset ? presetName() : sourceName();
    const std::string to = newName;
    const int op = modeNow == copy ? 0 : modeNow == copyPreset ? 1 : 2;
    // Each step sends its verb with the two names, with the typed name alone, or with nothing. The
    // model step renames inside automation only when `aut` and the hook both exist.
    for (const message& s : fam.ops[op]) {
        switch (s.a) {
        case arg::oldAndNew: linkVerb::send(s.verb, from, to); break;
        case arg::typed: linkVerb::send(s.verb, to); break;
        case arg::none:
            if (s.verb)
                linkVerb::sendPlain(s.verb);
            break;
        case arg::model:
            if (aut && renameInModel)
                renameInModel(from, to);
            break;
        }
    }
    // The family's `after` screen is asked for even when a step sent nothing.
    emit cs(fam.after);
}

void setupEditNames::confirmDelete()
{
    // Deletes the entry currently chosen in the source list.
    linkVerb::send(fam.deleteVerb, sourceName());
    confirmShown = false;
    emit cs(fam.after);
}

void setupEditNames::kbok()
{
    // Disconnecting here means the next keyboard launch connects afresh.
    if (keyboard)
        disconnect(keyboard, &kb::ok, this, &setupEditNames::kbok);
    controls.setText(idNameField, QString::fromLatin1(newName));
    refresh();
}

// The confirmation's two buttons come before everything else; any other
// press goes on as usual and leaves the panel up.
bool setupEditNames::pressedFirst(QPoint p)
{
    // Without the panel, every press takes the ordinary path.
    if (!confirmShown)
        return false;
    const controlSet::hit h = panel.press(p);
    if (h.id == idConfirm) {
        confirmDelete();
        return true;
    }
    if (h.id == idConfirmCancel) {
        confirmShown = false;
        refresh();
        return true;
    }
    return false;
}

void setupEditNames::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 20);
    for (int m = 0; m < 4; ++m)
        p.drawText(fam.labelX, 130 + 50 * m, trText(fam.modeLabels[m]));
    p.drawLine(400, 100, 400, 380);
    p.drawText(450, 90, trText(fam.upper[modeNow]));
    if (fam.lower[modeNow])
        p.drawText(450, 210, trText(fam.lower[modeNow]));
    // Keeps the field's text in step with `newName`, which the keyboard or a preset choice may
    // have changed.
    controls.setText(idNameField, QString::fromLatin1(newName));
}

void setupEditNames::paintEvent(QPaintEvent* e)
{
    setupScreen::paintEvent(e);
    // Paints over the base class's finished screen, so the family looks and the panel cover the
    // standard drawing.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintFamilyLooks(p);
    // The panel comes last, so it lies above the squares and the field.
    if (!confirmShown)
        return;
    paintPanelBox(p, panelRect, 15);
    paintKit::setFont(p, 20);
    p.drawText(260, 180, trText(fam.confirmText));
    p.drawText(300, 220, QString::fromLatin1(sourceName().c_str()));
    panel.paint(p);
}

// The mode squares and the name field in this editor's own look, drawn
// over the table's standard look; an open list stays on top.
void setupEditNames::paintFamilyLooks(QPainter& p)
{
    for (const modeSquare& sq : squares) {
        lwButton& b = controls.button(sq.id);
        // The current mode's square takes the shared on look; the others take the family's fill.
        if (sq.mode == modeNow)
            paintKit::style(b, paintKit::look::on);
        else
            b.setColor(colour(fam.modeFill));
        p.setPen(plainPen(colour(fam.modeEdge), 1));
        b.draw(&p);
    }
    // In Delete mode the field is hidden and is not drawn.
    if (!controls.isVisible(idNameField))
        return;
    lwButton& field = controls.button(idNameField);
    field.setColor(colour(fam.fieldFill));
    field.radius = fam.fieldRadius;
    field.text = QString::fromLatin1(newName);
    p.setPen(plainPen(colour(fam.fieldEdge), 1));
    paintKit::setFont(p, 20);
    field.draw(&p);
    // The field is drawn over the table, so an open list is painted again to stay on top.
    const int shown = modeNow == copyPreset ? idPreset : idSource;
    if (controls.combo(shown).open)
        controls.paint(p, shown);
}
