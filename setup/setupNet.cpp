/*
 * Runs the network configuration screen: the constructor asks the engine for network statistics,
 * adds the speed list and the Apply, Continue and Cancel buttons, and starts a 2 s timer. Each
 * tick asks again and calls changed(), which rereads the interface's current values and sets the
 * speed list from the block. Presses outside controls pick DHCP or Static mode or open the
 * keyboard on a configured field, and kbok sends that field's notice when the keyboard closes.
 * Apply raises a confirmation panel; while it is up, outside presses only repaint, and Continue
 * leaves the marker file and cycles power.
 */
#include "setup/setupNet.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"
#include "widgets/zkCombo.h"

#include <QPainter>
#include <QThread>
#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>
#include <cstring>

std::string netsetup::markerPath = "/tmp/networkreconfig";

// pressedElse tests these in this order and the first hit wins, because touch areas overlap: a
// press at (180, 175) lies in the IP Address area (y 35 to 185) and the DNS Server area (y 165 to
// 315), and IP Address takes it.
const netsetup::configBox netsetup::configBoxes[6] = {
    {{180, 150}, "IP Address", &notices::nwIp},
    {{360, 150}, "Network Mask", &notices::nwMsk},
    {{720, 150}, "Gateway", &notices::nwGw},
    {{180, 280}, "DNS Server", &notices::nwDns1},
    {{540, 280}, "NTP Server", &notices::nwNtp},
    {{720, 280}, "Log Server", &notices::nwLog},
};

namespace {

// The heading: title at (20, 37), rule at y 48.
constexpr setupScreen::headingPlace headingAt{20, 37, 48};

using n = netsetup;

// Continue and Cancel start hidden, because the constructor calls setConfirm(false); only Apply
// shows them.
const controlDef controlTable[] = {
    {n::idSpeed, ctl::combo, QRect(270, 330, 105, 30), nullptr, 15},
    {n::idApply, ctl::button, centred(700, 395, 50, 30), "Apply", 15, 3},
    {n::idContinue, ctl::button, centred(320, 300, 120, 40), "Continue", 16, 12},
    {n::idCancel, ctl::button, centred(480, 300, 120, 40), "Cancel", 16, 12},
};

struct speedItem {
    const char* name;
    int value;
};
// The value, not the name, is what is committed as nwMedia and what setCurrentByValue matches
// against the block.
const speedItem speeds[] = {{"Auto", 0}, {"10Mb/s", 1}, {"100Mb/s", 2}};

constexpr int boxW = 140, boxH = 30;
// The index follows getMyIp's order (IP, mask, broadcast, gateway, DNS 1, DNS 2), which is why it
// lines up under the label columns.
const QPoint currentCentres[6] = {{180, 100}, {360, 100}, {540, 100},
                                  {720, 100}, {180, 230}, {360, 230}};
const QPoint dhcpCentre(100, 360), staticCentre(200, 360);

const QRect panels[] = {{5, 60, 790, 120}, {5, 190, 790, 120}, {5, 320, 250, 75},
                        {260, 320, 130, 75}, {400, 320, 250, 75}};

struct label {
    const char* text;
    int x, y;
    bool translated;
};
// Only "Speed" is drawn as written; every other label goes through trText.
const label labels[] = {
    {"Speed", 295, 385, false},        {"IP Address", 120, 80, true},
    {"Mask", 300, 80, true},           {"Broadcast Addr", 480, 80, true},
    {"Gateway", 660, 80, true},        {"DNS Server 1", 120, 210, true},
    {"DNS Server 2", 300, 210, true},  {"NTP Server", 480, 210, true},
    {"Log Server", 660, 210, true},    {"Current", 10, 105, true},
    {"Current", 10, 235, true},        {"Configured", 10, 155, true},
    {"Configured", 10, 285, true},     {"DHCP", 40, 365, true},
    {"Static", 140, 365, true},
};
const char* const noteLines[] = {"Changes to network", "config are saved", "immediately, but need",
                                 "Apply or power-cycle", "to take effect"};

const QRect panelRect(200, 140, 400, 200);

// With no block this is false, so the Static indicator shows as on.
bool isDhcp() { return cf && fieldText(cf->nwMode) == "DHCP"; }

void drawBox(QPainter& p, QPoint c, QColor fill, QColor text, const QString& value)
{
    lwButton b(c.x(), c.y(), boxW, boxH);
    b.setColor(fill);
    b.setTextColor(text);
    b.text = value;
    b.draw(&p);
}

} // namespace

