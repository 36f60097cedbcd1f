/*
 * Edits the speaker filters held in cf: nine filters per channel (sel 0–8), each with a frequency,
 * a Q and a gain, drawn as response curves by a filterCurves object. Taps on the top strip pick
 * the channel, the filter, the Q mode, pink noise, the enable state, and which value the knob
 * edits. Knob turns and keys then change the filter in cf in place. Edits only set sendPending;
 * the 100 ms cycle timer's tick sends the spkFilt notice and redraws the curves, so several
 * changes within one tick give a single notice. In constant-Q mode, checkLimits raises low Qs on
 * every channel, and markQs compares a Q snapshot to see whether other curves need redrawing.
 */
#include "setup/setupSpkFilt.h"
#include "widgets/paintKit.h"

#include "core/noticeCatalogue.h"
#include "core/util.h"
#include "core/zk.h"
#include "core/zkKnob.h"
#include "setup/filterKit.h"
#include "setup/fixedColors.h"
#include "widgets/chanSel.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

using filterKit::clampTo;

const controlDef spkFiltControlTable[] = {
    {setupSpkFilt::idPrev, ctl::button, centred(45, 50, 60, 35), "-", 15, 5},
    {setupSpkFilt::idChan, ctl::button, centred(100, 50, 70, 45), nullptr, 15, 5},
    {setupSpkFilt::idNext, ctl::button, centred(155, 50, 60, 35), "+", 15, 5},
    {setupSpkFilt::idPink, ctl::button, centred(235, 50, 85, 45), nullptr, 15, 5},
    {setupSpkFilt::idFilter, ctl::button, centred(535, 50, 55, 45), nullptr, 15, 5},
    {setupSpkFilt::idEnable, ctl::button, centred(350, 50, 85, 45), nullptr, 15, 5},
    {setupSpkFilt::idFreq, ctl::button, centred(605, 61, 75, 22), nullptr, 15, 0},
    {setupSpkFilt::idQ, ctl::button, centred(675, 50, 55, 45), nullptr, 15, 5},
    {setupSpkFilt::idGain, ctl::button, centred(745, 50, 70, 45), nullptr, 15, 5},
    {setupSpkFilt::idMode, ctl::button, centred(445, 50, 80, 45), nullptr, 15, 5},
};

// Buttons whose touch zone reaches 10 pixels above and below them.
bool grownHit(const controlSet& c, int id, QPoint p)
{
    // The zone keeps the button's width and adds 10 px above and below. Only the prev, next and
    // mode buttons use it.
    return c.rect(id).adjusted(0, -10, 0, 10).contains(p);
}

// The buttons that take the knob (and the keys, for the frequency).
struct spkFiltFocusRow {
    int id;
    setupSpkFilt::focusOn focus;
};
// pressButton keeps the last row whose rectangle contains the tap.
const spkFiltFocusRow spkFiltFocusRows[] = {
    {setupSpkFilt::idFilter, setupSpkFilt::focusOn::filter},
    {setupSpkFilt::idFreq, setupSpkFilt::focusOn::freq},
    {setupSpkFilt::idQ, setupSpkFilt::focusOn::q},
    {setupSpkFilt::idGain, setupSpkFilt::focusOn::gain},
};

// The minimum Q x10 by frequency in constant-Q mode (strictly above).
struct minQRow {
    int above;
    int q;
};
// Rows run from the highest threshold down, and minimumQ returns the first match, so this order
// matters. Examples: 9000 Hz gives 5 (Q 0.5), 15001 gives 9, and exactly 2000 gives 0 because the
// test is strictly above.
const minQRow minQRows[] = {{15000, 9}, {12000, 7}, {8000, 5}, {5000, 4}, {2000, 3}};

// Q and gain are stored in tenths; paintButtons divides them by 10. Q 1..100 shows as 0.1–10.0,
// and gain -600..120 shows as -60.0 to 12.0 dB.
constexpr int qLo = 1, qHi = 100, gainLo = -600, gainHi = 120;

// The in-place step of Left and Right, from the value before the step.
int freqStep(long long v)
{
    // Examples: 10000 steps by 100, 9999 by 50, 1000 by 10, 999 by 5, and 499 by 1.
    return v > 9999 ? 100 : v > 4999 ? 50 : v >= 1000 ? 10 : v >= 500 ? 5 : 1;
}

