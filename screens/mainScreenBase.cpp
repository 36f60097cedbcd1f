/*
 * Runs the unit's main screen from the shared block cf. The constructor builds the buttons from a
 * fixed table of places, then blocks in waitForEngine until the engine is ready, and only after
 * that sets cf->guiRdy. Presses are mapped through that table to notices for mute, format, demo
 * and fader save, or to the cs signal. Two timers drive the screen: the meter timer, started in
 * onShown and stopped in onHidden, and a one-second format-hold timer. Each timer tick also checks
 * the fader and system state. Painting splits into paintStatic's layer and live meter bars, with
 * staticKey deciding when the layer is redrawn.
 */
#include "screens/mainScreenBase.h"

#include "core/blockValue.h"
#include "core/guiColors.h"
#include "core/screenManager.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "core/noticeCatalogue.h"
#include "screens/monitorCon.h"
#include "widgets/controlSet.h"
#include "widgets/formatSelector.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"
#include "widgets/src.h"
#include "widgets/textFit.h"
#include "widgets/vuBars.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <unistd.h>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using paintKit::colour;
using paintKit::role;

namespace {

// The default for sleepMs. It blocks the calling thread rather than yielding to the event loop.
void sleepReal(int ms)
{
    // Casting before multiplying keeps the product in useconds_t, so 1000 ms becomes 1,000,000 µs.
    usleep(useconds_t(ms) * 1000);
}

// What a press can land on, in the order a press is tested.
enum placeId { idDemo, idMute, idMonitor, idMenu, idAutomation, idFader, idFormat };

// One pressable area of the screen. A null caption leaves the button's text empty, and the format
// buttons get their text from cf at paint time.
struct place {
    int id;             // idFormat + i for format button i
    QRect rect;
    const char* caption;
};

// placeAt returns the first entry whose rect holds the press, so where rects overlap the earlier
// entry wins.
const place places[] = {
    {idDemo, QRect(0, 0, 70, 70), nullptr},
    {idMute, centred(730, 170, 120, 50), "Mute"},
    {idMonitor, centred(730, 240, 120, 50), "Monitor"},
    {idMenu, centred(730, 360, 120, 50), "Menu"},
    {idAutomation, centred(730, 300, 120, 50), "Automation"},
    {idFader, QRect(660, 0, 140, 140), nullptr},
    {idFormat + 0, centred(50, 450, 95, 50), nullptr},
    {idFormat + 1, centred(150, 450, 95, 50), nullptr},
    {idFormat + 2, centred(250, 450, 95, 50), nullptr},
    {idFormat + 3, centred(350, 450, 95, 50), nullptr},
    {idFormat + 4, centred(450, 450, 95, 50), nullptr},
    {idFormat + 5, centred(550, 450, 95, 50), nullptr},
    {idFormat + 6, centred(650, 450, 95, 50), nullptr},
    {idFormat + 7, centred(750, 450, 95, 50), nullptr},
};

// An unknown id falls back to the demo corner, places[0], so a lookup always returns a place.
const place& placeOf(int id)
{
    for (const place& p : places)
        if (p.id == id)
            return p;
    return places[0];
}

// The place a press at pos lands on, -1 for none.
int placeAt(const QPoint& pos)
{
    // The search runs in table order, and the first rect containing the point decides.
    for (const place& p : places)
        if (p.rect.contains(pos))
            return p.id;
    // mousePressEvent drops -1 in its default branch because it is below idFormat.
    return -1;
}

// The button of a place, with its caption.
std::unique_ptr<lwButton> buttonOf(int id)
{
    // The place rect serves for both the button's position and its final rect.
    const QRect r = placeOf(id).rect;
    // QRect::center() rounds down on an inclusive right edge. A rect from x 670 with width 120 has
    // right 789 and centre 729, so the button is built at 730.
    auto b = std::make_unique<lwButton>(r.center().x() + 1, r.center().y() + 1, r.width(), r.height());
    b->rect = r;
    // For the demo, fader and format places the caption is null.
    b->setText(placeOf(id).caption);
    return b;
}

// The status grid: 7 cells a row, the first row 17 high, the others 33.
constexpr int cellColumns = 7;
// Maps cell k, from 0 to 20, to column k % 7 and row k / 7. For k = 9 that is column 2, row 1,
// giving x 200, y 19 and height 33. Rows step 15 pixels while cells are 17 or 33 high, so a lower
// cell's box reaches over the row beneath it.
constexpr QRect cellRect(int k)
{
    return QRect(90 * (k % cellColumns) + 20, 15 * (k / cellColumns) + 4, 90, k < cellColumns ? 17 : 33);
}

// Fixed boxes of the painting.
constexpr QRect stripRect(QPoint(0, 420), QPoint(799, 479));
constexpr QRect columnRect(QPoint(660, 140), QPoint(1459, 559));
constexpr QRect devMachineRect(QPoint(665, 200), QPoint(794, 229));
constexpr QRect statusArea(QPoint(0, 0), QPoint(659, 54));
constexpr QRectF alertBadge(480, 390, 155, 25);
constexpr QRectF tempAlertBox(100, 100, 480, 220);

constexpr int holdMs = 1000;        // format button held: save the fader for the format
constexpr int firstVuMs = 500;
constexpr int nextVuMs = 50;
constexpr int vuPollMs = 10;
// With vuPollMs, readMeters waits at most 100 × 10 ms, about one second, for the engine.
constexpr int vuPolls = 100;
constexpr int demoGapMs = 450;
constexpr int faderGapMs = 500;

// Number at the start of a text, 0 when there is none.
int leadingNumber(const std::string& s)
{
    // strtol gives 0 when the text has no leading digits, so "7abc" gives 7 and "abc" gives 0.
    long v = strtol(s.c_str(), nullptr, 10);
    // long can be wider than int, so out-of-range values are clamped rather than truncated.
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

} // namespace

// waitForEngine and readMeters sleep only through this pointer, so assigning it changes how both
// wait.
void (*mainScreenBase::sleepMs)(int) = sleepReal;

// Packs the theme colours in the field order of look. When the look is not themed, buttonText is
// an invalid QColor, and the constructor then leaves each button's own text colour alone.
mainScreenBase::look mainScreenBase::lookFrom(const GuiColors& c, int radius, bool themed)
{
    return {
        radius,
        c.mainButtonTop, c.mainButtonBottom,
        c.mainButtonOnTop, c.mainButtonOnBottom,
        c.mainMuteButtonOnTop, c.mainMuteButtonOnBottom,
        // The muted Monitor button keeps the fixed red in every theme.
        paintKit::top(paintKit::look::mute), paintKit::bottom(paintKit::look::mute),
        themed ? c.mainButtonText : QColor(),
        c.mainFmtButBackgroundTop, c.mainFmtButBackgroundBottom,
        c.mainRightButBackgroundTop, c.mainRightButBackgroundBottom,
        c.mainFaderBackground,
        c.mainStatusArea,
        c.mainGeneralText,
        c.mainGeneralTextHilite,
        themed,
    };
}

// Order matters here: the buttons and meters are built, then waitForEngine blocks, and only then
// is cf->guiRdy raised.
mainScreenBase::mainScreenBase(const look& l, QWidget* parent)
    : zkInput(parent), faderArea(placeOf(idFader).rect), lk(l)

{
    // Shown: follow the engine and take the knob, but no repaint of its own
    // (the show paints); the meter handshake starts in onShown().
    cycle.refreshOnShow = false;
    offsetArrows(0, 95);
    setFocusPolicy(Qt::ClickFocus);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(paintKit::mainBackground()));
    setPalette(pal);
    // Every paint covers its rectangle from the static layer first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(800, 480);

