/*
 * Runs the parametric EQ setup screen: a control strip at the top, the RTA view in the middle and
 * the selected channel's three filter curves below. The shown channel is st.curChannel, which
 * eqChannel maps to chan, the 1-based slot whose pFilters are edited. sel picks one of that slot's
 * three filters, and focus decides which value the knob changes. Knob and On changes send the
 * slot's filters at once, while a typed frequency only sets sendPending for the 100 ms tick to
 * send. Paints are split by rect, so strip, plot and RTA refreshes each redraw their own area.
 */
#include "setup/setupPm.h"
#include "widgets/paintKit.h"

#include "core/cmd.h"
#include "core/noticeCatalogue.h"
#include "core/util.h"
#include "core/zk.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "screens/rta.h"
#include "screens/rtaOptions.h"
#include "setup/eqChannel.h"
#include "setup/filterKit.h"
#include "setup/fixedColors.h"
#include "widgets/chanSel.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cstdio>

namespace {

using filterKit::clampTo;

// All strip buttons sit on y 30; the - and + taps are decided by prevZone and nextZone, not by
// these rects.
const controlDef pmControlTable[] = {
    {setupPm::idPrev, ctl::button, centred(40, 30, 60, 35), "-", 15, 5},
    {setupPm::idChan, ctl::button, centred(95, 30, 70, 45), nullptr, 15, 5},
    {setupPm::idNext, ctl::button, centred(150, 30, 60, 35), "+", 15, 5},
    {setupPm::idPink, ctl::button, centred(230, 30, 85, 45), nullptr, 15, 5},
    {setupPm::idInput, ctl::button, centred(320, 30, 85, 45), nullptr, 15, 5},
    {setupPm::idRtaOpt, ctl::button, centred(410, 30, 85, 45), "RTA\nOptions", 15, 5},
    {setupPm::idFilter, ctl::button, centred(495, 30, 55, 45), nullptr, 15, 5},
    {setupPm::idOn, ctl::button, centred(562, 30, 70, 45), nullptr, 15, 5},
    {setupPm::idFreq, ctl::button, centred(637, 30, 70, 45), nullptr, 15, 5},
    {setupPm::idQ, ctl::button, centred(705, 30, 55, 45), nullptr, 15, 5},
    {setupPm::idGain, ctl::button, centred(765, 30, 55, 45), nullptr, 15, 5},
};

// The knob on a value of the selected filter: per step, within its range.
struct knobRow {
    int focus;
    int32_t pFilter::*member;
    int lo, hi;
    int id;     // the button repainted after a change
};
// Frequency 20..20000 Hz, Q 7..50 and gain -60..60, with Q and gain shown divided by 10 in
// paintStrip.
const knobRow knobRows[] = {
    {setupPm::focusFreq, &pFilter::freq, 20, 20000, setupPm::idFreq},
    {setupPm::focusQ, &pFilter::q, 7, 50, setupPm::idQ},
    {setupPm::focusGain, &pFilter::gain, -60, 60, setupPm::idGain},
};

// A filter as the screen shows it: each value held within its range.
pFilter shown(const pFilter& f)
{
    // Values are clamped only for display; the stored filter is not touched.
    pFilter s = f;
    for (const knobRow& k : knobRows)
        s.*k.member = clampTo(f.*k.member, k.lo, k.hi);
    return s;
}

// A filter as its curve is drawn: as shown, but a frequency or Q of 0 or
// below stays (the curve keeps its shape for it).
pFilter drawn(const pFilter& f)
{
    pFilter d = shown(f);
    // A frequency or Q of zero or less keeps its raw value instead of being clamped up to 20 or 7.
    if (f.freq <= 0)
        d.freq = f.freq;
    if (f.q <= 0)
        d.q = f.q;
    return d;
}

// The buttons that take the knob, and the focus each gives.
struct focusRow {
    int id, focus;
};
const focusRow focusRows[] = {
    {setupPm::idFilter, setupPm::focusFilter}, {setupPm::idFreq, setupPm::focusFreq},
    {setupPm::idQ, setupPm::focusQ}, {setupPm::idGain, setupPm::focusGain},
};

// The dB labels left of the plot: text and baseline.
struct labelRow {
    const char* text;
    int y;
};
// The "dB" row sits at 337, between 0 and -3, as the axis name.
const labelRow dbLabels[] = {
    {"+6", 287}, {"+3", 315}, {"0", 350}, {"-3", 385}, {"-6", 410}, {"dB", 337},
};

// Where the texts of the plot band lie: the dB labels, the rotated "EQ"
// and the Line In warning. A repaint that misses them skips them.
const QRect dbLabelArea(QPoint(20, 275), QPoint(44, 414));
const QRect eqLabelArea(QPoint(0, 300), QPoint(19, 372));
const QRect warningArea(QPoint(100, 300), QPoint(450, 325));

const QColor panelFill = paintKit::colour(paintKit::role::pmPanel);
const QColor warningRed(255, 80, 60);

// Curve repaints are cut off at x 45, so they never reach the dB labels.
constexpr int plotLeftLimit = 45;
// rtaInput value shown as Line In; 0 is shown as Mic.
constexpr int lineIn = 1;

// Bit i for each output i whose feeding channel has a parametric filter on.
int activityMask()
{
    // Outputs are clamped to 0..eqChannel::outputs, and an output whose feed is negative adds
    // nothing. Example: if output 2's feed has any filter on, bit 2 (value 4) is set.
    const int outs = clampTo(cf->numOutputs, 0, eqChannel::outputs);
    int mask = 0;
    for (int i = 0; i < outs; ++i) {
        const int p = eqChannel::feed(i);
        if (p < 0)
            continue;
        for (const pFilter& f : cf->pFilters[p])
            if (f.on)
                mask |= 1 << i;
    }
    return mask;
}

} // namespace