netsetup::netsetup() : setupScreen("netsetup", "Network Configuration", background::system)
{
    heading = headingAt;
    notices::send(notices::netStats);
    controls.add(controlTable);
    for (int id : {idApply, idContinue, idCancel})
        controls.button(id).setTextColor(fixedColors::ink());
    zkCombo& speed = controls.combo(idSpeed);
    for (const speedItem& s : speeds)
        speed.addItem(QString::fromLatin1(s.name), s.value);
    setConfirm(false);
    // refreshTick runs every 2000 ms.
    addCycleTimer(2000, [this] { refreshTick(); });
}

void netsetup::setConfirm(bool on)
{
    confirm = on;
    controls.setVisible(idContinue, on);
    controls.setVisible(idCancel, on);
    refresh();
}

// The box is 140 x 30 around its centre, then grown. For box 0 at (180, 150) that gives x 110 to
// 250 and y 135 to 165, so the touch area is x 90 to 270 and y 35 to 185.
QRect netsetup::configTouch(int i)
{
    return centred(configBoxes[i].centre.x(), configBoxes[i].centre.y(), boxW, boxH)
        .adjusted(-20, -100, 20, 20);
}

QRect netsetup::dhcpTouch() { return centred(dhcpCentre.x(), dhcpCentre.y(), 12, 12).adjusted(-20, -20, 20, 20); }
QRect netsetup::staticTouch() { return centred(staticCentre.x(), staticCentre.y(), 12, 12).adjusted(-20, -20, 20, 20); }

void netsetup::refreshTick()
{
    notices::send(notices::netStats);
    changed();
}

// The six strings are copied into current for the paint. The speed list is reset from cf->nwMedia
// on each call, so a value changed elsewhere shows within one tick.
void netsetup::changed()
{
    std::string values[6];
    getMyIp(values[0], values[1], values[2], values[3], values[4], values[5], running);
    for (int i = 0; i < 6; ++i)
        current[i] = values[i];
    if (cf)
        controls.combo(idSpeed).setCurrentByValue(cf->nwMedia);
    refresh();
}

// The keyboard wrote straight into the block's field, so only the notice is left to send, whether
// it closed with Ok or Cancel. Disconnecting first stops a later keyboard from reaching this slot
// through the old connection.
void netsetup::kbok()
{
    disconnect(kbConnection);
    if (pending)
        notices::send(*pending);
    refresh();
}

// The speed list commits only when its choice changed. Continue and Cancel act only while the
// panel is up.
void netsetup::pressed(const controlSet::hit& h)
{
    switch (h.id) {
    case idSpeed:
        if (h.changed()) {
            const zkCombo& speed = controls.combo(idSpeed);
            notices::commit(notices::nwMedia, speed.getValue(speed.current));
            refresh();
        }
        break;
    case idApply:
        setConfirm(true);
        break;
    case idContinue:
        if (confirm)
            restart();
        break;
    case idCancel:
        if (confirm)
            setConfirm(false);
        break;
    }
}

// With the panel up or no block, nothing below is tested. Mode indicators are tested before the
// configured boxes.
void netsetup::pressedElse(QPoint p)
{
    if (confirm || !cf) {
        update();
        return;
    }
    if (dhcpTouch().contains(p)) {
        setMode("DHCP");
        return;
    }
    if (staticTouch().contains(p)) {
        setMode("STATIC");
        return;
    }
    for (int i = 0; i < configCount; ++i) {
        if (configTouch(i).contains(p)) {
            openKeyboard(i);
            return;
        }
    }
    update();   // a press that only closed the speed list
}

void netsetup::setMode(const char* mode)
{
    // The mode text goes into the block and out to the engine; the indicators read it back through
    // isDhcp.
    notices::commitText(notices::nwMode, mode);
    refresh();
}

