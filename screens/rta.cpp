/*
 * Draws the real-time analyser: one bar per third-octave band on a log frequency axis, covering
 * either 20 Hz to 20 kHz or the narrow 20 Hz to 200 Hz. Each paint copies the band levels under
 * the analyser lock and derives a 0 dB reference from them. It then draws the frame, grid, dB
 * scale, bars, an optional target curve and the status texts relative to that reference. A press
 * at the left edge cycles the dB span; a press further right starts a manual average.
 */
#include "rta.h"

#include "core/zk.h"
#include "core/noticeCatalogue.h"
#include "widgets/misc.h"
#include "widgets/paintKit.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using paintKit::colour;
using paintKit::role;

const int rta::bandFreq[bandCount] = {
    20,   25,   31,   40,   50,   63,   80,    100,   125,   160,   200,   250,   315,   400,   500,  630,
    800,  1000, 1250, 1600, 2000, 2500, 3150,  4000,  5000,  6300,  8000,  10000, 12500, 16000, 20000,
};

// The dB spans that a left-edge press cycles through, wrapping from the last back to the first.
const int rta::ranges[6] = {6, 12, 24, 48, 96, 128};

// A replaceable clock for the averaging status and the manual-average start.
time_t (*rta::now)() = [] { return time(nullptr); };

namespace {

constexpr int wideMax = 20000;
constexpr int narrowMax = 200;
constexpr int narrowBars = 11;
// Bands whose mean is the reference when they are level: 63 Hz to 2 kHz,
// or 63 Hz to 200 Hz on the narrow range.
constexpr int firstMid = 5;
constexpr int lastMidWide = 20;
constexpr int validLow = -2000;   // tenths of a dB
constexpr int maxMidDeviation = 100;
constexpr int fallbackScale = 48;
// Bounds a level's offset from the reference before it becomes a pixel row.
constexpr float maxOffset = 1e6f;
// A press left of this x steps the display range; one right of it starts
// a manual average (one on it does nothing).
constexpr int rangeZoneEnd = 50;

// The frame's right side; the texts at its top right end before it.
constexpr int frameRight = 774;
constexpr int textRight = frameRight - 4;

// Draws text with its baseline from (x, y), moved left where it would run
// past textRight in the painter's font: it stays whole and in the frame.
void drawInFrame(QPainter* p, int x, int y, const QString& text)
{
    const int w = p->fontMetrics().horizontalAdvance(text);
    p->drawText(std::min(x, textRight - w), y, text);
}

// The overlay lines: points at band centres, offsets in dB from the reference.
struct curvePoint {
    int band;
    int db;
};

struct curveLine {
    int mode;    // value of cf.rtaXCurve that shows the line
    int width;
    std::vector<curvePoint> points;
};

const curveLine curveLines[] = {
    {1, 3, {{3, -2}, {5, 0}, {20, 0}, {26, -6}, {29, -11}}},
    {1, 1, {{3, 1}, {5, 3}, {20, 3}, {26, -3}, {29, -8}}},
    {1, 1, {{3, -9}, {5, -5}, {7, -3}, {20, -3}, {26, -9}, {29, -17}}},
    {2, 1, {{3, 3}, {29, 3}}},
    {2, 1, {{3, -7}, {7, -3}, {26, -3}, {29, -6}}},
};

// Highest band of a point that the narrow range keeps (100 Hz); its lines
// then run flat to the last band.
constexpr int narrowLastPoint = 7;

} // namespace

rta::rta(int top, int height, int fmin, int fmax)
    : yTop(top), plotHeight(height - 20), fMin(fmin), fMax(fmax)
{
    // Only the two ranges the layout handles are accepted; any other range ends the process.
    if (fmin != 20 || (fmax != narrowMax && fmax != wideMax)) {
        printf("rta: bad freqrange %d %d\n", fmin, fmax);
        exit(1);
    }
    // The narrow range shows only the first 11 bands, 20 Hz to 200 Hz.
    numBars = fMax == wideMax ? bandCount : narrowBars;
    static const struct {
        const char* text;
        int freq;
    } labels[] = {
        {"20", 20}, {"50", 50}, {"100", 100}, {"200", 200}, {"500", 500},
        {"1K", 1000}, {"2K", 2000}, {"5K", 5000}, {"10K", 10000}, {"20K", 20000},
    };
    for (const auto& l : labels)
        setHG(l.text, l.freq);
    for (int i = 0; i < numBars; ++i)
        setBar(bandFreq[i], i);
}

void rta::setBar(int freq, int index)
{
    const double w = fMax == wideMax ? 700.0 : 2100.0;
    // The wide range spreads 20 Hz to 20 kHz over 700 px from x = 55. The narrow range stretches
    // the same log scale three times wider, so 200 Hz lands at 55 + 700 = 755.
    barX[index] = 55 + int(w * (std::log(double(freq)) - std::log(20.0)) / (std::log(20000.0) - std::log(20.0)));
}

