/*
 * Draws the unit information screen: a version box and a status box at the top, and below them one
 * of two pages, board records or voltages, which a tap inside the page box toggles. Every value is
 * read from the shared config block at paint time. A timer repaints every refreshMs, so the screen
 * follows the block without an engine cycle. Static helpers turn the block into rows and texts,
 * and the draw methods place them at fixed coordinates. The MAC address is read once, at
 * construction.
 */
#include "screenInfo.h"

#include "core/guiColors.h"
#include "core/zk.h"
#include "widgets/misc.h"
#include "widgets/textFit.h"
#include "widgets/paintKit.h"
#include "core/platform/netIf.h"
#include "core/zkNet.h"
#include "screens/buildKeyword.h"

#include <QMouseEvent>
#include <QPainter>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <QTimerEvent>
#include <unistd.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// One formatted line, at most 127 characters.
__attribute__((format(printf, 1, 2))) QString line(const char* format, ...)
{
    // vsnprintf cuts longer output at 127 characters plus the terminator; the bytes are taken as
    // Latin-1.
    char buf[128];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    return QString::fromLatin1(buf);
}

QString mainLabel()
{
    return cf->mainIsK711 ? QStringLiteral("K711") : QStringLiteral("K611");
}

QString secondLabel()
{
    return cf->secondIsK712 ? QStringLiteral("K712") : QStringLiteral("K612");
}

// Records of the board page in their order, with the condition of each.
struct boardDef {
    int record;
    const char* label;          // null: the main or second board's label
    int32_t SharedConfig::*present;   // null: always fitted
};

// Rows are drawn top to bottom in this order, and a row whose presence field is zero is skipped,
// which moves the rows below it up. Record 9, the HDMI board, is not listed; drawBoardPage adds
// its line after these rows.
const boardDef boardDefs[] = {
    {0, nullptr, nullptr},
    {1, nullptr, &SharedConfig::k612Present},
    {2, "K615", nullptr},
    {3, "K616", nullptr},
    {4, "K617in", nullptr},
    {5, "K617out", nullptr},
    {6, "K618", &SharedConfig::k618Present},
    {7, "K719", &SharedConfig::k719Present},
    {8, "K720", &SharedConfig::k720Present},
    {11, "K890", &SharedConfig::k890Present},
};

// Column x of the board page: label, then the seven values.
const int columnX[] = {15, 125, 195, 265, 335, 405, 475, 545};
// One heading per entry of columnX, all drawn at y 124.
const char* const screenInfoHeadings[] = {"Board", "BrdId", "Addr", "HwRev", "LdrVer", "LdrCs", "fwVer", "fwCs"};

struct hdmiVariant {
    int code;
    const char* name;
};

// Matched against the low byte of record 9's firmware word. The names keep their trailing spaces
// when shown.
const hdmiVariant hdmiVariants[] = {
    {8, "KVR3             "},  {11, "KVR6             "}, {24, "KVR27            "},
    {42, "KVR64-2          "}, {44, "KVR27-2          "}, {56, "KVR27Q           "},
};

constexpr int hdmiRecord = 9;
// Rows start at y 146 and step by 22. With all ten board rows shown, the last sits at 344 and the
// HDMI line at 366, inside the page box, which ends at 409.
constexpr int firstRowY = 146;
constexpr int rowStep = 22;
// The texts of the version box end before its right edge (box 5..394).
constexpr int versionBoxRight = 385;
// Least space between two texts on one line.
constexpr int textGap = 10;

// The boxes above the page (the page box, the one control, is pageBox)
// and where their four lines of text start.
constexpr QRect versionBox(5, 5, 390, 90);
constexpr QRect statusBox(405, 5, 390, 90);
constexpr int boxRadius = 12;
constexpr int versionTextX = 15;
constexpr int statusTextX = 425;
constexpr int lineY[4] = {25, 47, 69, 91};
// The hint beside the page.
constexpr QRect hintRect(660, 200, 120, 60);

} // namespace

// Built from two corners that both lie inside the rectangle, so it is 790 by 305 pixels.
const QRect screenInfo::pageBox(QPoint(5, 105), QPoint(794, 409));

