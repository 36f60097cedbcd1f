/*
 * Audio Levels screen: the constructor builds one column of four controls per channel present at
 * that moment, then adds the master, pink-mode and digital-volume controls. A touch goes through
 * pressedFirst, which tests the zones in a fixed order and either sends a notice or changes the
 * local knob target (selected) or the pink mode (multiPink). knobEvent sends a step to whichever
 * target is selected. Painting reads the current cf values on each pass, and each drawing step is
 * skipped when its rectangle misses the exposed area. As a result, one button or panel can be
 * repainted without redrawing the rest.
 */
#include "setup/setupLv.h"
#include "widgets/paintKit.h"

#include "core/noticeCatalogue.h"
#include "core/util.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <vector>

namespace {

// Button colours that carry meaning on this screen only (top, bottom).
const QColor offTop = paintKit::top(paintKit::look::channelOff), offBottom = paintKit::bottom(paintKit::look::channelOff);
const QColor mutedTop = paintKit::top(paintKit::look::muted), mutedBottom = paintKit::bottom(paintKit::look::muted);
const QColor pinkTop = paintKit::top(paintKit::look::pink), pinkBottom = paintKit::bottom(paintKit::look::pink);

// Added after the column controls, so the control ids are idMute/idPink/idLevel/idInv blocks
// first, then these five.
const controlDef fixedControls[] = {
    {setupLv::idFader, ctl::valueButton, centred(123, 381, 42, 42), nullptr, 15, 6},
    {setupLv::idMasterMute, ctl::square, centred(270, 381, 12, 12)},
    {setupLv::idMulti, ctl::square, centred(445, 381, 12, 12)},
    {setupLv::idDvEn, ctl::square, centred(581, 381, 12, 12)},
    {setupLv::idDvOffset, ctl::valueButton, centred(683, 381, 42, 42), nullptr, 15, 6},
};

// Row labels: text and centre y, left-aligned in 80 x 20 boxes centred at x 50.
struct rowLabel {
    const char* text;
    int y;
};
const rowLabel sideLabels[] = {{"Pink", 80}, {"Noise", 100}, {"Chan", 300}, {"Mute", 320}};
const rowLabel panelLabels[] = {{"Analog", 160}, {"Level", 180}, {"(dB)", 200}, {"Invert", 240}};

struct lvPanelText {
    int x, y;
    const char* text;
};
const lvPanelText dvTexts[] = {{490, 377, "Digital"}, {490, 397, "Volume"}, {600, 387, "Enable"}, {714, 387, "Offset"}};
const lvPanelText pinkTexts[] = {{320, 377, "Pink Noise"}, {320, 397, "Multi Chan"}};
const lvPanelText masterTexts[] = {{26, 377, "Master"}, {26, 397, "Fader"}, {190, 377, "Master"}, {190, 397, "Mute"}};

// Any nonzero value counts as on: 0 gives 1, and 1 or 2 give 0.
int toggled(int v) { return v == 0 ? 1 : 0; }
int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

} // namespace

// Regions that are repainted or tested as a whole; the zones below are wider than the 12-pixel
// squares so their labels also take the touch.
const QRect setupLv::chanPanel(QPoint(5, 130), QPoint(794, 269));
const QRect setupLv::pinkRow(QPoint(5, 40), QPoint(804, 119));
const QRect setupLv::dvPanel(QPoint(475, 355), QPoint(794, 406));
const QRect setupLv::pinkPanel(QPoint(300, 355), QPoint(469, 406));
const QRect setupLv::masterPanel(QPoint(5, 355), QPoint(294, 406));
// The square is centred at x 270, but any press from x 244 to 295 in the panel's height toggles
// master mute.
const QRect setupLv::masterMuteZone(QPoint(244, 355), QPoint(295, 406));
const QRect setupLv::multiZone(QPoint(339, 355), QPoint(470, 406));
const QRect setupLv::dvEnZone(QPoint(555, 355), QPoint(606, 406));

