// The service password: a second password that opens the setup whatever the
// setup password is. It is a setting of the installation, kept as a salted
// PBKDF2-HMAC-SHA256 record in one file (never the password itself); when
// no valid record exists only the setup password opens the setup.
//
// Record: "pbkdf2-sha256$<rounds>$<salt hex>$<hash hex>" on one line.
#pragma once

#include <string>

class servicePassword {
public:
    static constexpr int length = 8;         // characters of a service password
    static constexpr int rounds = 20000;

    // File of the record; tests point it elsewhere.
    static std::string path;

    // True when a valid record is installed.
    static bool configured();
    // True when entry is the service password. False when none is set.
    static bool matches(const char* entry);

    // Installs a new password of exactly `length` printable characters with a
    // fresh salt (file mode 0600, replaced whole). 0, or -1 when refused or
    // not written.
    static int set(const char* password);
    // Removes the record: from then on only the setup password opens the setup.
    static int clear();

    // The record of a password with the given salt; empty on bad input.
    static std::string record(const std::string& password, const std::string& salt, int rounds);
};
