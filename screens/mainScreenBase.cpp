#include "screens/mainScreenBase.h"

#include "core/guiColors.h"
#include "core/screenManager.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "core/noticeCatalogue.h"
#include "screens/monitorCon.h"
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
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void sleepReal(int ms)
{
    usleep(useconds_t(ms) * 1000);
}

// The right-hand buttons: caption, centre and size.
struct buttonPlace {
    const char* caption;
    int cx, cy, w, h;
};
const buttonPlace rightButtons[4] = {
    {"Mute", 730, 170, 120, 50},
    {"Monitor", 730, 240, 120, 50},
    {"Automation", 730, 300, 120, 50},
    {"Menu", 730, 360, 120, 50},
};

constexpr int holdMs = 1000;        // format button held: save the fader for the format
constexpr int firstVuMs = 500;
constexpr int nextVuMs = 50;
constexpr int vuPollMs = 10;
constexpr int vuPolls = 100;
constexpr int demoGapMs = 450;
constexpr int faderGapMs = 500;

// Number at the start of a text, 0 when there is none.
int leadingNumber(const std::string& s)
{
    long v = strtol(s.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

} // namespace

void (*mainScreenBase::sleepMs)(int) = sleepReal;

mainScreenBase::look mainScreenBase::lookFrom(const GuiColors& c, int radius, bool themed)
{
    return {
        radius,
        c.mainButtonTop, c.mainButtonBottom,
        c.mainButtonOnTop, c.mainButtonOnBottom,
        c.mainMuteButtonOnTop, c.mainMuteButtonOnBottom,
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

mainScreenBase::mainScreenBase(const look& l, QWidget* parent) : zkInput(parent), lk(l)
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

    lwButton** right[4] = {&muteButton, &monitorButton, &autButton, &menuButton};
    for (int i = 0; i < 4; ++i) {
        const buttonPlace& b = rightButtons[i];
        *right[i] = new lwButton(b.cx, b.cy, b.w, b.h);
        (*right[i])->setText(b.caption);
    }
    for (int i = 0; i < 8; ++i)
        fmtButton[i] = new lwButton(100 * i + 50, 450, 95, 50);
    for (lwButton* b : fmtButton) {
        b->radius = lk.radius;
        b->fitMargin = 3;
    }
    for (lwButton** b : right)
        (*b)->radius = lk.radius;
    for (lwButton* b : {muteButton, monitorButton, autButton, menuButton, fmtButton[0],
                        fmtButton[1], fmtButton[2], fmtButton[3], fmtButton[4], fmtButton[5],
                        fmtButton[6], fmtButton[7]}) {
        b->setColor(lk.buttonTop, lk.buttonBottom);
        if (lk.buttonText.isValid())
            b->setTextColor(lk.buttonText);
    }

    monitorPopup = new monitorCon(this);
    meters = new vuBars(QPoint(0, 60));

    for (int k = 0; k < 21; ++k) {
        int r = k / 7, c = k % 7;
        cellRects[k] = QRect(90 * c + 20, 15 * r + 4, 90, r == 0 ? 17 : 33);
    }

    waitForEngine();
    lastFader = -1;
    lastDemoTap = 0;
    demoTaps = 0;
    cf->guiRdy = 1;
    lastSystemOk = 0;
    loadLogo();
}

mainScreenBase::~mainScreenBase()
{
    for (lwButton* b : fmtButton)
        delete b;
    delete muteButton;
    delete monitorButton;
    delete autButton;
    delete menuButton;
    delete meters;
}

void mainScreenBase::waitForEngine()
{
    while (cf->mgrRdy == 0 || cf->mgrRunning != 0) {
        printf("gui sleeping mgrRdy=%d mgrRunning=%d\n", cf->mgrRdy, cf->mgrRunning);
        fflush(stdout);
        sleepMs(1000);
    }
}

void mainScreenBase::loadLogo()
{
    const char* path = utilImageFile("zk47l.png");
    if (!*path)
        return;
    QImage pic(QString::fromLocal8Bit(path));
    if (pic.isNull())
        return;
    QImage faded(pic.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter p(&faded);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, pic);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(faded.rect(), QColor(0, 0, 0, 50));
    p.end();
    logo = QPixmap::fromImage(faded);
}

QString mainScreenBase::trText(const char* text) const
{
    return QCoreApplication::translate(trContext(), text);
}

void mainScreenBase::changed()
{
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

void mainScreenBase::timerEvent(QTimerEvent* e)
{
    if (fmtHoldTimer && e->timerId() == fmtHoldTimer) {
        killTimer(fmtHoldTimer);
        fmtHoldTimer = 0;
        notices::sendOnLink(notices::faderFmtSave);
        return;
    }
    if (cf->fader != lastFader) {
        lastFader = cf->fader;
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
        const int n = okTicks;
        okTicks = (n + 1) % 100;
        if (n == 0 && sm)
            sm->setSsTime();
    }
    if (vuTimer && e->timerId() == vuTimer) {
        readMeters();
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
    if (!cf->vuEnable || !cf->vuReady)
        return;
    cf->vuReady = 0;
    notices::send(notices::readVu);
    for (int polls = 0; !cf->vuReady;) {
        sleepMs(vuPollMs);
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
    if (mouseHandler(e))
        return;
    puts("press");
    e->accept();
    const bool popup = cf->enableFmtPopup != 0;
    if (demoRect.contains(pos)) {
        demoTap();
    } else if (muteButton->rect.contains(pos)) {
        doMute();
    } else if (monitorButton->rect.contains(pos)) {
        monitorPopup->enable();
    } else if (menuButton->rect.contains(pos)) {
        emit cs(2);
    } else if (autButton->rect.contains(pos)) {
        emit cs(1);
    } else if (faderArea.contains(pos)) {
        faderTap();
    } else {
        for (int i = 0; i < (popup ? 7 : 8); ++i) {
            if (fmtButton[i]->rect.contains(pos)) {
                formatTap(i);
                return;
            }
        }
        if (popup && fmtButton[7]->rect.contains(pos))
            new formatSelector(window());   // shows itself, deletes itself
    }
}

void mainScreenBase::mouseReleaseEvent(QMouseEvent*)
{
    puts("mouse release");
    if (fmtHoldTimer) {
        killTimer(fmtHoldTimer);
        fmtHoldTimer = 0;
    }
}

// Three taps in the corner with gaps of at most 450 ms play the meter demo.
void mainScreenBase::demoTap()
{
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
    const std::string name = fieldText(cf->fmtButtons[i]);
    if (!name.empty()) {
        notices::commitText(notices::format, name.c_str());
        refresh();
    }
    if (fmtHoldTimer)
        killTimer(fmtHoldTimer);
    fmtHoldTimer = startTimer(holdMs);
}

void mainScreenBase::keyEvent(int, int ch)
{
    if (ch != 'M')
        return;
    notices::commit(notices::muted, cf->muted == 0 ? 1 : 0);
}

void mainScreenBase::doMute()
{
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
    if (cf->power == 0) {
        lastPaint = paintNone;
        p.fillRect(e->rect(), palette().window());
        return;
    }
    if (e->rect() == faderArea) {
        lastPaint = paintFader;
        drawStatic(p, faderArea);
        return;
    }
    if (e->rect() == meters->barRect) {
        lastPaint = paintMeters;
        drawStatic(p, meters->barRect, false);
        meters->drawLive(&p);
        tempAlert(&p);
        if (cf->invalidConfig) {
            paintKit::setFont(p, 24);
            p.setPen(QColor("orange"));
            p.drawText(50, 180, trText("Invalid System Configuration, Audio Disabled"));
        }
    } else {
        lastPaint = paintFull;
        drawStatic(p, e->rect());
        meters->drawLive(&p);
    }
    p.end();
    zkInput::paintEvent(e);
}

// What the layer shows: the theme (the base follows it) and the block,
// less the readings that the meters and the analyser draw live.
QByteArray mainScreenBase::staticKey() const
{
    QByteArray key(reinterpret_cast<const char*>(cf), sizeof *cf);
    auto live = [&key](size_t from, size_t end) { memset(key.data() + from, 0, end - from); };
    live(offsetof(SharedConfig, vuLevels), offsetof(SharedConfig, vuReady) + sizeof cf->vuReady);
    live(offsetof(SharedConfig, rtaBands), offsetof(SharedConfig, rtaLevel) + sizeof cf->rtaLevel);
    return key;
}

void mainScreenBase::paintStatic(QPainter& p)
{
    QLinearGradient strip(0, 420, 800, 480);
    strip.setColorAt(0, lk.stripTop);
    strip.setColorAt(1, lk.stripBottom);
    p.setBrush(strip);
    p.drawRect(QRect(QPoint(0, 420), QPoint(799, 479)));
    QLinearGradient column(660, 140, 800, 400);
    column.setColorAt(0, lk.rightTop);
    column.setColorAt(1, lk.rightBottom);
    p.setBrush(column);
    p.drawRect(QRect(QPoint(660, 140), QPoint(1459, 559)));
    p.setBrush(lk.faderBackground);
    p.drawRect(faderArea);

    paintFormatButtons(p);
    paintRightButtons(p);
    if (cf->devMachine) {
        paintKit::setFont(p, 18, true);
        p.setPen(Qt::yellow);
        p.setBrush(Qt::red);
        p.drawRect(QRect(QPoint(665, 200), QPoint(794, 229)));
        p.drawText(668, 220, "DevMachine");
    }
    paintStatusGrid(p);
    drawFaderArea(&p);
    meters->drawStill(&p, true);
    paintFooter(p);
}

void mainScreenBase::paintFormatButtons(QPainter& p)
{
    paintKit::setFont(p, 17);
    p.setPen(Qt::black);
    const int n = cf->enableFmtPopup ? 7 : 8;
    const std::string current = fieldText(cf->format);
    pthread_mutex_lock(&st.namesLock);
    for (int i = 0; i < n; ++i) {
        const std::string name = fieldText(cf->fmtButtons[i]);
        fmtButton[i]->text = QString::fromLatin1(name.c_str());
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
        monitorButton->setColor(lk.muteOnTop, lk.muteOnBottom);
        p.setPen(Qt::yellow);
    } else {
        monitorButton->setColor(lk.buttonTop, lk.buttonBottom);
        p.setPen(Qt::black);
    }
    monitorButton->draw(&p);
    p.setPen(Qt::black);
    autButton->draw(&p);
    menuButton->draw(&p);
    if (cf->muted) {
        muteButton->setColor(lk.muteOnTop, lk.muteOnBottom);
        muteButton->setText("Muted");
        p.setPen(Qt::yellow);
    } else {
        muteButton->setColor(lk.buttonTop, lk.buttonBottom);
        muteButton->setText("Mute");
    }
    muteButton->draw(&p);
}

void mainScreenBase::cellText(QPainter& p, int cell, const QString& text, int flags)
{
    if (!flags) {
        // A name longer than its cell gets smaller, then cut; it never runs
        // into the next cell.
        textFit::drawInBox(&p, cellRects[cell].adjusted(0, 0, -cellGap, 0),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        return;
    }
    p.drawText(cellRects[cell], flags, text);
}

void mainScreenBase::paintStatusGrid(QPainter& p)
{
    p.setPen(Qt::black);
    p.setBrush(lk.statusArea);
    p.drawRect(QRect(QPoint(0, 0), QPoint(659, 54)));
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
    if (cf->digLock && ((s == 14 && cf->hdmiAudioPresent) || (s >= 9 && s <= 13)))
        p.drawText(inputInfoRect, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip,
                   QString::fromLatin1(fieldText(cf->inputInfo).c_str()));
    paintInputStatus(p);
    paintRoomCorrection(p);

    if (cf->faderModeFmt) {
        p.setPen(Qt::gray);
        cellText(p, 5, "Fmt Fdr");
        p.setPen(Qt::yellow);
        cellText(p, 12, QString::asprintf("%3.1f", double(cf->fmtFaderOffset) / 10));
    }
    // The trim takes the pen that the items before it left.
    if (cf->fmtTrim)
        p.drawText(cellRects[13].adjusted(0, 0, 10, 0),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
                   QString::asprintf("FmtTrm %3.1f", double(cf->fmtTrim) / 10));
}

void mainScreenBase::paintInputStatus(QPainter& p)
{
    const int s = cf->source;
    if (cf->digitalSource == 0) {
        if (s == 5)
            cellText(p, 6, QString::asprintf("Projector%d", cf->proj + 1));
        if ((cf->micPower && s >= 2 && s <= 4) || cf->rtaMicPower) {
            p.setPen(Qt::red);
            cellText(p, 6, "MICPWR");
        }
        return;
    }
    const char* text;
    Qt::GlobalColor colour;
    if (!cf->digLock) {
        text = "Dig NoLock";
        colour = Qt::red;
    } else if (s == 14 && !cf->hdmiAudioPresent) {
        text = "No Audio";
        colour = Qt::yellow;
    } else {
        text = "Dig Lock";
        colour = Qt::green;
    }
    if (lk.themedStatus) {
        p.setPen(lk.valueText);
        cellText(p, 6, text, Qt::AlignRight);
    } else {
        p.setPen(colour);
        cellText(p, 6, text);
    }
}

void mainScreenBase::paintRoomCorrection(QPainter& p)
{
    if (cf->directModeActive) {
        p.setPen(Qt::red);
        cellText(p, 11, "Direct\nMode");
        return;
    }
    if (!roomCorrectionShown())
        return;
    const bool on = cf->diracEnable != 0;
    if (lk.themedStatus)
        p.setPen(lk.valueText);
    else
        p.setPen(on ? Qt::green : Qt::yellow);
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
    p.setPen(QColor("dodgerblue"));
    p.drawText(50, 410, QString::fromLatin1(fieldText(cf->screenName).c_str()));
    if (cf->systemOk == 0) {
        paintKit::setFont(p, 12);
        p.setPen(QPen(Qt::yellow, 0));
        p.setBrush(Qt::red);
        p.drawRoundedRect(QRectF(480, 390, 155, 25), 12, 12);
        p.drawText(490, 408, "Alert! Check Info Page");
    }
    drawBuildLabel(&p);
    if (cf->debugOverlay)
        for (int i = 0; i < 8; ++i)
            p.drawText(70 * i + 65, 410, QString::asprintf("%3.1f", double(cf->diagFloats[i])));
    if (cf->hdmiOutBlocked) {
        paintKit::setFont(p, 12);
        p.setPen(QPen(Qt::red, 0));
        p.drawText(490, 408, trText("HDMI Output Blocked (HDCP)"));
    }
    drawLastItems(&p);
}

void mainScreenBase::tempAlert(QPainter* p)
{
    if (cf->tempMain < 60 && cf->tempSecond < 60 && cf->tempK615 < 60)
        return;
    const int k = blinkCount;
    blinkCount = (k + 1) % 20;
    if (k <= 10)
        return;
    p->setBrush(Qt::red);
    p->drawRoundedRect(QRectF(100, 100, 480, 220), 40, 40);
    p->setPen(Qt::yellow);
    QFont f = p->font();
    f.setPixelSize(55);
    p->setFont(f);
    p->drawText(240, 200, "ALERT!");
    f.setPixelSize(30);
    p->setFont(f);
    p->drawText(170, 260, "Unit Over-Temperature");
}