const QRect setupPm::ctlRect(QPoint(0, 0), QPoint(799, 59));
const QRect setupPm::plotBand(QPoint(0, 275), QPoint(799, 414));
const QRect setupPm::rtaRect(QPoint(0, 60), QPoint(799, 269));
const QRect setupPm::leftPanel(QPoint(5, 3), QPoint(457, 56));
const QRect setupPm::filterPanel(QPoint(465, 3), QPoint(797, 56));
const QRect setupPm::plotRect(QPoint(46, 276), QPoint(773, 413));
const QRect setupPm::prevZone(QPoint(10, 3), QPoint(69, 57));
const QRect setupPm::nextZone(QPoint(120, 3), QPoint(179, 57));

setupPm::setupPm() : rtaScreen("setupPm", rtaRect), curves(parametricVariant)
{
    for (const filterKit::gridLine& g : filterKit::grid)
        setHG(g.label, g.freq);
    controls.add(pmControlTable);
    // The tick only acts when a typed frequency has left sendPending set.
    timer = addCycleTimer(100, [this] { tick(); });
    setChannel(st.curChannel);
}

setupPm::~setupPm() = default;

void setupPm::setHG(std::string label, int freq)
{
    // label is copied before it is moved into curves, so the copy can still be printed.
    const std::string text = label;
    if (curves.setHG(std::move(label), freq))
        printf("%s @ %d\n", text.c_str(), curves.grid(curves.gridCount() - 1).offset);
}

pFilter* setupPm::filter()
{
    // Gives null without cf, for an invalid chan, or for sel outside 0..2. chan is 1-based, so
    // slot chan - 1 is used.
    if (!cf || !eqChannel::valid(chan) || sel < 0 || sel > 2)
        return nullptr;
    return &cf->pFilters[chan - 1][sel];
}

void setupPm::setChannel(int channel)
{
    printf("SETCHAN %d\n", channel);
    st.curChannel = channel;
    if (!cf)
        return;
    // chan is derived from the channel and the current RTA input, so it must be derived again
    // whenever either changes; pressStrip calls setChannel after changing the input.
    chan = eqChannel::of(channel, cf->rtaInput);
    followPink();
    cf->rtaChannel = channel;
    notices::send(notices::rta);
    updateCurves(-1);
    repaint();
}

void setupPm::updateToMgr()
{
    if (!eqChannel::valid(chan))
        return;
    // The notice text is pFilt's text followed by the slot number.
    const std::string text = std::string(notices::pFilt.text) + " " + std::to_string(chan);
    printf("cmd %s\n", text.c_str());
    notices::send(text);
}

