/*
 * Third-octave EQ screen: taps, knob turns and keys edit the current block (cf) and the screen
 * state (st) directly, then send or commit the matching notice and repaint only the touched area.
 * A tap goes through pressedFirst to the analyser, the control strip or the bar graph, and may set
 * currentBar, the one selection that decides what knobEvent changes: a band 0..30, a slider, a
 * corner, or nothing. setChannel keeps st.curChannel, cf->rtaChannel and the EQ channel chan in
 * step, and must run again whenever the analyser input changes, because chan depends on it.
 * Painting is split into areas so one slider or corner can be redrawn alone.
 */
#include "setup/setupEq.h"
#include "widgets/paintKit.h"

#include "core/cmd.h"
#include "core/noticeCatalogue.h"
#include "core/util.h"
#include "core/zk.h"
#include "core/zkNet.h"
#include "screens/rta.h"
#include "screens/rtaOptions.h"
#include "setup/eqChannel.h"
#include "setup/filterKit.h"
#include "setup/fixedColors.h"
#include "widgets/chanSel.h"
#include "widgets/lwButton.h"
#include "widgets/vSlider.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using filterKit::clampTo;

// The strip layout, one entry per strip control. Buttons with a null text get their text at paint
// time in paintStrip or paintControls.
const controlDef eqControlTable[] = {
    {setupEq::idChan, ctl::button, centred(95, 35, 70, 45), nullptr, 15, 6},
    {setupEq::idPrev, ctl::button, centred(42, 35, 60, 35), "-", 15, 6},
    {setupEq::idNext, ctl::button, centred(147, 35, 60, 35), "+", 15, 6},
    {setupEq::idPink, ctl::button, centred(222, 35, 80, 45), nullptr, 15, 6},
    {setupEq::idEq, ctl::button, centred(307, 35, 80, 45), nullptr, 15, 6},
    {setupEq::idInput, ctl::button, centred(392, 35, 80, 45), nullptr, 15, 6},
    {setupEq::idRtaOpt, ctl::button, centred(477, 35, 80, 45), "RTA\nOptions", 15, 6},
    {setupEq::idLevel, ctl::slider, centred(565, 35, 80, 50), "Level", 14},
    {setupEq::idTreble, ctl::slider, centred(760, 35, 80, 50), "Treble", 14},
    {setupEq::idBass, ctl::slider, centred(660, 35, 80, 50), "Bass", 14},
    {setupEq::idBassCorner, ctl::button, centred(640, 57, 50, 16), nullptr, 12, 4},
    {setupEq::idTrebleCorner, ctl::button, centred(740, 57, 50, 16), nullptr, 12, 4},
};

// Taps on "-" and "+" reach 10 pixels above and below the buttons.
const QRect prevZone(QPoint(12, 8), QPoint(71, 62));
const QRect nextZone(QPoint(117, 8), QPoint(176, 62));

// Strip taps that select a knob target, in test order.
struct selectZone {
    int id;
    int code;
};
// Tested in this order and the first containing zone wins, so where a corner button and its slider
// share pixels the tap picks the corner.
const selectZone selectZones[] = {
    {setupEq::idBassCorner, setupEq::selBassCorner}, {setupEq::idTrebleCorner, setupEq::selTrebleCorner},
    {setupEq::idTreble, setupEq::selTreble}, {setupEq::idBass, setupEq::selBass},
    {setupEq::idLevel, setupEq::selLevel},
};

// The corner fills.
const QColor cornerSelected = paintKit::colour(paintKit::role::cornerSelected);
// Fill for the frame drawn behind the selected band in paintBars.
const QColor bandMark("slategrey");

// The corner frequencies: one value for all channels.
constexpr int trebleCornerStep = 500, trebleCornerMin = 1500, trebleCornerMax = 12000;

// Keys that choose a channel directly.
struct channelKey {
    int key;
    unsigned channel;
};
// Key to channel number. The loop in keyEvent takes the last matching entry; two keys can name the
// same channel.
const channelKey channelKeys[] = {
    {Qt::Key_1, 1}, {Qt::Key_2, 2}, {Qt::Key_3, 3}, {Qt::Key_4, 4}, {Qt::Key_5, 5},
    {Qt::Key_6, 6}, {Qt::Key_7, 7}, {Qt::Key_8, 8}, {Qt::Key_9, 9}, {Qt::Key_0, 10},
    {Qt::Key_Exclam, 9}, {Qt::Key_At, 10}, {Qt::Key_NumberSign, 11}, {Qt::Key_Dollar, 12},
    {Qt::Key_Percent, 13}, {Qt::Key_AsciiCircum, 14}, {Qt::Key_Ampersand, 15}, {Qt::Key_Asterisk, 16},
};

