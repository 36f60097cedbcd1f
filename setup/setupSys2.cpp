/*
 * Lays out the second system page from tables. It has four buttons handled by the control set,
 * five on/off boxes that this page paints and hit-tests itself, labels and separator lines. A
 * press on a control arrives in pressed, and any other press arrives in pressedElse. pressedElse
 * first feeds the corner-tap counter and then tests the boxes with a margin around each. The
 * navigation, VNC and fader boxes toggle config words through boxNotice; the two Dirac boxes pick
 * a generation instead. The names and box states are read from `cf` on every paint.
 */
#include "setup/setupSys2.h"

#include "core/noticeCatalogue.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "setup/pwLink.h"
#include "widgets/errorBox.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QPainter>

namespace {

// The heading: title at (20, 37), rule at y 48.
constexpr setupScreen::headingPlace headingAt{20, 37, 48};

using s2 = setupSys2;

// The three name buttons get their text from `cf` in paintScreen; the log button leads to the log
// screen.
const controlDef controlTable[] = {
    {s2::idScreenName, ctl::valueButton, centred(630, 290, 300, 40), nullptr, 20, 0},
    {s2::idTheaterName, ctl::valueButton, centred(630, 340, 300, 40), nullptr, 20, 0},
    {s2::idCircuitName, ctl::valueButton, centred(630, 390, 300, 40), nullptr, 20, 0},
    {s2::idLog, ctl::button, centred(130, 320, 120, 40), QT_TRANSLATE_NOOP("setupSys2", "View\nLog File"), 15, 6},
};

// The boxes, in the order a press tests them.
struct boxDef {
    int id;
    QRect rect;
    bool dirac;   // shown and pressable only where Dirac is fitted
};
const boxDef boxes[] = {
    {s2::idNavMode, centred(260, 190, 15, 15), false},
    {s2::idVnc, centred(400, 190, 15, 15), false},
    {s2::idMonTrack, centred(260, 123, 15, 15), false},
    {s2::idDirac1, centred(430, 123, 13, 13), true},
    {s2::idDirac2, centred(630, 123, 13, 13), true},
};

// Fill of a box that is off: a fixed grey of this page.
const QColor boxOff(190, 190, 190);

// The texts at their baseline origins; `dirac` ones only where Dirac is fitted.
struct labelDef {
    int x, y, px;
    const char* text;
    bool dirac;
};
const labelDef labels[] = {
    {20, 130, 18, QT_TRANSLATE_NOOP("setupSys2", "Monitor-out tracks fader:"), false},
    {500, 250, 18, QT_TRANSLATE_NOOP("setupSys2", "Identity:"), false},
    {380, 300, 18, QT_TRANSLATE_NOOP("setupSys2", "Screen"), false},
    {380, 350, 18, QT_TRANSLATE_NOOP("setupSys2", "Theater"), false},
    {380, 400, 18, QT_TRANSLATE_NOOP("setupSys2", "Circuit"), false},
    {410, 100, 18, QT_TRANSLATE_NOOP("setupSys2", "Dirac Version:"), true},
    {460, 130, 18, QT_TRANSLATE_NOOP("setupSys2", "Dirac1"), true},
    {660, 130, 18, QT_TRANSLATE_NOOP("setupSys2", "Dirac2"), true},
    {20, 200, 18, QT_TRANSLATE_NOOP("setupSys2", "\"Expert\" Nav Mode"), false},
    {440, 185, 15, QT_TRANSLATE_NOOP("setupSys2", "VNC: Disable Hextile Encoding"), false},
    {440, 205, 15, QT_TRANSLATE_NOOP("setupSys2", "(May improve performance with some clients)"), false},
};

const QLine separators[] = {
    {20, 160, 780, 160}, {20, 220, 780, 220}, {350, 60, 350, 150},
    {350, 170, 350, 210}, {350, 230, 350, 410},
};

// The setting behind each on/off box.
const notice* boxNotice(int id)
{
    // The Dirac boxes have no notice. With a null result, toggle ignores them, and boxOn handles
    // them on its own.
    switch (id) {
    case s2::idNavMode: return &notices::navMode;
    case s2::idVnc: return &notices::vncDisableHextile;
    case s2::idMonTrack: return &notices::monTrackFader;
    default: return nullptr;
    }
}

// Exactly one Dirac box is lit: Dirac1 for any version other than 2, including 0, and Dirac2 for
// version 2.
bool boxOn(int id)
{
    if (!cf)
        return false;
    if (id == s2::idDirac1)
        return cf->diracVersion != 2;
    if (id == s2::idDirac2)
        return cf->diracVersion == 2;
    const notice* n = boxNotice(id);
    const int32_t* f = n ? notices::field(*n) : nullptr;
    return f && *f != 0;
}

} // namespace

setupSys2::setupSys2() : setupScreen("setupSys2", "System Setup (2)", background::system)
{
    heading = headingAt;
    controls.add(controlTable);
    // The three name buttons fit their text with a 4-pixel margin.
    for (int id : {idScreenName, idTheaterName, idCircuitName})
        controls.button(id).fitMargin = 4;
    // The identity keyboard sends both passwords back: have the engine's
    // values in the block first.
    pwLink::request();
}

// An id that is not in the table gives an empty QRect.
QRect setupSys2::boxRect(int id)
{
    for (const boxDef& b : boxes)
        if (b.id == id)
            return b.rect;
    return {};
}

// Dirac is absent on model 22, and on model 25 unless diracOption is nonzero (for example, model
// 25 with option 1 gives true). Every other model has it; with no config block, it is absent.
bool setupSys2::diracAvailable()
{
    if (!cf)
        return false;
    return !(cf->modelCode == 22 || (cf->modelCode == 25 && cf->diracOption == 0));
}

