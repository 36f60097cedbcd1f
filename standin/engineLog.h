// Log of everything the engine receives, one line a message:
//   <milliseconds> <channel> <peer port or -> <text>
// Secrets are never written: the token of "_AUTH" and the passwords of
// "_PWSETUP" and "_PWOP" show as "***". Control characters are written as
// \xHH so that one message stays one line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace standin {

class engineLog {
public:
    ~engineLog();
    bool open(const std::string& path, std::string* why);
    void record(const char* channel, int port, const std::string& text);

    // The text as it is logged.
    static std::string masked(const std::string& text);
    static std::string escaped(const std::string& text);
    static int64_t nowMs();

private:
    FILE* file = nullptr;
};

} // namespace standin
