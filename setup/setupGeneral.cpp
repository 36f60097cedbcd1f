/*
 * Builds the System Setup screen: combo lists for screensaver time and mode, digital output clock
 * rate, output mapping and fader control, buttons to other system screens, and an LCD brightness
 * button driven by the knob. The mapping row's shape is fixed in the constructor by whether the
 * K719 board is there, while sync() shows it only for units with more than 15 outputs. changed()
 * copies the shared config into the lists; a choice in a list writes its value back through one
 * handler per list. A tap or touch on the brightness area makes the knob step the brightness;
 * knobEvent does nothing while it is not selected.
 */
#include "setup/setupGeneral.h"

#include "core/noticeCatalogue.h"
#include "core/screenIds.h"
#include "core/screenManager.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "setup/screenText.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/zkCombo.h"

#include <QPainter>
#include <cstdio>

namespace {

using g = setupGeneral;

constexpr int comboPx = 19;
constexpr int k719Px = 14;

const controlDef generalCombos[] = {
    {g::idTime, ctl::combo, QRect(370, 60, 240, 40), nullptr, comboPx},
    {g::idMode, ctl::combo, QRect(370, 110, 240, 40), nullptr, comboPx},
    {g::idRate, ctl::combo, QRect(370, 160, 240, 40), nullptr, comboPx},
};
const controlDef mapPlain[] = {
    {g::idMap, ctl::combo, QRect(370, 210, 240, 40), nullptr, comboPx},
};
// With the board, the mapping row is split into two narrower lists with a smaller font, the second
// for outputs 17 to 24.
const controlDef mapWithK719[] = {
    {g::idMap, ctl::combo, QRect(240, 210, 180, 40), nullptr, k719Px},
    {g::idK719, ctl::combo, QRect(430, 210, 180, 40), nullptr, k719Px},
};
const controlDef lowerControls[] = {
    {g::idFader, ctl::combo, QRect(370, 260, 240, 40), nullptr, comboPx},
    // Tested in this order: Update, USB, Access, More, Info.
    {g::idUpdate, ctl::button, centred(97, 360, 130, 80), "Update\nSystem\nSoftware", 18, 6},
    {g::idUsb, ctl::button, centred(247, 360, 130, 80), "USB\nSave/Restore", 18, 6},
    {g::idAccess, ctl::button, centred(397, 360, 130, 80), "Access\nControl", 18, 6},
    {g::idMore, ctl::button, centred(697, 360, 130, 80), "More", 18, 6},
    {g::idInfo, ctl::button, centred(547, 360, 130, 80), "System\nInfo", 18, 6},
    {g::idBright, ctl::valueButton, centred(720, 160, 70, 70), nullptr, 19, 6},
};

struct generalItem {
    const char* text;
    int value;
};
// Each list entry stores its value, not its position, so the order shown need not follow the
// stored numbers.
const generalItem timeItems[] = {{"10 seconds", 10}, {"1 Minute", 60}, {"5 Minute", 300}};
const generalItem generalModeItems[] = {{"Disabled", 0}, {"Dim Screen", 1}, {"Graphic", 2}, {"Black Screen", 3}};
const generalItem rateItems[] = {{"Off", 0}, {"48kHz", 48}, {"96kHz", 96}, {"192kHz", 192}};
const generalItem mapItems[] = {{"Standard 16 Ch Out", 0}, {"Copy Ch1-8 to Ch9-16", 1}};
const generalItem mapK719Items[] = {{"Ch 9-16 Out Normal", 0}, {"Cpy Ch1-8 to Ch9-16", 1}};
const generalItem faderItems[] = {{"Global", 0}, {"Format", 1}};
// The first entry, normal output, stores 2, while the two copy entries store 0 and 1.
const generalItem k719Items[] = {
    {"Ch 17-24 Out Normal", 2}, {"Cpy Ch1-8 to Ch17-24", 0}, {"Cpy Ch9-16 to Ch17-24", 1}};

// The navigation buttons and the screens they ask for.
const setupScreen::screenLink navigation[] = {
    {g::idUpdate, screenId::upd}, {g::idUsb, screenId::usb}, {g::idAccess, screenId::pw},
    {g::idMore, screenId::sys2},  {g::idInfo, screenId::info},
};

const screenText rowLabels[] = {
    {70, 80, "ScreenSaver Time"},
    {70, 130, "ScreenSaver Mode"},
    {70, 180, "Digital Out Clock Rate"},
    {70, 280, "Fader Control"},
    {700, 80, "LCD"},
    {670, 110, "Brightness"},
};
const screenText mappingLabel[] = {{70, 230, "Output Mapping"}};

template <int N>
void fill(zkCombo& c, const generalItem (&items)[N], const setupScreen& s)
{
    for (const generalItem& i : items)
        c.addItem(s.trText(i.text), i.value);
}

// A stored value below 0 stands for "no value yet": the first choice is
// stored without a notice.
void storeChoice(const notice& n, int v)
{
    int32_t* f = notices::field(n);
    // A notice without a field leaves everything untouched.
    if (!f)
        return;
    const int old = *f;
    *f = v;
    if (old >= 0 && old != v)
        notices::send(n);
}

bool k719Now() { return cf && cf->k719Present; }

} // namespace

