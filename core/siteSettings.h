// Values that belong to one installation rather than to the program: the
// update servers' hosts and passwords and the USB stick's device paths.
// They live in one file readable by root only, "key=value" per line
// ('#' starts a comment line); a key that is missing takes its default.
// Nothing secret is built into the program: a password's default is empty.
#pragma once

#include <string>

namespace siteKey {
inline constexpr const char* updateMainHost = "updateMainHost";
inline constexpr const char* updateMainPassword = "updateMainPassword";
inline constexpr const char* updateSecondaryHost = "updateSecondaryHost";
inline constexpr const char* updateSecondaryPassword = "updateSecondaryPassword";
inline constexpr const char* stickPartition = "stickPartition"; // default /dev/sda1
inline constexpr const char* stickDisk = "stickDisk";           // default /dev/sda
// Public keys that update packages must be signed with (a root-owned file).
inline constexpr const char* updateKeyring = "updateKeyring";   // default /qmx/etc/zk47-update.gpg
} // namespace siteKey

namespace siteSettings {

// The settings file; tests point it elsewhere.
extern std::string path;

// The value of a key: the file's, else the key's default, else "".
std::string value(const std::string& key);

// Stores one value, keeping every other line of the file; the file is
// replaced at once and stays mode 0600. A key or value holding a line
// break, or a key holding '=', is refused. Returns 0, or -1.
int set(const std::string& key, const std::string& value);

} // namespace siteSettings