// Steps an int field by delta x step within the notice's range.
void stepField(int32_t& f, const notice& n, int delta)
{
    // Computed in long long so that delta times step cannot overflow int before the clamp. For
    // example, a step of 5, delta -3 and a range of -60..60 take 58 to 43.
    f = clampTo((long long)f + (long long)delta * n.step, n.lo, n.hi);
}

} // namespace

// Index b in this table is also the bar index, the selection code of a band, and the offset of the
// band within a channel's row of eqBands.
const setupEq::band setupEq::bandTable[31] = {
    {20, "20"}, {25, "25"}, {31, "31"}, {40, "40"}, {50, "50"}, {63, "63"}, {80, "80"},
    {100, "100"}, {125, "125"}, {160, "160"}, {200, "200"}, {250, "250"}, {315, "315"},
    {400, "400"}, {500, "500"}, {630, "630"}, {800, "800"}, {1000, "1K"}, {1250, "1.2K"},
    {1600, "1.6K"}, {2000, "2K"}, {2500, "2.5K"}, {3100, "3.1K"}, {4000, "4K"}, {5000, "5K"},
    {6300, "6.3K"}, {8000, "8K"}, {10000, "10K"}, {12500, "12K"}, {16000, "16K"}, {20000, "20K"},
};

const QRect setupEq::ctlRect(QPoint(0, 0), QPoint(799, 69));
const QRect setupEq::barsRect(QPoint(46, 291), QPoint(773, 388));
// The three areas paintEvent tests against the repaint rectangle; pressedFirst uses rtaRect and
// ctlRect to route taps.
const QRect setupEq::rtaRect(QPoint(0, 70), QPoint(799, 279));

setupEq::setupEq() : rtaScreen("setupEq", rtaRect)
{
    // Each bar's x is worked out once from its centre frequency; labels and frequencies come from
    // bandTable.
    for (int b = 0; b < 31; ++b)
        setBar(bandTable[b].label, bandTable[b].freq, b);
    controls.add(eqControlTable);
    // Level slider range; knob steps of the level itself are held by the chLevel notice's range in
    // knobEvent.
    controls.slider(idLevel).setRange(-200, 100);
    controls.button(idBassCorner).setTextColor(paintKit::colour(paintKit::role::dim));
    controls.button(idTrebleCorner).setTextColor(paintKit::colour(paintKit::role::dim));
    // Takes the channel left in the shared state, provided the block is loaded and the channel is
    // within the outputs.
    setChannel(unsigned(st.curChannel));
}

setupEq::~setupEq() = default;

void setupEq::setBar(std::string label, int freq, int index)
{
    // Out-of-range indexes and non-positive frequencies are ignored, because log would be
    // undefined for freq <= 0.
    if (index < 0 || index >= 31 || freq <= 0)
        return;
    bars[index].label = std::move(label);
    // Log scale over 20 Hz..20 kHz onto 0..700 px. For 20 Hz this gives 0, for 20 kHz 700, and for
    // 1000 Hz 700*ln(50)/ln(1000) = 396.
    bars[index].x = int(700.0 * (std::log(double(freq)) - std::log(20.0)) /
                        (std::log(20000.0) - std::log(20.0)));
}

void setupEq::setChannel(unsigned channel)
{
    if (!cf)
        return;
    // numOutputs is clamped first, so a negative or oversized count in the block cannot widen the
    // accepted range.
    const int outs = clampTo(cf->numOutputs, 0, eqChannel::outputs);
    if (channel == 0 || channel > unsigned(outs))
        return;
    st.curChannel = int(channel);
    cf->rtaChannel = int(channel);
    // The EQ channel depends on the analyser input. Under Line Out it is the processing channel
    // feeding this output, so it can differ from the channel number.
    chan = eqChannel::of(int(channel), cf->rtaInput);
    followPink();
    printf("\n\nSET CHAN %d %d\n\n", int(channel), chan);
    // Tells the engine the analyser channel changed.
    notices::send(notices::rta);
}

