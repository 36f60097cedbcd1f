/*
 * Drives the film card setup screen: a frame with four tab radios and a Mute button, plus the
 * controls of the chosen tab. Showing the screen connects rtaChanged, starts the tab timer, puts
 * the engine into the tab's test mode and mutes the output. Hiding undoes each of these and
 * commits proj as -1. chooseTab sets the tab and then restarts the timer and reapplies the test
 * mode, because both depend on the tab. Each tick samples both projector level readings into
 * 16-entry rings and, on the gain tab, averages them and counts down Auto Adjust. Refreshes
 * limited to the scope or to one parameter button are recognised by partialUpdate, which lets the
 * paint skip the frame.
 */
#include "setup/setupOptFilm.h"
#include "widgets/paintKit.h"

#include "core/cmd.h"
#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "core/zkNet.h"
#include "setup/azScope.h"
#include "setup/fixedColors.h"
#include "setup/screenText.h"
#include "setup/tellError.h"
#include "widgets/errorBox.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <algorithm>
#include <cstdio>

namespace {

using filmPage = setupOptFilm;

// The frame's font, which the Mute button's caption keeps.
constexpr int framePx = 20;

// Controls of different tabs share positions (idAzProj and idSlitProj both sit at 450,365), so
// presses and paints are routed by the current tab, not by position alone.
const controlDef optFilmControlTable[] = {
    // frame
    {filmPage::idGainTab, ctl::square, centred(75, 120, 12, 12)},
    {filmPage::idAzTab, ctl::square, centred(75, 170, 12, 12)},
    {filmPage::idSlitTab, ctl::square, centred(75, 220, 12, 12)},
    {filmPage::idInputTab, ctl::square, centred(75, 270, 12, 12)},
    {filmPage::idMute, ctl::button, centred(200, 380, 80, 40), "Mute", framePx, 6},
    // Optical Gain
    {filmPage::idAuto, ctl::button, centred(475, 128, 120, 40), "Auto Adjust", 16, 6},
    {filmPage::idGainProj, ctl::button, centred(484, 365, 120, 50), "Proj 1", 16, 6},
    {filmPage::idGainLeft, ctl::valueButton, centred(640, 365, 55, 50), nullptr, 16, 6},
    {filmPage::idGainRight, ctl::valueButton, centred(720, 365, 55, 50), nullptr, 16, 6},
    // Azimuth
    {filmPage::idAzProj, ctl::button, centred(450, 365, 60, 45), "Proj 1", 16, 6},
    // Slit Loss EQ
    {filmPage::idSlitProj, ctl::button, centred(450, 365, 60, 45), "Proj 1", 16, 6},
    {filmPage::idSlitSide, ctl::button, centred(520, 365, 55, 45), "Left", 16, 6},
    {filmPage::idFreq, ctl::valueButton, centred(620, 365, 85, 45), nullptr, 16, 6},
    {filmPage::idQ, ctl::valueButton, centred(695, 365, 55, 45), nullptr, 16, 6},
    {filmPage::idSlitGain, ctl::valueButton, centred(755, 365, 55, 45), nullptr, 16, 6},
    // Digital Soundtrack Input
    {filmPage::idNoneInput, ctl::square, centred(700, 190, 12, 12)},
    {filmPage::idDigitalInput, ctl::square, centred(700, 240, 12, 12)},
    {filmPage::idAnalogInput, ctl::square, centred(700, 290, 12, 12)},
};

// The tab radios in the order their zones are tested.
struct tabRadio {
    int id;
    int tab;
};
// On screen the radios run Gain, Azimuth, Slit, Input, which differs from the tab values (Slit is
// 0). The pairing of radio to tab therefore comes from this table, not from the ids.
const tabRadio tabRadios[] = {
    {filmPage::idSlitTab, filmPage::tabSlit},
    {filmPage::idGainTab, filmPage::tabGain},
    {filmPage::idAzTab, filmPage::tabAz},
    {filmPage::idInputTab, filmPage::tabInput},
};

const screenText tabLabels[] = {
    {92, 128, "Optical Gain"}, {92, 178, "Azimuth"}, {92, 228, "Slit Loss EQ"},
    {92, 278, "Digital Soundtrack Input"},
};

// Digital Soundtrack Input: radio, value of cf.optAltInput, label.
struct inputChoice {
    int id;
    int value;
    screenText label;
};
// value is committed to optAltInput when the radio is tapped and is compared with cf->optAltInput
// when painting.
const inputChoice inputChoices[] = {
    {filmPage::idNoneInput, 0, {450, 200, "None"}},
    {filmPage::idDigitalInput, 1, {450, 250, "Digital Channels 1->8"}},
    {filmPage::idAnalogInput, 2, {450, 300, "Analog Channels 1->8"}},
};

// Slit loss parameters: button, slitParam value, field.
struct slitParamDef {
    int id;
    int param;
    const notice* n;
};
// param is what slitParam holds while that button has the knob. slitParam starts at 0, which
// matches no row, so the knob does nothing on this tab until a button is tapped.
const slitParamDef slitParams[] = {
    {filmPage::idFreq, 1, &notices::slitFreq},
    {filmPage::idQ, 2, &notices::slitQ},
    {filmPage::idSlitGain, 3, &notices::slitGain},
};

// Plain QObject timers used as the default startTick and stopTick hooks.
int startTimerReal(QObject* o, int ms) { return o->startTimer(ms); }
void stopTimerReal(QObject* o, int id) { o->killTimer(id); }

// Row 0 gives projector 1's level notice; any other row gives projector 2's.
const notice& projLevelNotice(int row)
{
    return row == 0 ? notices::proj1Level : notices::proj2Level;
}

} // namespace