    // Each button is positioned by its place, so the hit rects and drawn buttons share one source.
    muteButton = buttonOf(idMute);
    monitorButton = buttonOf(idMonitor);
    autButton = buttonOf(idAutomation);
    menuButton = buttonOf(idMenu);
    for (int i = 0; i < 8; ++i) {
        fmtButton[i] = buttonOf(idFormat + i);
        // A long name wraps at its size; it is never cut.
        fmtButton[i]->fitMargin = 3;
        fmtButton[i]->wrapWhole = true;
    }
    // Applies the radius and colours to all twelve buttons: four on the right and eight format
    // buttons.
    for (lwButton* b : buttons()) {
        b->radius = lk.radius;
        b->setColor(lk.buttonTop, lk.buttonBottom);
        if (lk.buttonText.isValid())
            b->setTextColor(lk.buttonText);
    }

    // Given this as its Qt parent, so the widget tree deletes it.
    monitorPopup = new monitorCon(this);
    meters = std::make_unique<vuBars>(QPoint(0, 60));

    // Twenty-one cells make three rows of cellColumns.
    for (int k = 0; k < 21; ++k)
        cellRects[k] = cellRect(k);

    // May loop forever, since waitForEngine has no timeout.
    waitForEngine();
    // -1 makes the first timer tick see a change and repaint the fader area, unless cf->fader
    // itself is -1.
    lastFader = -1;
    lastDemoTap = 0;
    demoTaps = 0;
    cf->guiRdy = 1;
    lastSystemOk = 0;
    loadLogo();
}

