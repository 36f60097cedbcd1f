/*
 * Runs the network diagnostics screen: the constructor turns off the knob and the engine's refresh
 * calls, asks for network statistics, fills the destination list with seven items valued 0 to 6,
 * and starts a 500 ms timer. Each tick asks again and rereads the interface values through
 * changed(). Choosing an item sets pingTarget through targetOf; a press on the destination box
 * opens the keyboard on targetEntry, and kbok copies the text back. The ping button runs ping
 * once, copies its output into the system log and keeps its exit status in pingResult for the
 * paint. The small box switches statistics logging, and onHidden switches it off.
 */
#include "setup/setupNetDiag.h"
#include "widgets/paintKit.h"

#include "core/noticeCatalogue.h"
#include "core/platform/runProgram.h"
#include "core/siteSettings.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"
#include "widgets/zkCombo.h"

#include <QPainter>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string netdiag::pingLogPath = "/tmp/pinglog";
std::string netdiag::dhcpStatusPath = "/tmp/dhstat";
std::string netdiag::netInfoTool = "/qmx/bin/lognetinfo";

namespace {

// The heading: title at (20, 37), rule at y 48.
constexpr setupScreen::headingPlace headingAt{20, 37, 48};

using n = netdiag;

const controlDef controlTable[] = {
    {n::idTarget, ctl::combo, QRect(250, 80, 170, 40), nullptr, 15},
    {n::idPing, ctl::button, centred(110, 100, 140, 40), "PingTest", 15, 6},
};

// The items are the system's own names and are not translated.
const char* const targetItems[] = {"<SelectAddr>", "Gateway",      "DNS Server", "NTP Server",
                                   "Log Server",   "SNMP Manager", "Veltora"};

const QRect panels[] = {{10, 200, 180, 210}, {200, 200, 170, 210}, {380, 200, 170, 210},
                        {560, 200, 230, 210}, {20, 60, 670, 80}};

struct header {
    int x;
    const char* text;
};
const header headers[] = {{40, "Phy Interface"}, {230, "Rx"}, {410, "Tx"}, {590, "DHCP"}};

// Entry i labels cf->ethRxStats[i] (or ethTxStats[i] in the next table), drawn at y 260 + 20·i; %1
// takes the value.
const char* const rxLabels[8] = {"Bytes %1", "Packets %1", "Errors %1", "Dropped %1",
                                 "Fifo %1",  "Frame %1",   "Compr %1",  "MultiCast %1"};
const char* const txLabels[8] = {"Bytes %1", "Packets %1", "Errors %1", "Dropped %1",
                                 "Fifo %1",  "Col %1",     "Carrier %1", "Compr %1"};

// One field of a dotted quad: optional white space and sign, digits, then
// nothing but white space; 0 to 255.
bool quadField(const std::string& f)
{
    // strtol would itself skip spaces and a sign and then return 0 for no digits, so a digit is
    // demanded here first. Thus "" and " x" fail. Examples: " 12 " passes, "256" and "1a" fail,
    // and an overflow clamps far above 255 and fails.
    const char* s = f.c_str();
    while (isspace(static_cast<unsigned char>(*s)))
        ++s;
    if (*s == '+' || *s == '-')
        ++s;
    if (!isdigit(static_cast<unsigned char>(*s)))
        return false;
    char* end = nullptr;
    const long v = strtol(f.c_str(), &end, 10);
    while (isspace(static_cast<unsigned char>(*end)))
        ++end;
    return *end == 0 && v >= 0 && v <= 255;
}

} // namespace

netdiag::netdiag() : setupScreen("netdiag", "Network Diagnostics", background::system)
{
    heading = headingAt;
    // Neither the knob nor the engine's refresh requests: the timer refreshes.
    cycle.connectChanged = false;
    cycle.takeKnob = false;
    notices::send(notices::netStats);
    controls.add(controlTable);
    controls.button(idPing).setTextColor(fixedColors::ink());
    zkCombo& c = controls.combo(idTarget);
    // Each item's value is its index, which matches the target enum.
    for (int i = 0; i < int(std::size(targetItems)); ++i)
        c.addItem(QString::fromLatin1(targetItems[i]), i);
    addCycleTimer(500, [this] { refreshTick(); });
    // An immediate read, so the current values exist before the first tick.
    changed();
}