const QRect& setupOptFilm::azRect = azScope::area;
int (*setupOptFilm::startTick)(QObject*, int) = startTimerReal;
void (*setupOptFilm::stopTick)(QObject*, int) = stopTimerReal;

setupOptFilm::setupOptFilm() : setupScreen("setupOptFilm", "Film Card Setup", background::formats)
{
    cycle.refreshOnShow = false;
    controls.add(optFilmControlTable);
    // 255 in every slot makes the first averages 255. barTop clamps that to 80, which is an empty
    // bar, in line with the avgL/avgR defaults.
    std::fill(std::begin(ringL), std::end(ringL), 255);
    std::fill(std::begin(ringR), std::end(ringR), 255);
}

// Slit ticks every 500 ms, Gain every 200 ms and Azimuth every 100 ms; the input tab and any other
// value tick only every 50 s.
int setupOptFilm::periodOf(int t)
{
    switch (t) {
    case tabSlit: return 500;
    case tabGain: return 200;
    case tabAz: return 100;
    default: return 50000;
    }
}

int setupOptFilm::projRow()
{
    // A null cf also gives row 1, as does a proj of -1.
    return cf && cf->proj == 0 ? 0 : 1;
}

int setupOptFilm::barTop(int y, int reading)
{
    // Each reading step is 3 px. Example with y 60: reading 20 gives 120, reading 80 or more gives
    // 300, one past the bar's bottom, so the green part is empty.
    return y + 3 * std::clamp(reading, 0, 80);
}

// ---- cycle ------------------------------------------------------------

void setupOptFilm::onShown()
{
    // UniqueConnection stops repeated shows from stacking duplicate connections; onHidden removes
    // the connection.
    if (cmdProc)
        connect(cmdProc, &zkCmd::rtaChanged, this, &setupOptFilm::rtaChanged, Qt::UniqueConnection);
    setTimer();
    setupMode(1);
    // The output stays muted while the screen is shown; onHidden commits 0 again.
    notices::commit(notices::muted, 1);
}

void setupOptFilm::onHidden()
{
    setupMode(0);
    if (timerId)
        stopTick(this, timerId);
    timerId = 0;
    // The next show finds proj at -1, which projRow maps to row 1 and toggleProj turns into 0.
    notices::commit(notices::proj, -1);
    notices::commit(notices::muted, 0);
    if (cmdProc)
        disconnect(cmdProc, &zkCmd::rtaChanged, this, &setupOptFilm::rtaChanged);
}

void setupOptFilm::rtaChanged()
{
    refresh();
}