mainScreenBase::~mainScreenBase() = default;

// Right-hand buttons first, then format buttons 0 to 7. The pointers stay owned by the unique_ptr
// members.
std::vector<lwButton*> mainScreenBase::buttons() const
{
    std::vector<lwButton*> all = {muteButton.get(), monitorButton.get(), autButton.get(), menuButton.get()};
    for (const auto& b : fmtButton)
        all.push_back(b.get());
    return all;
}

void mainScreenBase::waitForEngine()
{
    // The loop continues while the engine is either not ready or still running, logging and
    // sleeping one second per pass.
    while (cf->mgrRdy == 0 || cf->mgrRunning != 0) {
        printf("gui sleeping mgrRdy=%d mgrRunning=%d\n", cf->mgrRdy, cf->mgrRunning);
        fflush(stdout);
        sleepMs(1000);
    }
}

void mainScreenBase::loadLogo()
{
    const char* path = utilImageFile("zk47l.png");
    // An empty path, or an image that fails to load, leaves logo as a null pixmap.
    if (!*path)
        return;
    QImage pic(QString::fromLocal8Bit(path));
    if (pic.isNull())
        return;
    QImage faded(pic.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(colour(role::clear));
    QPainter p(&faded);
    // Source mode copies the picture, alpha included, over the cleared image.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, pic);
    // DestinationIn scales every pixel's alpha by the alpha of logoFade, so the logo comes out
    // faded by that amount.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(faded.rect(), colour(role::logoFade));
    p.end();
    logo = QPixmap::fromImage(faded);
}

QString mainScreenBase::trText(const char* text) const
{
    return QCoreApplication::translate(trContext(), text);
}

void mainScreenBase::changed()
{
    // The saver is re-applied only when its time or mode differs from the values remembered in ssT
    // and ssM.
    if (cf->ssTime != ssT || cf->ssMode != ssM) {
        if (sm)
            sm->setSsTime();
        ssT = cf->ssTime;
        ssM = cf->ssMode;
    }
    refresh();
}

// The meter timer changes its interval after the first reading, so it is
// the screen's own; the cycle starts and stops it.
void mainScreenBase::onShown()
{
    // Killing any running timer first keeps a repeated show from leaving two meter timers alive.
    if (vuTimer)
        killTimer(vuTimer);
    vuTimer = startTimer(firstVuMs);
    vuInterval = firstVuMs;
    notices::sendOnLink(notices::readVu);
}

void mainScreenBase::onHidden()
{
    if (vuTimer)
        killTimer(vuTimer);
    vuTimer = 0;
    vuInterval = 0;
}

// The hold timer is handled alone and returns. Every other timer event also runs the fader, system
// and saver checks below.
void mainScreenBase::timerEvent(QTimerEvent* e)
{
    // A hold that fires means the format button stayed pressed for holdMs without a release.
    if (fmtHoldTimer && e->timerId() == fmtHoldTimer) {
        killTimer(fmtHoldTimer);
        fmtHoldTimer = 0;
        notices::sendOnLink(notices::faderFmtSave);
        return;
    }
    if (cf->fader != lastFader) {
        lastFader = cf->fader;
        // Only the fader box is repainted, which paintEvent recognises by its exact rect.
        refresh(faderArea);
    }
    if (cf->systemOk != lastSystemOk) {
        if (sm)
            sm->setSsTime();
        lastSystemOk = cf->systemOk;
        refresh();
    }
    // While the system is not OK, re-applying the saver interval every
    // 100 ticks keeps the screen saver off.
    if (cf->systemOk == 0) {
        // okTicks cycles from 0 to 99, and setSsTime runs whenever it was 0: on the first not-OK
        // tick, then every 100th.
        const int n = okTicks;
        okTicks = (n + 1) % 100;
        if (n == 0 && sm)
            sm->setSsTime();
    }
    if (vuTimer && e->timerId() == vuTimer) {
        readMeters();
        // readMeters sets vuPhase to 1 after each reading, so each reading restarts the meter
        // timer at nextVuMs. If readMeters returns early, the interval is left as it was.
        if (vuPhase == 1) {
            killTimer(vuTimer);
            vuTimer = startTimer(nextVuMs);
            vuInterval = nextVuMs;
            vuPhase = 2;
        }
    }
}

// One meter reading: the engine fills the levels and sets cf.vuReady.
void mainScreenBase::readMeters()
{
    // vuReady still being zero means the previous request is unanswered, so no new one is sent.
    if (!cf->vuEnable || !cf->vuReady)
        return;
    // It is cleared before the request so the wait below sees only the engine's fresh set.
    cf->vuReady = 0;
    notices::send(notices::readVu);
    for (int polls = 0; !cf->vuReady;) {
        sleepMs(vuPollMs);
        // On timeout the loop logs and stops, and the bars still repaint with whatever levels the
        // block holds.
        if (++polls == vuPolls) {
            puts("lost vu reading");
            fflush(stdout);
            break;
        }
    }
    refresh(meters->barRect);
    vuPhase = 1;
    qtVncDisableHextile(cf->vncDisableHextile);
}

void mainScreenBase::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    printf("main mouse %d,%d\n", pos.x(), pos.y());
    // When mouseHandler reports the press as handled, the place table is not consulted.
    if (mouseHandler(e))
        return;
    puts("press");
    e->accept();
    const int id = placeAt(pos);
    switch (id) {
    case idDemo: demoTap(); break;
    case idMute: doMute(); break;
    case idMonitor: monitorPopup->enable(); break;
    case idMenu: emit cs(2); break;
    case idAutomation: emit cs(1); break;
    case idFader: faderTap(); break;
    default:
        if (id < idFormat)
            break;
        // With the pop-up on, the last button opens the format selector.
        if (cf->enableFmtPopup && id == idFormat + 7)
            new formatSelector(window());   // shows itself, deletes itself
        else
            formatTap(id - idFormat);
    }
}