setupLv::setupLv() : setupScreen("setupLv", "Audio Levels", background::eqs)
{
    showHeading = false;
    cycle.refreshOnShow = true;
    // The columns are built once for the channel count of now.
    const int n = cf ? cf->numChans : 0;
    // Capped at 16 because x has 16 slots; a missing cf builds no columns, and later channel-count
    // changes never add columns.
    built = clamp(n, 0, 16);
    // With 8 channels the centres are 95, 185 ... 725; with 9 to 16 they halve to 45 apart, so 16
    // channels run 95 ... 770.
    const int pitch = built > 8 ? 45 : 90;
    std::vector<controlDef> cols;
    for (int i = 0; i < built; ++i) {
        x[i] = 95 + pitch * i;
        cols.push_back({idMute + i, ctl::button, centred(x[i], 310, 42, 42), nullptr, 15, 6});
        cols.push_back({idPink + i, ctl::button, centred(x[i], 90, 42, 42), nullptr, 15, 6});
        cols.push_back({idLevel + i, ctl::valueButton, centred(x[i], 180, 42, 42), nullptr, 15, 6});
        cols.push_back({idInv + i, ctl::square, centred(x[i], 240, 12, 12)});
    }
    controls.add(cols.data(), int(cols.size()));
    controls.add(fixedControls);
    // The channel names on the mute buttons are drawn whole: a long one
    // wraps in the narrow button and runs past its edges.
    for (int i = 0; i < built; ++i) {
        // Applied to mute buttons only; the other column buttons keep their default text fitting.
        controls.button(idMute + i).wrapWhole = true;
        controls.button(idMute + i).fitMargin = 1;
    }
    // changed only repaints, so this first call just schedules a full paint.
    changed();
}

int setupLv::usable() const
{
    const int n = cf ? cf->numChans : 0;
    // Takes the smaller of built and the current count: built 8 with numChans 6 gives 6, and
    // numChans 12 still gives 8.
    return clamp(n, 0, built);
}

void setupLv::changed()
{
    repaint();
}

void setupLv::onShown()
{
    selected = selNone;
}

void setupLv::onHidden()
{
    // Leaving the screen with any pink noise on asks for mask 0, so the noise does not keep
    // playing behind other screens.
    if (cf && cf->pinkNoise != 0)
        setPink(0);
    selected = selNone;
}

void setupLv::setPink(int mask)
{
    notices::set(notices::pinkNoiseSet, mask);
}

void setupLv::selectChan(int which, int id)
{
    // Reselecting the current target does nothing and repaints nothing.
    if (which == selected)
        return;
    const int before = selected;
    selected = which;
    repaint(controls.rect(id));
    // The old button is repainted only when there was a selection; prevSelected keeps the last id
    // even after selected returns to selNone.
    if (before != selNone && prevSelected)
        repaint(controls.rect(prevSelected));
    prevSelected = id;
}

void setupLv::tapPink(int i)
{
    // i stays below usable(), which is at most 16, so the shift fits in 32 bits.
    const uint32_t bit = uint32_t(1) << i;
    const uint32_t mask = cf->pinkNoise;
    // Multi mode flips one bit: mask 0b0101 with channel 1 tapped sends 0b0111. Single mode clears
    // a lit channel, or sends that channel alone and points the knob at its level.
    if (multiPink) {
        setPink(int(mask ^ bit));
    } else if (mask & bit) {
        setPink(0);
    } else {
        setPink(int(bit));
        selectChan(i, idLevel + i);
    }
    // The whole row is repainted because single mode can switch other channels' buttons off.
    repaint(pinkRow);
}

