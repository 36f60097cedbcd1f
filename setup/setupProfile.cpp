/*
 * Runs the Channel Profile Setup page: a list of the block's profile names and four buttons that
 * open other setup screens. A press on the list sends the chosen name as the profile notice, and a
 * press on any other control is looked up in profileTargets. Painting lights the Routing button
 * from the crossover state and reselects the list item by the current profile name.
 */
#include "setup/setupProfile.h"

#include "core/noticeCatalogue.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "setup/eqActivity.h"
#include "widgets/misc.h"
#include "widgets/zkCombo.h"

#include <QPainter>
#include <cstdio>

namespace {

const controlDef profileTable[] = {
    {setupProfile::idEditProfiles, ctl::button, centred(600, 130, 250, 40), "Edit Profiles", 18},
    {setupProfile::idChanNames, ctl::button, centred(200, 360, 150, 80), "Channel\nNames", 18},
    {setupProfile::idRouting, ctl::button, centred(400, 360, 150, 80), "Routing/\nCrossovers", 18},
    {setupProfile::idChanDelays, ctl::button, centred(600, 360, 150, 80), "Channel\nDelays", 18},
    {setupProfile::idProfile, ctl::combo, QRect(100, 110, 250, 40), nullptr, 18},
};

// Maps each button id to the screen it opens; idProfile has no row, so linkedScreen gives 0 for
// it.
const setupScreen::screenLink profileTargets[] = {
    {setupProfile::idEditProfiles, screenId::editProf},
    {setupProfile::idChanNames, screenId::ch},
    {setupProfile::idRouting, screenId::xv},
    {setupProfile::idChanDelays, screenId::dl},
};

} // namespace

setupProfile::setupProfile()
    : setupScreen("setupProfile", "Channel Profile Setup", background::profiles)
{
    showFormat = true;
    controls.add(profileTable);
    // Fills the list at once when the block already exists; without it changed() returns early and
    // the list stays empty until a later call.
    changed();
}

void setupProfile::changed()
{
    puts("======setupProfile changed");
    fflush(stdout);
    if (!cf)
        return;
    // Reads up to 40 name entries and selects the one equal to cf->profile, or a blank item when
    // none matches.
    fillFromNames(controls.combo(idProfile), cf->profileNames, 40, cf->profile);
    refresh();
}

void setupProfile::pressed(const controlSet::hit& h)
{
    // sendEmpty stays false here, so choosing the blank item sends no notice.
    if (h.id == idProfile)
        commitChoice(h, notices::profile, "profSelect");
    else
        openLinked(profileTargets, h.id);
}

void setupProfile::knobEvent(int delta)
{
    printf("profileknob %d\n", delta);
    fflush(stdout);
    setupScreen::knobEvent(delta);
}

void setupProfile::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 18);
    p.drawText(125, 95, trText("Current Channel Profile"));
    p.drawText(125, 270, trText("Modify parameters for current profile setup:"));
    paintRule(p, 240);
    if (!cf)
        return;
    controls.setOn(idRouting, eqActivity::crossoverSet(*cf));
    // Each paint reselects the item by the profile's name, so the list follows cf->profile between
    // calls to changed().
    controls.combo(idProfile).setCurrentByName(QString::fromLatin1(fieldText(cf->profile).c_str()));
}