void rta::setHG(std::string label, int freq)
{
    // Labels outside the range are dropped, so the narrow range keeps only 20, 50, 100 and 200.
    if (freq < fMin || freq > fMax)
        return;
    // x runs from 0 to 700 across fMin..fMax; draw adds 60 for the grid line and 50 for its label.
    const int x = int(700.0 * (std::log10(double(freq)) - std::log10(double(fMin))) /
                      (std::log10(double(fMax)) - std::log10(double(fMin))));
    grid.push_back({std::move(label), x});
}

int rta::scale()
{
    return cf->rtaScale > 0 ? cf->rtaScale : fallbackScale;
}

int rta::dbToPos(float db) const
{
    // The plot height spans the whole scale, so a level at refDb lands mid-plot. For example,
    // plotHeight 200, scale 48 and a level of refDb + 6 give an offset of -25 and row 75.
    const float k = float(plotHeight) / float(scale());
    // The clamp keeps the float-to-int conversion in range for extreme levels.
    const float offset = std::clamp(-(db - refDb) * k, -maxOffset, maxOffset);
    return int(offset) + plotHeight / 2;
}

float rta::reference(const int32_t* bands, int numBars, int scale)
{
    // The mid bands are 5..20 on the wide range and 5..10 on the narrow one. Bands below -200 dB
    // or above 0 are left out of every sum.
    const int lastMid = numBars == bandCount ? lastMidWide : numBars - 1;
    const int midCount = lastMid - firstMid + 1;
    int sumMid = 0, nMid = 0, sumAll = 0, nAll = 0;
    for (int i = 0; i < numBars; ++i) {
        if (bands[i] < validLow || bands[i] > 0)
            continue;
        sumAll += bands[i];
        ++nAll;
        if (i >= firstMid && i <= lastMid) {
            sumMid += bands[i];
            ++nMid;
        }
    }
    // The reference is the mid-band mean only when every mid band is valid and each lies within 10
    // dB of that mean; otherwise it is the mean of all valid bands. For example, 16 mid bands all
    // at -300 give -30.0 dB.
    bool level = nMid == midCount;
    if (level) {
        const int meanMid = sumMid / nMid;
        for (int i = firstMid; i <= lastMid; ++i)
            level = level && std::abs(bands[i] - meanMid) <= maxMidDeviation;
    }
    float ref = float(level ? sumMid / std::max(nMid, 1) : sumAll / std::max(nAll, 1)) / 10.0f;
    // Span 128 uses a fixed -64 dB reference, and any result is floored at -80 dB.
    if (scale == 128)
        ref = -64.0f;
    return std::max(ref, -80.0f);
}

std::vector<rta::scaleText> rta::scaleTexts(int s, int h)
{
    std::vector<scaleText> t;
    const int half = s / 2, quarter = s / 4;
    t.push_back({12, QString::asprintf(" %d", half)});
    // Quarter marks are skipped for span 6, whose quarter rounds down to 1.
    if (quarter != 1)
        t.push_back({h / 4 + 7, QString::asprintf(" %d", quarter)});
    t.push_back({h / 2 + 7, QStringLiteral(" 0")});
    if (quarter != 1)
        t.push_back({3 * h / 4 + 7, QString::asprintf("-%d", quarter)});
    t.push_back({h + 2, QString::asprintf("-%d", half)});
    return t;
}

QString rta::averagingText()
{
    const int mode = cf->rtaAvgMode;
    if (mode == 0)
        return QString();
    if (mode == 1)
        return tr("Avg: %1s continuous").arg(cf->rtaAvgTimeCont);
    const time_t t = now();
    // Manual mode reports the seconds left until start plus duration: start 100, 30 s and now 115
    // give "Running 15s". Past the end it reads "Stopped".
    const time_t end = st.rtaAvgStart + time_t(cf->rtaAvgTimeManual);
    if (end < t)
        return tr("Avg: %1s manual - Stopped").arg(cf->rtaAvgTimeManual);
    return tr("Avg: %1s manual - Running %2s").arg(cf->rtaAvgTimeManual).arg(qint64(end - t));
}

int rta::nextLevel()
{
    // Offset by 20 and averaged over the last six readings in a ring. The 64-bit sum and the clamp
    // keep extreme readings from overflowing.
    const int64_t level = int64_t(cf->rtaLevel) + 20;
    levelHist[levelIdx] = int(std::clamp<int64_t>(level, INT32_MIN, INT32_MAX));
    levelIdx = (levelIdx + 1) % 6;
    int64_t sum = 0;
    for (int v : levelHist)
        sum += v;
    return int(sum / 6);
}