void setupPm::calcFiltCurve(int slot, int filter)
{
    if (!cf || !filterCurves::validSlot(slot) || filter < 0 || filter > 2)
        return;
    // Curves use drawn values, so an out-of-range frequency or Q of 0 or below still reaches the
    // curve code.
    const pFilter f = drawn(cf->pFilters[slot][filter]);
    curves.calcFiltCurve(slot, filter, {f.on, f.freq, f.q, f.gain});
}

void setupPm::updateCurve(int filter)
{
    if (!eqChannel::valid(chan))
        return;
    calcFiltCurve(chan - 1, filter);
    QRect r = curves.dirty(chan - 1, filter);
    // The dirty rect is trimmed to start at x 45, and an empty result skips the repaint.
    if (r.left() < plotLeftLimit)
        r.setLeft(plotLeftLimit);
    if (!r.isEmpty())
        repaint(r);
}

void setupPm::updateCurves(int filter)
{
    if (filter >= 0) {
        updateCurve(filter);
        return;
    }
    for (int k = 0; k < 3; ++k)
        updateCurve(k);
}

void setupPm::plotFilterCurves(QPainter* painter, const QRect& dirty)
{
    curves.plotFilterCurves(painter, dirty, chan - 1, sel);
}

void setupPm::tick()
{
    // Only kbok sets the flag. It is cleared before the send, so a later keyboard entry schedules
    // a new one.
    if (!sendPending)
        return;
    sendPending = 0;
    updateToMgr();
    updateCurves(sel);
}

void setupPm::onShown()
{
    setChannel(st.curChannel);
    startAnalyser();
    changed();
}

void setupPm::onHidden()
{
    stopAnalyser();
    if (cf)
        cf->rta = 0;
    // The engine stops the noise; the mask itself is left to it.
    notices::set(notices::pinkNoiseSet, "OFF");
    st.pinkNoiseOn = false;
    notices::send(notices::rta);
}

void setupPm::changed()
{
    puts("PM configChanged");
    updateCurves(-1);
    repaint();
}

void setupPm::rtaChanged()
{
    repaint(rtaRect);
}

void setupPm::channelPicked(int channel)
{
    setChannel(channel);
    repaint();
}

void setupPm::pressFreq()
{
    const int64_t t = zkKnob::nowMs();
    pFilter* f = filter();
    // A second tap within the doubleTap window opens the keyboard on the current frequency. Every
    // tap moves the knob focus to frequency and restarts the window.
    if (f && filterKit::doubleTap(lastFreqTap, t)) {
        snprintf(freqEntry, sizeof freqEntry, "%d", f->freq);
        kb::launch(trText("Freq"), freqEntry, int(sizeof freqEntry), kb::LettersOnly);
        if (keyboard)
            kbConnection = connect(keyboard, &kb::ok, this, &setupPm::kbok, Qt::UniqueConnection);
    }
    lastFreqTap = t;
    focus = focusFreq;
}

void setupPm::kbok()
{
    puts("KB");
    // The connection is dropped before the entry is checked, so a rejected entry needs a new
    // double tap.
    disconnect(kbConnection);
    int freq = 0;
    pFilter* f = filter();
    if (!f || !filterKit::typedFrequency(freqEntry, &freq))
        return;
    f->freq = freq;
    repaint(controls.rect(idFreq));
    sendPending = 1;
}

