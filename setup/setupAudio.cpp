/*
 * Shows the current format and the start-up format in two combos filled from cf's format names,
 * and seven buttons to the screens that edit them. changed rebuilds both combos and selects the
 * entries that match cf. A press on a combo commits the choice to the engine, while any other
 * press goes through audioTargets to its linked screen.
 */
#include "setup/setupAudio.h"

#include "core/noticeCatalogue.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "setup/eqActivity.h"
#include "widgets/misc.h"
#include "widgets/zkCombo.h"

#include <QPainter>
#include <cstdio>
#include <cstring>

namespace {

const controlDef audioTable[] = {
    {setupAudio::idEditFormats, ctl::button, centred(600, 120, 250, 40), "Edit Formats", 20},
    {setupAudio::idAssign, ctl::button, centred(600, 200, 250, 40), "Assign Buttons", 20},
    {setupAudio::idSource, ctl::button, centred(97, 360, 130, 80), "Input\nSource", 18},
    {setupAudio::idFormatOptions, ctl::button, centred(247, 360, 130, 80), "Format\nOptions", 18},
    {setupAudio::idEq, ctl::button, centred(397, 360, 130, 80), "Audio EQ\nSetup", 18},
    {setupAudio::idProfile, ctl::button, centred(547, 360, 130, 80), "Channel\nProfile", 18},
    {setupAudio::idLevels, ctl::button, centred(697, 360, 130, 80), "Audio\nLevels", 18},
    // The format list first: its open rows lie over the start-up box.
    {setupAudio::idFormat, ctl::combo, QRect(100, 100, 250, 40), nullptr, 18},
    {setupAudio::idStartup, ctl::combo, QRect(100, 180, 250, 40), nullptr, 18},
};

const setupScreen::screenLink audioTargets[] = {
    {setupAudio::idEditFormats, screenId::editFmt}, {setupAudio::idAssign, screenId::assign},
    {setupAudio::idSource, screenId::src},          {setupAudio::idFormatOptions, screenId::formatOpt},
    {setupAudio::idEq, screenId::eqSet},            {setupAudio::idProfile, screenId::profile},
    {setupAudio::idLevels, screenId::lv},
};

QString blockName(const char (&field)[20])
{
    return QString::fromLatin1(field, int(strnlen(field, 20)));
}

} // namespace

setupAudio::setupAudio() : setupScreen("setupAudio", "Audio Format Setup", background::formats)
{
    cycle.knobFirst = true;
    controls.add(audioTable);
    changed();
}

void setupAudio::changed()
{
    if (!cf)
        return;
    zkCombo& formats = controls.combo(idFormat);
    fillFromNames(formats, cf->formatNames, 40, cf->format);
    // Of two equal entries the later one is the current format.
    const QString now = blockName(cf->format);
    // Counts down from the last item, so the first match found is the last equal entry; with no
    // match, the selection fillFromNames made stands.
    for (unsigned i = unsigned(formats.items.size()); i-- > 0;)
        if (formats.items[i].value >= 0 && formats.items[i].name == now) {
            formats.setCurrent(i);
            break;
        }
    fillStartup();
    refresh();
}

// "Last Format" and the formats; a start-up format that names neither is
// set back to "Last Format" by the engine (the block is left alone here).
void setupAudio::fillStartup()
{
    zkCombo& startup = controls.combo(idStartup);
    startup.clear();
    // Entry 0 is "Last Format", and each format follows as an entry with its formatNames index as
    // its value.
    startup.addItem(QString::fromLatin1(lastFormat), 0);
    const QString wanted = blockName(cf->startupFmt);
    bool matched = false;
    pthread_mutex_lock(&st.namesLock);
    for (int i = 0; i < 40; ++i) {
        if (!cf->formatNames[i][0])
            continue;
        const QString name = blockName(cf->formatNames[i]);
        startup.addItem(name, i);
        // There is no break, so a later duplicate name replaces an earlier match, the same rule
        // changed applies.
        if (name == wanted) {
            startup.setCurrent(unsigned(startup.items.size()) - 1);
            matched = true;
        }
    }
    pthread_mutex_unlock(&st.namesLock);
    // A start-up field reading "Last Format" selects entry 0, even if a format of that name
    // matched in the loop.
    if (wanted == QLatin1String(lastFormat)) {
        startup.setCurrent(0);
        matched = true;
    }
    if (!matched) {
        notices::set(notices::startupFmtSet, lastFormat);
        puts("unknown format: forcing lastformat config");
        fflush(stdout);
    }
}

void setupAudio::pressed(const controlSet::hit& h)
{
    // Format choices are traced as "fmtSelect", start-up choices get no trace, and every other id
    // goes to openLinked.
    if (h.id == idFormat)
        commitChoice(h, notices::format, "fmtSelect");
    else if (h.id == idStartup)
        commitChoice(h, notices::startupFmt, nullptr, true);
    else
        openLinked(audioTargets, h.id);
}

void setupAudio::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 20);
    p.drawText(125, 85, trText("Current Audio Format"));
    p.drawText(125, 165, trText("Startup Format"));
    p.drawText(125, 270, trText("Modify parameters for current format:"));
    paintRule(p, 240);
    // The EQ button lights while any EQ is active, and it stays off with no cf.
    controls.setOn(idEq, cf && eqActivity::anyEqActive(*cf));
}
