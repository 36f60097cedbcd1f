/*
 * Builds the read-only AES67 summary page. The constructor registers four navigation buttons and a
 * one-second cycle timer that calls changed(). paintPage then draws five panels filled with the
 * link, address, PTP, stream, sample-rate and firmware values read from the block, and it formats
 * them through the static text helpers. A press goes through target(), which turns it into a
 * screen id, and pressedFirst emits that id with cs().
 */
#include "aes67/setupAes67.h"
#include "widgets/paintKit.h"

#include "core/screenIds.h"
#include "core/zk.h"
#include "core/zkutil.h"
#include "setup/fixedColors.h"
#include "setup/screenText.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"

#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

using a = setupAes67;

// The navigation buttons, in the order they are drawn and hit-tested.
const controlDef buttons[] = {
    {a::idNet, ctl::button, centred(300, 80, 90, 23), "Configure", 15, 0},
    {a::idPtp, ctl::button, centred(730, 80, 90, 23), "Configure", 15, 0},
    {a::idUpdate, ctl::button, centred(730, 325, 90, 23), "Update", 15, 0},
    {a::idStreams, ctl::button, centred(730, 190, 90, 23), "Configure", 15, 0},
};

// Pairs a button id with the screen that its press opens; target() matches these ids against the
// buttons table.
struct navTarget {
    int id;
    int screen;
};
const navTarget targets[] = {
    {a::idNet, screenId::aes67Net},
    {a::idPtp, screenId::aes67Ptp},
    {a::idStreams, screenId::aes67Streams},
    {a::idUpdate, screenId::aes67Upd},
};

const QRect panels[] = {
    {5, 60, 350, 100}, {365, 60, 430, 100}, {5, 170, 790, 125}, {5, 305, 350, 100}, {365, 305, 430, 100},
};

const screenText captions[] = {
    {30, 80, "Ethernet Link"}, {30, 190, "Streams"}, {30, 325, "Sample Rate"}, {380, 325, "AES67 Firmware"},
};

const QRect linkRect = centred(100, 125, 60, 27);
// The link indicator's fixed colours.
const QColor linkUp(0, 255, 0);
const QColor linkDown(255, 0, 0);

// Holds one baseline per possible stream row; rowCount never exceeds four, so the index stays
// inside the array.
const int rowBaseline[] = {225, 245, 265, 285};
// Where the state column ends (inside the streams panel).
const int stateRight = 788;

} // namespace

setupAes67::setupAes67() : aes67Page("setupAes67", "AES67")
{
    controls.add(buttons);
    addCycleTimer(1000, [this]() { changed(); });
}

QString setupAes67::gmIdText(const uint8_t (&id)[8])
{
    QString t = QStringLiteral("GrandMasterID: ");
    for (int i = 0; i < 8; ++i) {
        if (i)
            t += QLatin1Char('-');
        // Each of the eight bytes becomes two lowercase hex digits, so the label is followed by 16
        // digits and 7 dashes.
        t += QString::asprintf("%02x", unsigned(id[i]));
    }
    return t;
}

QString setupAes67::offsetText(int64_t ns)
{
    return QStringLiteral("CurrentOffset: %1 ns").arg(qlonglong(ns));
}

QString setupAes67::revisionText(int32_t rev)
{
    return QStringLiteral("Firmware Revision %1").arg(uint32_t(rev));
}

QString setupAes67::ptpText()
{
    return QStringLiteral("Status: %1").arg(QLatin1String(ZkUtil::ptpStatus(cf ? cf->aes67PtpState : -1)));
}

QString setupAes67::stateText(int stream)
{
    // Only the four stream records are indexed; any other index, or a missing block, gives an
    // empty text.
    if (!cf || stream < 0 || stream > 3)
        return {};
    return QLatin1String(ZkUtil::archIOStatus(cf->aes67Streams[stream].state));
}

int setupAes67::rowCount()
{
    return cf ? streamsAt(cf->aes67SampleRate) : 0;
}

