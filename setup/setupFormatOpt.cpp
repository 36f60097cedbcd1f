/*
 * Draws the format options menu: four fixed button places whose labels and target screens come
 * from the formatOptButtons row for the current source. rowFor finds the row by a linear scan that
 * stops at the source-0 terminator; with no row every place is blank and no touch does anything.
 * paintScreen writes the labels on each paint, and pressedFirst reads the same row again to choose
 * the screen to ask for, so both follow the source as it is when they run.
 */
#include "setup/setupFormatOpt.h"

#include "core/screenIds.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

namespace {

// TR only marks the labels for translation; trText translates them when they are painted.
#define TR(text) QT_TRANSLATE_NOOP("setupFormatOpt", text)

// The blank place: an empty label with id 0, which pressedFirst ignores.
const setupFormatOpt::place none{"", 0};
const setupFormatOpt::place globalDelay{TR("Global Delay\nand\nSurroundOffset"), screenId::delay};
const setupFormatOpt::place extSurr{TR("Extended\nSurround\nOptions"), screenId::extSurr};
const setupFormatOpt::place nsLevel{TR("Nonsync Level\nand\nRouting"), screenId::nsLevel};
const setupFormatOpt::place micLevel{TR("Mic Level\nand\nRouting"), screenId::micLevel};
const setupFormatOpt::place decoder{TR("Decoder\nSetup"), screenId::hdmi};
const setupFormatOpt::place dcOptions{TR("Digital Cinema\nFormat\nOptions"), screenId::dcOpt};
const setupFormatOpt::place film{TR("Film\nOptions"), screenId::opt};

#undef TR

// By source code; the row of source 0 ends the table.
const setupFormatOpt::row formatOptButtons[] = {
    {2, {globalDelay, none, nsLevel, extSurr}},
    {3, {globalDelay, none, nsLevel, extSurr}},
    {4, {globalDelay, none, micLevel, extSurr}},
    {1, {globalDelay, none, none, extSurr}},
    {11, {globalDelay, none, decoder, none}},
    {12, {globalDelay, none, decoder, none}},
    {13, {globalDelay, none, decoder, none}},
    {9, {globalDelay, none, decoder, none}},
    {10, {globalDelay, none, decoder, none}},
    {14, {globalDelay, none, decoder, none}},
    {6, {globalDelay, none, none, dcOptions}},
    {7, {globalDelay, none, none, dcOptions}},
    {8, {globalDelay, none, none, dcOptions}},
    {5, {globalDelay, none, film, extSurr}},
    {0, {none, none, none, none}},
};

const controlDef formatOptPlaces[] = {
    {setupFormatOpt::place1, ctl::button, centred(100, 360, 150, 80), nullptr, 18, 6},
    {setupFormatOpt::place2, ctl::button, centred(300, 360, 150, 80), nullptr, 18, 6},
    {setupFormatOpt::place3, ctl::button, centred(500, 360, 150, 80), nullptr, 18, 6},
    {setupFormatOpt::place4, ctl::button, centred(700, 360, 150, 80), nullptr, 18, 6},
};

int formatOptSource() { return cf ? cf->source : 0; }

} // namespace

setupFormatOpt::setupFormatOpt() : setupScreen("setupFormatOpt", "Format Options", background::formats)
{
    cycle.refreshOnShow = false;
    cycle.takeKnob = false;
    controls.add(formatOptPlaces);
}

const setupFormatOpt::row* setupFormatOpt::rowFor(int source)
{
    // The scan ends at the first row whose source is 0, so rowFor(0) returns null rather than the
    // terminator.
    for (const row* r = formatOptButtons; r->source; ++r)
        if (r->source == source)
            return r;
    return nullptr;
}

bool setupFormatOpt::event(QEvent* e)
{
    // Writes a marker line to stdout when the screen is shown and cycleShown() is false; the event
    // then goes on to the base class.
    if (e->type() == QEvent::Show && !cycleShown())
        puts("formatoptshow");
    return setupScreen::event(e);
}

bool setupFormatOpt::pressedFirst(QPoint p)
{
    const row* r = rowFor(formatOptSource());
    if (!r)
        return true;
    // place1 + k relies on the four place ids being consecutive, matching places[k].
    for (int k = 0; k < 4; ++k)
        if (controls.touchRect(place1 + k).contains(p)) {
            // A touch on a blank place is consumed without asking for a screen.
            if (r->places[k].id)
                emit cs(r->places[k].id);
            return true;
        }
    return true;
}

void setupFormatOpt::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 20);
    p.drawText(400, 40, trText("Current Format %1").arg(QString::fromStdString(cf ? fieldText(cf->format) : "")));
    p.setPen(plainPen(lineColor(), 1));
    p.drawLine(20, 240, 780, 240);
    p.setPen(plainPen(fixedColors::ink(), 1));
    const row* r = rowFor(formatOptSource());
    for (int k = 0; k < 4; ++k)
        controls.setText(place1 + k, r ? trText(r->places[k].label) : QString());
}