void setupSys2::changed()
{
    update();
}

// Each tap counts only while the previous one was less than 700 ms earlier. Taps 1 to 3 set the
// count and the time, and the fourth opens the maintenance menu. A late tap resets the count
// without counting itself, so a new sequence starts with the next tap.
bool setupSys2::cornerTap(QPoint p)
{
    if (!corner.contains(p)) {
        tapCount = 0;
        return false;
    }
    const int64_t now = timeMs();
    // A gap of exactly 700 ms already ends the sequence.
    if (tapCount != 0 && now >= lastTapMs + tapGapMs) {
        // Too late: this tap only ends the sequence.
        tapCount = 0;
        return false;
    }
    if (++tapCount > 3) {
        tapCount = 0;
        emit cs(screenId::maint);
        return true;
    }
    lastTapMs = now;
    return false;
}

void setupSys2::pressed(const controlSet::hit& h)
{
    // The corner holds no control, so any control press resets the counter.
    tapCount = 0;   // no control lies in the corner: this press ends a sequence
    if (!cf)
        return;
    switch (h.id) {
    // Each name is edited in place in the config block, with the field's full byte size passed as
    // the limit.
    case idScreenName: editName("Screen", cf->screenName, int(sizeof cf->screenName)); break;
    case idTheaterName: editName("Theater", cf->theaterName, int(sizeof cf->theaterName)); break;
    case idCircuitName: editName("Circuit", cf->circuitName, int(sizeof cf->circuitName)); break;
    case idLog: emit cs(screenId::log); break;
    default: break;
    }
}

void setupSys2::pressedElse(QPoint p)
{
    // A corner tap that opens the maintenance menu, or a missing config block, stops the press
    // before the boxes are tested.
    if (cornerTap(p) || !cf)
        return;
    const bool dirac = diracAvailable();
    for (const boxDef& b : boxes) {
        // A box is hit anywhere within 20 pixels of its drawn edge. Dirac boxes are skipped where
        // Dirac is absent, and the first box that matches takes the press.
        if (!boxTouch(b.id).contains(p) || (b.dirac && !dirac))
            continue;
        if (b.id == idDirac1 || b.id == idDirac2)
            chooseDirac(b.id == idDirac1 ? 1 : 2);
        else
            toggle(b.id);
        return;
    }
}

void setupSys2::editName(const char* title, char* field, int size)
{
    kb::launch(trText(title), field, size, kb::LettersOnly);
    // The connection is kept only when a keyboard exists, so kbok can remove it.
    if (keyboard)
        kbConnection = connect(keyboard, &kb::ok, this, &setupSys2::kbok);
}

void setupSys2::kbok()
{
    // The connection is dropped first, so this slot runs once for each launch of the keyboard.
    disconnect(kbConnection);
    pwLink::sendBoth();
    update();
}

// A nonzero word becomes 0, and 0 becomes 1. Ids without a notice, such as the Dirac boxes, do
// nothing.
void setupSys2::toggle(int id)
{
    const notice* n = boxNotice(id);
    const int32_t* f = n ? notices::field(*n) : nullptr;
    if (!f)
        return;
    notices::commit(*n, *f ? 0 : 1);
    refresh();
}

// Requires `cf`; pressedElse checks for it. Choosing the version already stored does nothing and
// shows no warning.
void setupSys2::chooseDirac(int version)
{
    if (cf->diracVersion == version)
        return;
    const QColor warnFill(QStringLiteral("orange"));
    const QColor warnText(fixedColors::ink());
    // The engine hears of generation 1 before the warning shows, of
    // generation 2 after it.
    if (version == 1) {
        notices::commit(notices::diracVersion, 1);
        // Without the error box, the warning is skipped, but the version is still stored and sent.
        if (err)
            err->on("Dirac Changed to version 1\nPlease restart unit", warnFill, warnText);
    } else {
        cf->diracVersion = 2;
        if (err)
            err->on("Dirac Changed to version 2\nPlease restart unit", warnFill, warnText);
        notices::send(notices::diracVersion);
    }
    refresh();
}

void setupSys2::paintScreen(QPainter& p)
{
    const GuiColors& theme = themeColors();
    const bool dirac = diracAvailable();
    p.setPen(plainPen(theme.generalLine, 1));
    for (const QLine& l : separators)
        p.drawLine(l);

    if (cf) {
        // The names are read from the config block on each paint, as Latin-1.
        controls.setText(idScreenName, QString::fromLatin1(fieldText(cf->screenName).c_str()));
        controls.setText(idTheaterName, QString::fromLatin1(fieldText(cf->theaterName).c_str()));
        controls.setText(idCircuitName, QString::fromLatin1(fieldText(cf->circuitName).c_str()));
    }

    p.setPen(plainPen(theme.generalText, 1));
    for (const labelDef& l : labels) {
        if (l.dirac && !dirac)
            continue;
        paintKit::setFont(p, l.px);
        p.drawText(l.x, l.y, trText(l.text));
    }

    for (const boxDef& b : boxes) {
        if (b.dirac && !dirac)
            continue;
        // The box is centred on the table's rectangle, and then its rectangle is set to the
        // table's exactly, so the drawn box and boxRect agree.
        lwButton box(b.rect.center().x(), b.rect.center().y(), b.rect.width(), b.rect.height());
        box.rect = b.rect;
        box.radius = 3;
        if (boxOn(b.id))
            paintKit::style(box, paintKit::look::on);
        else
            box.setColor(boxOff);
        box.draw(&p);
    }
}
