/*
 * Runs the HDMI status screen: a 600 ms timer runs statusTick, which reruns the status handshake
 * only when the engine has flagged a change. Touches go through pressedFirst in a fixed order: the
 * hidden tap gesture, the open EDID list, the confirmation panel, the update buttons, Read EDID
 * and Config EDID. The three flags listShown, confirm and variants are the screen's state. sync
 * turns them and the board type into control visibility, and it runs before each touch test and
 * each paint. getEdid clears the reply flag, requests the EDID, waits a bounded time and reads the
 * text file the engine writes into the scrolling list.
 */
#include "setup/setupHdmiStat.h"
#include "widgets/paintKit.h"

#include "core/noticeCatalogue.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "core/zkKnob.h"
#include "setup/fixedColors.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/zkList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Where getEdid expects the engine's EDID text; a plain static, so it can be set before use.
std::string setupHdmiStat::edidPath = "/tmp/edid.txt";

namespace {

using s = setupHdmiStat;

// Board type 8 hides every update button; type 56 shows Config EDID, enables the tap gesture and
// prints a single HDMI version.
constexpr int typeNoUpdate = 8;
constexpr int typeEdid = 56;
// The update codes of the two board variants.
const char* const variantCodes[] = {"f2e38", "292e38"};

const controlDef hdmiStatControlTable[] = {
    {s::idReadEdid, ctl::button, centred(480, 380, 140, 40), "Read EDID", 16, 5},
    {s::idConfigEdid, ctl::button, centred(640, 380, 140, 40), "Config EDID", 16, 5},
    {s::idUpdate, ctl::button, centred(560, 300, 300, 40), "Update KVR Firmware", 16, 5},
    {s::idVariant1, ctl::button, centred(470, 300, 120, 40), "Upd KVR v15", 16, 5},
    {s::idVariant2, ctl::button, centred(620, 300, 120, 40), "Upd KVR b27", 16, 5},
    {s::idContinue, ctl::button, centred(320, 270, 100, 40), "Continue", 16, 5},
    {s::idCancel, ctl::button, centred(480, 270, 100, 40), "Cancel", 16, 5},
    {s::idEdidList, ctl::list, QRect(10, 60, 780, 350)},
};

struct code {
    int value;
    const char* text;
};

// Linear search, first match wins; an unlisted value gets the fallback text.
const char* lookup(const code* table, int n, int value, const char* other)
{
    for (int i = 0; i < n; ++i)
        if (table[i].value == value)
            return table[i].text;
    return other;
}
// N is deduced from the array, so callers pass no count.
template <int N>
QString lookup(const code (&table)[N], int value, const char* other)
{
    return QString::fromLatin1(lookup(table, N, value, other));
}

const code syncTexts[] = {{0, "Sync Lost"}, {1, "Sync Detected"}, {2, "Sync Free-Run"},
                          {3, "Sync In Transition"}};
const code videoModes[] = {{0, "Auto"}, {1, "656"}, {2, "444"}, {3, "422"},
                           {4, "420"},  {254, "NA"}, {255, "UNKNOWN"}};
const code copyProts[] = {{0, "None"},     {1, "HDCP"},     {2, "Macrovision"}, {3, "HDCP 2.0"},
                          {4, "HDCP 2.1"}, {5, "HDCP 2.2"}, {128, "Auto"},      {129, "On"},
                          {255, "Unknown"}};
// Indexed directly by the code, with no search.
const char* const colourSpaces[] = {
    "Auto",           "RGB Full",        "RGB Limited",     "YCbCR 709",         "YCbCR 601",
    "XVYCC 709",      "XVYCC 601",       "sYCC 601",        "sYCC 601 Full",     "AdobeYCC 601",
    "AdobeYCC 601 Full", "AdobeRGB Limited", "AdobeRGB Full", "XVYCC_709 FULL",  "XVYCC_601 FULL",
    "YCbCr_709_Full", "YCbCr_601_Full",  "BT2020_RGB",      "BT2020_YCC",        "BT2020_YCC_C",
    "BT2020_RGB_FULL", "BT2020_YCC_FULL", "BT2020_YCC_C_FULL",
};

// The panel's text and rectangle.
const QRect hdmiStatPanelRect(200, 100, 400, 200);
const char* const panelText = "You are about to update KVR f/w\nThis will take several minutes\n";
const char* const noReplyRow = "No reply from the HDMI board";
const char* const unreadableRow = "The EDID text could not be read";

// Acquire loads paired with the release stores below, since the engine side writes these flags in
// the shared block.
int32_t readFlag(const int32_t& f) { return __atomic_load_n(&f, __ATOMIC_ACQUIRE); }

struct fileState {
    bool exists = false;
    ino_t ino = 0;
    timespec mtime{};
};
// lstat does not follow a link, so a link at the path is described by itself; a missing file gives
// exists false with zero inode and time.
fileState stateOf(const std::string& path)
{
    fileState f;
    struct stat sb;
    if (lstat(path.c_str(), &sb) == 0) {
        f.exists = true;
        f.ino = sb.st_ino;
        f.mtime = sb.st_mtim;
    }
    return f;
}
// Two absent files compare equal, so the caller also checks exists.
bool sameFile(const fileState& a, const fileState& b)
{
    return a.exists == b.exists && a.ino == b.ino && a.mtime.tv_sec == b.mtime.tv_sec &&
           a.mtime.tv_nsec == b.mtime.tv_nsec;
}

} // namespace

