// The unit the stand-in plays: fills the shared block with a plausible
// 16-channel processor and answers the requests that the panel reads back
// from the block (meters, azimuth scope, HDMI status and EDID, network
// counters, optical levels, serial number, passwords), each with its reply
// flag set last.
#pragma once

#include "core/sharedConfig.h"

#include <cstdint>
#include <string>

namespace standin {

class nameTables;

class unitModel {
public:
    explicit unitModel(SharedConfig* block) : cf(block) {}

    // Fills the whole unit; the ready word is left to the caller.
    void fill(nameTables& tables);

    // Settings the engine keeps for itself.
    void setPasswords(const std::string& setup, const std::string& op);
    void setSetupPassword(const std::string& pw);
    void setOpPassword(const std::string& pw);
    void keepFader();           // the panel changed cf.fader ("^FADER")
    void keepChannelNames();    // the panel changed cf.chanNames ("^CHANNAMES")

    // The input status that goes with the current source: the digital
    // sources (codes 6..14) are digital and locked, the others (analog,
    // non-sync, microphone, film optical) are neither.
    void followSource();
    static bool digitalSource(int source);

    // Writes back what the panel clears in the block when it starts.
    void rewritePanelFields();

    // True for the requests answered in the block.
    static bool answersInBlock(const std::string& request);
    // Fills the answer of one request and then its reply flag.
    bool answer(const std::string& request);

    // Moves the analyser bands and the overall level.
    void stepRta();

    // What "^AZDATA" writes: the turning ellipse, the fixed asymmetric
    // test marks, an empty or a full grid.
    enum class azGrid { ellipse, marks, empty, full };
    void setAzGrid(azGrid g) { grid = g; }
    // Readings that "^READPROJLEVEL" writes from now on (left, right).
    void setProjReadings(int left, int right);
    // Pins analyser band b (0..30) to a level in 0.1 dB; -1 frees them all.
    bool pinBand(int band, int level);

    // Where "^HDMIEDID" writes the EDID text.
    void setEdidPath(const std::string& path) { edidPath = path; }
    // The serial number that "SERIALNO" writes into the block.
    void setSerial(const std::string& text) { serial = text; }

private:
    void fillNames(nameTables& tables);
    void fillBoards();
    void fillStatus();
    void readVu();
    void readAz();
    void readHdmi();
    bool writeEdid();
    void readNetStats();
    static void setFlag(int32_t& flag);

    SharedConfig* cf;
    std::string setupPw = "-";
    std::string opPw = "-";
    int32_t fader = 70;
    char chanNames[16][20] = {};
    std::string edidPath = "/tmp/edid.txt";
    std::string serial = "470123";
    unsigned step = 0;
    azGrid grid = azGrid::ellipse;
    bool projScripted = false;
    int projReadings[2] = {40, 40};
    bool pinned[31] = {};
    int pinnedLevel[31] = {};
};

} // namespace standin