void setupOptFilm::setupMode(int on)
{
    if (!cf)
        return;
    // Only the slit tab runs the analyser: test mode 2 with continuous RTA on the chosen side
    // (channel 1 left, 2 right). The input tab uses mode 0, the gain and azimuth tabs mode 1, and
    // on == 0 clears both rta and the test mode.
    const bool analyser = on && tab == tabSlit;
    if (!on) {
        cf->rta = 0;
        cf->optTestMode = 0;
    } else if (analyser) {
        cf->optTestMode = 2;
        cf->rtaAvgTimeCont = 3;
        cf->rtaAvgMode = 1;
        cf->rta = 1;
        cf->rtaInput = 1;
        cf->rtaChannel = slitSide + 1;
    } else {
        cf->optTestMode = tab == tabInput ? 0 : 1;
        cf->rta = 0;
    }
    // The rta and nrMode notices go out on every call, the hiding one included, and the network
    // registration follows whether the analyser runs.
    notices::send(notices::rta);
    if (net)
        net->send(analyser ? "*REG RTA" : "*UNREG RTA");
    notices::send(notices::nrMode);
}

void setupOptFilm::setTimer()
{
    // Any running timer is stopped first, so a tab change leaves exactly one tab timer.
    if (timerId)
        stopTick(this, timerId);
    period = periodOf(tab);
    timerId = startTick(this, period);
}

void setupOptFilm::timerEvent(QTimerEvent* e)
{
    // Timers other than the tab timer, or any that fire while timerId is 0, go to the base class.
    if (!timerId || e->timerId() != timerId) {
        setupScreen::timerEvent(e);
        return;
    }
    tick();
}

void setupOptFilm::tick()
{
    if (!cf)
        return;
    // Both readings are sampled whatever the tab. ringPos wraps at 16, so the rings always hold
    // the last 16 ticks.
    ringL[ringPos] = cf->projLevelReadings[0];
    ringR[ringPos] = cf->projLevelReadings[1];
    ringPos = (ringPos + 1) % 16;
    // On azimuth the scope is requested before the refresh, and only the scope rect is refreshed,
    // which partialUpdate recognises.
    if (tab == tabAz)
        azScope::request();
    if (tab == tabGain)
        gainTick();
    if (tab == tabAz)
        refresh(azRect);
    else
        refresh();
}

// ---- Optical Gain -----------------------------------------------------

void setupOptFilm::gainTick()
{
    // autoCount -1 is idle. A tap sets 25, and each 200 ms gain tick lowers it, so autoAdjust runs
    // 5 s later on the tick that reaches 0, using the averages from the tick before.
    if (autoCount > 0)
        --autoCount;
    if (autoCount == 0)
        autoAdjust();
    long long sumL = 0, sumR = 0;
    for (int i = 0; i < 16; ++i) {
        sumL += ringL[i];
        sumR += ringR[i];
    }
    // Integer mean of the last 16 readings, truncated toward zero.
    avgL = int(sumL / 16);
    avgR = int(sumR / 16);
    notices::send(notices::readProjLevel);
}

void setupOptFilm::autoAdjust()
{
    // The correction is 200 - 5*avg. An average of 40 gives 0 and no change, an average of 30
    // gives 50 and lowers the stored level by 50, and an average of 50 raises it by 50.
    const long long mL = 200 - 5LL * avgL;
    const long long mR = 200 - 5LL * avgR;
    // The countdown returns to idle before anything is checked, so even an out-of-range result
    // needs a new tap to try again.
    autoCount = -1;
    printf("Avg levels %lld %lld\n", mL, mR);
    const int row = projRow();
    const long long nL = cf->projLevels[row][0] - mL;
    const long long nR = cf->projLevels[row][1] - mR;
    printf("adj %lld %lld\n", nL, nR);
    fflush(stdout);
    // Both new levels must lie within -100..100, or neither is stored and the error is only
    // reported.
    auto inRange = [](long long v) { return v >= -100 && v <= 100; };
    if (inRange(nL) && inRange(nR)) {
        cf->projLevels[row][0] = int32_t(nL);
        cf->projLevels[row][1] = int32_t(nR);
        notices::send(projLevelNotice(row));
        return;
    }
    puts("out of range");
    fflush(stdout);
    tellError(trText("out of range"));
}

// ---- touch and knob -----------------------------------------------------

QRect setupOptFilm::zone(int id) const
{
    // The input radios get a zone that reaches 200 px left over their labels and 20 px on the
    // other sides; every other control uses its touch rect.
    if (id == idNoneInput || id == idDigitalInput || id == idAnalogInput)
        return controls.rect(id).adjusted(-200, -20, 20, 20);
    return controls.touchRect(id);
}