void rta::draw(QPainter* p)
{
    if (cf->directModeActive) {
        p->setPen(plainPen(colour(role::graph), 1));
        p->drawText(350, 200, QStringLiteral("RTA not available in DirectMode"));
        return;
    }
    p->save();
    p->translate(0, yTop);

    int32_t bands[bandCount];
    // A single copy taken under the lock gives the reference and the bars the same snapshot.
    pthread_mutex_lock(&st.rtaLock);
    memcpy(bands, cf->rtaBands, sizeof bands);
    pthread_mutex_unlock(&st.rtaLock);

    const int s = scale();
    const int h = plotHeight;
    refDb = reference(bands, numBars, cf->rtaScale);
    p->setRenderHint(QPainter::Antialiasing, true);

    p->setPen(plainPen(colour(role::graph), 1));
    p->drawRect(QRect(QPoint(20, 0), QPoint(frameRight, h + 19)));
    p->drawLine(45, 0, 45, h + 20);
    p->drawLine(45, h, 755, h);

    p->setPen(plainPen(colour(role::dim), 1));
    for (const gridLabel& g : grid) {
        p->drawLine(g.x + 60, 2, g.x + 60, h);
        p->drawText(g.x + 50, h + 15, QString::fromStdString(g.text));
    }
    for (const scaleText& t : scaleTexts(s, h))
        p->drawText(23, t.y, t.text);
    p->drawText(23, 5 * h / 8 + 2, tr("dB"));

    p->setPen(plainPen(colour(role::marker), 1));
    p->drawLine(45, h / 2, 775, h / 2);
    // The same rule as the scale texts: quarter lines are drawn only when the quarter is not 1.
    if (s / 4 != 1) {
        p->drawLine(45, h / 4, 775, h / 4);
        p->drawLine(45, 3 * h / 4, 775, 3 * h / 4);
    }

    drawBars(p, bands);
    if (cf->rtaXCurve == 1 || cf->rtaXCurve == 2)
        drawOverlay(p, cf->rtaXCurve);
    drawTexts(p);

    paintKit::setFont(*p, 17);
    // Rotated so the label reads upward along the left edge; restore undoes this and the yTop
    // shift.
    p->translate(15, 100);
    p->rotate(-90);
    p->setPen(plainPen(colour(role::dim), 1));
    p->drawText(0, 0, tr("RTA"));
    p->restore();
}

void rta::drawBars(QPainter* p, const int32_t* bands)
{
    const int h = plotHeight;
    const bool wide = fMax == wideMax;
    p->setPen(Qt::NoPen);
    for (int i = 0; i < numBars; ++i) {
        const int x = barX[i];
        if (i == selBand) {
            p->setBrush(colour(role::dim));
            p->drawRect(QRect(QPoint(x - 2, 2), QPoint(x + 12, h - 4)));
        }
        // Tenths are turned into dB, then clamped to the plot so a bar never leaves it.
        const int y = std::clamp(dbToPos(float(bands[i] / 10.0)), 0, h);
        p->setBrush(colour(role::good));
        // Wide bars are 10 px; the narrow ones, about 70 px apart, are 30 px wide.
        if (wide)
            p->drawRect(QRect(QPoint(x, y), QPoint(x + 9, h - 1)));
        else
            p->drawRect(QRect(QPoint(x - 10, y), QPoint(x + 19, h - 1)));
    }
}

void rta::drawOverlay(QPainter* p, int mode)
{
    p->setClipRect(QRect(QPoint(45, 0), QPoint(764, plotHeight - 1)));
    const bool wide = fMax == wideMax;
    for (const curveLine& line : curveLines) {
        if (line.mode != mode)
            continue;
        QPolygon poly;
        int lastDb = 0;
        for (const curvePoint& c : line.points) {
            // The narrow range keeps points up to band 7 and then runs flat at the last kept
            // offset to the last bar. For example, the first mode-1 line keeps bands 3 and 5, then
            // runs at 0 dB to bar 10.
            if (!wide && c.band > narrowLastPoint)
                break;
            poly << QPoint(barX[c.band] + 5, dbToPos(refDb + float(c.db)));
            lastDb = c.db;
        }
        if (!wide)
            poly << QPoint(barX[numBars - 1] + 5, dbToPos(refDb + float(lastDb)));
        p->setPen(plainPen(colour(role::highlight), line.width));
        p->drawPolyline(poly);
    }
    p->setClipping(false);
}

void rta::drawTexts(QPainter* p)
{
    p->setPen(plainPen(colour(role::dim), 1));
    p->drawText(350, 40, averagingText());
    char names[64];
    snprintf(names, sizeof names, "%s/%s", fieldText(cf->format).c_str(), fieldText(cf->eqSet).c_str());
    p->drawText(80, 20, QString::fromLatin1(names));
    p->drawText(80, 40, tr("Fader: %1").arg(cf->fader / 10.0, 0, 'f', 1));
    drawInFrame(p, 620, 40, tr("0dB Reference: %1dB").arg(double(refDb), 0, 'f', 1));
    drawInFrame(p, 690, 20, tr("Level %1dB").arg(nextLevel()));
}

void rta::mousePressEvent(QMouseEvent* e)
{
    const int x = int(e->position().x());
    if (x < rangeZoneEnd) {
        // A span not in the list is left unchanged, though the notice is still sent.
        const int* r = std::find(std::begin(ranges), std::end(ranges), cf->rtaScale);
        if (r != std::end(ranges))
            cf->rtaScale = r + 1 == std::end(ranges) ? ranges[0] : r[1];
        notices::send(notices::rtaScale);
    } else if (x > rangeZoneEnd) {
        notices::set(notices::rtaAvgStart, 1);
        st.rtaAvgStart = now();
    }
}
