/*
 * Builds the RTA options pop-up from two tables, one row per selector and one per button, whose
 * order must match the header's combo and button ids. Every left press goes through touch(), which
 * asks the selectors first, then Close, the averaging markers and the microphone power. chosen()
 * copies a selector's choice into its shared-config field and announces it with a notice. The knob
 * goes to an open list if there is one; otherwise it moves the microphone level. paintEvent reads
 * the shared block afresh on each repaint, so the markers, level and power show whatever is stored
 * there.
 */
#include "rtaOptions.h"

#include "core/guiColors.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "widgets/misc.h"
#include "core/noticeCatalogue.h"
#include "screens/rta.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"
#include "widgets/zkCombo.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <iterator>

namespace {

// A selector entry: the text shown and the value written to the config field when the entry is
// chosen.
struct comboEntry {
    const char* name;
    int value;
};

const comboEntry contTimes[] = {
    {QT_TRANSLATE_NOOP("rtaOptions", "1 second"), 1},    {QT_TRANSLATE_NOOP("rtaOptions", "3 seconds"), 3},
    {QT_TRANSLATE_NOOP("rtaOptions", "5 seconds"), 5},   {QT_TRANSLATE_NOOP("rtaOptions", "10 seconds"), 10},
    {QT_TRANSLATE_NOOP("rtaOptions", "20 seconds"), 20}, {QT_TRANSLATE_NOOP("rtaOptions", "30 seconds"), 30},
};
const comboEntry manTimes[] = {
    {QT_TRANSLATE_NOOP("rtaOptions", "5 seconds"), 5}, {QT_TRANSLATE_NOOP("rtaOptions", "10 seconds"), 10},
    {QT_TRANSLATE_NOOP("rtaOptions", "20 seconds"), 20}, {QT_TRANSLATE_NOOP("rtaOptions", "30 seconds"), 30},
};
// Range values are the full span in dB over the bar height, twice the +/- figure, so "+/- 12dB"
// stores 24. These texts are shown untranslated.
const comboEntry rangeNames[] = {
    {"+/- 3dB", 6}, {"+/- 6dB", 12}, {"+/- 12dB", 24}, {"+/- 24dB", 48}, {"+/- 48dB", 96}, {"+/- 64dB", 128},
};
// The chosen value goes into rtaXCurve without a notice, because touch passes null for this
// selector.
const comboEntry xCurveNames[] = {
    {QT_TRANSLATE_NOOP("rtaOptions", "Off"), 0},
    {QT_TRANSLATE_NOOP("rtaOptions", "Display"), 1},
    {QT_TRANSLATE_NOOP("rtaOptions", "Offset"), 2},
};

// The selectors, in the order of rtaOptions' combo ids: box, entries, whether
// the entries are translated, and the field they show.
struct comboDef {
    QRect box;
    const comboEntry* entries;
    int count;
    bool translate;
    // Member pointer read through cf->*field, both for the starting entry and by touch for
    // writing.
    int32_t SharedConfig::*field;
};

// Row i builds combos[i], so this order must stay contTime, manTime, range, xCurve.
const comboDef comboDefs[] = {
    {QRect(230, 200, 180, 40), contTimes, int(std::size(contTimes)), true, &SharedConfig::rtaAvgTimeCont},
    {QRect(230, 250, 180, 40), manTimes, int(std::size(manTimes)), true, &SharedConfig::rtaAvgTimeManual},
    {QRect(100, 60, 120, 40), rangeNames, int(std::size(rangeNames)), false, &SharedConfig::rtaScale},
    // Starts on the overlay the graph shows, like the other selectors.
    {QRect(340, 60, 120, 40), xCurveNames, int(std::size(xCurveNames)), true, &SharedConfig::rtaXCurve},
};

// The buttons, in the order of rtaOptions' button ids: centre, size,
// corner radius and caption (the averaging markers have none).
struct buttonDef {
    int cx, cy, w, h, radius;
    const char* caption;
    bool grey;          // the standard look; otherwise a plain light box
};

// Row i builds buttons[i]: Close, the markers for none, continuous and manual, then the level and
// the power button. The "-" caption is replaced by the level at every paint.
const buttonDef buttonDefs[] = {
    {250, 400, 100, 40, 6, QT_TRANSLATE_NOOP("rtaOptions", "Close"), true},
    {80, 175, 12, 12, 3, nullptr, true},
    {80, 225, 12, 12, 3, nullptr, true},
    {80, 275, 12, 12, 3, nullptr, true},
    {200, 340, 60, 40, 6, "-", false},
    {400, 340, 60, 40, 6, QT_TRANSLATE_NOOP("rtaOptions", "Off"), true},
};

// A mode marker's target is its rectangle grown by this on every side.
constexpr int markerReach = 20;
constexpr int powerReach = 10;

} // namespace