void setupOptFilm::toggleProj()
{
    // Any value but 0, including the -1 left by onHidden, becomes 0.
    cf->proj = cf->proj == 0 ? 1 : 0;
}

void setupOptFilm::chooseTab(int t)
{
    tab = t;
    setTimer();
    setupMode(1);
    refresh();
}

bool setupOptFilm::pressedFirst(QPoint p)
{
    // Without cf the press is swallowed. Every path returns true.
    if (!cf)
        return true;
    for (const tabRadio& r : tabRadios)
        if (hit(r.id, p)) {
            chooseTab(r.tab);
            return true;
        }
    if (hit(idMute, p)) {
        // Commits the opposite of the current mute state and repaints the frame so the button
        // shows it.
        notices::commit(notices::muted, cf->muted == 0 ? 1 : 0);
        refresh();
        return true;
    }
    // A press not on the frame goes to the current tab only, since tabs reuse screen positions.
    switch (tab) {
    case tabGain: pressGain(p); break;
    case tabAz: pressAz(p); break;
    case tabSlit: pressSlit(p); break;
    default: pressInput(p); break;
    }
    return true;
}

void setupOptFilm::pressGain(QPoint p)
{
    if (hit(idAuto, p)) {
        if (autoCount >= 0)
            return;     // the countdown runs: the tap does not restart it
        autoCount = autoTicks;
        refresh();
    } else if (hit(idGainLeft, p)) {
        // gainSide 1 is left and 2 is right. The starting 0 leaves the knob idle on this tab.
        gainSide = 1;
        refresh();
    } else if (hit(idGainRight, p)) {
        gainSide = 2;
        refresh();
    } else if (hit(idGainProj, p)) {
        toggleProj();
        refresh();
        notices::send(notices::proj);
    }
}

void setupOptFilm::pressAz(QPoint p)
{
    if (hit(idAzProj, p)) {
        toggleProj();
        notices::send(notices::proj);
        refresh();
    }
}

void setupOptFilm::pressSlit(QPoint p)
{
    if (hit(idSlitProj, p)) {
        toggleProj();
        notices::send(notices::proj);
        refresh();
        return;
    }
    if (hit(idSlitSide, p)) {
        // Changing side also moves the analyser to that side's channel, in the same way setupMode
        // does.
        slitSide = slitSide == 0 ? 1 : 0;
        cf->rtaInput = 1;
        cf->rtaChannel = slitSide + 1;
        notices::send(notices::rta);
        refresh();
        return;
    }
    for (const slitParamDef& d : slitParams)
        if (hit(d.id, p)) {
            slitParam = d.param;
            // The previously selected button is repainted to drop its highlight, then the new one.
            // Both rects match partialUpdate, so the frame is not redrawn.
            if (slitSelBtn)
                refresh(controls.rect(slitSelBtn));
            slitSelBtn = d.id;
            refresh(controls.rect(d.id));
            return;
        }
}

void setupOptFilm::pressInput(QPoint p)
{
    for (const inputChoice& c : inputChoices)
        if (hit(c.id, p)) {
            notices::commit(notices::optAltInput, c.value);
            refresh();
            return;
        }
}

void setupOptFilm::knobEvent(int delta)
{
    if (!cf)
        return;
    if (tab == tabGain)
        knobGain(delta);
    else if (tab == tabSlit)
        knobSlit(delta);
}

void setupOptFilm::knobGain(int delta)
{
    if (gainSide != 1 && gainSide != 2)
        return;
    const int row = projRow();
    // Index row*2 + gainSide - 1 picks one of four per-projector values; projector row 1, right
    // side gives 1*2 + 2 - 1 = 3.
    notices::stepValue(projLevelNotice(row), delta, notices::sendWhen::always, row * 2 + gainSide - 1);
    refresh();
}

void setupOptFilm::knobSlit(int delta)
{
    for (const slitParamDef& d : slitParams) {
        if (d.param != slitParam)
            continue;
        // Same layout with a 0-based side: row 0 left is 0 and row 1 right is 3. The sum is
        // widened, clamped to int32 and then to the notice's own range before it is stored.
        int32_t* v = notices::field(*d.n, projRow() * 2 + slitSide);
        if (!v)
            return;
        *v = d.n->clamp(int(std::clamp<long long>((long long)*v + delta, INT32_MIN, INT32_MAX)));
        refresh(controls.rect(d.id));
        notices::send(*d.n);
    }
}