bool netdiag::validDest(const std::string& dest)
{
    const std::string t = dest.substr(0, 63);
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t dot = t.find('.', from);
        if (dot == std::string::npos || !quadField(t.substr(from, dot - from)))
            return false;
        from = dot + 1;
    }
    return quadField(t.substr(from));
}

// One packet, a 2 s wait, and "--" so the destination cannot be read as an option.
std::vector<std::string> netdiag::pingArgs(const std::string& dest)
{
    return {"ping", "-c", "1", "-W", "2", "--", dest};
}

std::string netdiag::updateServerHost()
{
    return siteSettings::value(siteKey::updateSecondaryHost);
}

// Gateway and DNS come from the last interface read; NTP, log and SNMP come from the block.
// selectAddr or an unknown value gives an empty target, on which the ping button does nothing.
std::string netdiag::targetOf(int value) const
{
    switch (value) {
    case gateway: return curGateway;
    case dnsServer: return curDns1;
    case ntpServer: return cf ? fieldText(cf->nwNtp) : std::string();
    case logServer: return cf ? fieldText(cf->nwLog) : std::string();
    case snmpManager: return cf ? fieldText(cf->snmpManager) : std::string();
    case veltora: return "Veltora";
    default: return std::string();
    }
}

void netdiag::refreshTick()
{
    notices::send(notices::netStats);
    changed();
}

void netdiag::changed()
{
    getMyIp(curIp, curMask, curBroadcast, curGateway, curDns1, curDns2, curRunning);
    refresh();
}

void netdiag::onHidden()
{
    if (cf)
        cf->logNetStats = 0;
}

// A new choice clears the previous verdict to -1.
void netdiag::pressed(const controlSet::hit& h)
{
    if (h.id == idTarget) {
        if (h.changed()) {
            const zkCombo& c = controls.combo(idTarget);
            pingTarget = targetOf(c.getValue(c.current));
            pingResult = -1;
            refresh();
        }
        return;
    }
    // With no destination the press goes on; nothing else lies under the button.
    if (h.id == idPing && !pingTarget.empty())
        pingTest();
}

// The destination box is tested before the logging box.
void netdiag::pressedElse(QPoint p)
{
    if (destRect.contains(p)) {
        openKeyboard();
        return;
    }
    if (logTouch().contains(p)) {
        toggleLogging();
        refresh();
        return;
    }
    update();   // a press that only closed the list
}

// At most 127 characters are copied into a zeroed 128-byte buffer, so the text stays terminated. A
// stale result is cleared as the keyboard opens.
void netdiag::openKeyboard()
{
    memset(targetEntry, 0, sizeof targetEntry);
    strncpy(targetEntry, pingTarget.c_str(), sizeof targetEntry - 1);
    kb::launch(trText("IP Address"), targetEntry, int(sizeof targetEntry), 0);
    if (keyboard)
        kbConnection = connect(keyboard, &kb::ok, this, &netdiag::kbok);
    pingResult = -1;
}

void netdiag::kbok()
{
    disconnect(kbConnection);
    // strnlen bounds the copy even if the keyboard filled all 128 bytes.
    pingTarget = std::string(targetEntry, strnlen(targetEntry, sizeof targetEntry));
    refresh();
}

// The list item's own text stands for the secondary update host. -2 and a refresh come before the
// blocking run so that a wait state is set while ping waits.
void netdiag::pingTest()
{
    std::string dest = pingTarget;
    if (dest == "Veltora")
        dest = updateServerHost();
    pingResult = -2;
    refresh();
    const std::vector<std::string> args = pingArgs(dest);
    printf("%s\n", runProgram::describe(args).c_str());
    fflush(stdout);
    // ping's exit status becomes the result: 0 shows OK, above 0 shows FAIL.
    pingResult = runProgram::run(args, runProgram::options::intoFile(pingLogPath, 0644, true));
    // The ping output into the system log; its status does not matter.
    runProgram::run({"logger", "-f", pingLogPath}, runProgram::options::quiet());
}

// The tool runs once on each switch to on, before the flag is set; switching off runs nothing.
void netdiag::toggleLogging()
{
    if (!cf)
        return;
    if (cf->logNetStats == 0) {
        runProgram::run({netInfoTool}, runProgram::options::quiet());
        cf->logNetStats = 1;
    } else {
        cf->logNetStats = 0;
    }
}