// The value of a text's leading digits (0 for none), held below overflow.
long long leadingValue(const QString& t)
{
    // "12a" gives 12 and "" gives 0. Reading stops once the value passes 1e9, so further digits
    // cannot overflow.
    long long v = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        v = v * 10 + (c.unicode() - '0');
        if (v > 1000000000LL)
            break;
    }
    return v;
}

struct spkFiltLabelRow {
    const char* text;
    int y;
};
const spkFiltLabelRow spkFiltDbLabels[] = {{"+12", 117}, {"0dB", 158}, {"-20", 238}, {"-40", 318}, {"-60", 385}};
// paintPlot redraws the dB labels only when the dirty rectangle touches this area.
const QRect spkFiltDbLabelArea(QPoint(0, 60), QPoint(104, 347));

const QColor screenFill = paintKit::colour(paintKit::role::filterScreen);

} // namespace

// Both panels get rounded outlines in paintEvent. plotRect is where the curves are drawn and is
// repainted whole by updateCurves(-1). plotBand also covers the frame around it.
const QRect setupSpkFilt::leftPanel(QPoint(5, 13), QPoint(289, 86));
const QRect setupSpkFilt::filterPanel(QPoint(500, 13), QPoint(787, 86));
const QRect setupSpkFilt::freqLabelRect(QPoint(572, 28), QPoint(646, 49));
const QRect setupSpkFilt::plotRect(QPoint(46, 106), QPoint(773, 391));
const QRect setupSpkFilt::plotBand(QPoint(0, 105), QPoint(799, 392));

setupSpkFilt::setupSpkFilt()
    : setupScreen("setupSpkFilt", nullptr, background::general), curves(speakerVariant)
{
    showHeading = false;
    cycle.refreshOnShow = false;
    cycle.takeKnob = false;
    knobFollowsFocus = true;
    offsetArrows(0, 120);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, screenFill);
    setPalette(pal);
    for (const filterKit::gridLine& g : filterKit::grid)
        setHG(g.label, g.freq);
    controls.add(spkFiltControlTable);
    // Calls tick every 100 ms. That is the only place pending edits are sent.
    timer = addCycleTimer(100, [this] { tick(); });
    // setChannel puts the stored channel into range and computes its curves during construction.
    setChannel(st.curChannel);
}

setupSpkFilt::~setupSpkFilt() = default;

int setupSpkFilt::channels() const
{
    // 0 when there is no block. Every channel-dependent step checks for at least one channel.
    return cf ? clampTo(cf->numChans, 0, filterCurves::channelSlots) : 0;
}

spkFilter* setupSpkFilt::filter()
{
    // chan is 1-based and the array index is chan - 1. Callers treat null as "nothing to edit".
    if (!cf || chan < 1 || chan > channels() || sel < 0 || sel > 8)
        return nullptr;
    return &cf->spkFilters[chan - 1][sel];
}

int setupSpkFilt::minimumQ(int freq)
{
    for (const minQRow& r : minQRows)
        if (freq > r.above)
            return r.q;
    return 0;
}

void setupSpkFilt::sanitize()
{
    const int n = channels();
    if (n < 1)
        return;     // no channel to keep it in; nothing is edited
    // A negative channel, compared as unsigned, is larger than n, so it becomes n. Only 0 reaches
    // the second branch and becomes 1. With 8 channels, 9 becomes 8, -3 becomes 8 and 0 becomes 1.
    if (unsigned(st.curChannel) > unsigned(n))
        st.curChannel = n;
    else if (st.curChannel <= 0)
        st.curChannel = 1;
}

void setupSpkFilt::setChannel(int ch)
{
    st.curChannel = ch;
    sanitize();
    // chan 0 stands for "no channel".
    chan = channels() >= 1 ? st.curChannel : 0;
    // While pink noise is on, changing channel moves it: channel 3 sets bit 2, giving the value 4.
    if (st.pinkNoiseOn && chan >= 1) {
        cf->pinkNoise = uint32_t(1) << (chan - 1);
        notices::send(notices::pinkNoise);
    }
    updateCurves(-1);
    const spkFilter* f = filter();
    // The frequency box is reset from the stored value, clamped to the frequency range, in normal
    // colour. It is left empty when no filter is selected.
    setFreqText(f ? QString::number(clampTo(f->freq, filterKit::minFreq, filterKit::maxFreq)) : QString(), false);
    repaint();
}

void setupSpkFilt::setFreqText(const QString& text, bool red)
{
    freqBox = text;
    freqBoxRed = red;
}