// ---- painting -----------------------------------------------------------

bool setupOptFilm::partialUpdate(const QRect& update) const
{
    // A partial update is exactly the scope rect on the azimuth tab, or exactly one parameter
    // button's rect on the slit tab; any other rect redraws the frame.
    if (tab == tabAz)
        return update == azRect;
    if (tab == tabSlit)
        for (const slitParamDef& d : slitParams)
            if (update == controls.rect(d.id))
                return true;
    return false;
}

void setupOptFilm::paintEvent(QPaintEvent* e)
{
    {
        // The painter has its own block so that it ends before the base paintEvent runs.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintKit::setFont(p, framePx);
        p.setPen(plainPen(textColor(), 1));
        if (!partialUpdate(e->rect()))
            paintFrame(p);
        switch (tab) {
        case tabSlit: paintSlit(p, e->rect()); break;
        case tabGain: paintGain(p); break;
        case tabAz: paintAz(p, e->rect()); break;
        default: paintInput(p); break;
        }
    }
    zkInput::paintEvent(e);
}

void setupOptFilm::paintFrame(QPainter& p)
{
    const GuiColors& t = themeColors();
    p.drawText(20, 40, trText("Film Card Setup"));
    p.setPen(plainPen(t.generalLine, 3));
    p.drawLine(20, 50, 780, 50);
    p.setPen(plainPen(t.generalLine, 1));
    p.drawLine(400, 60, 400, 410);
    for (const tabRadio& r : tabRadios) {
        controls.setOn(r.id, r.tab == tab);
        controls.paint(p, r.id);
    }
    // "Muted" on plain red: a warning colour of this button alone.
    lwButton& mute = controls.button(idMute);
    p.setPen(plainPen(fixedColors::ink(), 1));
    paintKit::setFont(p, framePx);
    // While cf->muted is set, the button shows "Muted" in the alarm colour; otherwise it has the
    // standard look and reads "Mute".
    if (cf && cf->muted) {
        mute.setColor(paintKit::colour(paintKit::role::alarm));
        mute.text = trText("Muted");
    } else {
        paintKit::style(mute, paintKit::look::standard);
        mute.text = trText("Mute");
    }
    mute.draw(&p);
    p.setPen(plainPen(t.generalText, 1));
    drawScreenTexts(p, *this, tabLabels);
}

QString setupOptFilm::gainText(int side) const
{
    const int row = projRow();
    const int v = notices::value(projLevelNotice(row), row * 2 + side);
    // Levels are stored in tenths, so 125 shows as 12.5.
    return QString::asprintf("%2.1f", v / 10.0);
}

void setupOptFilm::paintGain(QPainter& p)
{
    const GuiColors& t = themeColors();
    const QString proj = projRow() == 0 ? trText("Proj 1") : trText("Proj 2");
    controls.setOn(idGainLeft, gainSide == 1);
    controls.setOn(idGainRight, gainSide == 2);
    // While counting, the button shows whole seconds left; autoCount 23 at five ticks a second
    // shows 4.
    controls.setText(idAuto, autoCount < 0 ? trText("Auto Adjust") : trText("wait: %1").arg(autoCount / 5));
    controls.setText(idGainProj, proj);
    controls.setText(idGainLeft, gainText(0));
    controls.setText(idGainRight, gainText(1));
    p.setPen(plainPen(fixedColors::ink(), 1));
    for (int id : {idAuto, idGainProj, idGainLeft, idGainRight})
        controls.paint(p, id);

    paintKit::setFont(p, 16);
    p.setPen(plainPen(t.generalText, 1));
    p.drawText(570, 185, trText("Ref"));
    p.drawText(620, 320, trText("Left"));
    p.drawText(690, 320, trText("Right"));
    // Both bars start at y 60 and are fed by the averages gainTick keeps.
    drawBar(p, 620, 60, avgL);
    drawBar(p, 690, 60, avgR);
    p.setPen(plainPen(paintKit::colour(paintKit::role::marker), 2));
    // The marker at y 180 is where barTop puts reading 40, the average at which autoAdjust changes
    // nothing.
    p.drawLine(600, 180, 750, 180);
    p.setPen(plainPen(t.generalText, 1));
    const int l = cf ? cf->projLevelReadings[0] : 0;
    const int r = cf ? cf->projLevelReadings[1] : 0;
    // Each side shows 20 - reading/2, so a reading of 40 shows 0.0.
    p.drawText(420, 200, QString::asprintf("%2.1f/%2.1f", 20 - 0.5 * l, 20 - 0.5 * r));
}

