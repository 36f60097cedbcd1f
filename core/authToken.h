// The token that authenticates this interface to the engine. It is a
// setting of the unit, kept in a file that only its owner may read; it is
// never compiled in, printed or logged.
#pragma once

#include <string>

class authToken {
public:
    // Path from ZK47_AUTH_FILE, default "/rwm/zk47.auth".
    static std::string path();

    // Reads the token from path(); "" (with a syslog line that names the
    // reason) when the file is refused or holds no valid token.
    static std::string load();

    // Reads the token from a file: a regular file owned by the effective
    // user with no group or other permission bits, whose first line is six
    // letters or digits. On refusal returns "" and sets why.
    static std::string load(const std::string& file, std::string* why);

    static bool wellFormed(const std::string& token);
};
