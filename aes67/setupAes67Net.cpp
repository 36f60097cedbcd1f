/*
 * Drives the AES67 network page. The constructor sends the netStats notice, registers the mode
 * squares and the Reset button, and sets up three address buttons that changed() refills from the
 * configured addresses every second. pressedFirst handles Reset, the DHCP and Static squares and,
 * in static mode only, opens the keyboard on the touched address. paintPage shows the configured
 * panel and its buttons only in static mode, and the current addresses only while the link is up.
 */
#include "aes67/setupAes67Net.h"

#include "core/noticeCatalogue.h"
#include "core/util.h"
#include "core/zk.h"
#include "core/zkutil.h"
#include "setup/fixedColors.h"
#include "setup/screenText.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

using n = setupAes67Net;

const controlDef indicators[] = {
    {n::idDhcp, ctl::square, centred(100, 110, 12, 12)},
    {n::idStatic, ctl::square, centred(200, 110, 12, 12)},
    {n::idReset, ctl::button, centred(700, 100, 100, 40), "Reset\nAES67", 16, 3},
};

struct addressDef {
    int cx;
    const char* caption;    // column caption
    const char* title;      // keyboard title
};
const addressDef addresses[] = {
    {180, "IP Address", "IP Address"},
    {400, "Mask", "Network Mask"},
    {620, "Gateway", "Gateway"},
};

const screenText modeCaptions[] = {{40, 115, "DHCP"}, {140, 115, "Static"}};
const screenText configuredCaption[] = {{10, 185, "Configured"}};
const screenText currentCaption[] = {{10, 280, "Current"}};
const char* const note[] = {"Changes to Network Configuration will",
                            "take effect when AES interface is Reset"};
const char* const currentNames[] = {"Address", "NetMask", "Gateway"};

// The pen of an address the board would refuse: a fixed colour of the page.
const QColor invalidPen(255, 0, 0);

} // namespace

setupAes67Net::setupAes67Net()
    : aes67Page("setupAes67Net", "AES67 Network Configuration"),
      addrButtons{lwButton(180, 210, 140, 30), lwButton(400, 210, 140, 30), lwButton(620, 210, 140, 30)}
{
    notices::send(notices::netStats);
    controls.add(indicators);
    for (lwButton& b : addrButtons)
        b.setColor(themeColors().generalLight);
    addCycleTimer(1000, [this]() { changed(); });
}

bool setupAes67Net::staticMode()
{
    // A mode of 0 means static and any other value counts as DHCP; without the block, static mode
    // is off.
    return cf && cf->aes67NetMode == 0;
}

QColor setupAes67Net::addressPen(const char* field, std::size_t size)
{
    const std::string text = fieldText(field, size);
    return ZkUtil::validIp(text.c_str()) ? fixedColors::ink() : invalidPen;
}

void setupAes67Net::changed()
{
    // The cycle timer calls this override, so the button texts follow the configured addresses
    // every second even while nobody touches the page.
    if (cf)
        for (int i = 0; i < 3; ++i)
            addrButtons[size_t(i)].text = blockText(cf->aes67CfgAddrs[i]);
    update();
}

int setupAes67Net::addressAt(QPoint p) const
{
    // In DHCP mode the address buttons are not drawn, so they take no presses.
    if (!staticMode())
        return -1;
    for (int i = 0; i < 3; ++i)
        if (grown(addrButtons[size_t(i)].rect).contains(p))
            return i;
    return -1;
}

bool setupAes67Net::pressedFirst(QPoint p)
{
    if (!cf)
        return true;
    if (controls.rect(idReset).contains(p)) {
        // The Reset branch does not return. It sends the notice, shows the button on, and uses a
        // single-shot timer to turn it off after flashMs. Because this is the timer's context, Qt
        // drops the callback if the page is destroyed first.
        notices::send(notices::awReset);
        flashing = true;
        refresh();
        QTimer::singleShot(flashMs, this, [this]() {
            flashing = false;
            refresh();
        });
    }
    if (grown(controls.rect(idDhcp)).contains(p)) {
        // DHCP is stored as 1 and Static as 0, which matches staticMode().
        notices::commit(notices::awNw, 1);
        refresh();
        return true;
    }
    if (grown(controls.rect(idStatic)).contains(p)) {
        notices::commit(notices::awNw, 0);
        refresh();
        return true;
    }
    const int i = addressAt(p);
    if (i < 0)
        return true;
    char* field = cf->aes67CfgAddrs[i];
    // The whole buffer size is passed and the address is edited in place; when the keyboard
    // closes, awNw is sent as the pending notice.
    editField(trText(addresses[i].title), field, int(sizeof cf->aes67CfgAddrs[i]), notices::awNw.text);
    return true;
}

void setupAes67Net::paintPage(QPainter& p)
{
    const bool isStatic = staticMode();
    if (isStatic)
        paintGroup(p, QRect(5, 160, 790, 80), 10);
    paintGroup(p, QRect(5, 260, 790, 120), 10);
    paintGroup(p, QRect(5, 70, 250, 75), 10);

    paintKit::setFont(p, 14);
    if (isStatic) {
        for (int i = 0; i < 3; ++i)
            p.drawText(addresses[i].cx - 60, 180, trText(addresses[i].caption));
        drawScreenTexts(p, *this, configuredCaption);
    }
    drawScreenTexts(p, *this, currentCaption);
    drawScreenTexts(p, *this, modeCaptions);
    p.drawText(300, 100, trText(note[0]));
    p.drawText(300, 122, trText(note[1]));
    const bool up = cf->aes67Link != 0;
    p.drawText(100, 280, up ? QStringLiteral("Link Up") : QStringLiteral("Link Down"));
    if (up)
        for (int i = 0; i < 3; ++i) {
            p.drawText(100, 305 + 25 * i, QLatin1String(currentNames[i]));
            text(p, 200, 305 + 25 * i, 14, blockText(cf->aes67Addrs[i]), 580);
        }

    if (isStatic) {
        paintKit::setFont(p, 15);
        for (int i = 0; i < 3; ++i) {
            lwButton& b = addrButtons[size_t(i)];
            b.setColor(themeColors().generalLight);
            b.fitMargin = 2;
            // The pen is chosen from the field's validity on every draw, so an invalid address
            // turns red on the next repaint.
            p.setPen(plainPen(addressPen(cf->aes67CfgAddrs[i], sizeof cf->aes67CfgAddrs[i]), 1));
            b.draw(&p);
        }
    }
    // The squares and Reset take their state from the block and the flash flag on each paint.
    controls.setOn(idDhcp, cf->aes67NetMode != 0);
    controls.setOn(idStatic, cf->aes67NetMode == 0);
    controls.setOn(idReset, flashing);
}