void mainScreenBase::mouseReleaseEvent(QMouseEvent*)
{
    puts("mouse release");
    // A release before holdMs cancels the pending fader save.
    if (fmtHoldTimer) {
        killTimer(fmtHoldTimer);
        fmtHoldTimer = 0;
    }
}

// Three taps in the corner with gaps of at most 450 ms play the meter demo.
void mainScreenBase::demoTap()
{
    // Worked trace: taps at 0, 300 and 700 ms after a long gap count 0, 1 and 2, and the third tap
    // plays the demo. A gap above 450 ms, or a clock that runs backwards, restarts the count at 0.
    // Exactly 450 ms still counts.
    const int64_t now = zkKnob::nowMs();
    const int64_t d = now - lastDemoTap;
    demoTaps = (d > demoGapMs || d < 0) ? 0 : demoTaps + 1;
    lastDemoTap = now;
    if (demoTaps >= 2) {
        demoTaps = 0;
        puts("DEMO");
        notices::set(notices::demo, "PLAY /qmx/lib/demovu.txt");
    }
}

// A double tap on the fader shows or hides the knob arrows.
void mainScreenBase::faderTap()
{
    // Two taps less than 500 ms apart toggle the arrows. lastFaderTap moves on every tap, so a
    // quick third tap toggles them back.
    const int64_t now = zkKnob::nowMs();
    const int64_t d = now - lastFaderTap;
    if (d >= 0 && d < faderGapMs) {
        st.arrowsShown = st.arrowsShown == 0 ? 1 : 0;
        refresh();
    }
    lastFaderTap = now;
}

void mainScreenBase::formatTap(int i)
{
    // An empty button name sends no format, yet the hold timer below still starts, so a one-second
    // hold still sends faderFmtSave.
    const std::string name = fieldText(cf->fmtButtons[i]);
    if (!name.empty()) {
        notices::commitText(notices::format, name.c_str());
        refresh();
    }
    if (fmtHoldTimer)
        killTimer(fmtHoldTimer);
    // Restarting replaces any earlier hold, so only the latest pressed button counts.
    fmtHoldTimer = startTimer(holdMs);
}

void mainScreenBase::keyEvent(int, int ch)
{
    if (ch != 'M')
        return;
    // Commits the inverse of the mute state currently in cf, so any nonzero value becomes 0.
    notices::commit(notices::muted, cf->muted == 0 ? 1 : 0);
}

