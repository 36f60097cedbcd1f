/*
 * Plays the unit behind the panel by writing a 16-channel processor into the shared block and
 * answering the panel's read-back requests in the same block. fill() runs once with cf->mgrRunning
 * raised and puts the names, boards, status, network fields and channel names in place. It passes
 * each format's source to nameTables. answer() handles one request at a time, writes its data and
 * then raises that request's reply flag through a release store. The step counter, advanced by
 * answer() and stepRta(), drives the moving meters, scope, counters and analyser bands.
 */
#include "unitModel.h"
#include "aes67Fields.h"
#include "blockText.h"
#include "engineLog.h"
#include "nameTables.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace standin {

namespace {

struct formatRow {
    const char* name;
    int source;
};

// The formats of the unit, in table order, with their input sources.
const formatRow formats[] = {
    {"DCP 5.1", 7}, {"DCP 7.1", 7}, {"Analog", 1}, {"NonSync", 2},
    {"Optical SR", 5}, {"Dolby Digital", 6}, {"HDMI", 14}, {"Mic", 4},
};

const char* const formatPresets[] = {"Digital Preset", "Analog Preset", "Film Preset"};
const char* const profiles[] = {"Default", "Main House", "Small House"};
const char* const profilePresets[] = {"Factory 5.1", "Factory 7.1"};
const char* const eqSets[] = {"Flat", "House EQ", "Tuned"};
const char* const eqPresets[] = {"Flat", "X-Curve"};
const char* const channels[16] = {"L", "C", "R", "Ls", "Rs", "Sub", "Bsl", "Bsr",
                                  "HI", "VI", "Ch11", "Ch12", "Ch13", "Ch14", "Ch15", "Ch16"};

struct boardRow {
    int slot, id, hw, fw;
    float volts[5];
};

// slot is the index into cf->boards; slots not listed stay zero.
const boardRow boards[] = {
    {0, 611, 3, 0x0302, {3.3f, 5.0f, 12.0f, 1.2f, 1.8f}},
    {1, 612, 2, 0x0105, {3.3f, 5.0f, 12.1f, 1.2f, 0.0f}},
    {2, 615, 4, 0x0210, {3.3f, 5.0f, 1.2f, 0.0f, 0.0f}},
    {6, 618, 1, 0x0104, {3.3f, 5.0f, 15.0f, -15.0f, 0.0f}},
    {9, 900, 1, 0x00030201, {3.3f, 5.0f, 1.8f, 0.0f, 0.0f}},
};

template <size_t N>
void fillTable(char (&t)[40][20], const char* const (&names)[N])
{
    // The whole table is cleared first, so only the first N slots hold names.
    memset(t, 0, sizeof t);
    for (size_t i = 0; i < N; ++i)
        text(t[i], names[i]);
}

} // namespace

void unitModel::fill(nameTables& tables)
{
    // mgrRunning is 1 for the length of the fill and 0 once it is done.
    cf->mgrRunning = 1;
    fillNames(tables);
    fillBoards();
    fillStatus();
    fillAes67(cf);
    for (int i = 0; i < 16; ++i)
        text(chanNames[i], channels[i]);
    rewritePanelFields();
    setFlag(cf->vuReady);
    cf->vuEnable = 1;
    cf->mgrRunning = 0;
}

void unitModel::fillNames(nameTables& tables)
{
    memset(cf->formatNames, 0, sizeof cf->formatNames);
    memset(cf->fmtButtons, 0, sizeof cf->fmtButtons);
    int slot = 0;
    for (const formatRow& f : formats) {
        text(cf->formatNames[slot], f.name);
        text(cf->fmtButtons[slot], f.name);
        // Slot i of the names table, of the buttons and of sources all describe the same format.
        tables.setSource(slot++, f.source);
    }
    fillTable(cf->formatPresets, formatPresets);
    fillTable(cf->profileNames, profiles);
    fillTable(cf->profilePresets, profilePresets);
    fillTable(cf->eqSetNames, eqSets);
    fillTable(cf->eqPresets, eqPresets);
    text(cf->format, formats[0].name);
    // The default format, DCP 5.1, uses source 7, which followSource() later marks as digital and
    // locked.
    cf->source = formats[0].source;
    text(cf->profile, profiles[0]);
    text(cf->eqSet, eqSets[1]);
    text(cf->startupFmt, "Last Format");
}

