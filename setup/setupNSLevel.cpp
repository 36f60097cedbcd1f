/*
 * Nonsync Level and Routing screen: route switches 1 to 4 (4 is the matrix decoder), left and
 * right gain buttons that choose what the knob steps, and bass-enhancement and mic switches.
 * shownInput decides which non-sync input's gains and heading are shown, while the knob uses the
 * live source. chooseRoute ties other settings to the route: surround routes force the mic to
 * centre, and the matrix route turns the mic off and sets the matrix enable. Each paint resyncs
 * the controls and draws a diagram for the current route.
 */
#include "setup/setupNSLevel.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/screenText.h"
#include "setup/sharedSwitch.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QLine>
#include <QPainter>

namespace {

constexpr int matrixRoute = 4;
// The cf.micRoute value for screen centre.
constexpr int micCentre = 3;

// In hit order.
const controlDef nsLevelControlTable[] = {
    {setupNSLevel::idRoute1, ctl::square, centred(75, 120, 12, 12)},
    {setupNSLevel::idRoute2, ctl::square, centred(75, 170, 12, 12)},
    {setupNSLevel::idRoute3, ctl::square, centred(75, 220, 12, 12)},
    {setupNSLevel::idRoute4, ctl::square, centred(75, 270, 12, 12)},
    {setupNSLevel::idGainL, ctl::valueButton, centred(535, 150, 80, 40), nullptr, 20, 6},
    {setupNSLevel::idGainR, ctl::valueButton, centred(535, 235, 80, 40), nullptr, 20, 6},
    {setupNSLevel::idObe, ctl::square, centred(75, 380, 12, 12)},
    {setupNSLevel::idMicEn, ctl::square, centred(475, 380, 12, 12)},
};

struct nsLevelRoute {
    int id;
    int value;
    screenText label;
};
const nsLevelRoute nsLevelRoutes[] = {
    {setupNSLevel::idRoute1, 1, {115, 125, "Screen channels (L/R)"}},
    {setupNSLevel::idRoute2, 2, {115, 175, "Surround channels (Ls/Rs)"}},
    {setupNSLevel::idRoute3, 3, {115, 225, "Screen and surround channels"}},
    {setupNSLevel::idRoute4, 4, {115, 275, "Matrix Decoder"}},
};

const screenText fixedTexts[] = {
    {455, 155, "L"},
    {455, 240, "R"},
    {110, 385, "Enable Bass Enhancement"},
    {510, 385, "Enable Mic"},
};
// Both headings share one position; paintScreen picks one by shownInput.
const screenText gainHeading[] = {{470, 105, "Nonsync1 gain"}, {470, 105, "Nonsync2 gain"}};

const QRect nsLevelRouteBox = centred(646, 195, 85, 115);   // (604,138)-(688,252)

const QLine nsLevelInputLines[] = {
    {480, 152, 495, 152}, {480, 237, 495, 237}, {574, 152, 604, 152}, {574, 237, 604, 237}};
const QLine screenStubs[] = {{690, 152, 715, 152}, {690, 169, 715, 169}};
const screenText nsLevelScreenOutputs[] = {{720, 156, "1 L"}, {720, 174, "2 R"}};
const QLine centreStub[] = {{690, 187, 715, 187}};
const screenText nsLevelCentreOutput[] = {{720, 192, "3 C"}};
const QLine matrixSplit[] = {
    {690, 228, 700, 228}, {700, 220, 700, 237}, {700, 220, 715, 220}, {700, 237, 715, 237}};
const QLine nsLevelSurroundStubs[] = {{690, 220, 715, 220}, {690, 237, 715, 237}};
const screenText nsLevelSurroundOutputs[] = {{720, 225, "5 Ls"}, {720, 242, "6 Rs"}};
const QLine screenPaths[] = {
    {604, 152, 690, 152}, {604, 237, 640, 237}, {640, 169, 640, 237}, {640, 169, 690, 169}};
const QLine surroundPaths[] = {
    {604, 152, 654, 152}, {654, 152, 654, 220}, {654, 220, 690, 220}, {604, 237, 690, 237}};

// Reads an int field through a member pointer; 0 without cf.
int field(int32_t SharedConfig::*m) { return cf ? cf->*m : 0; }

void nsLevelPut(const notice& n, int value)
{
    // Writes the field directly without sending anything; if the notice has no field, nothing
    // happens.
    if (int32_t* f = notices::field(n))
        *f = value;
}

template <int N>
void drawOutputs(QPainter& p, const screenText (&t)[N])
{
    for (const screenText& s : t)
        p.drawText(s.x, s.y, QString::fromLatin1(s.text));
}

} // namespace

setupNSLevel::setupNSLevel()
    : setupScreen("setupNSLevel", "Nonsync Level and Routing", background::formats)
{
    showFormat = true;
    cycle.refreshOnShow = false;
    controls.add(nsLevelControlTable);
}

int setupNSLevel::gainIndex(int source, int side)
{
    // Source 2 or 3 with side 1 (left) or 2 (right), else −1. Source 2 left → 0, source 3 left →
    // 1, source 2 right → 2, source 3 right → 3.
    if ((source != 2 && source != 3) || (side != 1 && side != 2))
        return -1;
    // cf.nsLevels[b][i]: b 0 left, 1 right; i 0 NonSync1, 1 NonSync2.
    return (side - 1) * 2 + (source - 2);
}

QString setupNSLevel::gainText(int tenths)
{
    // Tenths to dB text: 35 → "3.5 dB", −60 → "-6.0 dB".
    return QString::asprintf("%3.1f dB", tenths / 10.0);
}

