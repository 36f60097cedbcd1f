// Fuzz target: trace masking. A command line is made of fuzzed words around
// one secret in one of the forms the masking knows; the secret must not
// survive in the trace line, whatever stands around it.
#include "core/zkutil.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Secrets start with "Zq"; the words around them never hold a 'Z'.
const char secretChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-+%!";

std::string secretForm(unsigned form, const std::string& s)
{
    static const char* const names[] = {"DB_PASSWORD", "API_KEY", "GH_TOKEN", "client_secret", "passwd"};
    switch (form % 12) {
    case 0: return "sshpass -p " + s;
    case 1: return "curl -u admin:" + s;
    case 2: return "--password " + s;
    case 3: return "--password=" + s;
    case 4: return "openssl rsa -passin pass:" + s;
    case 5: return "ftp://admin:" + s + "@host/f.upd";
    case 6: return "-H 'Authorization: Bearer " + s + "'";
    case 7: return "Authorization: Basic " + s;
    case 8: return std::string(names[(form / 12) % 5]) + "=" + s;
    case 9: return "--password '" + s + "'";
    case 10: return "-p \"" + s + "\"";
    default: return "https://u:" + s + "@h";
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    unsigned form = data[0];
    size_t secretLength = 2 + data[1] % 24;
    std::string secret = "Zq";
    size_t pos = 2;
    for (; secret.size() < secretLength && pos < size; ++pos)
        secret += secretChars[data[pos] % (sizeof secretChars - 1)];
    std::string before, after;
    size_t split = pos + (size - pos) / 2;
    for (size_t i = pos; i < size; ++i) {
        char c = char(data[i]);
        if (c == 'Z' || c == 0)
            c = ' ';
        (i < split ? before : after) += c;
    }
    std::string line = before + " " + secretForm(form, secret) + " " + after;
    std::string shown = ZkUtil::traceText(line);
    if (shown.find(secret) != std::string::npos)
        abort();
    return 0;
}
