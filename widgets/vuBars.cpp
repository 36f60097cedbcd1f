/*
 * Draws the meter block from cf's fields, with the painter translated to blockRect's corner, so
 * the coordinates below are block-local. draw splits into drawStill (the grid, plus the frame,
 * scale and labels on a full paint) and drawLive (bars, peak markers, clip marks and optional
 * overlays). layOut recomputes the bar pitch and width from the shown channel count before each
 * use. holdUntil keeps each channel's clip-mark deadline across paints and is compared with the
 * replaceable clock nowS.
 */
#include "vuBars.h"

#include "core/zk.h"
#include "core/zkNet.h"
#include "widgets/chanSel.h"
#include "widgets/paintKit.h"
#include "widgets/textFit.h"
#include "widgets/themeColors.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>

namespace {

time_t wallSeconds()
{
    return time(nullptr);
}

// Block y of a level or peak value.
int scaleY(int v)
{
    // Maps a value to a block-local y at 3 px per unit: 0 gives 30, 10 gives 60, and 80 gives 270.
    return 3 * v + 30;
}

void textAt(QPainter* p, int x, int y, const char* fmt, long v)
{
    char buf[32];
    // The text is cut at 31 characters; fmt must take exactly one long.
    snprintf(buf, sizeof buf, fmt, v);
    p->drawText(x, y, QString::fromLatin1(buf));
}

} // namespace

time_t (*vuBars::nowS)() = wallSeconds;

vuBars::vuBars(QPoint o)
    : barRect(QPoint(o.x() + 46, o.y() + 31), QPoint(o.x() + 633, o.y() + 268)),
      blockRect(o.x(), o.y(), 660, 370)
{
    // Without a net connection, nothing is requested.
    if (net)
        net->send("SOURCE");
}

int vuBars::shownChannels(int* out) const
{
    // Clamped to 0..16, so the bit test and the writes into out stay within maxChans. E.g. vuChans
    // 0b101 with 4 channels gives out {0, 2} and returns 2.
    const int chans = std::clamp(int(cf->numChans), 0, maxChans);
    int n = 0;
    for (int i = 0; i < chans; ++i)
        if (cf->vuChans & (1u << i))
            out[n++] = i;
    return n;
}

QString vuBars::label(int i)
{
    if (!cf->vuSourceLabels)
        return QStringLiteral("%1\n%2").arg(i + 1).arg(chanSel::channelName(i));
    return QStringLiteral("%1\n%2").arg(i + 1).arg(chanSel::feedText(i));
}

void vuBars::draw(QPainter* p, QPaintEvent* e)
{
    // Any rect other than exactly barRect, or a null event, repaints the static parts too.
    const bool full = !e || e->rect() != barRect;
    drawStill(p, full);
    drawLive(p);
}

// The scale texts and labels lie below and left of the bars: drawn before
// them, they look the same as drawn after.
void vuBars::drawStill(QPainter* p, bool full)
{
    const GuiColors& t = themeColors();
    p->save();
    p->translate(blockRect.topLeft());
    p->setPen(QPen(t.vuGridDark, 1));
    p->setBrush(Qt::NoBrush);
    for (int y : {90, 150, 210})
        p->drawLine(45, y, 635, y);
    if (full) {
        p->setPen(QPen(t.vuGridLight, 1));
        p->drawRect(QRect(QPoint(45, 29), QPoint(634, 319)));
        p->drawLine(45, 270, 635, 270);
        // layOut runs before drawScale so that the labels use the current pitch.
        layOut();
        drawScale(p);
    }
    p->restore();
}

void vuBars::drawLive(QPainter* p)
{
    p->save();
    p->translate(blockRect.topLeft());
    int shown[maxChans];
    const int n = shownChannels(shown);
    layOut();
    const time_t now = nowS();
    for (int k = 0; k < n; ++k) {
        const int i = shown[k];
        // A state below 2 restarts the hold, so the clip mark stays clipHoldS seconds after the
        // last such reading. As an unsigned value, a negative state never counts.
        if (uint32_t(cf->vuStates[i]) < 2)
            holdUntil[i] = now + clipHoldS;
        // Bars are slotted by display order k from x 70, not by channel number.
        drawBar(pitch * k + 70, p, cf->vuLevels[i], cf->vuStates[i], holdUntil[i] > now);
    }
    if (cf->debugOverlay)
        drawDebug(p);
    if (cf->abMode)
        drawAb(p);
    p->restore();
}

void vuBars::layOut()
{
    int shown[maxChans];
    const int n = shownChannels(shown);
    // At least 8 slots are assumed, so few channels do not spread out: 4 channels give pitch 73
    // and width 35; 16 give pitch 36 and width 21.
    pitch = 590 / std::max(n, 8);
    meterBarWidth = std::min(pitch - 15, 35);
}