bool setupLv::pressedFirst(QPoint p)
{
    // Every path returns true, including no cf and a press that hits nothing.
    if (!cf)
        return true;
    const int n = usable();
    if (masterMuteZone.contains(p)) {
        notices::commit(notices::muted, toggled(cf->muted));
        repaint(masterPanel);
        return true;
    }
    // The invert band is matched by x alone within ±20 of a column centre: column 0 at 95 takes x
    // 76 to 114. This is much wider than the 12-pixel square.
    if (p.y() >= 220 && p.y() <= 260) {
        for (int i = 0; i < n; ++i) {
            if (p.x() > x[i] - 20 && p.x() < x[i] + 20) {
                notices::commit(notices::chInv, toggled(cf->chInvs[i]), i);
                repaint(controls.rect(idInv + i));
                return true;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        if (controls.rect(idMute + i).contains(p)) {
            // The full mute mask is committed with this channel's bit flipped.
            notices::commit(notices::chMute, int(cf->chMute ^ (uint32_t(1) << i)));
            repaint(controls.rect(idMute + i));
            return true;
        }
        if (controls.rect(idPink + i).contains(p)) {
            tapPink(i);
            return true;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (controls.rect(idLevel + i).contains(p)) {
            selectChan(i, idLevel + i);
            return true;
        }
    }
    // Only one of these can act per press; the zones do not overlap.
    if (controls.rect(idDvOffset).contains(p)) {
        selectChan(selDvOffset, idDvOffset);
    } else if (multiZone.contains(p)) {
        // Only local state: switching modes sends nothing and leaves the current pink mask as it
        // is.
        multiPink = toggled(multiPink);
        repaint(controls.rect(idMulti));
    } else if (controls.rect(idFader).contains(p)) {
        selectChan(selFader, idFader);
    } else if (dvEnZone.contains(p)) {
        notices::commit(notices::digVolEn, toggled(cf->digVolEn));
        repaint(controls.rect(idDvEn));
    }
    return true;
}

void setupLv::knobEvent(int delta)
{
    if (!cf)
        return;
    // A channel target at or past the current channel count is ignored, as is selNone.
    if (selected >= 0 && selected < usable()) {
        notices::stepValue(notices::chLevel, delta, notices::sendWhen::always, selected);
        repaint(controls.rect(idLevel + selected));
    } else if (selected == selDvOffset) {
        notices::stepValue(notices::digVolOffset, delta, notices::sendWhen::always);
        repaint(controls.rect(idDvOffset));
    } else if (selected == selFader) {
        // The fader's "no value yet" mark (101) is clamped like any value.
        const long long v = (long long)cf->fader + delta;
        notices::commit(notices::fader, int(v < 0 ? 0 : v > 100 ? 100 : v));
        repaint(controls.rect(idFader));
    }
}

void setupLv::paintEvent(QPaintEvent* e)
{
    {
        // The painter lives in its own block so it is destroyed before zkInput::paintEvent paints
        // the same widget; Qt allows one active painter per device.
        QPainter p(this);
        const QRect r = e->rect();
        const GuiColors& t = themeColors();
        p.setPen(plainPen(t.generalText, 1));
        paintKit::setFont(p, 18);
        // The heading, format line and side labels are drawn on every paint, whatever the exposed
        // rectangle.
        if (cf)
            p.drawText(300, 37, trText("Fmt: %1     Prof:  %2")
                                    .arg(QString::fromStdString(fieldText(cf->format)),
                                         QString::fromStdString(fieldText(cf->profile))));
        paintKit::setFont(p, 20);
        p.drawText(20, 37, trText("Audio Levels"));
        p.setPen(plainPen(t.generalLine, 3));
        p.drawLine(20, 48, 780, 48);
        p.setPen(plainPen(t.generalText, 1));
        paintKit::setFont(p, 15);
        for (const rowLabel& l : sideLabels)
            p.drawText(centred(50, l.y, 80, 20), Qt::AlignLeft | Qt::AlignVCenter, trText(l.text));
        // The panel fill is drawn before the columns so that the columns sit on top of it.
        if (r.intersects(chanPanel)) {
            p.setBrush(t.generalBackgroundEqsLite);
            p.drawRoundedRect(chanPanel, 6, 6);
            p.setBrush(Qt::NoBrush);
            for (const rowLabel& l : panelLabels)
                p.drawText(centred(50, l.y, 80, 20), Qt::AlignLeft | Qt::AlignVCenter, trText(l.text));
        }
        // Without cf only the fixed text appears; columns and panels need the live values.
        if (cf) {
            paintColumns(p, r);
            paintPanels(p, r);
        }
    }
    zkInput::paintEvent(e);
}

void setupLv::paintColumns(QPainter& p, const QRect& r)
{
    const int n = usable();
    paintKit::setFont(p, 15);
    for (int i = 0; i < n; ++i) {
        const uint32_t bit = uint32_t(1) << i;
        p.setPen(fixedColors::ink());
        lwButton& mute = controls.button(idMute + i);
        // Each button takes its colours and text from cf just before drawing, so a partial repaint
        // always shows current state.
        if (mute.rect.intersects(r)) {
            const bool muted = cf->chMute & bit;
            mute.setColor(muted ? mutedTop : offTop, muted ? mutedBottom : offBottom);
            // Two lines: the 1-based channel number, then the channel's name.
            mute.text = QStringLiteral("%1\n%2").arg(i + 1).arg(QString::fromStdString(fieldText(cf->chanNames[i])));
            mute.draw(&p);
        }
        lwButton& pink = controls.button(idPink + i);
        if (pink.rect.intersects(r)) {
            const bool on = cf->pinkNoise & bit;
            pink.setColor(on ? pinkTop : offTop, on ? pinkBottom : offBottom);
            pink.text = on ? trText("On") : trText("Off");
            pink.draw(&p);
        }
        lwButton& level = controls.button(idLevel + i);
        if (level.rect.intersects(r)) {
            paintKit::style(level, selected == i ? paintKit::look::selected : paintKit::look::light);
            // Levels are kept in tenths: 35 shows "3.5", −120 shows "-12.0".
            level.text = QString::asprintf("%2.1f", notices::value(notices::chLevel, i) / 10.0);
            level.draw(&p);
        }
        lwButton& inv = controls.button(idInv + i);
        if (inv.rect.intersects(r)) {
            paintKit::style(inv, cf->chInvs[i] ? paintKit::look::on : paintKit::look::light);
            inv.text.clear();
            // The outline pen is set after styling, so the square is drawn with the theme outline.
            p.setPen(plainPen(themeColors().generalOutline, 1));
            inv.draw(&p);
        }
    }
}

void setupLv::paintPanels(QPainter& p, const QRect& r)
{
    const GuiColors& t = themeColors();
    // The three helpers share the painter and theme. texts resets the pen and font, and value sets
    // its own pen.
    auto texts = [&](const lvPanelText* list, int count) {
        p.setPen(plainPen(t.generalText, 1));
        paintKit::setFont(p, 15);
        for (int i = 0; i < count; ++i)
            p.drawText(list[i].x, list[i].y, trText(list[i].text));
    };
    auto sw = [&](int id, bool on) {
        lwButton& b = controls.button(id);
        paintKit::style(b, on ? paintKit::look::on : paintKit::look::light);
        b.text.clear();
        p.setPen(plainPen(t.generalOutline, 1));
        b.draw(&p);
    };
    auto value = [&](int id, bool sel, int v) {
        lwButton& b = controls.button(id);
        paintKit::style(b, sel ? paintKit::look::selected : paintKit::look::light);
        // Values in tenths again: 45 shows "4.5".
        b.text = QString::asprintf("%3.1f", v / 10.0);
        p.setPen(fixedColors::ink());
        paintKit::setFont(p, 15);
        b.draw(&p);
    };
    // Only the digital-volume panel is filled; the pink and master panels are outlined only.
    if (r.intersects(dvPanel)) {
        p.setPen(plainPen(t.generalText, 1));
        p.setBrush(t.generalBackgroundEqsLite);
        p.drawRoundedRect(dvPanel, 6, 6);
        p.setBrush(Qt::NoBrush);
        texts(dvTexts, 4);
        sw(idDvEn, cf->digVolEn != 0);
        value(idDvOffset, selected == selDvOffset, notices::value(notices::digVolOffset));
    }
    if (r.intersects(pinkPanel)) {
        p.setPen(plainPen(t.generalLine, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pinkPanel, 6, 6);
        texts(pinkTexts, 2);
        sw(idMulti, multiPink != 0);
    }
    if (r.intersects(masterPanel)) {
        p.setPen(plainPen(t.generalLine, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(masterPanel, 6, 6);
        texts(masterTexts, 4);
        value(idFader, selected == selFader, cf->fader);
        sw(idMasterMute, cf->muted != 0);
    }
}