void setupPm::pressStrip(QPoint p)
{
    if (controls.rect(idChan).contains(p)) {
        pickChannel(activityMask());
    }
    // + stops at the output count on line out and at the channel count otherwise; - stops at 1.
    const bool lineOut = cf->rtaInput == eqChannel::lineOut;
    const int limit = lineOut ? clampTo(cf->numOutputs, 0, eqChannel::outputs)
                              : clampTo(cf->numChans, 0, eqChannel::channels);
    int tapped = -1;
    // If several focus rects contain the point, the last matching row wins.
    for (const focusRow& r : focusRows)
        if (controls.rect(r.id).contains(p))
            tapped = r.id;
    if (nextZone.contains(p)) {
        if (st.curChannel < limit) {
            ++st.curChannel;
            setChannel(st.curChannel);
        }
    } else if (prevZone.contains(p)) {
        if (st.curChannel > 1) {
            --st.curChannel;
            setChannel(st.curChannel);
        }
    } else if (controls.rect(idPink).contains(p)) {
        if (!togglePink())
            return repaint();   // no channel to play into
    } else if (tapped == idFilter) {
        focus = focusFilter;
    } else if (controls.rect(idOn).contains(p)) {
        if (pFilter* f = filter()) {
            // Toggling On sends the slot's filters and redraws the selected curve at once, unlike
            // a typed frequency.
            f->on = f->on == 0 ? 1 : 0;
            updateToMgr();
            updateCurves(sel);
        }
    } else if (tapped == idFreq) {
        pressFreq();
    } else if (tapped == idQ) {
        focus = focusQ;
    } else if (tapped == idGain) {
        focus = focusGain;
    } else if (controls.rect(idInput).contains(p)) {
        // The input cycles Mic (0), Line Out, Line In, then back to Mic. Moving to Line In resets
        // to channel 1 when rtaChannel is above the channel count.
        if (cf->rtaInput == 0) {
            cf->rtaInput = eqChannel::lineOut;
        } else if (cf->rtaInput == eqChannel::lineOut) {
            cf->rtaInput = lineIn;
            if (cf->rtaChannel > eqChannel::channels)
                setChannel(1);
        } else {
            cf->rtaInput = 0;
        }
        // Derives chan again for the new input.
        setChannel(st.curChannel);
        notices::send(notices::rta);
    } else if (controls.rect(idRtaOpt).contains(p)) {
        puts("RATOPTIONSTART");
        openOptions();
    }
    repaint();
}

bool setupPm::pressedFirst(QPoint p)
{
    if (!cf)
        return true;
    // Taps in the RTA area go to the analyser, and taps at y 60 or above go to the strip.
    if (rtaRect.contains(p))
        pressAnalyser(p);
    if (p.y() <= 60)
        pressStrip(p);
    return true;
}

void setupPm::knobEvent(int delta)
{
    if (focus == focusFilter) {
        // The filter choice clamps at 0..2 instead of wrapping. All three curves are redrawn,
        // since the highlighted one changes.
        sel = clampTo((long long)sel + delta, 0, 2);
        updateCurves(-1);
        repaint(filterPanel);
        return;
    }
    pFilter* f = filter();
    if (!f)
        return;
    for (const knobRow& k : knobRows) {
        if (k.focus != focus)
            continue;
        int32_t& v = f->*k.member;
        const int next = clampTo((long long)v + delta, k.lo, k.hi);
        // At a range end the value does not change, so nothing is sent or repainted.
        if (next == v)
            return;
        v = next;
        updateToMgr();
        updateCurves(sel);
        repaint(controls.rect(k.id));
        return;
    }
}

void setupPm::paintEvent(QPaintEvent* e)
{
    const QRect r = e->rect();
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (r.intersects(rtaRect))
            rtaView->draw(&p);
        // Without cf, only the RTA view is drawn.
        if (!cf)
            return;
        paintPlot(p, r);
        if (r.intersects(filterPanel) || r.intersects(leftPanel)) {
            p.setPen(Qt::NoPen);
            p.setBrush(panelFill);
            if (r.intersects(filterPanel))
                p.drawRoundedRect(filterPanel, 6, 6);
            if (r.intersects(leftPanel))
                p.drawRoundedRect(leftPanel, 6, 6);
            p.setBrush(Qt::NoBrush);
        }
        if (r.intersects(ctlRect))
            paintStrip(p);
        // A refresh of exactly the strip rect skips the warning and the EQ label.
        if (r != ctlRect) {
            paintKit::setFont(p, 15);
            // The warning shows only for Line In with a channel above 8.
            if (cf->rtaInput == lineIn && st.curChannel > 8 && r.intersects(warningArea)) {
                p.setPen(warningRed);
                p.drawText(100, 320, trText("Invalid RTA input selection"));
            }
        }
        if (r != ctlRect && r.intersects(eqLabelArea)) {
            p.save();
            p.setPen(paintKit::colour(paintKit::role::dim));
            // Draws "EQ" rotated to read bottom to top at the plot's left edge.
            p.translate(15, 370);
            p.rotate(-90);
            p.drawText(0, 0, trText("EQ"));
            p.restore();
        }
        if (r.intersects(plotRect)) {
            const int64_t start = timeMs();
            plotFilterCurves(&p, r);
            printf("plot took %dms\n", int(timeMs() - start));
        }
    }
    zkInput::paintEvent(e);
}