void setupOptFilm::drawBar(QPainter& p, int x, int y, int reading)
{
    // First the black background, then the green part from barTop down to the bottom.
    p.fillRect(QRect(QPoint(x, y), QPoint(x + 39, y + 239)), fixedColors::ink());
    p.fillRect(QRect(QPoint(x, barTop(y, reading)), QPoint(x + 39, y + 239)), paintKit::colour(paintKit::role::good));
}

void setupOptFilm::paintAz(QPainter& p, const QRect& update)
{
    if (update != azRect) {
        paintKit::setFont(p, 16);
        p.setPen(plainPen(fixedColors::ink(), 1));
        controls.setText(idAzProj, projRow() == 0 ? trText("Proj 1") : trText("Proj 2"));
        controls.paint(p, idAzProj);
    }
    // The scope widened by 20 px; a scope-only update is clipped to the
    // scope, which clears it to black.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(plainPen(themeColors().generalLine, 1));
    p.setBrush(fixedColors::ink());
    p.drawRect(azRect.adjusted(-20, -20, 19, 19));
    azScope::paint(p);
    p.setRenderHint(QPainter::Antialiasing, true);
}

QString setupOptFilm::paramText(int id) const
{
    const int idx = projRow() * 2 + slitSide;
    // Any id other than idFreq or idQ is treated as the gain.
    const notice& n = id == idFreq ? notices::slitFreq : id == idQ ? notices::slitQ : notices::slitGain;
    const int v = cf ? notices::value(n, idx) : 0;
    if (id == idFreq)
        return trText("Freq\n%1kHz").arg(v);
    if (id == idQ)
        return trText("Q\n%1").arg(v / 10.0, 0, 'f', 1);
    return trText("Gain\n%1dB").arg(v / 10.0, 0, 'f', 1);
}

void setupOptFilm::paintSlit(QPainter& p, const QRect& update)
{
    const GuiColors& t = themeColors();
    // Decided before the buttons are painted. A parameter-button refresh paints the buttons it
    // touches and the projector and side buttons, then returns before the filter box and analyser.
    const bool partial = partialUpdate(update);
    paintKit::setFont(p, 16);
    p.setPen(plainPen(fixedColors::ink(), 1));
    for (const slitParamDef& d : slitParams) {
        // Parameter buttons outside the update rect are skipped.
        if (!controls.rect(d.id).intersects(update))
            continue;
        controls.setOn(d.id, slitParam == d.param);
        controls.setText(d.id, paramText(d.id));
        controls.paint(p, d.id);
    }
    controls.setText(idSlitProj, projRow() == 0 ? trText("Proj 1") : trText("Proj 2"));
    controls.setText(idSlitSide, slitSide == 0 ? trText("Left") : trText("Right"));
    controls.paint(p, idSlitProj);
    controls.paint(p, idSlitSide);
    if (partial)
        return;
    p.setPen(plainPen(t.generalLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(566, 306), QPoint(785, 405)));
    paintKit::setFont(p, 14);
    p.setPen(plainPen(t.generalText, 1));
    p.drawText(580, 329, trText("Parametric Filter Setting"));
    drawRta(p);
}

void setupOptFilm::drawRta(QPainter& p)
{
    analyser.draw(p, *this);
}

void setupOptFilm::paintInput(QPainter& p)
{
    p.drawText(415, 100, trText("Select Input for Digital Soundtrack:"));
    for (const inputChoice& c : inputChoices) {
        // With no cf, no radio is shown on.
        controls.setOn(c.id, cf && cf->optAltInput == c.value);
        controls.paint(p, c.id);
        p.drawText(c.label.x, c.label.y, trText(c.label.text));
    }
}