setupHdmiStat::setupHdmiStat() : setupScreen("setupHdmiStat", "HDMI Status", background::formats)
{
    showHeading = false;
    controls.add(hdmiStatControlTable);
    for (const controlDef& d : hdmiStatControlTable)
        if (d.kind == ctl::button)
            controls.button(d.id).setTextColor(fixedColors::ink());
    // The timer only ticks; statusTick decides whether anything is requested.
    addCycleTimer(600, [this] { statusTick(); });
    sync();
}

QString setupHdmiStat::syncText(int sync) { return lookup(syncTexts, sync, "Unknown"); }

QColor setupHdmiStat::syncFill(int sync)
{
    // 0 takes the alarm colour, 1 the good colour, and every other code, known or not, the
    // highlight colour.
    return sync == 0 ? paintKit::colour(paintKit::role::alarm) : sync == 1 ? paintKit::colour(paintKit::role::good) : paintKit::colour(paintKit::role::highlight);
}

QString setupHdmiStat::colourSpaceText(int code)
{
    const int n = int(sizeof colourSpaces / sizeof colourSpaces[0]);
    return QString::fromLatin1(code >= 0 && code < n ? colourSpaces[code] : "??");
}

QString setupHdmiStat::videoModeText(int code) { return lookup(videoModes, code, "??"); }

// An unknown code shows nothing after the "CopyProt:" label.
QString setupHdmiStat::copyProtText(int code) { return lookup(copyProts, code, ""); }

void setupHdmiStat::onShown()
{
    // One request at once, not waited for; the timer takes up the rest.
    notices::send(notices::hdmiStat);
}

void (*setupHdmiStat::sleepMs)(int) = [](int ms) { QThread::msleep(ulong(ms)); };

// Polls in 10 ms steps and stops early once the flag is set: statusSleeps 100 waits about one
// second at most, edidSleeps 1000 about ten. Both callers check cf first, and neither uses the
// result.
bool setupHdmiStat::waitReply(int sleeps)
{
    for (int i = 0; i < sleeps && !readFlag(cf->hdmiReplyReady); ++i)
        sleepMs(10);
    return readFlag(cf->hdmiReplyReady) != 0;
}