setupSpkFilt::qTable setupSpkFilt::storedQs()
{
    // Snapshot of all 24 × 9 stored Qs, indexed c*9+k. It is all zeros when there is no block.
    qTable t{};
    if (!cf)
        return t;
    for (int c = 0; c < 24; ++c)
        for (int k = 0; k < 9; ++k)
            t[size_t(c * 9 + k)] = cf->spkFilters[c][k].q;
    return t;
}

void setupSpkFilt::markQs(const qTable& before)
{
    // If any Q differs from the snapshot, a send is scheduled, and tick is told to redraw all nine
    // curves of the channel.
    if (storedQs() == before)
        return;
    sendPending = 1;
    qsRaised = true;
}

int setupSpkFilt::checkLimits()
{
    if (!cf)
        return 0;
    printf("AEQ %d\n", cf->aeqCalc);
    // Minimums apply only in constant-Q mode (aeqCalc 0). The other mode changes nothing and
    // returns 0.
    if (cf->aeqCalc != 0)
        return 0;
    // Every channel up to numChans is checked, not only the one shown. One edit can therefore
    // raise Qs elsewhere.
    const int n = clampTo(cf->numChans, 0, 24);
    int raised = 0;
    for (int c = 0; c < n; ++c) {
        for (spkFilter& f : cf->spkFilters[c]) {
            printf("F %d Q %d\n", f.freq, f.q);
            const int min = minimumQ(f.freq);
            // A negative Q (compared unsigned) is left alone.
            if (unsigned(f.q) < unsigned(min)) {
                f.q = min;
                ++raised;
            }
            printf("MIN %d Q %d\n", min, f.q);
        }
    }
    // The whole widget is redrawn when any Q was raised.
    if (raised)
        update();
    return raised;
}

void setupSpkFilt::updateToMgr()
{
    notices::send(notices::spkFilt);
}

void setupSpkFilt::calcFiltCurve(int slot, int filter)
{
    if (!cf || !filterCurves::validSlot(slot) || filter < 0 || filter > 8)
        return;
    // Drawn with each value held within its range, but for a frequency or
    // Q of 0 or below, for which the curve keeps its shape.
    const spkFilter& f = cf->spkFilters[slot][filter];
    const auto held = [](int v, int lo, int hi) { return v <= 0 ? v : clampTo(v, lo, hi); };
    curves.calcFiltCurve(slot, filter,
                         {1, held(f.freq, filterKit::minFreq, filterKit::maxFreq), held(f.q, qLo, qHi),
                          clampTo(f.gain, gainLo, gainHi)});
}

void setupSpkFilt::updateCurve(int filter)
{
    if (chan >= 1)
        calcFiltCurve(chan - 1, filter);
}

void setupSpkFilt::updateCurves(int filter)
{
    if (chan < 1)
        return;
    // A negative filter means all nine curves: recompute them and repaint the full plot. A single
    // filter repaints only the area filterCurves reports as changed.
    if (filter < 0) {
        for (int k = 0; k < 9; ++k)
            updateCurve(k);
        repaint(plotRect);
        return;
    }
    updateCurve(filter);
    const QRect r = curves.dirty(chan - 1, filter);
    if (!r.isEmpty())
        repaint(r);
}

void setupSpkFilt::plotFilterCurves(QPainter* painter, const QRect& dirty)
{
    curves.plotFilterCurves(painter, dirty, chan - 1, sel);
}

void setupSpkFilt::tick()
{
    if (!sendPending)
        return;
    // The flag is cleared before sending, so an edit made during the send schedules a new one.
    sendPending = 0;
    updateToMgr();
    // Qs the rule raised may belong to other filters of the channel.
    updateCurves(qsRaised ? -1 : sel);
    qsRaised = false;
}

void setupSpkFilt::onShown()
{
    // setChannel also refreshes the frequency box and pink-noise routing, and changed recomputes
    // the curves. The keyboard grab sends keys to keyEvent until onHidden releases it.
    sanitize();
    setChannel(st.curChannel);
    changed();
    grabKeyboard();
}

void setupSpkFilt::onHidden()
{
    // The off notice goes out only if the block still has pink noise set, but the screen's own
    // flag is always cleared.
    if (cf && cf->pinkNoise != 0)
        notices::set(notices::pinkNoiseSet, "OFF");
    st.pinkNoiseOn = false;
    releaseKeyboard();
}

