// The stand-in engine as integration tests use it: started with a token
// file in place, scripted through its standard input, its receive log
// parsed, and its shared block attached in the test process. Its log
// writes every message on its own line (--log-each), so that tests count
// each request; logForm::summarised gives the program's own default.
#pragma once

#include "childProcess.h"
#include "core/sharedConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct engineLogEntry {
    int64_t ms;             // since the stand-in started (standinEngine::startedMs)
    std::string channel;    // "tcp", "q", "aut" (what the engine noted of an automation file)
                            // or "serial" (port settings at "^SERIAL2", capture starts)
    int port;               // -1 for the queue
    std::string text;
};

class standinEngine {
public:
    enum class logForm { eachMessage, summarised };
    // Writes the token file (mode 0600) if missing, starts STANDIN_PATH with
    // the extra arguments and waits for "standin: ready".
    explicit standinEngine(std::vector<std::string> args = {}, logForm form = logForm::eachMessage);
    ~standinEngine();
    // One scripting line; returns once the engine has carried it out.
    void control(const std::string& line);
    std::vector<engineLogEntry> log();              // parsed log so far
    // Waits until a logged message equals text (channel "" = any); returns it.
    std::optional<engineLogEntry> waitMessage(const std::string& text, int timeoutMs,
                                              const std::string& channel = "");
    SharedConfig* block();                          // attached in this process
    childProcess& process();
    const std::string& logPath() const { return path; }
    // Wall-clock milliseconds since the epoch at which the log's times start.
    int64_t startedMs() const { return started; }

private:
    std::unique_ptr<childProcess> child;
    std::string path;
    long startOffset = 0;       // the log may hold lines of earlier runs
    int64_t started = -1;
    unsigned controls = 0;
    SharedConfig* shm = nullptr;
};

// The token shared by both sides in tests: writes the token file if missing
// (path from ZK47_AUTH_FILE, else /rwm/zk47.auth) and returns its token.
std::string testAuthToken();

// Parses one line of the engine's log ("12.345 q - ^FADER"); nullopt when
// it is not one.
std::optional<engineLogEntry> parseEngineLogLine(const std::string& line);
