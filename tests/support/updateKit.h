// What update tests build at run time: gzip tar packages (zk47.txt first,
// then incompressible payload), OpenPGP keys and detached signatures made
// with gpg, a public keyring file, and a stand-in installer script at
// /qmx/bin/upd.sh that prints a scripted protocol and records its run.
#pragma once

#include <string>
#include <vector>

namespace updateKit {

// Runs a program from an argument vector; its exit code, -1 if it did not
// end normally. Output is captured into *out when given.
int run(const std::vector<std::string>& argv, std::string* out = nullptr);

// Writes dir/name: a gzip tar with zk47.txt holding details, then
// payloadBytes of random bytes. Returns the path.
std::string package(const std::string& dir, const std::string& name, const std::string& details,
                    size_t payloadBytes = 40000);

// A signing key made at run time in a private gpg home.
class signer {
public:
    explicit signer(const std::string& home);
    bool ok() const { return made; }
    // Exports the public key to a keyring file gpgv reads.
    bool exportKeyring(const std::string& file) const;
    // Writes a detached binary signature of file to sigFile.
    bool sign(const std::string& file, const std::string& sigFile) const;

private:
    std::string home;
    bool made = false;
};

// The stand-in installer: prints the lines (each followed by a line
// feed), then exits with code, or kills itself with SIGKILL when code is
// negative. It writes its argument to /tmp/upd.ran and, just before it
// ends, the wall clock in milliseconds to /tmp/upd.end.
void installer(const std::vector<std::string>& lines, int code);
// The argument the stand-in was run with, "" when it never ran.
std::string installerRan();
long long installerEndMs();

} // namespace updateKit