void setupSpkFilt::changed()
{
    puts("PM configChanged");
    updateCurves(-1);
}

void setupSpkFilt::channelPicked(int ch)
{
    setChannel(ch);
    repaint();
}

void setupSpkFilt::pressFreq()
{
    const int64_t t = zkKnob::nowMs();
    // The keyboard opens only for a filter, on what filterKit::doubleTap counts as a second tap.
    // It is prefilled with the box text, cut to fit freqEntry. Every tap records its time and
    // focuses the frequency.
    if (filter() && filterKit::doubleTap(lastFreqTap, t)) {
        strnncpy(freqEntry, freqBox.toLatin1().constData(), int(sizeof freqEntry) - 1);
        kb::launch(trText("Freq"), freqEntry, int(sizeof freqEntry), kb::LettersOnly);
        if (keyboard)
            kbConnection = connect(keyboard, &kb::ok, this, &setupSpkFilt::kbok, Qt::UniqueConnection);
    }
    lastFreqTap = t;
    focus = focusOn::freq;
}

void setupSpkFilt::kbok()
{
    puts("KB");
    disconnect(kbConnection);
    int freq = 0;
    spkFilter* f = filter();
    // Without a filter, or if the text is not a valid frequency, the filter and the box stay as
    // they were.
    if (!f || !filterKit::typedFrequency(freqEntry, &freq))
        return;
    setFreqText(QString::number(freq), false);
    f->freq = freq;
    repaint(controls.rect(idFreq));
    sendPending = 1;
}

void setupSpkFilt::pressButton(QPoint p)
{
    if (controls.rect(idChan).contains(p)) {
        cf->rtaInput = 1;    // the selector lists processing channels
        pickChannel(0);
    }
    // The chain below is checked in order, so the grown zones of next, prev and mode win over the
    // other buttons.
    const spkFiltFocusRow* tapped = nullptr;
    for (const spkFiltFocusRow& r : spkFiltFocusRows)
        if (controls.rect(r.id).contains(p))
            tapped = &r;
    if (grownHit(controls, idNext, p)) {
        if (st.curChannel < channels()) {
            ++st.curChannel;
            setChannel(st.curChannel);
        }
    } else if (grownHit(controls, idPrev, p)) {
        if (st.curChannel > 1 && channels() >= 1) {
            --st.curChannel;
            setChannel(st.curChannel);
        }
    } else if (grownHit(controls, idMode, p)) {
        // Switching into constant Q can raise stored Qs, so they are snapshotted before
        // checkLimits. The mode notice goes out now, and spkFilt follows on the next tick.
        cf->aeqCalc = cf->aeqCalc == 0 ? 1 : 0;
        const qTable before = storedQs();
        checkLimits();
        notices::send(notices::aeqCalc);
        markQs(before);
    } else if (controls.rect(idPink).contains(p)) {
        // Without a channel, this only repaints and returns; no notice is sent.
        if (st.pinkNoiseOn) {
            cf->pinkNoise = 0;
            st.pinkNoiseOn = false;
        } else if (chan >= 1) {
            cf->pinkNoise = uint32_t(1) << (chan - 1);
            st.pinkNoiseOn = true;
        } else {
            return repaint();   // no channel to play into
        }
        notices::send(notices::pinkNoise);
    } else if (tapped && tapped->id == idFilter) {
        focus = focusOn::filter;
    } else if (controls.rect(idEnable).contains(p)) {
        // Any non-zero enable value flips to 0, and 0 flips to 1.
        notices::commit(notices::spkFiltEnable, cf->spkFiltEnable == 0 ? 1 : 0);
        updateCurves(sel);
    } else if (tapped && tapped->id == idFreq) {
        pressFreq();
    } else if (tapped) {
        focus = tapped->focus;
    }
    repaint();
}

bool setupSpkFilt::pressedFirst(QPoint p)
{
    // Every tap returns true. Only taps at y ≤ 80 with a block reach pressButton.
    if (!cf || p.y() > 80)
        return true;     // the plot takes no taps
    pressButton(p);
    return true;
}

