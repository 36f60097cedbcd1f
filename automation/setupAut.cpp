/*
 * Builds the Automation Setup menu from a static control table and maps each button id to its
 * screen through one link table, which both target and pressedFirst search.
 */
#include "automation/setupAut.h"

#include "core/screenIds.h"

#include <QMouseEvent>

namespace {

// Marks the captions for translation in the setupAut context; the table itself holds the
// untranslated text.
#define TR(text) QT_TRANSLATE_NOOP("setupAut", text)

// Drawn in this order; centres 150 pixels apart from x 97.
const controlDef setupAutButtons[] = {
    {setupAut::idEvents, ctl::button, centred(97, 360, 130, 80), TR("Events"), 18, 6},
    {setupAut::idMacros, ctl::button, centred(247, 360, 130, 80), TR("Macros"), 18, 6},
    {setupAut::idSerial, ctl::button, centred(397, 360, 130, 80), TR("Serial"), 18, 6},
    {setupAut::idTest, ctl::button, centred(697, 360, 130, 80), TR("Test"), 18, 6},
    {setupAut::idButtons, ctl::button, centred(547, 360, 130, 80), TR("Buttons"), 18, 6},
};

#undef TR

const setupScreen::screenLink setupAutTargets[] = {
    {setupAut::idEvents, screenId::autEvents},   {setupAut::idMacros, screenId::autMacros},
    {setupAut::idSerial, screenId::autSerial},   {setupAut::idButtons, screenId::autButtons},
    {setupAut::idTest, screenId::autTest},
};

} // namespace

setupAut::setupAut() : setupScreen("setupAut", "Automation Setup", background::aut)
{
    cycle = cycleOptions::none();
    controls.add(setupAutButtons);
}

int setupAut::target(int id)
{
    return linkedScreen(setupAutTargets, id);
}

// The buttons have no pressed look: a touch asks for a screen and
// repaints nothing.
bool setupAut::pressedFirst(QPoint p)
{
    for (const screenLink& t : setupAutTargets)
        if (controls.touchRect(t.control).contains(p))
            return openLinked(setupAutTargets, t.control);
    // A touch outside every button returns true as well.
    return true;
}