screenInfo::screenInfo(QWidget* parent)
    : zkInput(parent)
{
    // No knob and no engine refresh: it rereads the block on its timer.
    cycle = cycleOptions::none();
    // With cycle set to none, this timer alone keeps the screen current.
    addCycleTimer(refreshMs, [this] { refresh(); });
    // Read once; a later change of eth0's address is not shown.
    macText = getMyMac();
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(st.theme->generalBackgroundSystem));
    setPalette(pal);
    setAutoFillBackground(true);
    // The request is sent only when a net object exists.
    if (net)
        net->send("SERIALNO");
    show();
}

std::string screenInfo::getMyMac()
{
    std::string text = netIf::get().mac("eth0");
    printf("-- MyMac %s\n", text.c_str());
    return text;
}

// The version text is the version on its first line and a line
// "VER_DATE <date>". Whatever part is missing stays empty; the rest of the
// screen is drawn all the same.
screenInfo::versionText screenInfo::parseVersion(const std::string& text)
{
    versionText v;
    // With no newline, first is the whole text and no date is looked for.
    const size_t nl = text.find('\n');
    std::string first = text.substr(0, nl);
    // The first four characters are a prefix of the engine's, not part of
    // the version.
    if (text.size() > 4)
        first.erase(0, std::min<size_t>(4, first.size()));
    v.version = QString::fromLatin1(first.c_str());
    if (nl == std::string::npos)
        return v;
    const std::string rest = text.substr(nl + 1);
    static const char tag[] = "VER_DATE ";
    // Worked through: a rest of "VER_DATE xyz\n" gives from 9 and end 12, so the date is "xyz" and
    // parsed is true.
    const size_t at = rest.find(tag);
    if (at == std::string::npos)
        return v;
    const size_t from = at + sizeof tag - 1;
    const size_t end = rest.rfind('\n');
    // With no newline at or after the date's start, parsed is false and the date runs to the end
    // of the text. With one, the date stops at the last newline, so several lines after the tag
    // all land in it.
    v.parsed = end != std::string::npos && end >= from;
    v.date = QString::fromLatin1(rest.substr(from, v.parsed ? end - from : std::string::npos).c_str());
    return v;
}

QString screenInfo::buildTag(const char* keyword)
{
    // The tag is what follows the first colon, up to the last '$' after it: "$Id: abc $" gives "
    // abc ", spaces kept. With no '$' it runs to the end; with no colon it is empty.
    const char* colon = strchr(keyword, ':');
    if (!colon)
        return QString();
    const char* dollar = strrchr(colon, '$');
    size_t n = dollar ? size_t(dollar - colon - 1) : strlen(colon + 1);
    return QString::fromLatin1(colon + 1, int(n));
}

std::vector<screenInfo::boardRow> screenInfo::boardRows()
{
    std::vector<boardRow> rows;
    for (const boardDef& d : boardDefs) {
        if (d.present && !(cf->*d.present))
            continue;
        QString label = d.label ? QString::fromLatin1(d.label)
                                : d.record == 0 ? mainLabel() : secondLabel();
        rows.push_back({label, d.record});
    }
    return rows;
}

std::vector<QString> screenInfo::boardCells(const boardInfo& b)
{
    // Checksums show at least four hex digits, zero-padded. The firmware word shows everything
    // above its low byte, then the low byte, so 0x0203 reads "2.3".
    return {
        line("%d", b.id),
        line("%d", b.busAddress),
        line("%d", b.hwRevision),
        line("%d", b.loaderVersion),
        line("%4.4x", unsigned(b.loaderChecksum)),
        line("%d.%d", b.fwVersion >> 8, b.fwVersion & 0xff),
        line("%4.4x", unsigned(b.fwChecksum)),
    };
}

QString screenInfo::hdmiText()
{
    const int32_t word = cf->boards[hdmiRecord].fwVersion;
    // Example: the word 0x0003012A gives version 42 (the KVR64-2 name), release 1 and Rev 3. A
    // version byte that matches no variant shows plain "KVR".
    const unsigned version = unsigned(word) & 0xff;
    const unsigned release = (unsigned(word) >> 8) & 0xff;
    const char* name = "KVR";
    for (const hdmiVariant& v : hdmiVariants)
        if (unsigned(v.code) == version)
            name = v.name;
    QString s = tr("%1  F/W Version %2 Release %3 Rev %4")
                    .arg(QString::fromLatin1(name))
                    .arg(version)
                    .arg(release)
                    .arg(word >> 16);
    const int32_t* tx = cf->hdmiTxVersion;
    const int32_t* rx = cf->hdmiRxVersion;
    // The extra texts depend on hdmiBoardType, not on the version byte decoded above.
    switch (cf->hdmiBoardType) {
    case 42:
    case 44:
        s += line("    Tx %d.%d.%d  Rx %d.%d.%d", tx[0], tx[1], tx[2], rx[0], rx[1], rx[2]);
        break;
    case 56:
        s += line("    HDMI f/w %d.%d.%d", rx[0], rx[1], rx[2]);
        break;
    default:
        break;
    }
    return s;
}

