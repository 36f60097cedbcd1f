/*
 * Builds the firmware update page from a two-button control table. The touch handler sends the
 * update verb and repaints, goes back, or only repaints. The painter draws the revision block from
 * cf on every paint, then the warning strip in fixed red on white.
 */
#include "aes67/setupAes67Upd.h"

#include "core/notice.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "widgets/misc.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

using updPage = setupAes67Upd;

const controlDef aes67UpdButtons[] = {
    {updPage::idContinue, ctl::button, centred(500, 360, 100, 30), "Continue", 18, 5},
    {updPage::idCancel, ctl::button, centred(300, 360, 100, 30), "Cancel", 18, 5},
};

// The warning's fixed colours.
const QColor warningText(255, 0, 0);
const QColor warningFill(255, 255, 255);

} // namespace

setupAes67Upd::setupAes67Upd() : aes67Page("setupAes67Upd", "AES67 Firmware Update")
{
    cycle = cycleOptions::none();
    controls.add(aes67UpdButtons);
}

bool setupAes67Upd::pressedFirst(QPoint p)
{
    // A press counts when it lands in the grown rect of a button, so it can be slightly outside
    // the drawn button.
    if (grown(controls.rect(idContinue)).contains(p)) {
        notices::send(std::string(updateVerb));
        // The page repaints after each send, and each press sends the verb again.
        refresh();
    } else if (grown(controls.rect(idCancel)).contains(p)) {
        emit cs(screenId::back);
    } else {
        refresh();
    }
    return true;
}

void setupAes67Upd::paintPage(QPainter& p)
{
    paintGroup(p, QRect(200, 70, 400, 80), 10);
    // Both revisions are read from cf at paint time and cast to uint32_t for the %1 argument.
    text(p, 270, 105, 16, trText("Current Firmware Revision %1").arg(uint32_t(cf->aes67FwRev)));
    text(p, 270, 130, 16, trText("Firmware Rev %1 is available").arg(uint32_t(cf->aes67FwRevAvail)));
    p.save();
    p.setPen(plainPen(textColor(), 1));
    p.setBrush(warningFill);
    p.drawRoundedRect(QRect(40, 180, 720, 25), 10, 10);
    p.restore();
    p.setPen(plainPen(warningText, 1));
    paintKit::setFont(p, 18);
    p.drawText(50, 200, trText("Warning: This update may take up to 30 minutes and cannot be interrupted"));
}
