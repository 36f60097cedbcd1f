/*
 * Draws the slit-loss analyser. Each draw copies the 14 bands under st.rtaLock and resets the
 * reference to their mean over the first 12 bands. It then places every bar relative to that
 * reference through dbToPos.
 */
#include "setup/slitAnalyser.h"

#include "core/zk.h"
#include "setup/fixedColors.h"
#include "setup/screenText.h"
#include "setup/setupScreen.h"
#include "widgets/misc.h"
#include "widgets/paintKit.h"

#include <QLine>
#include <QPainter>
#include <algorithm>

namespace {

const screenText slitAnalyserDbLabels[] = {
    {415, 85, "6"}, {415, 135, "3"}, {415, 185, "0"}, {415, 205, "dB"}, {415, 235, "-3"}, {415, 285, "-6"},
};
const screenText freqLabels[] = {
    {450, 290, "1K"}, {525, 290, "2K"}, {625, 290, "5K"}, {700, 290, "10K"}, {775, 290, "20K"},
};
const QLine slitTemplate[] = {
    {455, 163, 730, 163}, {455, 196, 730, 196}, {730, 196, 755, 230}, {755, 230, 765, 230},
};

} // namespace

void slitAnalyser::copyBands(int* out)
{
    // Without cf the bands stay zero, so the reference is 0 and every bar stands at mid-height,
    // position 100.
    std::fill(out, out + bands, 0);
    if (cf) {
        pthread_mutex_lock(&st.rtaLock);
        std::copy(cf->rtaBands + firstBand, cf->rtaBands + firstBand + bands, out);
        pthread_mutex_unlock(&st.rtaLock);
    }
    long long sum = 0;
    for (int i = 0; i < refBands; ++i)
        sum += out[i];
    // Band values are tenths of dB, so the sum of the 12 reference bands divided by 120 is their
    // mean in whole dB: twelve values of 35 give 420 / 120 = 3.
    rtaRef = int(sum / 120);
}

void slitAnalyser::takeReference()
{
    // The copy is discarded; only the reference that copyBands sets is kept.
    int copy[bands];
    copyBands(copy);
}

int slitAnalyser::dbToPos(float dB) const
{
    const int range = cf && cf->rtaScale > 0 ? cf->rtaScale : defaultRange;
    const float scale = 200.0f / float(range);
    // With range 12 the scale is 200 / 12 per dB, so a level 6 dB above the reference gives t =
    // -100 and position 0, and 6 dB below gives 200.
    const float t = -(dB - float(rtaRef)) * scale;
    // Clamping before the conversion keeps a huge t from overflowing the int.
    return 100 + int(std::clamp(t, -1.0e6f, 1.0e6f));
}

void slitAnalyser::draw(QPainter& p, const setupScreen& s)
{
    int level[bands];
    copyBands(level);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(fixedColors::ink());
    p.drawRect(410, 70, 379, 219);     // outlined with the caller's pen
    p.setPen(plainPen(paintKit::colour(paintKit::role::dim), 1));
    p.drawLine(440, 180, 790, 180);
    p.setPen(plainPen(paintKit::colour(paintKit::role::marker), 1));
    p.drawLine(440, 130, 790, 130);
    p.drawLine(440, 230, 790, 230);
    p.setPen(plainPen(fixedColors::ink(), 1));
    p.setBrush(paintKit::colour(paintKit::role::marker));
    for (int i = 0; i < bands; ++i) {
        const int pos = std::clamp(dbToPos(float(level[i] / 10.0)), 0, 200);
        // Each bar is 10 px wide at a 25 px pitch and runs from 80 + pos down to 279; the 14th
        // starts at x = 775.
        p.drawRect(QRect(QPoint(450 + 25 * i, 80 + pos), QPoint(459 + 25 * i, 279)));
    }
    p.setPen(plainPen(paintKit::colour(paintKit::role::graph), 1));
    p.drawLine(440, 70, 440, 290);
    p.drawLine(440, 280, 790, 280);
    paintKit::setFont(p, 14);
    drawScreenTexts(p, s, slitAnalyserDbLabels);
    paintKit::setFont(p, 10);
    drawScreenTexts(p, s, freqLabels);
    p.setPen(plainPen(paintKit::colour(paintKit::role::highlight), 1));
    p.drawLines(slitTemplate, int(sizeof slitTemplate / sizeof slitTemplate[0]));
    p.setPen(plainPen(fixedColors::ink(), 1));
    paintKit::setFont(p, 14);
    p.drawText(420, 325, s.trText("Level: %1db").arg(cf ? (long long)cf->rtaLevel + 20 : 20));
    p.restore();
}
