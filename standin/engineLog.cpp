#include "engineLog.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace standin {

namespace {

const char* const secretKeys[] = {"_AUTH", "_PWSETUP", "_PWOP"};

} // namespace

engineLog::~engineLog()
{
    if (file)
        fclose(file);
}

bool engineLog::open(const std::string& path, std::string* why)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0640);
    if (fd < 0 || !(file = fdopen(fd, "a"))) {
        if (why)
            *why = path + ": " + strerror(errno);
        if (fd >= 0)
            close(fd);
        return false;
    }
    return true;
}

int64_t engineLog::nowMs()
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    return int64_t(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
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
    std::string portText = port < 0 ? "-" : std::to_string(port);
    fprintf(file, "%lld %s %s %s\n", static_cast<long long>(nowMs()), channel, portText.c_str(),
            escaped(masked(text)).c_str());
    fflush(file);
}

} // namespace standin