void setupEq::onShown()
{
    // Re-applies the channel, since the block or input may have changed while the screen was away,
    // then starts the analyser feed.
    setChannel(unsigned(st.curChannel));
    startAnalyser();
}

void setupEq::onHidden()
{
    // Leaving the screen turns the analyser and pink noise off in the block and tells the engine.
    // It also clears the selection, so the knob edits nothing until something is picked again.
    stopAnalyser();
    if (cf) {
        cf->rta = 0;
        cf->pinkNoise = 0;
        notices::send(notices::pinkNoise);
    }
    st.pinkNoiseOn = false;
    currentBar = selNone;
    notices::send(notices::rta);
}

void setupEq::changed()
{
    refresh();
}

void setupEq::rtaChanged()
{
    // The analyser highlights only real bands; slider and corner codes (102..106) and selNone
    // become -1.
    rtaView->selBand = currentBar >= 0 && currentBar < 31 ? currentBar : -1;
    refresh(rtaRect);
}

void setupEq::channelPicked(int channel)
{
    // A channel from the picker goes through the same range check as any other.
    setChannel(unsigned(channel));
    refresh();
}

void setupEq::stepChannel(int delta, int limit)
{
    // Callers have already checked the block's upper bound; limit only keeps the step within the
    // EQ table. The shared channel is written before setChannel, which may still reject it.
    const int next = st.curChannel + delta;
    if (next >= 1 && next <= limit) {
        st.curChannel = next;
        setChannel(unsigned(next));
    }
}

void setupEq::pressStrip(QPoint p)
{
    // The picker is given the activity mask. The tap then still goes through the zone tests below.
    if (controls.rect(idChan).contains(p)) {
        puts("pressed channel sel");
        pickChannel(int(eqChannel::activityMask()));
    }
    const bool lineOut = cf->rtaInput == eqChannel::lineOut;
    if (nextZone.contains(p)) {
        // Under Line Out the channel counts outputs, otherwise processing channels, so "+" stops
        // at numOutputs or numChans.
        if (st.curChannel < (lineOut ? cf->numOutputs : cf->numChans))
            stepChannel(1, eqChannel::outputs);
    } else if (prevZone.contains(p)) {
        if (st.curChannel > 1)
            stepChannel(-1, eqChannel::outputs);
    } else if (controls.rect(idPink).contains(p)) {
        // togglePink refuses when there is no channel to play into. The strip is still repainted
        // so its button shows the unchanged state, but no analyser notice is sent.
        if (!togglePink())
            return refresh();   // no channel to play into
        notices::send(notices::rta);
    } else if (controls.rect(idEq).contains(p)) {
        puts("eq on/off");
        // Committed as the opposite of the current switch: 0 becomes 1, anything else becomes 0.
        notices::commit(notices::eqEnable, cf->eqEnable == 0 ? 1 : 0);
    } else if (controls.rect(idInput).contains(p)) {
        // The input cycles 0 → lineOut → 1 → 0. Leaving Line Out for input 1 drops a channel
        // number above eqChannel::channels back to 1.
        if (cf->rtaInput == 0) {
            cf->rtaInput = eqChannel::lineOut;
        } else if (cf->rtaInput == eqChannel::lineOut) {
            cf->rtaInput = 1;
            if (cf->rtaChannel > eqChannel::channels)
                setChannel(1);
        } else {
            cf->rtaInput = 0;
        }
        // Re-run for every input change, because chan is derived from the input as well as the
        // channel number.
        setChannel(unsigned(cf->rtaChannel));
        notices::send(notices::rta);
    } else if (controls.rect(idRtaOpt).contains(p)) {
        puts("RTAOPTIONSTART");
        openOptions();
    } else {
        // Any other strip tap selects a slider or corner for the knob, or leaves the selection
        // alone if it hits none.
        for (const selectZone& z : selectZones)
            if (controls.rect(z.id).contains(p)) {
                currentBar = z.code;
                break;
            }
    }
    refresh();
}