setupGeneral::setupGeneral() : setupScreen("setupGeneral", "System Setup", background::system)
{
    // The mapping row's layout is fixed here; a board fitted later is
    // ignored until the program starts again.
    withK719 = k719Now();
    controls.add(generalCombos);
    if (withK719)
        controls.add(mapWithK719);
    else
        controls.add(mapPlain);
    controls.add(lowerControls);

    fill(controls.combo(idTime), timeItems, *this);
    fill(controls.combo(idMode), generalModeItems, *this);
    fill(controls.combo(idRate), rateItems, *this);
    if (withK719) {
        fill(controls.combo(idMap), mapK719Items, *this);
        fill(controls.combo(idK719), k719Items, *this);
    } else {
        fill(controls.combo(idMap), mapItems, *this);
    }
    fill(controls.combo(idFader), faderItems, *this);
    for (const auto& n : navigation)
        controls.button(n.control).setTextColor(fixedColors::ink());
    controls.button(idBright).setTextColor(fixedColors::ink());
    sync();
}

bool setupGeneral::mappingRowActive()
{
    // The row is active for 16 or more outputs and never without a config.
    return cf && cf->numOutputs > 15;
}

// Which controls draw and take touches now.
void setupGeneral::sync()
{
    controls.setVisible(idMap, mappingRowActive());
    if (withK719)
        controls.setVisible(idK719, k719Now());
    controls.setOn(idBright, target == targetBright);
    if (cf)
        controls.setText(idBright, QString::asprintf("%2.1f", notices::value(notices::lcdBright) / 10.0));
}

void setupGeneral::changed()
{
    puts("setupGeneral: changed");
    fflush(stdout);
    if (cf) {
        controls.combo(idTime).setCurrentByValue(cf->ssTime);
        controls.combo(idMode).setCurrentByValue(cf->ssMode);
        // A disabled digital output shows as Off whatever rate is stored.
        controls.combo(idRate).setCurrentByValue(cf->digOutEnable ? cf->digOutRate : 0);
        controls.combo(idMap).setCurrentByValue(cf->mapLoChanToHi);
        if (withK719 && k719Now())
            controls.combo(idK719).setCurrentByValue(cf->mapK719Out);
        controls.combo(idFader).setCurrentByValue(cf->faderModeFmt);
    }
    sync();
    refresh();
}

void setupGeneral::ssTimeChanged(int v)
{
    *notices::field(notices::ssTime) = v;
    if (sm)
        sm->setSsTime();
    notices::send(notices::ssTime);
}

void setupGeneral::ssModeChanged(int v)
{
    *notices::field(notices::ssMode) = v;
    if (sm)
        sm->setSsTime();
    notices::send(notices::ssMode);
}

void setupGeneral::rateChanged(int v)
{
    // Callers must hold a config; pressed only calls this when cf is set.
    const int shown = cf->digOutEnable ? cf->digOutRate : 0;
    // Off keeps 48 as the stored rate with the output disabled. Example: at 96 enabled, choosing
    // Off stores 48 and 0, and since 0 differs from the shown 96 the notice is sent.
    if (v == 0) {
        cf->digOutRate = 48;
        cf->digOutEnable = 0;
    } else {
        cf->digOutEnable = 1;
        cf->digOutRate = v;
    }
    if (v != shown)
        notices::send(notices::digOutRate);
}

void setupGeneral::mapChanged(int v) { storeChoice(notices::mapLoChanToHi, v); }

void setupGeneral::mapK719Changed(int v)
{
    printf("MAP %d\n", v);
    fflush(stdout);
    storeChoice(notices::mapK719Out, v);
}

void setupGeneral::faderChanged(int v) { storeChoice(notices::faderModeFmt, v); }

void setupGeneral::pressed(const controlSet::hit& h)
{
    if (h.changed() && cf) {
        // The low byte of the hit bits gives the chosen row; the value stored in that row is what
        // the handlers receive.
        const int v = controls.combo(h.id).getValue(h.bits & 0xff);
        switch (h.id) {
        case idTime: ssTimeChanged(v); break;
        case idMode: ssModeChanged(v); break;
        case idRate: rateChanged(v); break;
        case idMap: mapChanged(v); break;
        case idK719:
            // A choice in the second mapping list is dropped if the board is no longer reported.
            if (k719Now())
                mapK719Changed(v);
            break;
        case idFader: faderChanged(v); break;
        default: break;
        }
        return;
    }
    // Non-combo hits go to their linked screen; the brightness button is in no link, so it only
    // takes the knob.
    openLinked(navigation, h.id);
    if (h.id == idBright) {
        target = targetBright;
        sync();
        refresh();
    }
}

void setupGeneral::pressedElse(QPoint p)
{
    aimKnob(p);
}

void setupGeneral::aimKnob(QPoint p)
{
    // A touch outside both areas leaves the knob target and the screen as they are.
    if (brightRect.contains(p))
        target = targetBright;
    else if (noTargetRect.contains(p))
        target = targetNone;
    else
        return;
    sync();
    refresh();
}

void setupGeneral::knobEvent(int delta)
{
    // The knob edits the brightness only; it never scrolls an open list.
    if (target != targetBright || !cf)
        return;
    // Every knob step sends the brightness notice; only the brightness area is repainted.
    notices::stepValue(notices::lcdBright, delta, notices::sendWhen::always);
    sync();
    refresh(brightRect);
}

void setupGeneral::paintScreen(QPainter& p)
{
    // sync() runs on each paint, so visibility and the brightness text follow the config even
    // without changed().
    sync();
    p.setPen(plainPen(textColor(), 1));
    paintKit::setFont(p, 19);
    drawScreenTexts(p, *this, rowLabels);
    if (mappingRowActive())
        drawScreenTexts(p, *this, mappingLabel);
}
