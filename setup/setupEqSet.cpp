/*
 * Builds the Audio EQ Setup screen: an EQ-set list plus buttons that open the other EQ screens
 * through the eqSetTargets table. The lower button row is chosen once, in the constructor, from
 * diracOffered: with room correction it is added whole, otherwise without the Dirac button and
 * shifted left. changed() refills the list from the shared config and repaints. paintScreen
 * re-reads the config on every paint to light the Dirac, third-octave and parametric buttons and
 * to select the current set.
 */
#include "setup/setupEqSet.h"

#include "core/noticeCatalogue.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "setup/eqActivity.h"
#include "widgets/misc.h"
#include "widgets/zkCombo.h"

#include <QPainter>
#include <cstdio>

namespace {

const controlDef upperRow[] = {
    {setupEqSet::idEditEqs, ctl::button, centred(600, 130, 250, 40), "Edit EQs", 20},
};

// The lower row with room correction; without it the Dirac button goes and
// the others move 75 pixels to the left.
const controlDef lowerRow[] = {
    {setupEqSet::idDirac, ctl::button, centred(100, 360, 130, 80), "Dirac\nOptimization", 18},
    {setupEqSet::idLevels, ctl::button, centred(250, 360, 130, 80), "Audio\nLevels", 18},
    {setupEqSet::idThirdOctave, ctl::button, centred(400, 360, 130, 80), "Third Octave\nEQ", 18},
    {setupEqSet::idParametric, ctl::button, centred(550, 360, 130, 80), "Parametric\nEqualization", 18},
    {setupEqSet::idCopyClear, ctl::button, centred(700, 360, 130, 80), "Copy/Clear\nEQ", 18},
};
constexpr int shiftWithoutDirac = 75;

const controlDef list[] = {
    {setupEqSet::idEqSet, ctl::combo, QRect(100, 110, 250, 40), nullptr, 18},
};

// Maps each button id to the screen it opens; openLinked looks the tapped id up here, and the
// list's id is absent, so it is handled apart in pressed.
const setupScreen::screenLink eqSetTargets[] = {
    {setupEqSet::idEditEqs, screenId::editEq},   {setupEqSet::idDirac, screenId::dirac},
    {setupEqSet::idThirdOctave, screenId::eq},   {setupEqSet::idLevels, screenId::lv},
    {setupEqSet::idParametric, screenId::pm},    {setupEqSet::idCopyClear, screenId::eqCopy},
};

} // namespace

bool setupEqSet::diracOffered(const SharedConfig& c)
{
    // Example: model 25 with diracOption 0 gives false; model 25 with any non-zero option, or any
    // model other than 22 and 25, gives true.
    return !(c.modelCode == 22 || (c.modelCode == 25 && c.diracOption == 0));
}

setupEqSet::setupEqSet() : setupScreen("setupEqSet", "Audio EQ Setup", background::eqs)
{
    showFormat = true;
    controls.add(upperRow);
    // With no shared config the Dirac button is never built, so showDirac and paintScreen find no
    // idDirac and skip it for the life of this screen.
    if (cf && diracOffered(*cf)) {
        controls.add(lowerRow);
    } else {
        for (const controlDef& d : lowerRow) {
            if (d.id == idDirac)
                continue;
            controlDef moved = d;
            // Each remaining button moves 75 pixels left, e.g. Audio Levels from centre x 250 to
            // 175 and Copy/Clear from 700 to 625.
            moved.rect.translate(-shiftWithoutDirac, 0);
            controls.add(&moved, 1);
        }
    }
    controls.add(list);
    changed();
}

// The Dirac button, where it was built, shows while the model offers it.
void setupEqSet::showDirac()
{
    // Only hides or shows the button; it cannot add one that the constructor left out.
    if (controls.has(idDirac))
        controls.setVisible(idDirac, cf && diracOffered(*cf));
}

void setupEqSet::changed()
{
    if (!cf)
        return;
    // Selects the entry of the config's current eqSet while filling the list from eqSetNames.
    fillFromNames(controls.combo(idEqSet), cf->eqSetNames, 40, cf->eqSet);
    showDirac();
    refresh();
}

void setupEqSet::pressed(const controlSet::hit& h)
{
    // A tap on the list commits the chosen set as the eqSet notice; any other id goes to its
    // linked screen, and ids without a link do nothing there.
    if (h.id == idEqSet)
        commitChoice(h, notices::eqSet, "eqSelect");
    else
        openLinked(eqSetTargets, h.id);
}

void setupEqSet::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 20);
    p.drawText(105, 95, trText("Current Audio EQ/Setup"));
    p.drawText(125, 270, trText("Modify parameters for current EQ setup:"));
    paintRule(p, 240);
    if (!cf)
        return;
    showDirac();
    if (controls.has(idDirac))
        controls.setOn(idDirac, cf->diracEnable != 0);
    controls.setOn(idThirdOctave, eqActivity::thirdOctaveActive(*cf));
    controls.setOn(idParametric, eqActivity::parametricOn(*cf));
    // The list is reselected by the current set's name on every paint, so a change made elsewhere
    // shows without a changed() call.
    controls.combo(idEqSet).setCurrentByName(QString::fromLatin1(fieldText(cf->eqSet).c_str()));
}
