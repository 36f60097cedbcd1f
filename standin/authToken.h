// The link's authentication token: a setting kept in a file, never in the
// program. The file must be a regular file owned by the effective user and
// closed to group and others; its first line is the token, six letters or
// digits.
#pragma once

#include <string>

namespace standin {

class authToken {
public:
    // Path from ZK47_AUTH_FILE, else "/rwm/zk47.auth".
    static std::string defaultPath();

    // Reads the token; on refusal returns false and says why in *why
    // (the token itself never appears there).
    bool load(const std::string& path, std::string* why);

    bool valid() const { return !token.empty(); }
    // Compares in constant time, so the answer leaks nothing of the token.
    bool matches(const std::string& offered) const;

    static bool wellFormed(const std::string& token);

private:
    std::string token;
};

} // namespace standin