void setupHdmiStat::statusTick()
{
    // Nothing is sent until the engine raises the changed flag.
    if (!cf || readFlag(cf->hdmiStatusChanged) == 0)
        return;
    // Reply flag first, then the changed flag, then the request.
    __atomic_store_n(&cf->hdmiReplyReady, 0, __ATOMIC_RELEASE);
    __atomic_store_n(&cf->hdmiStatusChanged, 0, __ATOMIC_RELEASE);
    notices::send(notices::hdmiStat);
    waitReply(statusSleeps);
    // Repaints whether or not the reply came in time.
    update();
}

void setupHdmiStat::getEdid()
{
    // Emptied first, so the old rows are gone even when there is no block.
    controls.list(idEdidList).clear();
    if (!cf)
        return;
    // An earlier answer must not pass for this one: note the file as it is
    // and remove it, so that only a file written after the request counts.
    const fileState before = stateOf(edidPath);
    if (before.exists)
        unlink(edidPath.c_str());
    __atomic_store_n(&cf->hdmiReplyReady, 0, __ATOMIC_RELEASE);
    notices::send(notices::hdmiEdid);
    // Only a file that exists now and differs in inode or time from the one removed counts as
    // fresh; no file afterwards shows "No reply".
    waitReply(edidSleeps);
    const fileState after = stateOf(edidPath);
    readEdidFile(after.exists && !sameFile(before, after));
    update();
}

// Rows of at most 63 characters, each as read (a line's end included).
void setupHdmiStat::readEdidFile(bool fresh)
{
    zkList& list = controls.list(idEdidList);
    auto row = [&](const QString& text) { list.addItem(text, QString(), QString(), QString(), 1); };
    if (!fresh) {
        row(trText(noReplyRow));
        return;
    }
    // O_NOFOLLOW refuses a link, and the S_ISREG test refuses anything but a regular file.
    const int fd = open(edidPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat sb;
    if (fd < 0 || fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        row(trText(unreadableRow));
        return;
    }
    std::string text;
    char buf[4096];
    // A read of 4096 can run past the limit: 16000 bytes plus one more read gives 20096, which the
    // resize below cuts to 16384.
    while (long(text.size()) < edidMaxBytes) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buf, size_t(n));
    }
    ::close(fd);
    if (long(text.size()) > edidMaxBytes)
        text.resize(size_t(edidMaxBytes));
    // Splits at each newline, then every 63 bytes: a 150-character line with its newline gives
    // rows of 63, 63 and 25, the last keeping the newline.
    size_t at = 0;
    while (at < text.size()) {
        const size_t nl = text.find('\n', at);
        const size_t lineEnd = nl == std::string::npos ? text.size() : nl + 1;
        const size_t n = std::min<size_t>(lineEnd - at, 63);
        row(QString::fromLatin1(text.data() + at, int(n)));
        at += n;
    }
}

void setupHdmiStat::sync()
{
    // Without a block the type is 0, which shows the plain update button and no Config EDID.
    const int type = cf ? cf->hdmiBoardType : 0;
    const bool update = type != typeNoUpdate;
    controls.setVisible(idConfigEdid, type == typeEdid);
    controls.setVisible(idUpdate, update && !variants);
    controls.setVisible(idVariant1, update && variants);
    controls.setVisible(idVariant2, update && variants);
    controls.setVisible(idContinue, confirm);
    controls.setVisible(idCancel, confirm);
    controls.setVisible(idEdidList, listShown);
    // The list takes the knob only while it is shown.
    controls.list(idEdidList).knobActive = listShown;
}

void setupHdmiStat::knobEvent(int delta)
{
    // Repaints only when knobClick's result has the 0x8000 bit set.
    if (listShown && (controls.list(idEdidList).knobClick(delta) & 0x8000))
        update();
}

// A hidden control is never hit, even inside its rectangle.
bool setupHdmiStat::on(int id, QPoint p) const
{
    return controls.isVisible(id) && controls.touchRect(id).contains(p);
}