bool setupEq::pressedFirst(QPoint p)
{
    // With no block loaded every tap is swallowed and nothing changes.
    if (!cf)
        return true;
    const int before = currentBar;
    if (rtaRect.contains(p)) {
        pressAnalyser(p);
    } else if (ctlRect.contains(p)) {
        pressStrip(p);
    } else if (p.y() >= 290 && p.y() <= 390) {
        // The bar graph band: a tap within 9 px of a bar's centre (x + 60) picks that band. Bar 17
        // (1 kHz, x 396) takes taps at x 447..465. Neighbouring bars lie at least about 21 px
        // apart, so two windows never overlap.
        for (int b = 0; b < 31; ++b) {
            if (std::abs(p.x() - (bars[b].x + 60)) <= 9) {
                currentBar = b;
                printf("currentBar %d\n", b);
                refresh(barsRect);
                refresh(rtaRect);
                break;
            }
        }
    } else {
        // A tap outside all areas drops the selection.
        currentBar = selNone;
        refresh();
    }
    // Only a change of selection updates the analyser highlight; a repeated tap on the same band
    // does not.
    if (currentBar != before)
        rtaChanged();
    return true;
}

void setupEq::knobEvent(int delta)
{
    if (!cf)
        return;
    const bool valid = eqChannel::valid(chan);
    // Zero-based EQ channel index into the per-channel arrays; used only after valid is checked.
    const int c = chan - 1;
    if (currentBar >= 0 && currentBar < 31) {
        if (!valid)
            return;
        // The band edit is written straight into the block, then the notice for this channel's
        // bands is sent and only the bar graph is repainted.
        stepField(cf->eqBands[c][currentBar], notices::eqBands, delta);
        notices::send(eqChannel::bandNotice(chan));
        refresh(barsRect);
    } else if (currentBar == selBassCorner) {
        // Both corners are shared by all channels, so they are stepped even without a valid EQ
        // channel.
        stepField(cf->bassCorner, notices::bulkCorners, delta);
        refresh(controls.rect(idBassCorner));
        notices::send(notices::bulkCorners);
    } else if (currentBar == selTrebleCorner) {
        // With the local 500 Hz step and 1.5..12 kHz range: 11800 plus one step gives 12300, which
        // is held at 12000.
        cf->trebleCorner = clampTo((long long)cf->trebleCorner + (long long)delta * trebleCornerStep,
                                   trebleCornerMin, trebleCornerMax);
        refresh(controls.rect(idTrebleCorner));
        notices::send(notices::bulkCorners);
    } else if (valid && currentBar == selTreble) {
        stepField(cf->trebleGains[c], notices::treble, delta);
        refresh(controls.rect(idTreble));
        notices::send(notices::treble);
    } else if (valid && currentBar == selBass) {
        stepField(cf->bassGains[c], notices::bass, delta);
        refresh(controls.rect(idBass));
        notices::send(notices::bass);
    } else if (valid && currentBar == selLevel) {
        stepField(cf->chLevels[c], notices::chLevel, delta);
        refresh(controls.rect(idLevel));
        notices::send(notices::chLevel);
    }
}

void setupEq::keyEvent(int key, int ch)
{
    (void)ch;
    printf("key %d pressed\n", key);
    if (!cf)
        return;
    if (key == Qt::Key_Right || key == Qt::Key_Left) {
        const int step = key == Qt::Key_Right ? 1 : -1;
        const int next = currentBar + step;
        // The arrows move between bands only when a band is already selected and the move stays
        // within 0..30. At band 30, Right does nothing, and with a slider selected both arrows are
        // ignored.
        if (currentBar >= 0 && currentBar < 31 && next >= 0 && next < 31) {
            currentBar = next;
            refresh();
        }
        return;
    }
    if (key == Qt::Key_Tab) {
        const int n = st.curChannel + 1;
        // Tab wraps past numChans back to channel 1.
        setChannel(unsigned(n > cf->numChans ? 1 : n));
    } else if (key == Qt::Key_Plus) {
        // Unlike the strip's "+", the keys are bounded by numChans even under Line Out.
        if (st.curChannel < cf->numChans)
            stepChannel(1, eqChannel::outputs);
    } else if (key == Qt::Key_Minus) {
        if (st.curChannel > 1)
            stepChannel(-1, eqChannel::outputs);
    } else {
        const channelKey* k = nullptr;
        for (const channelKey& c : channelKeys)
            if (c.key == key)
                k = &c;
        // Unmapped keys return without a repaint.
        if (!k)
            return;
        setChannel(k->channel);
    }
    refresh();
}