void mainScreenBase::doMute()
{
    // The touch Mute button takes the same path as the 'M' key.
    keyEvent(0, 'M');
    refresh();
}

bool mainScreenBase::roomCorrectionShown() const
{
    return cf->modelCode != 22;
}

// ---- painting ----
//
// A full paint draws everything but the meter bars into the static layer,
// which is drawn again only when the theme or what the screen shows
// changes; the bars (and the diagnostics over them) are drawn live on top.
// The meter paint copies the bar area from the layer without asking
// whether it is stale: the layer there holds only the grid.

void mainScreenBase::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // With the power off, only the background is filled and lastPaint records that nothing was
    // drawn.
    if (cf->power == 0) {
        lastPaint = paintNone;
        p.fillRect(e->rect(), palette().window());
        return;
    }
    // Only a paint whose rect equals faderArea exactly takes this short path. A rect merged from
    // several refreshes falls through to the full paint.
    if (e->rect() == faderArea) {
        lastPaint = paintFader;
        drawStatic(p, faderArea);
        return;
    }
    if (e->rect() == meters->barRect) {
        lastPaint = paintMeters;
        drawStatic(p, meters->barRect, false);
        meters->drawLive(&p);
        // The over-temperature box is drawn only in meter paints, so its blink advances once per
        // meter refresh.
        tempAlert(&p);
        if (cf->invalidConfig) {
            paintKit::setFont(p, 24);
            p.setPen(colour(role::notice));
            p.drawText(50, 180, trText("Invalid System Configuration, Audio Disabled"));
        }
    } else {
        lastPaint = paintFull;
        drawStatic(p, e->rect());
        meters->drawLive(&p);
    }
    p.end();
    // The base class paints after this one, over everything drawn here.
    zkInput::paintEvent(e);
}

// What the layer shows: the theme (the base follows it) and the block,
// less the readings that the meters and the analyser draw live.
QByteArray mainScreenBase::staticKey() const
{
    // Zeroing the two live ranges means a changed meter or analyser reading leaves the key
    // unchanged. Each range spans every field declared between its two ends.
    QByteArray key(reinterpret_cast<const char*>(cf), sizeof *cf);
    auto live = [&key](size_t from, size_t end) { memset(key.data() + from, 0, end - from); };
    live(offsetof(SharedConfig, vuLevels), offsetof(SharedConfig, vuReady) + sizeof cf->vuReady);
    live(offsetof(SharedConfig, rtaBands), offsetof(SharedConfig, rtaLevel) + sizeof cf->rtaLevel);
    return key;
}

void mainScreenBase::paintStatic(QPainter& p)
{
    // The backgrounds come first, so the buttons and text drawn after them sit on top.
    QLinearGradient strip(0, 420, 800, 480);
    strip.setColorAt(0, lk.stripTop);
    strip.setColorAt(1, lk.stripBottom);
    p.setBrush(strip);
    p.drawRect(stripRect);
    QLinearGradient column(660, 140, 800, 400);
    column.setColorAt(0, lk.rightTop);
    column.setColorAt(1, lk.rightBottom);
    p.setBrush(column);
    p.drawRect(columnRect);
    p.setBrush(lk.faderBackground);
    p.drawRect(faderArea);

    paintFormatButtons(p);
    paintRightButtons(p);
    if (cf->devMachine) {
        paintKit::setFont(p, 18, true);
        p.setPen(colour(role::highlight));
        p.setBrush(colour(role::alarm));
        p.drawRect(devMachineRect);
        p.drawText(devMachineRect.left() + 3, devMachineRect.bottom() - 9, "DevMachine");
    }
    paintStatusGrid(p);
    drawFaderArea(&p);
    meters->drawStill(&p, true);
    paintFooter(p);
}

