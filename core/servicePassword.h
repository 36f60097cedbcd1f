// The service password: a second password that opens the setup whatever the
// setup password is. It is a setting of the installation, kept as a salted
// hash in one file (never the password itself); when no valid record exists
// only the setup password opens the setup.
//
// Record: one line in libcrypt's yescrypt form ("$y$..."), the scheme of
// the system's own password file. Records of the first releases
// ("pbkdf2-sha256$...") are refused with a log line asking for the
// password to be set again.
#pragma once

#include <string>

class servicePassword {
public:
    static constexpr int length = 8;         // characters of a service password

    // File of the record; tests point it elsewhere.
    static std::string path;

    enum class recordState {
        none,       // no file, or an empty one
        valid,      // a yescrypt record
        oldScheme,  // a PBKDF2 record of the first releases: refused
        damaged,    // anything else: refused
    };
    static recordState state();

    // True when a valid record is installed.
    static bool configured();
    // True when entry is the service password. False when none is set.
    static bool matches(const char* entry);

    // Installs a new password of exactly `length` printable characters with a
    // fresh salt (file mode 0600, replaced whole in one step). 0, or -1 when
    // refused or not written.
    static int set(const char* password);
    // Removes the record: from then on only the setup password opens the setup.
    static int clear();

    // The record of a password under a crypt setting ("$y$<cost>$<salt>");
    // empty on bad input or a setting that is not yescrypt.
    static std::string record(const std::string& password, const std::string& setting);
    // A fresh yescrypt setting with a random salt; empty when none could be made.
    static std::string freshSetting();
};