void unitModel::fillBoards()
{
    memset(cf->boards, 0, sizeof cf->boards);
    for (const boardRow& b : boards) {
        boardInfo& r = cf->boards[b.slot];
        r.id = b.id;
        // The address and checksums are built from the slot: slot 6 gets bus address 0x26 and
        // loader checksum 0x1a31.
        r.busAddress = 0x20 + b.slot;
        r.hwRevision = b.hw;
        r.loaderVersion = 2;
        r.loaderChecksum = 0x1a2b + b.slot;
        r.fwVersion = b.fw;
        r.fwChecksum = 0x3c4d + b.slot;
        r.voltageOk = 1;
        memcpy(r.voltages, b.volts, sizeof r.voltages);
    }
    cf->k612Present = 1;
    cf->k618Present = 1;
    cf->hdmiBoardPresent = 1;
    cf->hdmiBoardType = 42;
}

void unitModel::fillStatus()
{
    cf->power = 1;
    cf->systemOk = 1;
    cf->numChans = 16;
    cf->numOutputs = 16;
    cf->unitChans = 16;
    text(cf->version, "Ver 106.02 standin\nVER_DATE Dec 14 2024");
    text(cf->productName, "ZK47");
    text(cf->serialNo, "470123");
    text(cf->screenName, "Auditorium 1");
    text(cf->uiLanguage, "en");
    text(cf->nwMode, "DHCP");
    text(cf->nwIp, "192.168.1.47");
    text(cf->nwGw, "192.168.1.1");
    text(cf->nwMsk, "255.255.255.0");
    text(cf->nwNtp, "192.168.1.1");
    text(cf->nwDns1, "192.168.1.1");
    text(cf->inputInfo, "48kHz PCM 6ch");
    cf->tempMain = 41;
    cf->tempSecond = 38;
    cf->tempK615 = 40;
    cf->fanSpeed = 45;
    cf->lcdBright = 80;
    cf->ssTime = 300;
    cf->monitorLevel = 50;
    cf->eqEnable = 1;
    cf->vuChans = 0xffff;
    cf->rtaScale = 24;
    cf->rtaMicLevel = 50;
    cf->rtaAvgTimeCont = 3;
    cf->rtaAvgTimeManual = 10;
    cf->rtaChannel = 1;
    cf->diracVersion = 2;
    // Must run after cf->source is set in fillNames().
    followSource();
    cf->spkrs = 71;
    cf->digOutRate = 48;
    cf->mapK719Out = 2;
    for (int i = 0; i < 24; ++i) {
        cf->mapChs[i] = i % 16;
        cf->mapIds[i] = 'L';
        cf->loPassFreqs[i] = 20000;
        cf->hiPassFreqs[i] = 20;
    }
    for (auto& ch : cf->pFilters)
        for (pFilter& f : ch)
            f = {0, 20, 7, 0};
    for (auto& ch : cf->spkFilters)
        for (spkFilter& f : ch)
            f = {1000, 10, 0};
    cf->bassCorner = 100;
    cf->trebleCorner = 8000;
    cf->obeFreq = 80;
}

bool unitModel::digitalSource(int source)
{
    // Inclusive at both ends: 6 and 14 are digital, 5 is not.
    return source >= 6 && source <= 14;
}

void unitModel::followSource()
{
    const int digital = digitalSource(cf->source) ? 1 : 0;
    cf->digitalSource = digital;
    cf->digLock = digital;
}

void unitModel::setPasswords(const std::string& setup, const std::string& op)
{
    setupPw = setup;
    opPw = op;
    text(cf->pwSetup, setupPw);
    text(cf->pwOp, opPw);
}

void unitModel::setSetupPassword(const std::string& pw)
{
    setupPw = pw;
}

void unitModel::setOpPassword(const std::string& pw)
{
    opPw = pw;
}

void unitModel::keepFader()
{
    // Values outside 0..100 are not kept; the previous fader stays.
    if (cf->fader >= 0 && cf->fader <= 100)
        fader = cf->fader;
}

void unitModel::keepChannelNames()
{
    // Each name is read to at most 19 bytes, even when the panel left no NUL.
    for (int i = 0; i < 16; ++i)
        text(chanNames[i], std::string(cf->chanNames[i], strnlen(cf->chanNames[i], 19)));
}

void unitModel::rewritePanelFields()
{
    // Puts back the values kept by keepFader() and keepChannelNames(); fill() calls it with the
    // defaults.
    cf->fader = fader;
    memcpy(cf->chanNames, chanNames, sizeof chanNames);
}

