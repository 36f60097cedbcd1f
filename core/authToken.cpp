/*
 * Reads the unit's authentication token from a file, and refuses the file unless every check
 * passes. load(file, why) opens the file without following a symbolic link. It checks type, owner
 * and mode on the open descriptor, keeps only the first line and validates that line with
 * wellFormed. load() applies this to path() and writes the refusal reason to syslog.
 */
#include "authToken.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t tokenLength = 6;

std::string refuse(std::string* why, const std::string& reason)
{
    if (why)
        *why = reason;
    return "";
}

} // namespace

std::string authToken::path()
{
    const char* env = getenv("ZK47_AUTH_FILE");
    return env && *env ? env : "/rwm/zk47.auth";
}

bool authToken::wellFormed(const std::string& token)
{
    if (token.size() != tokenLength)
        return false;
    for (unsigned char c : token)
        if (!isalnum(c))
            return false;
    return true;
}

std::string authToken::load(const std::string& file, std::string* why)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO, which the S_ISREG check below then
    // refuses.
    int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(why, strerror(errno));
    struct stat sb;
    std::string reason;
    if (fstat(fd, &sb) != 0)
        reason = strerror(errno);
    else if (!S_ISREG(sb.st_mode))
        reason = "not a regular file";
    else if (sb.st_uid != geteuid())
        reason = "not owned by this user";
    else if (sb.st_mode & (S_IRWXG | S_IRWXO))
        reason = "readable or writable by others";
    char buf[64] = {};
    // At most 63 bytes are read, which is enough for a six-character first line.
    ssize_t n = reason.empty() ? read(fd, buf, sizeof buf - 1) : 0;
    if (reason.empty() && n < 0)
        reason = strerror(errno);
    close(fd);
    if (!reason.empty())
        return refuse(why, reason);
    std::string token(buf, size_t(n > 0 ? n : 0));
    // Only the first line counts, and a trailing CR is dropped, so "ab12CD\r\nrest" gives
    // "ab12CD".
    token = token.substr(0, token.find('\n'));
    if (!token.empty() && token.back() == '\r')
        token.pop_back();
    if (!wellFormed(token))
        return refuse(why, "first line is not six letters or digits");
    return token;
}

std::string authToken::load()
{
    std::string file = path();
    std::string why;
    std::string token = load(file, &why);
    if (token.empty())
        syslog(LOG_ERR, "authentication token %s refused: %s", file.c_str(), why.c_str());
    return token;
}
