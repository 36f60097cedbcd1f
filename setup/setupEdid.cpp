/*
 * Shows one combo per HDMI input offering 1.4 (value 0) or 2.0 (value 1). `changed` loads the
 * combos from bits 0 to 3 of `cf->hdmi2Support`. A changed selection rewrites only that input's
 * bit through `withInput`, sends the `hdmi2Support` notice and repaints.
 */
#include "setup/setupEdid.h"
#include "widgets/paintKit.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "widgets/misc.h"
#include "widgets/zkCombo.h"

#include <QPainter>

namespace {

using e = setupEdid;

const controlDef combos[] = {
    {e::idInput1, ctl::combo, QRect(110, 100, 100, 35)},
    {e::idInput2, ctl::combo, QRect(260, 100, 100, 35)},
    {e::idInput3, ctl::combo, QRect(410, 100, 100, 35)},
    {e::idInput4, ctl::combo, QRect(560, 100, 100, 35)},
};

// The heading of this screen's group sits a little higher than the base's.
const QColor headingText(220, 220, 220);
const QColor headingLine(paintKit::colour(paintKit::role::dim));

// `idInput1` maps to bit 0 and `idInput4` to bit 3.
int inputOf(int id) { return id - e::idInput1; }

} // namespace

setupEdid::setupEdid() : setupScreen("setupEdid", "EDID OverRide", background::formats)
{
    showHeading = false;
    controls.add(combos);
    for (const controlDef& d : combos) {
        zkCombo& c = controls.combo(d.id);
        c.addItem(QStringLiteral("1.4"), 0);
        c.addItem(QStringLiteral("2.0"), 1);
    }
    changed();
}

// Word 0b0101 with input 1 set gives 0b0111; clearing input 2 gives 0b0001.
uint32_t setupEdid::withInput(uint32_t word, int input, bool hdmi2)
{
    const uint32_t bit = 1u << input;
    return hdmi2 ? word | bit : word & ~bit;
}

void setupEdid::changed()
{
    // Without `cf` every input shows 1.4.
    const uint32_t word = cf ? cf->hdmi2Support : 0;
    for (int i = 0; i < inputs; ++i)
        controls.combo(idInput1 + i).setCurrentByValue((word >> i) & 1);
    update();
}

void setupEdid::knobEvent(int delta)
{
    (void)delta;   // held while shown, and ignored
}

void setupEdid::pressed(const controlSet::hit& h)
{
    // Only a press that changed a selection is written, and only when `cf` exists.
    if (!h.changed() || !cf)
        return;
    const zkCombo& c = controls.combo(h.id);
    const bool hdmi2 = c.getValue(c.current) != 0;
    cf->hdmi2Support = withInput(cf->hdmi2Support, inputOf(h.id), hdmi2);
    notices::send(notices::hdmi2Support);
    update();
}

void setupEdid::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 20);
    p.setPen(plainPen(headingText, 1));
    p.drawText(20, 37, trText("EDID OverRide"));
    p.setPen(plainPen(headingLine, 3));
    p.drawLine(20, 48, 780, 48);
    paintKit::setFont(p, 18);
    p.setPen(plainPen(headingText, 1));
    p.drawText(20, 80, QStringLiteral("Input"));
    p.drawText(20, 130, QStringLiteral("HDMI Vn"));
    for (int i = 0; i < inputs; ++i)
        p.drawText(130 + 150 * i, 80, QStringLiteral("%1").arg(i + 1));
    p.setPen(plainPen(textColor(), 1));
}
