/*
 * Drives the PTP page. A touch either toggles the preferred-master square or selects the domain
 * button, and the knob steps the domain only while that button is selected. paintPage draws both
 * panels and takes the domain value from the block.
 */
#include "aes67/setupAes67Ptp.h"
#include "widgets/paintKit.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "setup/screenText.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

using ptpPage = setupAes67Ptp;

const controlDef table[] = {
    {ptpPage::idPrefMaster, ctl::square, centred(520, 110, 12, 12)},
    // Drawn by the page (white while selected); here for its place.
    {ptpPage::idDomain, ctl::label, centred(500, 310, 80, 30)},
};

const screenText aes67PtpCaptions[] = {{270, 115, "Preferred Master"}, {270, 315, "Domain ID"}};

} // namespace

setupAes67Ptp::setupAes67Ptp() : aes67Page("setupAes67Ptp", "AES67 PTP Configuration")
{
    controls.add(table);
    addCycleTimer(1000, [this]() { changed(); });
}

bool setupAes67Ptp::pressedFirst(QPoint p)
{
    if (!cf)
        return true;
    // Any press outside the domain button deselects it, so the knob stops acting on the domain.
    selected = controls.rect(idDomain).contains(p);
    // The committed value is the opposite of the stored one: a nonzero value becomes 0, and 0
    // becomes 1.
    if (grown(controls.rect(idPrefMaster)).contains(p))
        notices::commit(notices::awPtpPrefMaster, cf->aes67PtpPrefMaster != 0 ? 0 : 1);
    refresh();
    return true;
}

void setupAes67Ptp::knobEvent(int delta)
{
    if (!selected || !cf)
        return;
    // sendWhen::always sends the notice even when the step leaves the value unchanged.
    notices::stepValue(notices::awPtpDomain, delta, notices::sendWhen::always);
    refresh();
}

void setupAes67Ptp::paintPage(QPainter& p)
{
    paintGroup(p, QRect(250, 70, 300, 80), 10);
    paintGroup(p, QRect(250, 270, 300, 80), 10);
    paintKit::setFont(p, 16);
    drawScreenTexts(p, *this, aes67PtpCaptions);
    controls.setOn(idPrefMaster, cf->aes67PtpPrefMaster != 0);

    const QRect r = controls.rect(idDomain);
    lwButton domain(r.center().x() + 1, r.center().y() + 1, r.width(), r.height());
    domain.rect = r;
    domain.radius = 3;
    // The paper colour marks the selected domain button; otherwise the button has the standard
    // look.
    if (selected)
        domain.setColor(paintKit::colour(paintKit::role::paper));
    else
        paintKit::style(domain, paintKit::look::standard);
    domain.setTextColor(fixedColors::ink());
    domain.text = QString::number(cf->aes67PtpDomain);
    p.setPen(QPen(fixedColors::ink(), 1));
    paintKit::setFont(p, 15);
    domain.draw(&p);
}
