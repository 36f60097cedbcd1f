#include "setup/setupDelay.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/screenText.h"
#include "widgets/misc.h"

#include <QPainter>
#include <cstdlib>

namespace {

// The values by selection index: the setting, its label and how it reads.
enum class shown { padded, tenths, plain };
struct value {
    const notice& setting;
    screenText label;
    shown as;
};
const value values[] = {
    {notices::globalDelay, {40, 80, "Global audio delay"}, shown::padded},
    {notices::surrOffset, {440, 80, "Surround Offset:"}, shown::tenths},
    {notices::surroundDelay, {40, 150, "Surround Delay:"}, shown::plain},
    {notices::fmtTrim, {440, 150, "Format Trim:"}, shown::tenths},
    {notices::hiDelay, {40, 220, "H.I. Delay:"}, shown::plain},
    {notices::fadeIn, {440, 220, "Fade In:"}, shown::plain},
    {notices::fadeOut, {440, 290, "Fade Out:"}, shown::plain},
};

const controlDef delayControlTable[] = {
    {setupDelay::idGlobal, ctl::valueButton, centred(300, 80, 80, 40)},
    {setupDelay::idSurrOffset, ctl::valueButton, centred(700, 80, 80, 40)},
    {setupDelay::idSurrDelay, ctl::valueButton, centred(300, 150, 80, 40)},
    {setupDelay::idFmtTrim, ctl::valueButton, centred(700, 150, 80, 40)},
    {setupDelay::idHiDelay, ctl::valueButton, centred(300, 220, 80, 40)},
    {setupDelay::idFadeIn, ctl::valueButton, centred(700, 220, 80, 40)},
    {setupDelay::idFadeOut, ctl::valueButton, centred(700, 290, 80, 40)},
};

// The warning's lines, fixed texts (not translated).
const screenText warning[] = {
    {450, 350, "Fade In and Fade Out should be set to 0ms"},
    {450, 375, "for Film Formats to prevent interference"},
    {450, 400, "with the Optical Crossfade"},
};

bool validSelection(int i) { return i >= 0 && i < setupDelay::valueCount; }

} // namespace

setupDelay::setupDelay()
    : setupScreen("setupDelay", "Global Delay and Surround Offset", background::formats)
{
    showFormat = true;
    // The paint after the show draws the values; no refresh of its own.
    cycle.refreshOnShow = false;
    controls.add(delayControlTable);
    // The fades live on a 20 ms grid; this is settled once, in the block
    // only, without telling the engine. A fade outside its range is left
    // as it is (it shows as the nearest end).
    for (const notice* n : {&notices::fadeIn, &notices::fadeOut})
        if (int32_t* f = notices::field(*n); f && n->clamp(*f) == *f)
            *f = roundFade(*f);
}

int setupDelay::globalStep(int delta)
{
    const int size = std::abs(delta);
    if (size >= 9)
        return delta * 10;
    if (size >= 6)
        return delta * 3;
    return delta;
}

int setupDelay::roundFade(int ms)
{
    return (ms + 10) / 20 * 20;
}

bool setupDelay::fadeWarning(int source, int optAltInput)
{
    return source == 5 || (source == 1 && optAltInput == 2) || (source == 7 && optAltInput == 1);
}

QString setupDelay::valueText(int i, int v)
{
    if (!validSelection(i))
        return QString();
    switch (values[i].as) {
    case shown::padded: return QString::asprintf("%3.3d ms", v);
    case shown::tenths: return QString::asprintf("%3.1f dB", v / 10.0);
    case shown::plain: break;
    }
    return QString::asprintf("%d ms", v);
}

void setupDelay::onHidden()
{
    // The knob goes back before the refresh requests stop.
    releaseKnob();
}

void setupDelay::pressed(const controlSet::hit& h)
{
    if (!validSelection(h.id))
        return;
    selected = h.id;
    refresh();
}

void setupDelay::knobTurned(int delta)
{
    if (!validSelection(selected))
        return;
    const int clicks = selected == idGlobal ? globalStep(delta) : delta;
    notices::stepValue(values[selected].setting, clicks, notices::sendWhen::always);
    refresh(controls.rect(selected));
}

void setupDelay::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 18);
    for (const value& v : values)
        drawScreenTexts(p, *this, &v.label, 1);
    for (int i = 0; i < valueCount; ++i) {
        const int32_t* f = notices::field(values[i].setting);
        controls.setText(i, f ? valueText(i, notices::value(values[i].setting)) : QString());
        controls.setOn(i, i == selected);
    }
    if (cf && fadeWarning(cf->source, cf->optAltInput)) {
        paintKit::setFont(p, 16);
        for (const screenText& t : warning)
            p.drawText(t.x, t.y, QString::fromLatin1(t.text));
    }
}