rtaOptions::rtaOptions()
    : zkInput(windowServer::instance()->topWindow())
{
    // Shown: it holds the knob (the microphone level); no engine refresh.
    cycle = cycleOptions::none();
    // takeKnob sends knob turns to knobEvent while the pop-up holds them.
    cycle.takeKnob = true;
    setFixedSize(500, 440);
    move(175, 20);
    setFrameStyle(QFrame::Panel);
    setLineWidth(5);
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(st.theme->generalBackgroundEqs));
    setPalette(pal);
    setAutoFillBackground(true);
    hide();

    // Adding or removing a table row without the matching id stops the build here.
    static_assert(std::size(buttonDefs) == buttonCount && std::size(comboDefs) == comboCount,
                  "one table row per control");
    for (int i = 0; i < buttonCount; ++i) {
        const buttonDef& d = buttonDefs[i];
        buttons[i] = std::make_unique<lwButton>(d.cx, d.cy, d.w, d.h);
        buttons[i]->radius = d.radius;
        buttons[i]->text = d.caption ? tr(d.caption) : QString();
        if (d.grey)
            paintKit::style(*buttons[i], paintKit::look::standard);
    }
    for (int i = 0; i < comboCount; ++i) {
        const comboDef& d = comboDefs[i];
        combos[i] = std::make_unique<zkCombo>(d.box.x(), d.box.y(), d.box.width(), d.box.height(), nullptr);
        for (const comboEntry* e = d.entries; e != d.entries + d.count; ++e)
            combos[i]->addItem(d.translate ? tr(e->name) : QString::fromLatin1(e->name), e->value);
        combos[i]->setCurrentByValue(cf->*d.field);
    }
}

rtaOptions::~rtaOptions() = default;

zkCombo* rtaOptions::combo(int i) const
{
    return combos[i].get();
}

void rtaOptions::enable()
{
    show();
    raise();
}

void rtaOptions::disable()
{
    hide();
}

bool rtaOptions::chosen(zkCombo* c, unsigned result, int32_t* field, const notice* n)
{
    // Only a changed choice counts. A click that merely opens or closes the list returns false, so
    // the caller goes on to the next control.
    if (!(result & zkCombo::Changed))
        return false;
    *field = c->getValue(c->current);
    if (n)
        notices::send(*n);
    return true;
}

// The right button (a mouse through a remote display) turns the knob by
// dragging; it touches nothing.
void rtaOptions::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        zkInput::mousePressEvent(e);
        return;
    }
    touch(e->position().toPoint());
    // Repaints after every left press, whether or not anything changed.
    refresh();
}

// The selectors are asked first, each told whether an earlier one took the
// touch; a choice ends the handling, a list that only closes does not.
void rtaOptions::touch(const QPoint& p)
{
    // The range selector is asked with 0, and its result feeds none of the later selectors.
    if (chosen(combos[range].get(), combos[range]->click(p, 0), &cf->rtaScale, &notices::rtaScale))
        return;
    const unsigned r2 = combos[xCurve]->click(p, 0);
    if (chosen(combos[xCurve].get(), r2, &cf->rtaXCurve, nullptr))
        return;
    // contTime is told whether the X-curve list opened on this touch; manTime below is told the
    // same for the X-curve or contTime list.
    const unsigned r3 = combos[contTime]->click(p, int(r2 & zkCombo::Opened));
    if (chosen(combos[contTime].get(), r3, &cf->rtaAvgTimeCont, &notices::rtaAvgTimeCont))
        return;
    const unsigned r4 = combos[manTime]->click(p, int((r2 | r3) & zkCombo::Opened));
    if (chosen(combos[manTime].get(), r4, &cf->rtaAvgTimeManual, &notices::rtaAvgTimeManual))
        return;
    // Close is checked only after all four selectors have declined the touch.
    if (buttons[closeButton]->rect.contains(p)) {
        // Closing always starts a manual average.
        notices::set(notices::rtaAvgStart, 1);
        // The start time comes from rta::now, so a fake clock set by tests controls it too.
        st.rtaAvgStart = rta::now();
        disable();
        return;
    }
    if (markerTapped(p))
        return;
    if (buttons[micPowerButton]->rect.adjusted(-powerReach, -powerReach, powerReach, powerReach).contains(p)) {
        // The analyser's own microphone power, announced as the input's.
        cf->rtaMicPower = cf->rtaMicPower == 0 ? 1 : 0;
        notices::send(notices::micPower);
    }
}

bool rtaOptions::markerTapped(const QPoint& p)
{
    // Averaging mode m has the marker noneMarker + m.
    for (int mode = 0; mode < 3; ++mode) {
        // The markers are 12 px squares whose centres are 50 px apart. Grown by 20 px on each side
        // they span 52 px, so neighbouring targets share a 2 px band, where the lower mode wins
        // because it is tried first.
        const QRect target = buttons[noneMarker + mode]->rect.adjusted(-markerReach, -markerReach, markerReach, markerReach);
        if (target.contains(p)) {
            // drawButtons colours the markers from cf->rtaAvgMode, not from this value.
            notices::commit(notices::rtaAvgMode, mode);
            return true;
        }
    }
    return false;
}

