// Log of everything the engine receives. It opens with the moment its
// times count from:
//   # zkMgrStandin started 2024-05-02 14:03:07.250 (epoch 1714658587.250), times in seconds since
// then one line a message:
//   <seconds since the start, with milliseconds> <channel> <peer port or -> <text>
// e.g. "12.345 q - ^FADER". Secrets are never written: the token of "_AUTH"
// and the passwords of "_PWSETUP" and "_PWOP" show as "***". Control
// characters are written as \xHH so that one message stays one line.
//
// The meter handshake ("^READVU", many times a second while the panel shows
// its meters) would bury what the operator did, so by default it is
// counted instead: one line per channel and peer at most once a second,
// "12.345 q - ^READVU x16". A count still pending is written before the
// next other line, so the order of the log stays that of the messages, and
// at the end. The form "eachMessage" writes every message as it comes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace standin {

class engineLog {
public:
    enum class form { summarised, eachMessage };
    // Milliseconds since the epoch.
    using clock = std::function<int64_t()>;

    // The log's times count from now. The wall clock, so that they can be
    // set beside the times other programs note.
    explicit engineLog(clock now = nowMs);
    ~engineLog();
    engineLog(const engineLog&) = delete;
    engineLog& operator=(const engineLog&) = delete;

    bool open(const std::string& path, form how, std::string* why);
    void record(const char* channel, int port, const std::string& text);
    // Writes the counts that are a second old; called often.
    void tick();
    // Writes every pending count.
    void flush();

    // The text as it is logged.
    static std::string masked(const std::string& text);
    static std::string escaped(const std::string& text);
    // Wall-clock milliseconds since the epoch.
    static int64_t nowMs();
    // Messages that are counted rather than written one by one.
    static bool routine(const std::string& text);

private:
    struct tally {
        std::string channel;
        int port;
        std::string text;
        long count;
        int64_t since;      // the first message counted
    };

    void write(int64_t at, const std::string& channel, int port, const std::string& text);
    void writeTallies(int64_t at, bool all);

    clock timeNow;
    int64_t start;
    form how = form::summarised;
    FILE* file = nullptr;
    std::vector<tally> tallies;     // in the order their first message came
};

} // namespace standin