// A key with no text field opens nothing and leaves pending unchanged. The keyboard edits the
// field in place, up to 20 characters.
void netsetup::openKeyboard(int box)
{
    const configBox& b = configBoxes[box];
    char* field = notices::textField(*b.key);
    if (!field)
        return;
    pending = b.key;
    kb::launch(trText(b.title), field, 20, kb::LettersOnly);
    if (keyboard)
        kbConnection = connect(keyboard, &kb::ok, this, &netsetup::kbok);
}

// The marker is written before power goes to 0. The msleep blocks the GUI thread for powerGapMs
// (1000 ms) between "^POWER 0" and "^POWER 1".
void netsetup::restart()
{
    syslog(LOG_INFO, "Restart for network reconfig, Apply pressed");
    // The marker file, empty, as "touch" leaves it.
    const int fd = open(markerPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    // If the marker cannot be created, power is still cycled.
    if (fd >= 0)
        ::close(fd);
    notices::set(notices::power, 0);
    QThread::msleep(powerGapMs);
    notices::set(notices::power, 1);
}

void netsetup::paintScreen(QPainter& p)
{
    const GuiColors& t = themeColors();
    for (const QRect& r : panels)
        paintGroup(p, r, 10);

    p.setPen(plainPen(t.generalText, 1));
    paintKit::setFont(p, 14);
    for (const label& l : labels)
        p.drawText(l.x, l.y, l.translated ? trText(l.text) : QString::fromLatin1(l.text));

    paintKit::setFont(p, 15);
    p.setPen(plainPen(t.generalLine, 1));
    for (int i = 0; i < 6; ++i)
        drawBox(p, currentCentres[i], t.generalBackgroundSystemLite, t.generalText,
                QString::fromStdString(current[i]));
    // A field that textField cannot find is drawn as an empty box.
    for (const configBox& b : configBoxes) {
        const char* field = notices::textField(*b.key);
        drawBox(p, b.centre, t.generalLight, fixedColors::ink(),
                field ? QString::fromLatin1(fieldText(field, b.key->size).c_str()) : QString());
    }

    const bool dhcp = isDhcp();
    p.setPen(plainPen(t.generalText, 1));
    for (QPoint c : {dhcpCentre, staticCentre}) {
        lwButton ind(c.x(), c.y(), 12, 12);
        ind.radius = 3;
        // An indicator lights when it and the mode agree: DHCP's when isDhcp() is true, Static's
        // when it is false.
        paintKit::style(ind, (c == dhcpCentre) == dhcp ? paintKit::look::on : paintKit::look::light);
        ind.draw(&p);
    }

    if (cf) {
        // PhyError appears only on a PHY fault. The third line shows the engine's link text unless
        // negotiation failed.
        if (cf->ethPhyOk == 0)
            p.drawText(420, 340, trText("PhyError"));
        p.drawText(420, 360, cf->ethLinkUp ? trText("Link Up") : trText("Link Down"));
        p.drawText(420, 380, cf->ethNegOk == 0
                                 ? trText("Negotiate Failed")
                                 : QString::fromLatin1(fieldText(cf->ethLinkText).c_str()));
    }
    paintKit::setFont(p, 10);
    int y = 325;
    for (const char* line : noteLines) {
        p.drawText(660, y, QString::fromLatin1(line));
        y += 12;
    }
}

// The base paint runs first, so the confirmation panel is drawn over the finished screen.
void netsetup::paintEvent(QPaintEvent* e)
{
    setupScreen::paintEvent(e);
    if (!confirm)
        return;
    // The confirmation panel lies over everything.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintPanel(p);
}

// Continue and Cancel are painted after the panel box so that they sit on top of it.
void netsetup::paintPanel(QPainter& p)
{
    paintPanelBox(p, panelRect, 15);
    paintKit::setFont(p, 16);
    p.drawText(260, 180, trText("Applying network changes will"));
    p.drawText(260, 200, trText("cause unit to restart"));
    controls.paint(p, idContinue);
    controls.paint(p, idCancel);
}