// Painting by areas: the analyser, the sliders and corner buttons (a
// request for exactly one of them draws it alone), the bar graph and the
// control strip.
void setupEq::paintEvent(QPaintEvent* e)
{
    const QRect r = e->rect();
    {
        // The painter lives in its own scope so it is ended before the base class paints the same
        // widget, since Qt allows one active painter at a time.
        QPainter p(this);
        // The analyser draws even without a block; everything after needs cf.
        if (r.intersects(rtaRect))
            rtaView->draw(&p);
        if (!cf)
            return;
        paintKit::setFont(p, 14);
        p.setPen(paintKit::colour(paintKit::role::dim));
        // false means the request was exactly one slider or corner, which is then already drawn.
        if (!paintControls(p, r))
            return;
        if (r.intersects(barsRect))
            paintBars(p);
        if (r.intersects(ctlRect))
            paintStrip(p);
        // Warning drawn over the bar graph when input 1 is chosen with a channel number above 8.
        if (cf->rtaInput == 1 && st.curChannel > 8) {
            p.setPen(paintKit::colour(paintKit::role::alarm));
            p.drawText(100, 320, trText("Invalid RTA input selection"));
        }
    }
    zkInput::paintEvent(e);
}

bool setupEq::paintControls(QPainter& p, const QRect& r)
{
    const bool valid = eqChannel::valid(chan);
    const int c = chan - 1;
    auto corner = [&](int id, bool selected, const QString& text) {
        lwButton& b = controls.button(id);
        // The selected corner gets the highlight fill, the others the plain ink colour.
        b.setColor(selected ? cornerSelected : fixedColors::ink());
        b.text = text;
        paintKit::setFont(p, 12);
        b.draw(&p);
    };
    auto bassCorner = [&] {
        corner(idBassCorner, currentBar == selBassCorner,
               QStringLiteral("%1Hz").arg(notices::value(notices::bulkCorners)));
    };
    auto trebleCorner = [&] {
        // Shown in kHz from the clamped value, so 1500 reads "1.5kHz" even if the block holds
        // something outside the range.
        corner(idTrebleCorner, currentBar == selTrebleCorner,
               QString::asprintf("%2.1fkHz",
                                 clampTo(cf->trebleCorner, trebleCornerMin, trebleCornerMax) / 1000.0));
    };
    // A slider with its value; without an EQ channel only its place.
    auto slider = [&](int id, int value, int code) {
        if (valid)
            controls.slider(id).draw(&p, value, currentBar == code);
    };
    const QRect level = controls.rect(idLevel), treble = controls.rect(idTreble),
                bass = controls.rect(idBass);
    if (r.intersects(level)) {
        slider(idLevel, valid ? notices::value(notices::chLevel, c) : 0, selLevel);
        // A request of exactly one control's rectangle stops after that control.
        if (r == level)
            return false;
    }
    if (r.intersects(treble)) {
        slider(idTreble, valid ? notices::value(notices::treble, c) : 0, selTreble);
        // A corner sits in each slider's area and is drawn with it. save/restore keeps the
        // corner's 12-point font from carrying into the next slider.
        p.save();
        trebleCorner();
        p.restore();
        if (r == treble)
            return false;
    }
    if (r.intersects(bass)) {
        slider(idBass, valid ? notices::value(notices::bass, c) : 0, selBass);
        p.save();
        bassCorner();
        p.restore();
        if (r == bass)
            return false;
    }
    if (r.intersects(controls.rect(idBassCorner))) {
        bassCorner();
        if (r == controls.rect(idBassCorner))
            return false;
    }
    if (r.intersects(controls.rect(idTrebleCorner))) {
        trebleCorner();
        if (r == controls.rect(idTrebleCorner))
            return false;
    }
    return true;
}

int setupEq::gain(int b) const
{
    // eqBands is read through the notice as one flat list of 31 gains per channel. For EQ channel
    // 2, band 0 is entry 31.
    return notices::value(notices::eqBands, (chan - 1) * 31 + b);
}

