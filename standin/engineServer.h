// The stand-in engine's process: owns the shared block, drains the notice
// queue, serves the panel's TCP link and takes scripting lines on stdin.
// Everything runs on one thread around one poll loop.
#pragma once

#include "authToken.h"
#include "automationStore.h"
#include "engineLog.h"
#include "frameCodec.h"
#include "nameTables.h"
#include "unitModel.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace standin {

struct serverOptions {
    std::string logPath = "/tmp/zkmgr.log";
    bool logEach = false;           // every message on its own line, the meter handshake too
    std::string authPath;           // empty: authToken::defaultPath()
    bool notReady = false;          // mgrRdy stays 0 until "ready 1"
    std::string setupPassword = "-";
    std::string opPassword = "-";
};

class engineServer {
public:
    explicit engineServer(serverOptions options);
    ~engineServer();
    // Returns the exit status: 0 after "quit" or a stop signal, 1 when the
    // block, the queue or the listening socket cannot be had.
    int run();
    // Safe to call from a signal handler.
    static void requestStop();

private:
    // A scripting line's first word names the command; the rest of the line
    // is its argument. "help" prints this table.
    struct scriptCommand {
        const char* name;
        const char* synopsis;       // its arguments, "" for none
        const char* description;    // one line
        // false (with what it expected) when the argument does not fit
        bool (*run)(engineServer& s, const std::string& arg, std::string* why);
    };
    static const std::vector<scriptCommand>& scriptCommands();

    struct connection {
        int fd = -1;
        int port = 0;
        int stage = 0;          // 0: wants "*REG UPD", 1: wants "_AUTH", 2: registered
        bool rta = false;
        uint64_t id = 0;
        frameCodec codec;
        std::string out;
        // Frames waiting behind a flood, each with its count, put out as the
        // peer reads.
        std::deque<std::pair<std::string, long>> later;
    };
    struct pendingAnswer {
        int64_t due;
        std::string request;
        uint64_t connId;
    };

    bool setUp();
    bool attachBlock();
    bool openQueue();
    bool listenTcp();
    void loop();
    void drainQueue();
    void acceptClient();
    void readClient(connection& c);
    void flushClient(connection& c);
    void closeClient(connection& c);
    void refuse(connection& c, const std::string& why);
    void onFrame(connection& c, const linkFrame& f);
    void onRegistered(connection& c);
    void onLinkText(connection& c, const std::string& text);
    void onQueueText(const std::string& text);
    bool isRequest(const std::string& text) const;
    void request(const std::string& text, uint64_t connId);
    void answerNow(const std::string& text, uint64_t connId);
    void configChanged();
    bool loadAutomation(const std::string& path);
    void reloadAutomation();
    void takeAutomation(const automationContent& got, bool ok, const std::string& path,
                        const std::string& why);
    bool setButtonTable(const std::string& arg);
    void serveCapture();
    void notePort();
    void sendTo(connection& c, const std::string& frame);
    void broadcast(const std::string& frame, bool rtaOnly = false);
    connection* byId(uint64_t id);
    void readStdin();
    void control(const std::string& line);
    void printHelp();
    void runTimers();
    void goAway();
    void comeBack();
    bool replaceQueue();
    void releaseHeld(const std::string& target);
    std::string replyTarget(const std::string& text) const;

    serverOptions opt;
    SharedConfig* cf = nullptr;
    std::unique_ptr<nameTables> tables;
    std::unique_ptr<unitModel> unit;
    authToken token;
    engineLog log;
    int queueId = -1;
    int listenFd = -1;
    bool stdinOpen = true;
    std::string stdinBuf;
    unsigned controlCount = 0;
    std::list<connection> conns;
    uint64_t nextConnId = 1;
    std::map<std::string, int> delays;      // request -> ms; -1 = held
    std::vector<pendingAnswer> pending;
    int64_t nextRta = 0;
    uint32_t autOut = 0;
    // The input lines that AUTIN reports: scripted by "autin <hex>", or
    // (until then) the outputs looped back.
    bool autInScripted = false;
    uint32_t autIn = 0;
    std::vector<std::string> diracSets = {"Room A", "Room B", "Flat"};
    // A scripted argument of the DIRACCOEF reply, sent as it is in place of
    // the list of sets ("diracreply"); empty: the list.
    bool diracScripted = false;
    std::string diracReply;
    automationStore automation;
    // The serial data that "capture <hex>" scripts: written into the block
    // once each time the panel raises cf.serialCapture.
    std::string captureBytes;
    bool captureWritten = false;
    std::set<std::string> followed;         // notices answered with CONFIGCHANGED
    bool quit = false;
    bool away = false;          // "stop": no link, no queue reading until "start"
    bool draining = true;       // "drain 0" leaves the notices in the queue
};

} // namespace standin