void setupHdmiStat::gesture()
{
    // The unsigned compare turns a negative gap into a huge one. With the first tap at 1000 ms, a
    // tap at 4200 resets the count and becomes the new first tap. A fifth tap by 3999 ms turns the
    // variants on, and the count restarts at zero either way.
    const int64_t now = zkKnob::nowMs();
    // A clock set back counts as a long pause.
    if (tapCount != 0 && firstTap != 0 && uint64_t(now - firstTap) > uint64_t(gestureMs))
        tapCount = 0;
    if (tapCount == 0)
        firstTap = now;
    if (++tapCount > 4) {
        tapCount = 0;
        if (uint64_t(now - firstTap) < uint64_t(gestureMs)) {
            variants = true;
            update();
        }
    }
}

bool setupHdmiStat::pressedFirst(QPoint p)
{
    if (!cf)
        return true;
    const int type = cf->hdmiBoardType;
    sync();
    // Tested before everything else, so taps in the left band count while the list or the panel is
    // up.
    if (type == typeEdid && tapArea.contains(p))
        gesture();
    // While the list is up, a touch on it closes it and every other touch is swallowed.
    if (listShown) {
        if (controls.touchRect(idEdidList).contains(p)) {
            listShown = false;
            sync();
            update();
        }
        return true;
    }
    if (confirm) {
        // A touch outside both panel buttons leaves the panel up and goes on to the tests below.
        if (on(idContinue, p) || on(idCancel, p)) {
            if (on(idContinue, p))
                notices::send(notices::kvrUpdate);
            confirm = false;
            sync();
            update();
            return true;
        }
    }
    if (type != typeNoUpdate) {
        if (variants) {
            if (on(idVariant1, p) || on(idVariant2, p)) {
                // Sends at once, with no confirmation panel: the update notice text, a space and
                // the variant's code.
                notices::send(std::string(notices::kvrUpdate.text) + " " + (on(idVariant1, p) ? variantCodes[0] : variantCodes[1]));
                update();
                return true;
            }
        } else if (on(idUpdate, p)) {
            confirm = true;
            sync();
            update();
            return true;
        }
    }
    if (on(idReadEdid, p)) {
        // The list is shown and synced before getEdid, which then blocks for up to edidSleeps.
        listShown = true;
        sync();
        getEdid();
        return true;
    }
    if (type == typeEdid && on(idConfigEdid, p))
        emit cs(screenId::edid);
    return true;
}

QString setupHdmiStat::currentLine() const
{
    // Packed version: low byte Ver, next byte Rel, upper 16 bits a signed Rev, so 0x00050203 reads
    // Ver 3 Rel 2 Rev 5. arg fills the lowest placeholder first, so %2, %3 and %4 take the three
    // values in order.
    const int32_t w = cf->boards[9].fwVersion;
    QString line = trText("Current:  F/W Ver %2 Rel %3 Rev %4")
                       .arg(w & 0xff)
                       .arg((w >> 8) & 0xff)
                       .arg(int(int16_t(uint32_t(w) >> 16)));
    return line + boardVersions(cf->hdmiTxVersion, cf->hdmiRxVersion);
}

QString setupHdmiStat::latestLine() const
{
    const fwVersion& v = cf->hdmiFwLatest;
    QString line = trText("Latest:   F/W Ver %2 Rel %3 Rev %4")
                       .arg(v.version)
                       .arg(v.release)
                       .arg(int(int16_t(v.revision)));
    return line + boardVersions(cf->hdmiTxVersionNew, cf->hdmiRxVersionNew);
}

// The board's own versions after a firmware line: Tx and Rx, or HDMI.
QString setupHdmiStat::boardVersions(const int32_t* tx, const int32_t* rx)
{
    const int type = cf->hdmiBoardType;
    // Types 42 and 44 show three Tx and three Rx numbers, type 56 only Rx as HDMI, and any other
    // type nothing.
    if (type == 42 || type == 44)
        return QStringLiteral("    Tx %1.%2.%3  Rx %4.%5.%6")
            .arg(tx[0]).arg(tx[1]).arg(tx[2]).arg(rx[0]).arg(rx[1]).arg(rx[2]);
    if (type == typeEdid)
        return QStringLiteral("    HDMI %1.%2.%3").arg(rx[0]).arg(rx[1]).arg(rx[2]);
    return QString();
}