void setupEq::paintBars(QPainter& p)
{
    const bool valid = eqChannel::valid(chan);
    const bool band = currentBar >= 0 && currentBar < 31;
    paintKit::setFont(p, 10);
    p.setBrush(bandMark);
    // A frame spanning x+53..x+66 sits behind the selected band; the bars themselves span
    // x+55..x+64, around the tap centre x+60.
    if (band) {
        p.setPen(paintKit::colour(paintKit::role::dim));
        const int x = bars[currentBar].x;
        p.drawRect(QRect(QPoint(x + 53, 290), QPoint(x + 66, 389)));
    }
    p.setPen(paintKit::colour(paintKit::role::dim));
    for (int b = 0; b < 31; ++b) {
        const int x = bars[b].x;
        if (valid) {
            const int top = barTop(gain(b));
            // barTop gives 392 for -6 dB or below, so at the bottom of the range no bar is drawn,
            // only the label.
            if (top <= 391) {
                // Filled and outlined in grey; the outline lies on the bar's
                // own corner pixels.
                p.setBrush(b == currentBar ? paintKit::colour(paintKit::role::highlight)
                                           : paintKit::colour(paintKit::role::good));
                p.drawRect(QRect(QPoint(x + 55, top), QPoint(x + 64, 391)).adjusted(0, 0, -1, -1));
            }
        }
        // Labels alternate between two baselines so neighbouring labels do not overlap.
        p.drawText(x + 55, b % 2 ? 414 : 404, QString::fromStdString(bars[b].label));
    }
    paintKit::setFont(p, 15);
    if (band && valid) {
        paintKit::setFont(p, 20);
        p.setPen(paintKit::colour(paintKit::role::paper));
        // The readout goes right of the bar for bands below 16 and starts at the bar for higher
        // ones, keeping it inside the graph. A gain of -35 reads "-3.5dB".
        p.drawText(readoutX(currentBar), 312,
                   QString::asprintf("%3.1fdB", gain(currentBar) / 10.0));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(filterKit::frameColor());
    p.drawRect(QRect(QPoint(20, 290), QPoint(774, 417)));
    p.drawLine(45, 393, 775, 393);
    p.drawLine(45, 290, 45, 418);
    p.save();
    // The caption is written up the left edge by rotating the painter. save/restore undoes the
    // transform.
    p.translate(15, 370);
    p.rotate(-90);
    p.setPen(paintKit::colour(paintKit::role::dim));
    p.drawText(0, 0, valid ? trText("EQ Ch %1").arg(chan) : trText("EQ Ch -"));
    p.restore();
}

void setupEq::paintStrip(QPainter& p)
{
    paintKit::setFont(p, 15);
    p.setPen(fixedColors::ink());
    for (int id : {idPrev, idNext, idRtaOpt}) {
        lwButton& b = controls.button(id);
        paintKit::style(b, paintKit::look::standard);
        b.text = controls.text(id);
        b.draw(&p);
    }
    const int cur = st.curChannel;
    lwButton& ch = controls.button(idChan);
    paintKit::style(ch, paintKit::look::standard);
    // Under Line Out the button names the output, the name of the channel feeding it, and the low
    // byte of its map id as a character, shown only when that byte is printable ASCII
    // (0x20..0x7e).
    if (cf->rtaInput == eqChannel::lineOut) {
        const bool out = cur >= 1 && cur <= eqChannel::outputs;
        const int id = out ? (cf->mapIds[cur - 1] & 0xff) : 0;
        ch.text = trText("Chan %1\n%2-%3")
                      .arg(cur)
                      .arg(out ? channelName(eqChannel::feed(cur - 1)) : QString())
                      .arg(id >= 0x20 && id < 0x7f ? QString(QChar(id)) : QString());
    } else {
        // Otherwise the channel number names a processing channel directly.
        ch.text = trText("Chan %1\n%2").arg(cur).arg(channelName(cur - 1));
    }
    ch.draw(&p);

    lwButton& pink = controls.button(idPink);
    if (st.pinkNoiseOn)
        filterKit::style(pink, filterKit::fill::pink);
    else
        paintKit::style(pink, paintKit::look::standard);
    pink.text = trText("PinkNoise\n%1").arg(st.pinkNoiseOn ? trText("On") : trText("Off"));
    pink.draw(&p);

    lwButton& eq = controls.button(idEq);
    if (cf->eqEnable)
        filterKit::style(eq, filterKit::fill::enabled);
    else
        paintKit::style(eq, paintKit::look::standard);
    eq.text = trText("1/3 Oct\n%1").arg(cf->eqEnable ? trText("Eq On") : trText("Eq Off"));
    eq.draw(&p);

    lwButton& in = controls.button(idInput);
    paintKit::style(in, paintKit::look::standard);
    // Labels by raw value: 1 is Line In, 2 is Line Out, any other value is Mic.
    const char* input = cf->rtaInput == 1 ? "Line In" : cf->rtaInput == 2 ? "Line Out" : "Mic";
    in.text = trText("Input\n%1").arg(trText(input));
    in.draw(&p);
}
