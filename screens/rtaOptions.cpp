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

namespace {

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
const comboEntry rangeNames[] = {
    {"+/- 3dB", 6}, {"+/- 6dB", 12}, {"+/- 12dB", 24}, {"+/- 24dB", 48}, {"+/- 48dB", 96}, {"+/- 64dB", 128},
};
const comboEntry xCurveNames[] = {
    {QT_TRANSLATE_NOOP("rtaOptions", "Off"), 0},
    {QT_TRANSLATE_NOOP("rtaOptions", "Display"), 1},
    {QT_TRANSLATE_NOOP("rtaOptions", "Offset"), 2},
};

template <size_t N>
std::unique_ptr<zkCombo> makeCombo(QRect box, const comboEntry (&entries)[N], bool translate, int32_t current)
{
    auto c = std::make_unique<zkCombo>(box.x(), box.y(), box.width(), box.height(), nullptr);
    for (const comboEntry& e : entries)
        c->addItem(translate ? QCoreApplication::translate("rtaOptions", e.name) : QString::fromLatin1(e.name),
                   e.value);
    c->setCurrentByValue(current);
    return c;
}

std::unique_ptr<lwButton> makeButton(int x, int y, int w, int h, int radius)
{
    auto b = std::make_unique<lwButton>(x, y, w, h);
    b->radius = radius;
    return b;
}

const QColor markerOff(190, 190, 190);

// A mode marker's target is its rectangle grown by this on every side.
constexpr int markerReach = 20;
constexpr int powerReach = 10;

} // namespace

rtaOptions::rtaOptions()
    : zkInput(windowServer::instance()->topWindow())
{
    // Shown: it holds the knob (the microphone level); no engine refresh.
    cycle = cycleOptions::none();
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

    closeBut = makeButton(250, 400, 100, 40, 6);
    paintKit::style(*closeBut, paintKit::look::standard);
    closeBut->text = tr("Close");
    noneBut = makeButton(80, 175, 12, 12, 3);
    contBut = makeButton(80, 225, 12, 12, 3);
    manBut = makeButton(80, 275, 12, 12, 3);
    for (lwButton* b : {noneBut.get(), contBut.get(), manBut.get()})
        paintKit::style(*b, paintKit::look::standard);
    micLevelBut = makeButton(200, 340, 60, 40, 6);
    micLevelBut->setText("-");
    micPwrBut = makeButton(400, 340, 60, 40, 6);
    micPwrBut->text = tr("Off");

    contTimeCombo = makeCombo(QRect(230, 200, 180, 40), contTimes, true, cf->rtaAvgTimeCont);
    manTimeCombo = makeCombo(QRect(230, 250, 180, 40), manTimes, true, cf->rtaAvgTimeManual);
    rangeCombo = makeCombo(QRect(100, 60, 120, 40), rangeNames, false, cf->rtaScale);
    // Starts on the overlay the graph shows, like the other selectors.
    xCurveCombo = makeCombo(QRect(340, 60, 120, 40), xCurveNames, true, cf->rtaXCurve);
}

rtaOptions::~rtaOptions() = default;

zkCombo* rtaOptions::combo(int i) const
{
    const std::unique_ptr<zkCombo>* all[] = {&contTimeCombo, &manTimeCombo, &rangeCombo, &xCurveCombo};
    return all[i]->get();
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
    if (!(result & zkCombo::Changed))
        return false;
    *field = c->getValue(c->current);
    if (n)
        notices::send(*n);
    return true;
}

void rtaOptions::mousePressEvent(QMouseEvent* e)
{
    touch(e->position().toPoint());
    refresh();
}

// The selectors are asked first, each told whether an earlier one took the
// touch; a choice ends the handling, a list that only closes does not.
void rtaOptions::touch(const QPoint& p)
{
    if (chosen(rangeCombo.get(), rangeCombo->click(p, 0), &cf->rtaScale, &notices::rtaScale))
        return;
    const unsigned r2 = xCurveCombo->click(p, 0);
    if (chosen(xCurveCombo.get(), r2, &cf->rtaXCurve, nullptr))
        return;
    const unsigned r3 = contTimeCombo->click(p, int(r2 & zkCombo::Opened));
    if (chosen(contTimeCombo.get(), r3, &cf->rtaAvgTimeCont, &notices::rtaAvgTimeCont))
        return;
    const unsigned r4 = manTimeCombo->click(p, int((r2 | r3) & zkCombo::Opened));
    if (chosen(manTimeCombo.get(), r4, &cf->rtaAvgTimeManual, &notices::rtaAvgTimeManual))
        return;
    if (closeBut->rect.contains(p)) {
        // Closing always starts a manual average.
        notices::set(notices::rtaAvgStart, 1);
        st.rtaAvgStart = rta::now();
        disable();
        return;
    }
    if (markerTapped(p))
        return;
    if (micPwrBut->rect.adjusted(-powerReach, -powerReach, powerReach, powerReach).contains(p)) {
        // The analyser's own microphone power, announced as the input's.
        cf->rtaMicPower = cf->rtaMicPower == 0 ? 1 : 0;
        notices::send(notices::micPower);
    }
}

bool rtaOptions::markerTapped(const QPoint& p)
{
    const lwButton* markers[] = {noneBut.get(), contBut.get(), manBut.get()};
    for (int mode = 0; mode < 3; ++mode) {
        const QRect target = markers[mode]->rect.adjusted(-markerReach, -markerReach, markerReach, markerReach);
        if (target.contains(p)) {
            notices::commit(notices::rtaAvgMode, mode);
            return true;
        }
    }
    return false;
}

void rtaOptions::knobEvent(int delta)
{
    for (zkCombo* c : {contTimeCombo.get(), manTimeCombo.get(), rangeCombo.get()}) {
        if (c->open) {
            if (c->knobClick(delta))
                refresh();
            return;
        }
    }
    const int64_t level = int64_t(cf->rtaMicLevel) + int64_t(micLevelStep) * delta;
    cf->rtaMicLevel = int32_t(std::clamp<int64_t>(level, 0, micLevelMax));
    // The engine rereads both levels: the change notices alone.
    notices::send(notices::micLevel);
    notices::send(notices::rtaMicLevel);
    refresh();
}

void rtaOptions::paintEvent(QPaintEvent* e)
{
    rangeCombo->setCurrentByValue(cf->rtaScale);
    {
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
        for (zkCombo* c : {manTimeCombo.get(), contTimeCombo.get(), rangeCombo.get(), xCurveCombo.get()})
            c->draw(&p);
    }
    QFrame::paintEvent(e);
}

void rtaOptions::drawButtons(QPainter* p)
{
    p->setPen(plainPen(Qt::black, 1));
    closeBut->draw(p);

    p->setPen(plainPen(st.theme->generalText, 1));
    lwButton* markers[] = {noneBut.get(), contBut.get(), manBut.get()};
    for (int mode = 0; mode < 3; ++mode) {
        lwButton* b = markers[mode];
        b->setColor(cf->rtaAvgMode == mode ? QColor(Qt::blue) : markerOff);
        b->draw(p);
    }

    p->setPen(plainPen(Qt::black, 1));
    micLevelBut->text = QString::asprintf("%3.1f", cf->rtaMicLevel / 10.0);
    micLevelBut->draw(p);

    if (cf->rtaMicPower == 0) {
        paintKit::style(*micPwrBut, paintKit::look::standard);
        micPwrBut->text = tr("Off");
    } else {
        micPwrBut->setColor(QColor(Qt::red));
        micPwrBut->text = tr("On");
    }
    micPwrBut->draw(p);
}