void setupNSLevel::syncControls()
{
    // Follows the live source when it is 2 or 3. Otherwise it keeps 3 if 3 was last shown, and
    // falls back to 2 in every other case.
    const int source = field(&SharedConfig::source);
    if (source == 2 || source == 3)
        shownInput = source;
    else if (shownInput != 3)
        shownInput = 2;
    const int r = field(&SharedConfig::nsRoute);
    for (const nsLevelRoute& x : nsLevelRoutes)
        controls.setOn(x.id, r == x.value);
    // The gain button the knob will move is lit; selected 0 lights neither.
    controls.setOn(idGainL, selected == 1);
    controls.setOn(idGainR, selected == 2);
    for (int side : {1, 2}) {
        // Each side's text comes from the index for shownInput; for example, shownInput 3 on the
        // right reads index 3.
        controls.setText(side == 1 ? idGainL : idGainR,
                         gainText(notices::value(notices::nsLevel1, gainIndex(shownInput, side))));
    }
    sharedSwitch::show(controls, idObe, notices::obeEn);
    controls.setOn(idMicEn, field(&SharedConfig::nsMicEn) != 0);
}

void setupNSLevel::chooseRoute(int r)
{
    // Surround and both-channel routes move the mic to screen centre; the commit is skipped when
    // it is already there.
    if (r == 2 || r == 3) {
        if (field(&SharedConfig::micRoute) != micCentre)
            notices::commit(notices::micRoute, micCentre);
    }
    // The matrix route also switches the mic off.
    if (r == matrixRoute)
        notices::commit(notices::nsMicEnable, 0);
    // The matrix enable is written as 1 for route 4 and 0 for the others. The route is committed
    // before the matrix enable is sent.
    nsLevelPut(notices::matrixEn, r == matrixRoute ? 1 : 0);
    notices::commit(notices::nsRoute, r);
    notices::send(notices::matrixEn);
}

void setupNSLevel::pressed(const controlSet::hit& h)
{
    // Route ids fall through to the switch's default, so every press ends in the single refresh
    // below.
    for (const nsLevelRoute& x : nsLevelRoutes)
        if (x.id == h.id)
            chooseRoute(x.value);
    switch (h.id) {
    case idGainL: selected = 1; break;
    case idGainR: selected = 2; break;
    case idObe: sharedSwitch::toggle(notices::obeEn); break;
    case idMicEn: {
        // The microphone stays off while the matrix decoder takes the route.
        const int on = field(&SharedConfig::nsMicEn) == 0 &&
                       field(&SharedConfig::nsRoute) != matrixRoute;
        notices::commit(notices::nsMicEn, on);
        break;
    }
    default: break;
    }
    refresh();
}

void setupNSLevel::knobTurned(int delta)
{
    const int source = field(&SharedConfig::source);
    // Uses the live source, not shownInput: with no gain selected, or a source other than 2 or 3,
    // the turn is ignored.
    const int index = gainIndex(source, selected);
    if (index < 0)
        return;
    // Source 2 steps the NonSync1 notice and source 3 the NonSync2 notice, at the same computed
    // index.
    notices::stepValue(source == 2 ? notices::nsLevel1 : notices::nsLevel2, delta,
                       notices::sendWhen::always, index);
    refresh();
}

void setupNSLevel::paintScreen(QPainter& p)
{
    syncControls();
    // Runs after syncControls, so the heading matches the gains just written.
    drawScreenTexts(p, *this, &gainHeading[shownInput == 2 ? 0 : 1], 1);
    drawScreenTexts(p, *this, fixedTexts);
    for (const nsLevelRoute& x : nsLevelRoutes)
        drawScreenTexts(p, *this, &x.label, 1);
    paintDiagram(p, field(&SharedConfig::nsRoute));
    p.setPen(plainPen(textColor(), 1));
}

void setupNSLevel::paintDiagram(QPainter& p, int r)
{
    const GuiColors& t = themeColors();
    const QPen line = plainPen(t.generalLine, 1);
    const QPen text = plainPen(t.generalText, 1);
    paintKit::setFont(p, 16);
    p.setPen(line);
    p.drawLines(nsLevelInputLines, 4);
    p.setBrush(t.generalBackgroundFormatsLite);
    p.drawRect(nsLevelRouteBox);
    // Only the matrix route names itself inside the box.
    if (r == matrixRoute)
        p.drawText(nsLevelRouteBox, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Matrix 2:4"));

    // labels stays an array reference, so drawOutputs can deduce its length.
    auto outputs = [&](const QLine* lines, int n, auto& labels) {
        p.setPen(line);
        p.drawLines(lines, n);
        p.setPen(text);
        drawOutputs(p, labels);
    };
    // Screen outputs are drawn for every route except 2, including the matrix route and a route of
    // 0.
    if (r != 2)
        outputs(screenStubs, 2, nsLevelScreenOutputs);
    // The matrix feeds the centre and splits one line into both surround outputs.
    if (r == matrixRoute) {
        outputs(centreStub, 1, nsLevelCentreOutput);
        outputs(matrixSplit, 4, nsLevelSurroundOutputs);
    }
    if (r == 2 || r == 3)
        outputs(nsLevelSurroundStubs, 2, nsLevelSurroundOutputs);
    p.setPen(line);
    // Route 3 draws both path sets, joining both inputs to screen and surround outputs.
    if (r == 1 || r == 3)
        p.drawLines(screenPaths, 4);
    if (r == 2 || r == 3)
        p.drawLines(surroundPaths, 4);
}