void vuBars::drawBar(int centreX, QPainter* p, int level, int peak, int hold)
{
    const GuiColors& t = themeColors();
    const int x = centreX - meterBarWidth / 2;
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    level = std::min(level, bottomValue);
    // Values at or above bottomValue are held at it and then draw nothing.
    peak = std::min(peak, bottomValue);

    if (peak != bottomValue) {
        // Bounded so that a wild value cannot overflow; above 30 it is held.
        const int m = std::max(3 * std::max(peak, -bottomValue) + 29, 30);
        p->setBrush(t.vuPeak);
        p->drawRect(QRect(QPoint(x + 3, m), QPoint(x + meterBarWidth - 4, m + 1)));
    }

    QLinearGradient g(blockRect.left(), blockRect.top() + 30, 0, blockRect.top() + 272);
    g.setColorAt(0, t.vuBarHi);
    g.setColorAt(0.2, t.vuBarMid);
    g.setColorAt(0.7, t.vuBarLo);
    if (level != bottomValue) {
        // A level above the scale draws above it, but not past the block.
        const int top = scaleY(std::max(level, -10));
        p->setBrush(g);
        p->drawRect(QRect(QPoint(x, top), QPoint(x + meterBarWidth - 1, 269)));
    }

    if (hold) {
        p->setBrush(t.vuClip);
        // The clip mark is a 3 px strip at the top of the bar area.
        p->drawRect(QRect(QPoint(x, 31), QPoint(x + meterBarWidth - 1, 33)));
    }
}

namespace {

// The meters' texts are in the application font at a pixel size, whatever
// font the screen's painter was left with (the fader's digits, say).
QFont ownFont(int px)
{
    QFont f = QApplication::font();
    f.setPixelSize(px);
    f.setWeight(QFont::Normal);
    f.setStretch(QFont::Unstretched);
    return f;
}

} // namespace

void vuBars::drawScale(QPainter* p)
{
    const GuiColors& t = themeColors();
    p->setRenderHint(QPainter::Antialiasing);
    // The scale marks are 60 px apart, matching the grid lines at 90, 150 and 210.
    p->setFont(ownFont(15));
    p->setPen(QPen(t.vuGeneralTextHilite, 1));
    const char* marks[] = {"20", "10", "0dB", "-10", "-20"};
    for (int m = 0; m < 5; ++m)
        p->drawText(10, 33 + 60 * m, QString::fromLatin1(marks[m]));

    int shown[maxChans];
    const int n = shownChannels(shown);
    for (int k = 0; k < n; ++k) {
        const int i = shown[k];
        // A set bit in vuLabelBits gives the plain text colour; a clear bit gives the highlight
        // colour.
        p->setPen(QPen(cf->vuLabelBits & (1u << i) ? t.vuGeneralText : t.vuGeneralTextHilite, 1));
        // Each label box is one pitch wide, centred on its bar at 70 + pitch*k, and 35 px tall
        // below the frame.
        textFit::drawInBox(p, QRect(pitch * k - pitch / 2 + 70, 280, pitch, 35), 0x84, label(i));
    }
}

void vuBars::drawDebug(QPainter* p)
{
    p->setFont(ownFont(20));
    p->setPen(QPen(paintKit::colour(paintKit::role::graph), 1));
    const char* mark = cf->dbgClockMark == 1 ? "L" : cf->dbgClockMark == 2 ? "H" : "*";
    p->drawText(80, 50, QString::fromLatin1(mark));
    const char* mclk = cf->mclk == 1 ? "x128" : cf->mclk == 3 ? "x256" : "?";
    char buf[32];
    snprintf(buf, sizeof buf, "mclk %s", mclk);
    p->drawText(110, 50, QString::fromLatin1(buf));
    // Each numeric field reaches the screen through textAt as a single long.
    textAt(p, 250, 50, "dsp6clk %ld", cf->dsp6Clk);
    textAt(p, 400, 50, "sampRate %ld", cf->sampRate);
    textAt(p, 550, 50, "i2sWid %ld", cf->i2sWid);
    textAt(p, 400, 80, "hdmiCh %ld", cf->hdmiAifChans);
    textAt(p, 400, 140, "hdmiCopyProt %ld", cf->hdmiCopyProt);
    textAt(p, 100, 180, "decChans %ld", cf->decChans);
    static const char* const regs[8] = {"(1) %4.4lx", "(2) %4.4lx", "(3) %4.4lx", "(4) %4.4lx",
                                        "(6) %4.4lx", "(7) %4.4lx", "(8) %4.4lx", "(12) %4.4lx"};
    for (int r = 0; r < 8; ++r)
        textAt(p, r < 4 ? 100 : 200, 80 + 20 * (r % 4), regs[r], long(uint32_t(cf->dbgRegs[r])));
}

void vuBars::drawAb(QPainter* p)
{
    p->setFont(ownFont(20));
    p->setPen(QPen(paintKit::colour(paintKit::role::paper), 1));
    // abMode 1 reads Off and any other value reads On; drawAb runs only when abMode is non-zero.
    p->drawText(150, 180, cf->abMode == 1 ? QStringLiteral("ABmode Dirac Off") : QStringLiteral("ABmode Dirac On"));
    if (cf->abSlot > 0)
        p->drawText(500, 180, QStringLiteral("Slot %1").arg(cf->abSlot));
}