void setupPm::paintPlot(QPainter& p, const QRect& r)
{
    // Rules at y 310 and 380 and the 0 dB line at 345, then one vertical per grid entry, placed at
    // its offset plus originX.
    if (r.intersects(plotRect)) {
        p.setPen(QPen(filterKit::ruleColor(), 1));
        p.drawLine(45, 310, 775, 310);
        p.drawLine(45, 380, 775, 380);
        p.setPen(QPen(filterKit::frameColor(), 1));
        p.drawLine(45, 345, 775, 345);
        p.setPen(QPen(filterKit::gridColor(), 1));
        for (int i = 0; i < curves.gridCount(); ++i) {
            const int x = curves.grid(i).offset + filterCurves::originX;
            p.drawLine(x, 275, x, 415);
        }
    }
    // A repaint of exactly plotRect skips the labels and the frame.
    if (r.intersects(plotBand) && r != plotRect) {
        paintKit::setFont(p, 12);
        p.setPen(filterKit::labelColor());
        if (r.intersects(dbLabelArea))
            for (const labelRow& l : dbLabels)
                p.drawText(25, l.y, QString::fromLatin1(l.text));
        p.setPen(QPen(filterKit::frameColor(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(20, 275), QPoint(774, 414)));
        p.drawLine(45, 275, 45, 415);
    }
}

void setupPm::paintStrip(QPainter& p)
{
    paintKit::setFont(p, 15);
    p.setPen(fixedColors::ink());
    const pFilter* stored = filter();
    // The strip shows clamped values. f stays null when there is no filter, so each value shows
    // "-".
    const pFilter held = stored ? shown(*stored) : pFilter{};
    const pFilter* f = stored ? &held : nullptr;
    auto draw = [&](int id, filterKit::fill look, const QString& text) {
        lwButton& b = controls.button(id);
        filterKit::style(b, look);
        b.text = text;
        b.draw(&p);
    };
    auto grey = filterKit::fill::grey;
    auto focusFill = [&](int code) { return focus == code ? filterKit::fill::focus : grey; };
    draw(idPrev, grey, QStringLiteral("-"));
    draw(idNext, grey, QStringLiteral("+"));

    const int cur = st.curChannel;
    if (cf->rtaInput == eqChannel::lineOut) {
        const bool out = cur >= 1 && cur <= eqChannel::outputs;
        // On line out, the channel button also shows the low byte of the output's mapIds entry as
        // a character when it is printable ASCII (0x20..0x7e).
        const int id = out ? (cf->mapIds[cur - 1] & 0xff) : 0;
        draw(idChan, grey, trText("Chan %1\n%2-%3")
                               .arg(cur)
                               .arg(channelName(chan - 1))
                               .arg(id >= 0x20 && id < 0x7f ? QString(QChar(id)) : QString()));
    } else {
        draw(idChan, grey, trText("Chan %1\n%2").arg(cur).arg(channelName(cur - 1)));
    }
    draw(idPink, st.pinkNoiseOn ? filterKit::fill::pink : grey,
         trText("PinkNoise\n%1").arg(st.pinkNoiseOn ? trText("On") : trText("Off")));
    draw(idFilter, focusFill(focusFilter), trText("Filter\n%1").arg(sel + 1));
    const bool on = f && f->on;
    draw(idOn, on ? filterKit::fill::enabled : grey,
         trText("Filter\n%1").arg(on ? trText("Enabled") : trText("Disabled")));
    const QString none = QStringLiteral("-");
    draw(idFreq, focusFill(focusFreq), trText("Freq(Hz)\n%1").arg(f ? QString::number(f->freq) : none));
    draw(idQ, focusFill(focusQ), trText("Q\n%1").arg(f ? QString::number(f->q / 10.0, 'f', 1) : none));
    draw(idGain, focusFill(focusGain),
         trText("Gain\n%1dB").arg(f ? QString::number(f->gain / 10.0, 'f', 1) : none));
    // Any rtaInput other than 1 or 2 is labelled Mic.
    const char* input = cf->rtaInput == 1 ? "Line In" : cf->rtaInput == 2 ? "Line Out" : "Mic";
    draw(idInput, grey, trText("Input\n%1").arg(trText(input)));
    draw(idRtaOpt, grey, trText("RTA\nOptions"));
}
