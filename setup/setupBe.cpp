#include "setup/setupBe.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/screenText.h"
#include "widgets/misc.h"

#include <QPainter>

namespace {

// Hit order: Center before LFE, whose touch areas share two rows.
const controlDef controlTable[] = {
    {setupBe::idCenter, ctl::square, centred(125, 170, 12, 12)},
    {setupBe::idLfe, ctl::square, centred(125, 220, 12, 12)},
    {setupBe::idGain, ctl::valueButton, centred(710, 180, 90, 40)},
    {setupBe::idFreq, ctl::valueButton, centred(710, 275, 90, 40)},
};

const screenText beLabels[] = {
    {92, 128, "Pink Noise enable"},
    {142, 178, "Center"},
    {142, 228, "LFE"},
    {447, 105, "Set Parameters for Bass Extension"},
    {570, 185, "Gain"},
    {480, 285, "Low Pass Filter"},
};

// The pink-noise bit of each check box.
struct pinkBox {
    int id;
    uint32_t bit;
};
const pinkBox pinkBoxes[] = {{setupBe::idCenter, 1u}, {setupBe::idLfe, 2u}};
// The bits the boxes show.
constexpr uint32_t shownBits = 1u | 2u;

} // namespace

setupBe::setupBe() : setupScreen("setupBe", "Matrix Bass Extension", background::formats)
{
    // The paint after the show draws the values; no refresh of its own.
    cycle.refreshOnShow = false;
    controls.add(controlTable);
}

void setupBe::onHidden()
{
    releaseKnob();
    // Pink noise never outlives the screen.
    notices::commit(notices::obePink, 0);
}

void setupBe::pressed(const controlSet::hit& h)
{
    for (const pinkBox& b : pinkBoxes)
        if (h.id == b.id && cf) {
            // The bit flips on the boxes as drawn: any other bits of the
            // stored word are dropped, never carried into the new value.
            notices::commit(notices::obePink, int((cf->obePink & shownBits) ^ b.bit));
            refresh();
            return;
        }
    if (h.id == idGain || h.id == idFreq) {
        selected = h.id == idGain ? 1 : 2;
        refresh();
    }
}

void setupBe::knobTurned(int delta)
{
    if (selected != 1 && selected != 2)
        return;
    notices::stepValue(selected == 1 ? notices::obeGain : notices::obeFreq, delta,
                       notices::sendWhen::always);
    refresh();
}

void setupBe::paintScreen(QPainter& p)
{
    p.setPen(plainPen(lineColor(), 1));
    p.drawLine(400, 60, 400, 410);
    p.setPen(plainPen(textColor(), 1));
    paintKit::setFont(p, 20);
    drawScreenTexts(p, *this, beLabels);
    const uint32_t pink = cf ? cf->obePink : 0;
    for (const pinkBox& b : pinkBoxes)
        controls.setOn(b.id, pink & b.bit);
    controls.setOn(idGain, selected == 1);
    controls.setOn(idFreq, selected == 2);
    controls.setText(idGain, QString::asprintf("%2.1f dB", (cf ? notices::value(notices::obeGain) : 0) / 10.0));
    controls.setText(idFreq, QString::asprintf("%d Hz", cf ? notices::value(notices::obeFreq) : 0));
}