QString screenInfo::temperatureLine()
{
    QString second;
    // A second reading of -273 leaves the second part out; any other reading is cut to 15
    // characters.
    if (cf->tempSecond != -273)
        second = line("%s: %dC", qPrintable(secondLabel()), cf->tempSecond).left(15);
    return line("K615: %dC    %s: %dC     %s", cf->tempK615, qPrintable(mainLabel()), cf->tempMain,
                qPrintable(second));
}

std::vector<screenInfo::voltageLine> screenInfo::voltageLines()
{
    std::vector<voltageLine> out;
    // A line is red when its record's voltageOk is 0.
    auto add = [&out](int record, const QString& text) {
        out.push_back({text, cf->boards[record].voltageOk == 0});
    };
    auto v = [](int record, int i) { return double(cf->boards[record].voltages[i]); };

    // The CPU field shows VOK when the fifth value is non-zero and VBAD when it is zero.
    add(3, line("K616    +5V: %3.2fV   +15V: %2.1fV   -15V: %2.1fV   +48V: %2.1fV   CPU:%s", v(3, 0),
                v(3, 1), v(3, 2), v(3, 3), cf->boards[3].voltages[4] != 0.0f ? "VOK" : "VBAD"));
    add(0, line("%s    +5V: %3.2fV   +15V: %2.1fV   -15V: %2.1fV   -5V: %3.2fV", qPrintable(mainLabel()),
                v(0, 0), v(0, 1), v(0, 2), v(0, 3)));
    // At most one of the K612 and K712 lines appears, chosen by secondIsK712; both read record 1.
    if (cf->k612Present && !cf->secondIsK712)
        add(1, line("K612    +5V: %3.2fV   +15V: %2.1fV   -15V: %2.1fV   -5V: %3.2fV", v(1, 0), v(1, 1),
                    v(1, 2), v(1, 3)));
    if (cf->k612Present && cf->secondIsK712)
        add(1, line("K712    +5V: %3.2fV   +15V: %2.1fV   -15V: %2.1fV", v(1, 0), v(1, 1), v(1, 2)));
    if (cf->k719Present)   // this board keeps -5V in its second value
        add(7, line("K719    +5V: %3.2fV   +15V: %2.1fV   -15V: %2.1fV   -5V: %3.2fV", v(7, 0), v(7, 2),
                    v(7, 3), v(7, 1)));
    if (cf->k720Present) {
        // The K720 has no flag of its own: it takes the colour of the line above.
        const bool red = out.back().red;
        out.push_back({line("K720    DSP: %3.2fV   Sys: %2.1fV   FPGA: %2.1fV", v(8, 0), v(8, 1), v(8, 2)), red});
    }
    add(2, line("K615    +1.3V: %3.2fV", v(2, 0)));
    if (cf->k618Present)
        add(6, line("K618    +5V: %3.2fV   +10V: %2.1fV   -10V: %2.1fV", v(6, 0), v(6, 1), v(6, 2)));
    if (cf->k890Present)
        add(11, line("K890    1.2V: %2.2fV   5V: %2.2fV", v(11, 0), v(11, 1)));
    return out;
}

bool screenInfo::hintRed()
{
    // Record 2 is the K615 row of the board table.
    return cf->boards[2].voltageOk == 0;
}

void screenInfo::mousePressEvent(QMouseEvent* e)
{
    // A press the base handler takes does not turn the page.
    if (mouseHandler(e))
        return;
    if (!pageBox.contains(e->position().toPoint()))
        return;
    page = page == 0 ? 1 : 0;
    refresh();
}

