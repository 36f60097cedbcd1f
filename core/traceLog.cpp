/*
 * Sends info lines to syslog while the logger's socket is writable and to standard error
 * otherwise. The socket is checked again at most once a second, timed by the monotonic clock.
 */
#include "traceLog.h"

#include <syslog.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstddef>
#include <cstdio>

namespace traceLog {
namespace {

constexpr int64_t lookEveryMs = 1000;

// Starts at the lowest value so the first call always looks.
std::atomic<int64_t> nextLookMs{INT64_MIN};
std::atomic<bool> there{false};

int64_t monoMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool loggerThere()
{
    const int64_t now = monoMs();
    if (now >= nextLookMs.load(std::memory_order_relaxed)) {
        there = access(_PATH_LOG, W_OK) == 0;
        nextLookMs = now + lookEveryMs;
    }
    return there;
}

void info(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (loggerThere()) {
        vsyslog(LOG_INFO, format, args);
    } else {
        // One write of the whole line, cut at 511 characters.
        char line[512];
        int n = vsnprintf(line, sizeof line, format, args);
        if (n > 0) {
            // vsnprintf returns the full length even when it cut the text, so the write is capped:
            // a 700-character line writes 511.
            ssize_t written = write(STDERR_FILENO, line, std::min(size_t(n), sizeof line - 1));
            (void)written;
        }
    }
    va_end(args);
}

} // namespace traceLog
