/*
 * Loads the token only after checking the opened file, and compares offers without stopping early.
 * load clears the old token first, so any refusal leaves valid() false.
 */
#include "authToken.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace standin {

std::string authToken::defaultPath()
{
    const char* env = getenv("ZK47_AUTH_FILE");
    return env && *env ? env : "/rwm/zk47.auth";
}

bool authToken::wellFormed(const std::string& t)
{
    if (t.size() != 6)
        return false;
    for (char c : t)
        if (!isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool authToken::load(const std::string& path, std::string* why)
{
    token.clear();
    auto refuse = [&](const std::string& reason) {
        if (why)
            *why = path + ": " + reason;
        return false;
    };
    // O_NOFOLLOW: a link planted in the token's place is refused, not read.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(errno == ELOOP ? "is a symbolic link" : strerror(errno));
    struct stat sb;
    // Type, owner and mode are checked on the opened descriptor, so the file checked is the file
    // read; only a regular file is read.
    bool statOk = fstat(fd, &sb) == 0;
    char buf[64];
    ssize_t n = statOk && S_ISREG(sb.st_mode) ? read(fd, buf, sizeof buf - 1) : 0;
    close(fd);
    if (!statOk)
        return refuse("cannot stat");
    if (!S_ISREG(sb.st_mode))
        return refuse("not a regular file");
    if (sb.st_uid != geteuid())
        return refuse("not owned by this user");
    if (sb.st_mode & 077)
        return refuse("open to group or others (needs mode 0600)");
    if (n < 0)
        return refuse(strerror(errno));
    std::string first(buf, size_t(n));
    first = first.substr(0, first.find('\n'));
    // A carriage return left by a CRLF line ending is dropped before the check.
    if (!first.empty() && first.back() == '\r')
        first.pop_back();
    if (!wellFormed(first))
        return refuse("first line is not six letters or digits");
    token = first;
    return true;
}

bool authToken::matches(const std::string& offered) const
{
    if (token.empty())
        return false;
    // The length difference is folded into diff, and the loop always runs over the whole token,
    // comparing bytes past the end of the offer with 0; an offer of 5 characters fails through the
    // size term.
    unsigned diff = offered.size() ^ token.size();
    for (size_t i = 0; i < token.size(); ++i)
        diff |= unsigned(uint8_t(token[i])) ^ unsigned(uint8_t(i < offered.size() ? offered[i] : 0));
    return diff == 0;
}

} // namespace standin
