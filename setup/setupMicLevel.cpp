/*
 * Mic Level and Routing screen: four route switches choose cf.micRoute, and the knob always steps
 * the microphone level. syncControls runs at the start of each paint. It marks the current route,
 * hides the routes not offered for the source captured in onShown, and writes the gain in dB. The
 * routing diagram then draws only the output paths of the current route.
 */
#include "setup/setupMicLevel.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/screenText.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QLine>
#include <QPainter>

namespace {

// Hit order: route 0 before route 3, whose zones overlap by 2 pixels.
const controlDef micLevelControlTable[] = {
    {setupMicLevel::idGain, ctl::valueButton, centred(537, 187, 80, 40), nullptr, 20, 3},
    {setupMicLevel::idRoute0, ctl::square, centred(82, 170, 12, 12)},
    {setupMicLevel::idRoute1, ctl::square, centred(82, 220, 12, 12)},
    {setupMicLevel::idRoute2, ctl::square, centred(82, 270, 12, 12)},
    {setupMicLevel::idRoute3, ctl::square, centred(82, 120, 12, 12)},
};

// The routes: switch, cf.micRoute value and label.
struct route {
    int id;
    int value;
    screenText label;
};
const route routes[] = {
    {setupMicLevel::idRoute0, 0, {115, 177, "Screen channels"}},
    {setupMicLevel::idRoute1, 1, {115, 227, "Surround channels"}},
    {setupMicLevel::idRoute2, 2, {115, 277, "Screen and surround"}},
    {setupMicLevel::idRoute3, 3, {115, 127, "Screen Center"}},
};

const screenText gainLabel = {506, 146, "gain"};
// The box the diagram's route lines run through and around.
const QRect routeBox = centred(647, 194, 85, 115);   // (605,137)-(689,251)

const QLine inputLines[] = {{482, 187, 495, 187}, {577, 187, 605, 187}};
const QLine screenLines[] = {{690, 152, 715, 152}, {690, 169, 715, 169}, {605, 187, 647, 187},
                             {647, 152, 647, 187}, {647, 152, 690, 152}, {647, 169, 690, 169}};
const screenText screenOutputs[] = {{720, 156, "1 L"}, {720, 174, "2 R"}};
const QLine centreLines[] = {{690, 187, 715, 187}, {605, 187, 690, 187}};
const screenText centreOutput = {720, 192, "3 C"};
const QLine surroundLines[] = {{690, 220, 715, 220}, {690, 237, 715, 237}, {605, 187, 647, 187},
                               {647, 187, 647, 237}, {647, 220, 690, 220}, {647, 237, 690, 237}};
const screenText surroundOutputs[] = {{720, 225, "5 Ls"}, {720, 241, "6 Rs"}};

// Without cf, −1 matches no route, so no switch is lit and the diagram draws only the box and
// input lines.
int micRoute() { return cf ? cf->micRoute : -1; }
int nsRoute() { return cf ? cf->nsRoute : 0; }

void drawOutputs(QPainter& p, const screenText* t, int n)
{
    for (int i = 0; i < n; ++i)
        p.drawText(t[i].x, t[i].y, QString::fromLatin1(t[i].text));
}

} // namespace

setupMicLevel::setupMicLevel()
    : setupScreen("setupMicLevel", "Mic Level and Routing", background::formats)
{
    showFormat = true;
    cycle.refreshOnShow = false;
    controls.add(micLevelControlTable);
}

int setupMicLevel::lvlToDb(int v)
{
    // 0 gives 0 dB; otherwise 9 dB plus 3 per step of 5 above 5: 5 → 9, 10 → 12, 100 → 66.
    // Division truncates toward zero, so 1 to 4 also give 9.
    if (v == 0)
        return 0;
    return 9 + 3 * ((v - 5) / 5);
}

bool setupMicLevel::offered(int route, bool nsSource, int nsRoute)
{
    // Without a non-sync source, all four routes are offered. With one, only the centre is
    // offered, plus surrounds while nsRoute is 1. For example, nsRoute 2 leaves only the centre.
    if (!nsSource)
        return route >= 0 && route <= 3;
    return route == 3 || (route == 1 && nsRoute == 1);
}

void setupMicLevel::onShown()
{
    // Captured once at show: a source change while the screen is up does not change which routes
    // are offered.
    nsSource = cf && (cf->source == 2 || cf->source == 3) ? 1 : 0;
}

void setupMicLevel::syncControls()
{
    const int current = micRoute();
    for (const route& r : routes) {
        // Visibility and the on state are set separately, so a hidden route can still be the
        // current one.
        controls.setOn(r.id, current == r.value);
        controls.setVisible(r.id, offered(r.value, nsSource, nsRoute()));
    }
    controls.setText(idGain, QStringLiteral("%1 dB").arg(lvlToDb(notices::value(notices::micLevel))));
}

void setupMicLevel::pressed(const controlSet::hit& h)
{
    for (const route& r : routes)
        if (r.id == h.id) {
            // Ids are unique, so at most one route commits; a press on the gain button matches
            // none and does nothing.
            notices::commit(notices::micRoute, r.value);
            refresh();
        }
}

void setupMicLevel::knobTurned(int delta)
{
    // Any knob turn steps the mic level; there is no selection to check.
    notices::stepValue(notices::micLevel, delta, notices::sendWhen::always);
    refresh();
}

void setupMicLevel::paintScreen(QPainter& p)
{
    syncControls();
    drawScreenTexts(p, *this, &gainLabel, 1);
    for (const route& r : routes)
        if (controls.isVisible(r.id))
            drawScreenTexts(p, *this, &r.label, 1);
    paintDiagram(p, micRoute());
    // Restores the text pen after the diagram has changed it.
    p.setPen(plainPen(textColor(), 1));
}

void setupMicLevel::paintDiagram(QPainter& p, int route)
{
    const GuiColors& t = themeColors();
    const QPen line = plainPen(t.generalLine, 1);
    const QPen text = plainPen(t.generalText, 1);
    p.setPen(plainPen(t.generalOutline, 1));
    p.setBrush(t.generalBackgroundFormatsLite);
    p.drawRect(routeBox);
    paintKit::setFont(p, 16);
    p.setPen(line);
    p.drawLines(inputLines, 2);
    // Route 2 draws both the screen and surround sets; both start with the same segment from 605
    // to 647 at y 187.
    if (route == 0 || route == 2) {
        p.setPen(line);
        p.drawLines(screenLines, 6);
        p.setPen(text);
        drawOutputs(p, screenOutputs, 2);
    }
    // The centre route runs one straight line through the box to output 3.
    if (route == 3) {
        p.setPen(line);
        p.drawLines(centreLines, 2);
        p.setPen(text);
        drawOutputs(p, &centreOutput, 1);
    }
    if (route == 1 || route == 2) {
        p.setPen(line);
        p.drawLines(surroundLines, 6);
        p.setPen(text);
        drawOutputs(p, surroundOutputs, 2);
    }
}
