/*
 * Keeps the service password as one yescrypt line in the file at path. set checks the password,
 * asks libcrypt for a fresh setting, hashes with record and writes the line atomically. matches
 * rereads and classifies the file on every call, then hashes the entry under the stored record, so
 * cost and salt come from the file. Anything but a well-formed record counts as no password.
 */
#include "servicePassword.h"

#include "util.h"

#include <crypt.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

std::string servicePassword::path = "/rwm/zk47.service";

namespace {

const char yescryptPrefix[] = "$y$";
const char oldPrefix[] = "pbkdf2-sha256$";
// crypt writes into a buffer of this size, so a record must be shorter than it to leave room for
// its NUL.
constexpr size_t maxRecord = CRYPT_OUTPUT_SIZE;

bool startsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, strlen(prefix), prefix) == 0;
}

// A yescrypt record: "$y$" and three more fields of crypt's base-64
// alphabet, no longer than crypt can write.
bool wellFormed(const std::string& r)
{
    if (!startsWith(r, yescryptPrefix) || r.size() >= maxRecord)
        return false;
    int dollars = 0;
    for (char c : r) {
        if (c == '$')
            ++dollars;
        else if (!isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '/')
            return false;
    }
    // Four dollars split "$y$cost$salt$hash"; a trailing one would mean an empty hash.
    return dollars == 4 && r.back() != '$';
}

std::string readLine()
{
    // Only the first line counts. A missing or unreadable file gives an empty line, which classify
    // takes as none.
    std::ifstream in(servicePassword::path);
    std::string line;
    if (in)
        std::getline(in, line);
    return line;
}

servicePassword::recordState classify(const std::string& line)
{
    using rs = servicePassword::recordState;
    if (line.empty())
        return rs::none;
    if (wellFormed(line))
        return rs::valid;
    if (startsWith(line, oldPrefix)) {
        syslog(LOG_ERR, "service password: %s holds a PBKDF2 record of an earlier release, "
                        "which is no longer read; set the service password again",
               servicePassword::path.c_str());
        return rs::oldScheme;
    }
    syslog(LOG_ERR, "service password: %s is damaged and is ignored",
           servicePassword::path.c_str());
    return rs::damaged;
}

} // namespace

std::string servicePassword::freshSetting()
{
    // Default cost; libcrypt takes the salt from the system's random source.
    std::unique_ptr<char, decltype(&free)> setting(crypt_gensalt_ra(yescryptPrefix, 0, nullptr, 0),
                                                   &free);
    return setting ? std::string(setting.get()) : std::string();
}

std::string servicePassword::record(const std::string& password, const std::string& setting)
{
    if (password.empty() || !startsWith(setting, yescryptPrefix))
        return {};
    // crypt_r writes its work area and result into this heap block, which is wiped before it is
    // freed.
    auto data = std::make_unique<crypt_data>();
    const char* out = crypt_r(password.c_str(), setting.c_str(), data.get());
    // crypt_r may report failure with a string starting with '*' instead of null, so only output
    // starting with '$' is kept.
    std::string result = out && out[0] == '$' ? out : "";
    secureWipe(data.get(), sizeof *data);
    return wellFormed(result) ? result : std::string();
}

servicePassword::recordState servicePassword::state()
{
    return classify(readLine());
}

bool servicePassword::configured()
{
    return state() == recordState::valid;
}

bool servicePassword::matches(const char* entry)
{
    if (!entry || !*entry)
        return false;
    const std::string stored = readLine();
    if (classify(stored) != recordState::valid)
        return false;
    // The stored record is the setting: crypt takes cost and salt from it.
    std::string typed(entry, strnlen(entry, 64));
    const std::string offered = record(typed, stored);
    secureWipe(&typed[0], typed.size());
    // sameSecret compares without stopping at the first differing byte.
    return !offered.empty() && sameSecret(offered, stored);
}

int servicePassword::set(const char* password)
{
    if (!password || strlen(password) != size_t(length))
        return -1;
    // Each byte must be printable ASCII other than space: "abc d123" is refused for its space.
    for (const char* p = password; *p; ++p)
        if (*p < 0x21 || *p > 0x7e)
            return -1;
    const std::string setting = freshSetting();
    const std::string line = record(password, setting);
    if (line.empty()) {
        syslog(LOG_ERR, "service password: libcrypt made no yescrypt record");
        return -1;
    }
    return writeFileAtomically(path, line + "\n") ? 0 : -1;
}

int servicePassword::clear()
{
    // A file that is already gone counts as cleared.
    return unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : -1;
}