bool unitModel::answersInBlock(const std::string& request)
{
    static const char* const requests[] = {"^READVU", "^AZDATA", "^HDMISTAT", "^HDMIEDID",
                                           "^NETSTATS", "^READPROJLEVEL", "SERIALNO",
                                           "PWSETUP", "PWOP"};
    for (const char* r : requests)
        if (request == r)
            return true;
    return false;
}

// Used by fill() and answer() for the ready words the panel polls.
void unitModel::setFlag(int32_t& flag)
{
    // The answer must be in place before the panel sees the flag.
    __atomic_store_n(&flag, 1, __ATOMIC_RELEASE);
}

bool unitModel::answer(const std::string& request)
{
    // step is advanced before the answer, so the first request sees 1.
    ++step;
    if (request == "^READVU") {
        readVu();
        setFlag(cf->vuReady);
    } else if (request == "^AZDATA") {
        readAz();
        setFlag(cf->azReady);
    } else if (request == "^HDMISTAT") {
        readHdmi();
        setFlag(cf->hdmiReplyReady);
    } else if (request == "^HDMIEDID") {
        writeEdid();
        setFlag(cf->hdmiReplyReady);
    } else if (request == "^NETSTATS") {
        readNetStats();
    } else if (request == "^READPROJLEVEL") {
        // Unscripted readings cycle through 20..26 (step % 7) and 22..26 (step % 5).
        cf->projLevelReadings[0] = projScripted ? projReadings[0] : 20 + int(step % 7);
        cf->projLevelReadings[1] = projScripted ? projReadings[1] : 22 + int(step % 5);
    } else if (request == "SERIALNO") {
        text(cf->serialNo, serial);
    text(cf->screenName, "Auditorium 1");
    } else if (request == "PWSETUP") {
        text(cf->pwSetup, setupPw);
    } else if (request == "PWOP") {
        text(cf->pwOp, opPw);
    } else {
        return false;
    }
    return true;
}

// Meter levels on the panel's scale: 0 is the top (+20 dB), 80 the bottom.
// Each channel swings on its own phase; peaks stay above the clip mark.
void unitModel::readVu()
{
    // Time in seconds within a ten-minute cycle, so the sine argument stays small.
    double t = double(engineLog::nowMs() % 600000) / 1000.0;
    for (int i = 0; i < 16; ++i) {
        // Levels range over 22..58, so the second branch below never applies and each peak state
        // sits 10 steps nearer the top.
        int level = 40 + int(lround(18.0 * sin(t * 2.1 + i * 0.7)));
        cf->vuLevels[i] = level;
        cf->vuStates[i] = level > 12 ? level - 10 : 2;
    }
}

// The scope grid: cell [i][k] at byte i x 256 + k, i across from the left,
// k up from the bottom. The ellipse is a stereo optical track's picture,
// slowly turning; the marks are fixed and asymmetric, so that a panel that
// swaps or mirrors the axes shows it: cell [0][0] holds 3, [255][255] 1,
// [10][200] 2, and the cells [i][20] for i 0..99 hold 1 (a line along i).
void unitModel::readAz()
{
    uint8_t (&az)[256][256] = cf->azData;
    switch (grid) {
    case azGrid::empty:
        memset(az, 0, sizeof az);
        return;
    case azGrid::full:
        memset(az, 255, sizeof az);
        return;
    case azGrid::marks:
        memset(az, 0, sizeof az);
        az[0][0] = 3;
        az[255][255] = 1;
        az[10][200] = 2;
        for (int i = 0; i < 100; ++i)
            az[i][20] = 1;
        return;
    case azGrid::ellipse:
        break;
    }
    // 360 points at one-degree steps on an ellipse with semi-axes 90 and 30 about (128,128),
    // rotated by step x 0.05 radians; cells stay within 38..218 on each axis. Points that fall in
    // the same cell add up, capped at 255.
    memset(az, 0, sizeof az);
    double turn = step * 0.05;
    for (int d = 0; d < 360; ++d) {
        double a = d * M_PI / 180.0;
        int i = 128 + int(90 * cos(a) * cos(turn) - 30 * sin(a) * sin(turn));
        int k = 128 + int(90 * cos(a) * sin(turn) + 30 * sin(a) * cos(turn));
        if (i >= 0 && i < 256 && k >= 0 && k < 256 && az[i][k] < 255)
            ++az[i][k];
    }
}

void unitModel::setProjReadings(int left, int right)
{
    projScripted = true;
    projReadings[0] = left;
    projReadings[1] = right;
}