void mainScreenBase::paintFormatButtons(QPainter& p)
{
    paintKit::setFont(p, 17);
    p.setPen(colour(role::caption));
    // With the pop-up enabled, only seven buttons show names and the eighth becomes "<More>".
    const int n = cf->enableFmtPopup ? 7 : 8;
    const std::string current = fieldText(cf->format);
    // The lock is held while all the names are read from cf and copied into the buttons, including
    // the "<More>" button.
    pthread_mutex_lock(&st.namesLock);
    for (int i = 0; i < n; ++i) {
        const std::string name = fieldText(cf->fmtButtons[i]);
        fmtButton[i]->text = QString::fromLatin1(name.c_str());
        // Every button whose name equals the current format is lit, duplicates included. An empty
        // current format lights none.
        if (!current.empty() && current == name)
            fmtButton[i]->setColor(lk.buttonOnTop, lk.buttonOnBottom);
        else
            fmtButton[i]->setColor(lk.buttonTop, lk.buttonBottom);
        fmtButton[i]->draw(&p);
    }
    if (n == 7) {
        fmtButton[7]->setColor(lk.buttonTop, lk.buttonBottom);
        fmtButton[7]->setText("<More>");
        fmtButton[7]->draw(&p);
    }
    pthread_mutex_unlock(&st.namesLock);
}

void mainScreenBase::paintRightButtons(QPainter& p)
{
    paintKit::setFont(p, 18);
    if (cf->monitorMute) {
        monitorButton->setColor(lk.monitorOnTop, lk.monitorOnBottom);
        p.setPen(colour(role::highlight));
    } else {
        monitorButton->setColor(lk.buttonTop, lk.buttonBottom);
        p.setPen(colour(role::caption));
    }
    monitorButton->draw(&p);
    // The pen is reset so Automation and Menu use the caption colour whatever Monitor set.
    p.setPen(colour(role::caption));
    autButton->draw(&p);
    menuButton->draw(&p);
    if (cf->muted) {
        muteButton->setColor(lk.muteOnTop, lk.muteOnBottom);
        muteButton->setText("Muted");
        p.setPen(colour(role::highlight));
    } else {
        muteButton->setColor(lk.buttonTop, lk.buttonBottom);
        muteButton->setText("Mute");
    }
    muteButton->draw(&p);
}

void mainScreenBase::cellText(QPainter& p, int cell, const QString& text, int flags)
{
    // A text longer than its cell wraps inside the cell's width, short of
    // the next cell, and may run below it; nothing is cut.
    if (!(flags & Qt::AlignHorizontal_Mask))
        flags |= Qt::AlignLeft;
    // The right edge is pulled in by cellGap, and AlignTop is always added to the flags.
    textFit::drawWrapped(&p, cellRects[cell].adjusted(0, 0, -cellGap, 0), flags | Qt::AlignTop, text);
}

void mainScreenBase::paintStatusGrid(QPainter& p)
{
    p.setPen(colour(role::caption));
    p.setBrush(lk.statusArea);
    p.drawRect(statusArea);
    // The logo may be null here when loadLogo failed.
    if (cf->modelCode == 22)
        p.drawPixmap(380, 10, logo);

    paintKit::setFont(p, 13);
    p.setPen(lk.labelText);
    const char* labels[4] = {"Format:", "EQ:", "Profile:", "Source:"};
    for (int c = 0; c < 4; ++c)
        cellText(p, c, labels[c]);
    if (roomCorrectionShown())
        cellText(p, 4, cf->diracVersion == 2 ? "Dirac2" : "Dirac");

    paintKit::setFont(p, 14);
    p.setPen(lk.valueText);
    cellText(p, 7, QString::fromLatin1(fieldText(cf->format).c_str()));
    cellText(p, 8, QString::fromLatin1(fieldText(cf->eqSet).c_str()));
    cellText(p, 9, QString::fromLatin1(fieldText(cf->profile).c_str()));
    cellText(p, 10, src::srcIdToTxt(cf->source));
    const int s = cf->source;
    // Input info is shown only while digital lock holds, for sources 9 to 13, or for source 14
    // with HDMI audio present.
    if (cf->digLock && ((s == 14 && cf->hdmiAudioPresent) || (s >= 9 && s <= 13)))
        p.drawText(inputInfoRect, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip,
                   QString::fromLatin1(fieldText(cf->inputInfo).c_str()));
    paintInputStatus(p);
    paintRoomCorrection(p);

    if (cf->faderModeFmt) {
        p.setPen(colour(role::dim));
        cellText(p, 5, "Fmt Fdr");
        p.setPen(colour(role::highlight));
        // The offset is in tenths, so 25 shows as "2.5".
        cellText(p, 12, QString::asprintf("%3.1f", double(cf->fmtFaderOffset) / 10));
    }
    // The trim takes the pen that the items before it left.
    if (cf->fmtTrim)
        p.drawText(cellRects[13].adjusted(0, 0, 10, 0),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
                   QString::asprintf("FmtTrm %3.1f", double(notices::value(notices::fmtTrim)) / 10));
}