void rtaOptions::knobEvent(int delta)
{
    // The first open list among these three takes the turn, and the level stays as it is. The
    // X-curve list is not in this set, so with it open the knob still moves the level.
    for (zkCombo* c : {combos[contTime].get(), combos[manTime].get(), combos[range].get()}) {
        if (c->open) {
            if (c->knobClick(delta))
                refresh();
            return;
        }
    }
    // Summed in 64 bits so the sum cannot overflow before the clamp. Each detent is 0.5, held to
    // 0..100 tenths: 98 with delta +1 gives 103, which is stored as 100.
    const int64_t level = int64_t(cf->rtaMicLevel) + int64_t(micLevelStep) * delta;
    cf->rtaMicLevel = int32_t(std::clamp<int64_t>(level, 0, micLevelMax));
    // The engine rereads both levels: the change notices alone.
    notices::send(notices::micLevel);
    notices::send(notices::rtaMicLevel);
    refresh();
}

void rtaOptions::paintEvent(QPaintEvent* e)
{
    // Only the range selector is resynced from the block, since taps on the graph step the stored
    // range; the other selectors keep their last choice.
    combos[range]->setCurrentByValue(cf->rtaScale);
    {
        // The painter lives in this scope so it has finished before QFrame::paintEvent draws the
        // frame on the same widget.
        QPainter p(this);
        const GuiColors* theme = st.theme;
        paintKit::setFont(p, 20);
        p.setPen(plainPen(theme->generalLine, 1));
        p.drawText(40, 30, tr("RTA Options"));

        p.setPen(plainPen(theme->generalText, 1));
        paintKit::setFont(p, 10);
        p.drawText(180, 300, tr("Manual average can also be started by tapping RTA Screen"));
        p.drawText(40, 362, tr("Use Knob to adjust"));

        paintKit::setFont(p, 15);
        p.setPen(plainPen(theme->generalLine, 1));
        for (int y : {50, 110, 310, 370})
            p.drawLine(30, y, 470, y);

        // drawButtons changes the pen, so it is set again below for the labels.
        drawButtons(&p);

        p.setPen(plainPen(theme->generalLine, 1));
        paintKit::setFont(p, 18);
        static const struct {
            int x, y;
            const char* text;
        } labels[] = {
            {30, 90, QT_TR_NOOP("Range")},      {260, 90, QT_TR_NOOP("XCurve")},   {100, 140, QT_TR_NOOP("Averaging")},
            {100, 180, QT_TR_NOOP("None")},     {100, 230, QT_TR_NOOP("Continuous")},
            {100, 280, QT_TR_NOOP("Manual")},   {50, 345, QT_TR_NOOP("Mic Level")}, {270, 345, QT_TR_NOOP("Mic Pwr")},
        };
        for (const auto& l : labels)
            p.drawText(l.x, l.y, tr(l.text));

        // The lists of the upper selectors open over the boxes below them.
        for (zkCombo* c : {combos[manTime].get(), combos[contTime].get(), combos[range].get(), combos[xCurve].get()})
            c->draw(&p);
    }
    QFrame::paintEvent(e);
}

void rtaOptions::drawButtons(QPainter* p)
{
    p->setPen(plainPen(paintKit::colour(paintKit::role::caption), 1));
    buttons[closeButton]->draw(p);

    p->setPen(plainPen(st.theme->generalText, 1));
    for (int mode = 0; mode < 3; ++mode) {
        lwButton* b = buttons[noneMarker + mode].get();
        // Only the marker of the stored mode gets the marker colour; a mode outside 0..2 leaves
        // all three off.
        b->setColor(paintKit::colour(cf->rtaAvgMode == mode ? paintKit::role::marker : paintKit::role::markerOff));
        b->draw(p);

    }

    p->setPen(plainPen(paintKit::colour(paintKit::role::caption), 1));
    // The level is stored in tenths, so 55 shows as "5.5".
    buttons[micLevelButton]->text = QString::asprintf("%3.1f", cf->rtaMicLevel / 10.0);
    buttons[micLevelButton]->draw(p);

    // Off applies the standard look again on every paint, which replaces the alarm colour set
    // while the power was on.
    if (cf->rtaMicPower == 0) {
        paintKit::style(*buttons[micPowerButton], paintKit::look::standard);
        buttons[micPowerButton]->text = tr("Off");
    } else {
        buttons[micPowerButton]->setColor(paintKit::colour(paintKit::role::alarm));
        buttons[micPowerButton]->text = tr("On");
    }
    buttons[micPowerButton]->draw(p);
}