void setupSpkFilt::knobEvent(int delta)
{
    switch (focus) {
    case focusOn::filter:
        // Widening to long long keeps a large delta from overflowing before the clamp. setChannel
        // refreshes the box for the newly selected filter.
        sel = clampTo((long long)sel + delta, 0, 8);
        updateCurves(-1);
        if (chan >= 1)
            setChannel(chan);
        repaint(filterPanel);
        return;
    case focusOn::freq:
        // Each knob event moves the frequency by exactly 1 Hz, whatever its size. The Qt key codes
        // fall outside '0'..'9', so keyEvent treats them as keys, not digits.
        keyEvent(delta > 0 ? Qt::Key_Up : Qt::Key_Down, delta > 0 ? Qt::Key_Up : Qt::Key_Down);
        return;
    case focusOn::q: {
        spkFilter* f = filter();
        if (!f)
            return;
        // The snapshot is taken before the clamp and checkLimits. checkLimits may raise this very
        // Q: at 9000 Hz in constant Q, Q 6 turned by -3 becomes 3, then is raised to 5; that
        // differs from 6, so a send is scheduled.
        const qTable before = storedQs();
        const int old = f->q;
        const long long q = (long long)old + delta;
        f->q = clampTo(q, qLo, qHi);
        checkLimits();
        if (f->q != old) {
            sendPending = 1;
            repaint(controls.rect(idQ));
        }
        markQs(before);
        return;
    }
    case focusOn::gain: {
        spkFilter* f = filter();
        if (!f)
            return;
        const int old = f->gain;
        f->gain = clampTo((long long)old + delta, gainLo, gainHi);
        if (f->gain != old) {
            sendPending = 1;
            repaint(controls.rect(idGain));
        }
        return;
    }
    default:
        return;
    }
}

void setupSpkFilt::keyEvent(int key, int ch)
{
    spkFilter* f = filter();
    if (focus != focusOn::freq || !f)
        return;
    const int old = f->freq;
    QString t = freqBox;
    const long long v = leadingValue(t);
    // Digits are appended only while the box holds at most 4 characters. The arrows step from the
    // leading digits, so "12a" with Up gives "13". The results are clamped to the frequency range.
    if (ch >= '0' && ch <= '9' && t.size() <= 4) {
        t += QChar(ch);
    } else {
        switch (key) {
        case Qt::Key_Backspace: t.chop(1); break;
        case Qt::Key_Up: t = QString::number(v + 1 >= filterKit::maxFreq ? filterKit::maxFreq : v + 1); break;
        case Qt::Key_Down: t = QString::number(v - 1 < filterKit::minFreq ? filterKit::minFreq : v - 1); break;
        case Qt::Key_Right: {
            const long long n = v + freqStep(v);
            t = QString::number(n >= filterKit::maxFreq ? filterKit::maxFreq : n);
            break;
        }
        case Qt::Key_Left: {
            const long long n = v - freqStep(v);
            t = QString::number(n < filterKit::minFreq ? filterKit::minFreq : n);
            break;
        }
        default: break;
        }
    }
    bool number = false;
    const long long n = t.toLongLong(&number);
    // Only a whole number in range is stored. Otherwise the text stays as typed, shown in red, and
    // the filter keeps its old frequency.
    if (number && n >= filterKit::minFreq && n <= filterKit::maxFreq) {
        const qTable before = storedQs();
        f->freq = int(n);
        // Runs after the store because the minimum Q depends on the new frequency.
        checkLimits();
        if (f->freq != old)
            sendPending = 1;
        markQs(before);
        setFreqText(t, false);
    } else {
        setFreqText(t, true);
    }
    repaint(controls.rect(idFreq));
}

void setupSpkFilt::paintEvent(QPaintEvent* e)
{
    const QRect r = e->rect();
    printf("setupSpkFilt::paintEvent %d %d %d %d\n", r.left(), r.top(), r.width(), r.height());
    printf("paint threadid %d\n", int(reinterpret_cast<intptr_t>(QThread::currentThreadId()) & 0x7fffffff));
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintPlot(p, r);
        const QPen outline(paintKit::colour(paintKit::role::dim), 2);
        for (const QRect& panel : {filterPanel, leftPanel}) {
            if (!r.intersects(panel))
                continue;
            p.setPen(outline);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(panel, 12, 12);
        }
        if (cf)
            paintButtons(p, r);
        if (r.intersects(freqLabelRect)) {
            paintKit::setFont(p, 15);
            p.setPen(filterKit::labelColor());
            p.drawText(freqLabelRect, QStringLiteral("Freq (Hz)"));
        }
        if (r.intersects(plotRect))
            plotFilterCurves(&p, r);
    }
    zkInput::paintEvent(e);
}