void mainScreenBase::paintInputStatus(QPainter& p)
{
    const int s = cf->source;
    if (cf->digitalSource == 0) {
        if (s == 5)
            cellText(p, 6, QString::asprintf("Projector%d", blockValue::clamp(cf->proj, -1, 1) + 1));
        if ((cf->micPower && s >= 2 && s <= 4) || cf->rtaMicPower) {
            p.setPen(colour(role::alarm));
            // This is drawn into the same cell 6 after any projector text.
            cellText(p, 6, "MICPWR");
        }
        return;
    }
    struct inputState {
        const char* text;
        role shade;
    };
    // Conditions are checked in order: no lock, then source 14 without HDMI audio, then locked.
    const inputState state = !cf->digLock                         ? inputState{"Dig NoLock", role::alarm}
                             : s == 14 && !cf->hdmiAudioPresent ? inputState{"No Audio", role::highlight}
                                                                : inputState{"Dig Lock", role::good};
    // A themed look drops the state colour and right-aligns the text in the value colour.
    if (lk.themedStatus) {
        p.setPen(lk.valueText);
        cellText(p, 6, state.text, Qt::AlignRight);
    } else {
        p.setPen(colour(state.shade));
        cellText(p, 6, state.text);
    }

}

void mainScreenBase::paintRoomCorrection(QPainter& p)
{
    // Direct mode takes cell 11 whatever the model, before the model check below.
    if (cf->directModeActive) {
        p.setPen(colour(role::alarm));
        cellText(p, 11, "Direct\nMode");
        return;
    }
    if (!roomCorrectionShown())
        return;
    const bool on = cf->diracEnable != 0;
    if (lk.themedStatus)
        p.setPen(lk.valueText);
    else
        p.setPen(on ? colour(role::good) : colour(role::highlight));
    const std::string coef = fieldText(cf->diracCoef);
    QString text = "Off";
    if (on)
        text = cf->diracVersion == 2 ? QString::asprintf("Slot %d", leadingNumber(coef))
                                     : QString::fromLatin1(coef.c_str());
    cellText(p, 11, text);
}

void mainScreenBase::paintFooter(QPainter& p)
{
    paintKit::setFont(p, 20);
    p.setPen(colour(role::screenName));
    p.drawText(50, 410, QString::fromLatin1(fieldText(cf->screenName).c_str()));
    if (cf->systemOk == 0) {
        paintKit::setFont(p, 12);
        p.setPen(QPen(colour(role::highlight), 0));
        p.setBrush(colour(role::alarm));
        p.drawRoundedRect(alertBadge, 12, 12);
        // The HDMI blocked text below is drawn at the same point, over this one when both apply.
        p.drawText(490, 408, trText("Alert! Check Info Page"));
    }
    drawBuildLabel(&p);
    if (cf->debugOverlay)
        for (int i = 0; i < 8; ++i)
            p.drawText(70 * i + 65, 410,
                       std::isfinite(cf->diagFloats[i]) ? QString::asprintf("%3.1f", double(cf->diagFloats[i]))
                                                        : QStringLiteral("-"));
    if (cf->hdmiOutBlocked) {
        paintKit::setFont(p, 12);
        p.setPen(QPen(colour(role::alarm), 0));
        p.drawText(490, 408, trText("HDMI Output Blocked (HDCP)"));
    }
    drawLastItems(&p);
}

void mainScreenBase::tempAlert(QPainter* p)
{
    // Any one of the three temperatures at 60 or above raises the alert.
    if (cf->tempMain < 60 && cf->tempSecond < 60 && cf->tempK615 < 60)
        return;
    const int k = blinkCount;
    // blinkCount cycles from 0 to 19 and advances only while hot. The box shows when the old count
    // is 11 to 19, nine paints out of twenty.
    blinkCount = (k + 1) % 20;
    if (k <= 10)
        return;
    p->setBrush(colour(role::alarm));
    p->drawRoundedRect(tempAlertBox, 40, 40);
    p->setPen(colour(role::highlight));
    QFont f = p->font();
    f.setPixelSize(55);
    p->setFont(f);
    p->drawText(240, 200, "ALERT!");
    f.setPixelSize(30);
    p->setFont(f);
    p->drawText(170, 260, "Unit Over-Temperature");
}