// Rows come back empty with no block, outside DHCP mode or without the file. fgets reads at most
// 63 characters a time, so a 100-character line becomes two rows of 63 and 37.
std::vector<std::string> netdiag::dhcpLines() const
{
    std::vector<std::string> rows;
    if (!cf || fieldText(cf->nwMode) != "DHCP")
        return rows;
    FILE* f = fopen(dhcpStatusPath.c_str(), "re");
    if (!f)
        return rows;
    char line[64];
    // Rows past the panel's bottom would not be seen: they are not read.
    while (int(rows.size()) < maxDhcpRows && fgets(line, sizeof line, f)) {
        std::string row(line);
        if (!row.empty() && row.back() == '\n')
            row.pop_back();
        rows.push_back(row);
    }
    fclose(f);
    return rows;
}

void netdiag::paintScreen(QPainter& p)
{
    const GuiColors& t = themeColors();
    for (const QRect& r : panels)
        paintGroup(p, r, 15);

    p.setPen(plainPen(t.generalText, 1));
    paintKit::setFont(p, 15);
    for (const header& h : headers)
        p.drawText(h.x, 220, trText(h.text));
    for (const placedText& c : counterTexts())
        p.drawText(c.x, c.y, c.text);

    // The button's own rectangle is replaced by logBoxRect, so the box matches the touch area's
    // centre exactly.
    lwButton box(logBoxRect.center().x() + 1, logBoxRect.center().y() + 1, 12, 12);
    box.rect = logBoxRect;
    box.radius = 3;
    const bool logging = cf && cf->logNetStats != 0;
    box.setColor(logging ? paintKit::colour(paintKit::role::marker) : paintKit::colour(paintKit::role::markerOff));
    p.setPen(QPen(paintKit::colour(paintKit::role::paper), 1));
    box.draw(&p);
    p.setPen(plainPen(t.generalText, 1));
    p.drawText(80, 175, trText("Log Net Stats"));

    int y = 240;
    for (const std::string& row : dhcpLines()) {
        p.drawText(570, y, QString::fromLatin1(row.c_str()));
        y += 20;
    }

    const QColor destColour = validDest(pingTarget) ? t.generalText : paintKit::colour(paintKit::role::alarm);
    lwButton dest(destRect.center().x() + 1, destRect.center().y() + 1, destRect.width(),
                  destRect.height());
    dest.rect = destRect;
    dest.setTextColor(destColour);
    dest.text = QString::fromLatin1(pingTarget.c_str());
    p.setPen(plainPen(destColour, 1));
    dest.draw(&p);

    p.setPen(plainPen(t.generalText, 1));
    p.drawText(200, 110, trText("Dest:"));
    paintKit::setFont(p, 20);
    // -1, and any other negative except -2, draws no verdict.
    if (pingResult == 0) {
        p.drawText(600, 110, trText("OK"));
    } else if (pingResult > 0) {
        p.setPen(QPen(paintKit::colour(paintKit::role::alarm), 1));
        p.drawText(600, 110, trText("FAIL"));
    } else if (pingResult == -2) {
        p.setPen(QPen(paintKit::colour(paintKit::role::pending), 1));
        p.drawText(600, 110, trText("Wait...."));
    }
    // The pen is left in ink colour after the paint.
    p.setPen(QPen(fixedColors::ink(), 1));
}

// Nothing without a block. PHY lines sit at x 20, receive at x 210 and transmit at x 390, all rows
// 20 px apart from y 260.
std::vector<netdiag::placedText> netdiag::counterTexts() const
{
    std::vector<placedText> out;
    if (!cf)
        return out;
    // Each counter as the signed value of its 32-bit word.
    auto num = [](int32_t v) { return QString::number(v); };
    out.push_back({20, 260, cf->ethPhyOk ? trText("PhyOk") : trText("PhyErr")});
    out.push_back({20, 280, cf->ethLinkUp ? trText("Link Up") : trText("Link Down")});
    out.push_back({20, 300, cf->ethNegOk ? QString::fromLatin1(fieldText(cf->ethLinkText).c_str())
                                         : trText("Negotiate Failed")});
    out.push_back({20, 320, QStringLiteral("errJabber %1").arg(num(cf->ethErrJabber))});
    out.push_back({20, 340, trText("sybErrs %1").arg(num(cf->ethSybErrs))});
    for (int i = 0; i < 8; ++i) {
        out.push_back({210, 260 + 20 * i, trText(rxLabels[i]).arg(num(cf->ethRxStats[i]))});
        out.push_back({390, 260 + 20 * i, trText(txLabels[i]).arg(num(cf->ethTxStats[i]))});
    }
    return out;
}