bool unitModel::pinBand(int band, int level)
{
    if (band == -1) {
        // Only the pins are freed; their levels stay in rtaBands until the next stepRta().
        std::fill(std::begin(pinned), std::end(pinned), false);
        return true;
    }
    if (band < 0 || band >= 31)
        return false;
    pinned[band] = true;
    pinnedLevel[band] = level;
    // Written at once, so the level shows before the next step; pinned levels skip the clamp to
    // -2000..0.
    cf->rtaBands[band] = level;
    return true;
}

void unitModel::readHdmi()
{
    cf->hdmiSync = 1;
    text(cf->hdmiInputName, "HDMI 1");
    cf->hdmiColourSpace = 1;
    cf->hdmiColourDepth = 8;
    cf->hdmiVideoMode = 2;
    cf->hdmiAvMute = 0;
    cf->hdmiPixelRep = 0;
    cf->hdmiHActive = 1920;
    cf->hdmiVActive = 1080;
    cf->hdmiInterlaced = 0;
    cf->hdmiRefresh = 24;
    cf->hdmiAifChans = 8;
    cf->hdmiAifRate = 48000;
    cf->hdmiAifBits = 24;
    cf->hdmiAudioPresent = 1;
}

// Written to a fresh file beside the target and renamed over it, so a link
// planted at the target's path is replaced, never followed.
bool unitModel::writeEdid()
{
    std::string tmp = edidPath + ".XXXXXX";
    // mkstemp needs the trailing XXXXXX and creates the file with mode 0600, which is why it is
    // set to 0644 below.
    int fd = mkstemp(&tmp[0]);
    if (fd < 0)
        return false;
    std::string body = "EDID block 0\n";
    static const unsigned char head[16] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00,
                                           0x3a, 0xc4, 0x47, 0x00, 0x01, 0x00, 0x00, 0x00};
    for (int row = 0; row < 8; ++row) {
        char line[64];
        int n = 0;
        for (int i = 0; i < 16; ++i)
            n += snprintf(line + n, sizeof line - n, "%02x ", row == 0 ? head[i] : (row * 16 + i) & 0xff);
        // n - 1 drops the trailing blank.
        body += std::string(line, n - 1) + "\n";
    }
    // A descriptor line longer than the panel's 63-character rows.
    body += "Monitor name: ZK47 stand-in cinema processor HDMI sink, preferred timing 3840x2160 at 24 Hz\n";
    bool ok = write(fd, body.data(), body.size()) == ssize_t(body.size());
    fchmod(fd, 0644);
    close(fd);
    ok = ok && rename(tmp.c_str(), edidPath.c_str()) == 0;
    // On any failure the temporary file is removed, and the target is never left half-written.
    if (!ok)
        unlink(tmp.c_str());
    return ok;
}

void unitModel::readNetStats()
{
    cf->ethPhyOk = 1;
    cf->ethNegOk = 1;
    cf->ethLinkUp = 1;
    cf->ethSybErrs = 0;
    cf->ethErrJabber = 0;
    text(cf->ethLinkText, "100Mb/s full duplex");
    // The receive byte counter has passed 2^31: its top bit is set.
    int32_t rx[8] = {int32_t(0x80000000u + uint32_t(step) * 1500u), int32_t(9000 + step * 3), 0, 0, 0, 0, 0, 12};
    int32_t tx[8] = {int32_t(800000 + step * 900), int32_t(7000 + step * 2), 0, 0, 0, 0, 0, 0};
    memcpy(cf->ethRxStats, rx, sizeof rx);
    memcpy(cf->ethTxStats, tx, sizeof tx);
}

// Band levels in 0.1 dB, -2000..0: pink-ish noise falling off at the ends,
// with a ripple that moves from frame to frame.
void unitModel::stepRta()
{
    ++step;
    int sum = 0;
    for (int b = 0; b < 31; ++b) {
        // The bottom three bands drop by up to 120 and the top three by up to 150. Band 30, with a
        // zero sine term, gives -300 - 150 = -450.
        double edge = (b < 3 ? (3 - b) * 40.0 : 0.0) + (b > 27 ? (b - 27) * 50.0 : 0.0);
        int v = int(lround(-300.0 - edge + 40.0 * sin(step * 0.4 + b * 0.9)));
        cf->rtaBands[b] = pinned[b] ? pinnedLevel[b] : v < -2000 ? -2000 : v > 0 ? 0 : v;
        sum += cf->rtaBands[b];
    }
    // Mean of the bands in 0.1 dB, turned to dB, less 20: all bands at -300 give -9300 / 31 =
    // -300, then -30, then -50.
    cf->rtaLevel = sum / 31 / 10 - 20;
}

} // namespace standin