QString setupAes67::sourceList(int stream)
{
    if (!cf)
        return {};
    const int n = channelsAt(cf->aes67SampleRate);
    QString t;
    for (int i = 0; i < n; ++i) {
        // At 48000 Hz with 8 channels, stream 1 reads entries 8 to 15. A stream beyond the entries
        // fails at its first channel and leaves the list empty.
        const int e = routeEntry(stream, i, n);
        if (e < 0)
            break;
        if (i)
            t += QLatin1Char(',');
        // Stored values are 0-based, so an entry holding 0 shows as 1. Widening to qlonglong keeps
        // the + 1 from overflowing.
        t += QString::number(qlonglong(cf->aes67Routes[e]) + 1);
    }
    return t;
}

int setupAes67::target(QPoint p)
{
    // Targets are searched in their own order, and the first whose button's grown rectangle holds
    // p wins.
    for (const navTarget& t : targets)
        for (const controlDef& b : buttons)
            if (b.id == t.id && grown(b.rect).contains(p))
                return t.screen;
    return screenId::none;
}

bool setupAes67::pressedFirst(QPoint p)
{
    const int id = target(p);
    if (id != screenId::none)
        emit cs(id);
    // The press counts as handled whether or not a button was hit.
    return true;
}

void setupAes67::paintPage(QPainter& p)
{
    for (const QRect& r : panels)
        paintGroup(p, r, 6);
    paintKit::setFont(p, 20);
    drawScreenTexts(p, *this, captions);

    text(p, 130, 365, 16, QStringLiteral("%1 samples/s").arg(cf->aes67SampleRate));
    text(p, 430, 365, 16, revisionText(cf->aes67FwRev));

    const bool up = cf->aes67Link != 0;
    lwButton link(linkRect.center().x() + 1, linkRect.center().y(), linkRect.width(), linkRect.height());
    link.rect = linkRect;
    link.setColor(up ? linkUp : linkDown);
    link.setTextColor(up ? fixedColors::ink() : paintKit::colour(paintKit::role::paper));
    link.text = up ? QStringLiteral("UP") : QStringLiteral("DOWN");
    p.setPen(plainPen(textColor(), 1));
    paintKit::setFont(p, 12);
    link.draw(&p);
    if (up)
        text(p, 200, 140, 15, blockText(cf->aes67Addrs[0]), 150);

    text(p, 380, 80, 20, QStringLiteral("PTP"));
    text(p, 400, 100, 16, ptpText());
    text(p, 400, 125, 16, gmIdText(cf->aes67GmId));
    text(p, 400, 150, 16, offsetText(cf->aes67PtpOffset));

    text(p, 150, 200, 16, QStringLiteral("StreamName"));
    text(p, 440, 200, 16, QStringLiteral("Source Channels"));
    const int rows = rowCount();
    for (int s = 0; s < rows; ++s) {
        const int y = rowBaseline[s];
        const aes67Stream& rec = cf->aes67Streams[s];
        text(p, 30, y, 16, QString::number(s));
        text(p, 150, y, 16, blockText(rec.name), 280);
        const QString sources = sourceList(s);
        text(p, 440, y, 16, sources, 210);
        // A state longer than its column moves left into the room the
        // sources leave, rather than out of the panel.
        const QString state = stateText(s);
        const QFontMetrics fm(paintKit::font(16));
        // The sources text is cut at 210 pixels, so its end is taken as no further right than 440
        // + 210.
        const int sourcesEnd = 440 + std::min(210, fm.horizontalAdvance(sources));
        int x = 660;
        // Example: a 200-pixel state next to sources 100 pixels wide starts at max(588, min(660,
        // 552)) = 588 and ends at 788. A 400-pixel state starts at 552 and is cut to 236 pixels.
        if (x + fm.horizontalAdvance(state) > stateRight)
            x = std::max(stateRight - fm.horizontalAdvance(state), std::min(x, sourcesEnd + 12));
        text(p, x, y, 16, state, stateRight - x);
    }
    p.setPen(QPen(fixedColors::ink(), 1));
}