void screenInfo::paintEvent(QPaintEvent* e)
{
    const versionText v = parseVersion(fieldText(cf->version));
    {
        QPainter p(this);
        paintKit::setFont(p, 17);
        p.setPen(plainPen(st.theme->generalText, 1));
        p.setBrush(st.theme->generalBackgroundSystemLite);

        drawVersionBox(&p, v);
        if (page == 0)
            drawBoardPage(&p);
        drawStatusBox(&p);
        // The voltage page is drawn after the status box because it changes the pen. The pen it
        // leaves colours the hint below, so on that page the hint is red when the K615 flag is 0.
        if (page == 1)
            drawVoltagePage(&p);

        paintKit::setFont(p, 14);
        p.drawText(hintRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   tr("Tap screen to view more info"));
    }
    // The frame only: this screen shows no knob arrows.
    QFrame::paintEvent(e);
}

void screenInfo::drawVersionBox(QPainter* p, const versionText& v)
{
    p->drawRoundedRect(QRectF(versionBox), boxRadius, boxRadius);
    // A long version or serial number stays inside its box.
    p->save();
    // The clip is inset by one pixel so that text running past the box is cut inside its border.
    p->setClipRect(versionBox.adjusted(1, 1, -1, -1));
    // Where a text runs into the next one or out of the box, the next one
    // moves along or the text gets smaller.
    const int x = versionTextX;
    // Each line gets 370 px, from x 15 to the right limit at 385.
    const int width = versionBoxRight - x;
    textFit::drawLine(p, x, lineY[0], tr("Version: %1     %2").arg(v.version, buildTag(zkBuildKeyword)), width);
    textFit::drawLine(p, x, lineY[1], tr("BuildDate: %1").arg(v.date), width);
    // Any unitChans other than 8 shows "16Chan".
    textFit::drawPair(p, x, lineY[2], tr("SerialNumber: %1").arg(QString::fromLatin1(fieldText(cf->serialNo).c_str())),
                      215, cf->unitChans == 8 ? tr("8Chan") : tr("16Chan"), versionBoxRight,
                      textGap);
    textFit::drawLine(p, x, lineY[3], tr("MACAddress:   %1").arg(QString::fromLatin1(macText.c_str())), width);
    p->restore();
}

void screenInfo::drawStatusBox(QPainter* p)
{
    p->drawRoundedRect(QRectF(statusBox), boxRadius, boxRadius);
    p->drawText(statusTextX, lineY[0], tr("Temperatures:"));
    p->drawText(statusTextX, lineY[1], temperatureLine());
    p->drawText(statusTextX, lineY[2], tr("Fan: %1%").arg(cf->fanSpeed));
    p->drawText(statusTextX, lineY[3], tr("ModelCode: %1").arg(cf->modelCode));
}

void screenInfo::drawBd(QPainter* p, const QString& name, int y, const boardInfo& b)
{
    p->drawText(columnX[0], y, name);
    // Cell i goes to columnX[i + 1], because column 0 holds the board name.
    const std::vector<QString> cells = boardCells(b);
    for (size_t i = 0; i < cells.size(); ++i)
        p->drawText(columnX[i + 1], y, cells[i]);
}

void screenInfo::drawBoardPage(QPainter* p)
{
    p->drawRoundedRect(QRectF(pageBox), boxRadius, boxRadius);
    for (size_t i = 0; i < std::size(screenInfoHeadings); ++i)
        p->drawText(columnX[i], 124, tr(screenInfoHeadings[i]));
    int y = firstRowY;
    for (const boardRow& r : boardRows()) {
        drawBd(p, r.label, y, cf->boards[r.record]);
        y += rowStep;
    }
    // The HDMI line takes the y that follows the last drawn board row.
    if (cf->hdmiBoardPresent) {
        p->drawText(15, y, tr("HDMI"));
        p->drawText(125, y, hdmiText());
    }
}

void screenInfo::drawVoltagePage(QPainter* p)
{
    p->drawRoundedRect(QRectF(pageBox), boxRadius, boxRadius);
    p->drawText(15, 124, tr("Board"));

    p->drawText(125, 124, tr("Voltages"));
    auto pen = [p](bool red) {
        p->setPen(plainPen(red ? paintKit::colour(paintKit::role::alarm) : st.theme->generalText, 1));
    };
    int y = firstRowY;
    // With every optional board fitted there are eight lines, the last at y 300.
    for (const voltageLine& l : voltageLines()) {
        pen(l.red);
        p->drawText(15, y, l.text);
        y += rowStep;
    }
    // Leaves this pen set for the hint text that paintEvent draws next.
    pen(hintRed());
}
