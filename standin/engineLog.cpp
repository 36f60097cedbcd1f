#include "engineLog.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace standin {

namespace {

// A message whose first word is one of these keeps only that word: "_PWOP abc" is logged as "_PWOP
// ***", while "_PWOPX" does not match because the key must be followed by a space or the end.
const char* const secretKeys[] = {"_AUTH", "_PWSETUP", "_PWOP"};
// Matched on the whole text, so "^READVU 2" is not routine and is written in full.
const char* const routineTexts[] = {"^READVU"};
constexpr int64_t tallyMs = 1000;     // a count is written at most this often

} // namespace

// start is initialised after timeNow because it is declared after it and calls it; a test clock
// therefore also fixes the zero point of every stamp.
engineLog::engineLog(clock now) : timeNow(std::move(now)), start(timeNow()) {}

engineLog::~engineLog()
{
    // Pending counts are written before the file closes, so none are lost at shutdown.
    if (file) {
        flush();
        fclose(file);
    }
}

bool engineLog::open(const std::string& path, form how, std::string* why)
{
    this->how = how;
    // O_NOFOLLOW makes the open fail when the path is a symbolic link; O_APPEND adds to an
    // existing log instead of truncating it.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0640);
    // When fdopen fails, no FILE owns the descriptor, so it is closed here; file stays null, and
    // record and tick then do nothing.
    if (fd < 0 || !(file = fdopen(fd, "a"))) {
        if (why)
            *why = path + ": " + strerror(errno);
        if (fd >= 0)
            close(fd);
        return false;
    }
    // start is in epoch milliseconds, so 1714658587250 splits into 1714658587 seconds and 250 ms;
    // if localtime_r fails, the date shows "?".
    const time_t secs = time_t(start / 1000);
    const int ms = int(start % 1000);
    tm local = {};
    char date[32] = "?";
    if (localtime_r(&secs, &local))
        strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
    fprintf(file, "# zkMgrStandin started %s.%03d (epoch %lld.%03d), times in seconds since\n", date, ms,
            static_cast<long long>(secs), ms);
    fflush(file);
    return true;
}

int64_t engineLog::nowMs()
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    // tv_usec / 1000 truncates, so 999999 microseconds count as 999 ms.
    return int64_t(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

bool engineLog::routine(const std::string& text)
{
    return std::any_of(std::begin(routineTexts), std::end(routineTexts),
                       [&](const char* r) { return text == r; });
}

std::string engineLog::masked(const std::string& text)
{
    for (const char* key : secretKeys) {
        size_t n = strlen(key);
        if (text.compare(0, n, key) == 0 && (text.size() == n || text[n] == ' '))
            return std::string(key) + " ***";
    }
    return text;
}

std::string engineLog::escaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        // Control bytes, DEL and the backslash itself become \xHH, so a newline shows as \x0a and
        // a literal backslash as \x5c, and the escapes stay unambiguous; bytes of 0x80 and above
        // pass through.
        if (c < 0x20 || c == 0x7f || c == '\\') {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

void engineLog::record(const char* channel, int port, const std::string& text)
{
    if (!file)
        return;
    const int64_t at = timeNow();
    // A routine message is only counted; its first arrival sets since, which is when its
    // one-second window starts.
    if (how == form::summarised && routine(text)) {
        auto same = std::find_if(tallies.begin(), tallies.end(), [&](const tally& t) {
            return t.channel == channel && t.port == port && t.text == text;
        });
        if (same == tallies.end())
            tallies.push_back({channel, port, text, 1, at});
        else
            ++same->count;
        return;
    }
    // Every pending tally is forced out before the new line.
    writeTallies(at, true);
    // Masking runs before escaping, so the key match sees the raw text.
    write(at, channel, port, escaped(masked(text)));
}

void engineLog::tick()
{
    if (file && !tallies.empty())
        writeTallies(timeNow(), false);
}

void engineLog::flush()
{
    if (file && !tallies.empty())
        writeTallies(timeNow(), true);
}

void engineLog::writeTallies(int64_t at, bool all)
{
    // A wall clock set back does not hold a count until it catches up.
    auto done = std::stable_partition(tallies.begin(), tallies.end(), [&](const tally& t) {
        // Tallies kept stay in front and the rest are written and erased. With since 1000, a tick
        // at 1999 keeps a tally, and one at 2000 writes it.
        return !all && at >= t.since && at - t.since < tallyMs;
    });
    for (auto t = done; t != tallies.end(); ++t)
        write(at, t->channel, t->port, t->text + " x" + std::to_string(t->count));
    tallies.erase(done, tallies.end());
}

void engineLog::write(int64_t at, const std::string& channel, int port, const std::string& text)
{
    // Clamped at zero so that a clock earlier than start gives no negative times; 12345 ms is
    // written as 12.345.
    const long long ms = std::max<long long>(0, at - start);
    std::string portText = port < 0 ? "-" : std::to_string(port);
    fprintf(file, "%lld.%03lld %s %s %s\n", ms / 1000, ms % 1000, channel.c_str(), portText.c_str(),
            text.c_str());
    // Each line is flushed at once, so the log is complete up to the last message even if the
    // process ends abruptly.
    fflush(file);
}

} // namespace standin