void setupSpkFilt::paintPlot(QPainter& p, const QRect& r)
{
    paintKit::setFont(p, 12);
    if (r.intersects(plotRect)) {
        p.setPen(QPen(filterKit::ruleColor(), 1));
        p.drawLine(45, 233, 775, 233);
        p.drawLine(45, 313, 775, 313);
        p.setPen(QPen(filterKit::frameColor(), 1));
        p.drawLine(45, 153, 775, 153);
        for (int i = 0; i < curves.gridCount(); ++i) {
            const filterCurves::gridEntry& g = curves.grid(i);
            p.setPen(QPen(filterKit::gridColor(), 1));
            p.drawLine(60 + g.offset, 105, 60 + g.offset, 393);
            p.setPen(filterKit::labelColor());
            p.drawText(g.offset + 50, 408, QString::fromStdString(g.label));
        }
    }
    // A repaint of exactly plotRect, as updateCurves(-1) requests, skips the frame and the dB
    // labels.
    if (r.intersects(plotBand) && r != plotRect) {
        if (r.intersects(spkFiltDbLabelArea)) {
            p.setPen(filterKit::labelColor());
            for (const spkFiltLabelRow& l : spkFiltDbLabels)
                p.drawText(15, l.y, QString::fromLatin1(l.text));
        }
        p.setPen(QPen(filterKit::frameColor(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(10, 105), QPoint(774, 392)));
        p.drawLine(45, 105, 45, 393);
    }
}

void setupSpkFilt::paintButtons(QPainter& p, const QRect& r)
{
    paintKit::setFont(p, 15);
    p.setPen(QPen(fixedColors::ink(), 1));
    const spkFilter* f = filter();
    const QString none = QStringLiteral("-");
    auto grey = filterKit::fill::grey;
    auto focusFill = [&](focusOn which) { return focus == which ? filterKit::fill::focus : grey; };
    // Buttons outside the dirty rectangle are skipped unless always is set. The prev and next
    // buttons always redraw.
    auto draw = [&](int id, filterKit::fill look, const QString* text, bool always = false) {
        lwButton& b = controls.button(id);
        if (!always && !r.intersects(b.rect))
            return;
        filterKit::style(b, look);
        if (text)
            b.text = *text;
        b.draw(&p);
    };
    const QString minus = QStringLiteral("-"), plus = QStringLiteral("+");
    draw(idPrev, grey, &minus, true);
    draw(idNext, grey, &plus, true);
    const int cur = st.curChannel;
    // A channel name is shown only for a channel number within the slot range; otherwise the name
    // is blank.
    const QString name = cur >= 1 && cur <= filterCurves::channelSlots
                             ? QString::fromStdString(fieldText(cf->chanNames[cur - 1]))
                             : QString();
    const QString chanText = trText("Chan %1\n%2").arg(cur).arg(name);
    draw(idChan, grey, &chanText);
    const QString pinkText = trText("PinkNoise\n%1").arg(st.pinkNoiseOn ? trText("On") : trText("Off"));
    draw(idPink, st.pinkNoiseOn ? filterKit::fill::pink : grey, &pinkText);
    const bool enabled = cf->spkFiltEnable != 0;
    const QString enableText = trText("Filters\n%1").arg(enabled ? trText("Enabled") : trText("Disabled"));
    draw(idEnable, enabled ? filterKit::fill::enabled : grey, &enableText);
    const QString modeText = cf->aeqCalc == 0 ? trText("Constant\nQ") : trText("Constant\nB/W");
    draw(idMode, grey, &modeText);
    const QString filterText = trText("Filter\n%1").arg(sel + 1);
    draw(idFilter, focusFill(focusOn::filter), &filterText);
    // The red colour marks box text that is not stored, as set by keyEvent.
    controls.button(idFreq).setTextColor(freqBoxRed ? paintKit::colour(paintKit::role::alarm) : fixedColors::ink());
    draw(idFreq, focusFill(focusOn::freq), &freqBox);
    // Each value shown within its range.
    const QString qText = trText("Q\n%1").arg(f ? QString::number(clampTo(f->q, qLo, qHi) / 10.0, 'f', 1) : none);
    draw(idQ, focusFill(focusOn::q), &qText);
    const QString gainText =
        trText("Gain\n%1dB").arg(f ? QString::number(clampTo(f->gain, gainLo, gainHi) / 10.0, 'f', 1) : none);
    draw(idGain, focusFill(focusOn::gain), &gainText);
}