void setupHdmiStat::paintStatus(QPainter& p)
{
    paintKit::setFont(p, 16);
    p.setPen(plainPen(textColor(), 1));
    p.drawText(40, 100, QStringLiteral("Input:"));
    p.setPen(plainPen(fixedColors::ink(), 1));
    p.setBrush(syncFill(cf->hdmiSync));
    p.drawRect(QRect(35, 113, 159, 19));
    p.drawText(40, 130, syncText(cf->hdmiSync));
    p.setBrush(Qt::NoBrush);

    const struct {
        int y;
        QString text;
    } lines[] = {
        {160, QString::fromLatin1(cf->hdmiInputName, int(strnlen(cf->hdmiInputName, sizeof cf->hdmiInputName)))},
        {180, colourSpaceText(cf->hdmiColourSpace)},
        {200, QStringLiteral("Color Depth: %1").arg(cf->hdmiColourDepth)},
        {220, QStringLiteral("Video Mode %1").arg(videoModeText(cf->hdmiVideoMode))},
        {240, QStringLiteral("AVMute %1").arg(cf->hdmiAvMute ? "On" : "Off")},
        {260, QStringLiteral("Pixel Repl %1").arg(cf->hdmiPixelRep)},
        {280, QStringLiteral("CopyProt: %1").arg(copyProtText(cf->hdmiCopyProt))},
        {320, QStringLiteral("AIF chans %1").arg(cf->hdmiAifChans)},
        {340, QStringLiteral("AIF fmt %1").arg(cf->hdmiAifFormat)},
        {360, QStringLiteral("AIF samplerate %1").arg(cf->hdmiAifRate)},
        {380, QStringLiteral("AIF bits/sample %1").arg(cf->hdmiAifBits)},
        {400, QStringLiteral("AIF speakerMap %1").arg(uint32_t(cf->hdmiAifSpkMap), 0, 16)},
    };
    p.setPen(plainPen(textColor(), 1));
    for (const auto& l : lines)
        p.drawText(40, l.y, l.text);
}

void setupHdmiStat::paintFirmware(QPainter& p)
{
    p.setPen(plainPen(paintKit::colour(paintKit::role::paper), 1));
    paintKit::setFont(p, 16);
    p.drawText(350, 210, QStringLiteral("HDMI Firmware Version:"));
    p.drawText(350, 240, currentLine());
    p.drawText(350, 260, latestLine());
}

void setupHdmiStat::paintPanel(QPainter& p)
{
    paintKit::setFont(p, 16);
    // The box is drawn first so the text and the two buttons sit on top of it.
    paintPanelBox(p, hdmiStatPanelRect, 12);
    p.drawText(hdmiStatPanelRect, Qt::AlignCenter, trText(panelText));
    controls.paint(p, idContinue);
    controls.paint(p, idCancel);
}

void setupHdmiStat::paintEvent(QPaintEvent* e)
{
    // Without a block only the base class paints.
    if (cf) {
        sync();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintKit::setFont(p, 20);
        p.setPen(plainPen(textColor(), 1));
        p.drawText(20, 37, trText("HDMI Status"));
        p.setPen(plainPen(lineColor(), 3));
        p.drawLine(20, 48, 780, 48);
        p.setPen(plainPen(lineColor(), 1));
        p.drawLine(300, 100, 300, 380);
        paintStatus(p);
        p.setPen(plainPen(fixedColors::ink(), 1));
        for (int id : {idConfigEdid, idReadEdid, idVariant1, idVariant2, idUpdate})
            controls.paint(p, id);
        paintFirmware(p);
        if (confirm)
            paintPanel(p);
        // Painted last, so the list covers everything drawn before it.
        if (listShown) {
            paintKit::setFont(p, 12);
            controls.paint(p, idEdidList);
        }
    }
    zkInput::paintEvent(e);
}
