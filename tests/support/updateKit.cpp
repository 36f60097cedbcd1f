/*
 * Helpers for update tests: a child-process runner, a packer for test archives, a gpg key that
 * signs them, and a fake installer script whose marker files show whether and when it ran. run()
 * is the base that the other helpers build on.
 */
#include "updateKit.h"

#include "scratchDir.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

namespace updateKit {

int run(const std::vector<std::string>& argv, std::string* out)
{
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // Stdout and stderr share the pipe; exit code 127 reports a failed exec.
        dup2(pipeFd[1], 1);
        dup2(pipeFd[1], 2);
        close(pipeFd[0]);
        close(pipeFd[1]);
        std::vector<char*> a;
        for (const auto& s : argv)
            a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        execvp(a[0], a.data());
        _exit(127);
    }
    close(pipeFd[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    // Reads until end of file, which comes once every holder of the write end has closed it.
    while ((n = read(pipeFd[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (out)
        *out = text;
    // A child killed by a signal gives -1, as does a failed pipe.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string package(const std::string& dir, const std::string& name, const std::string& details,
                    size_t payloadBytes)
{
    const std::string stage = dir + "/.stage-" + std::to_string(getpid());
    mkdir(stage.c_str(), 0700);
    writeFile(stage + "/zk47.txt", details);
    std::string payload(payloadBytes, '\0');
    // Seeded from the size and the name, so equal arguments give equal payload bytes.
    std::mt19937_64 gen(payloadBytes ^ std::hash<std::string>()(name));
    for (size_t i = 0; i < payloadBytes; ++i)
        payload[i] = char(gen());
    writeFile(stage + "/payload.bin", payload);
    const std::string out = dir + "/" + name;
    run({"tar", "-C", stage, "-czf", out, "zk47.txt", "payload.bin"});
    run({"rm", "-rf", stage});
    return out;
}

signer::signer(const std::string& h) : home(h)
{
    mkdir(home.c_str(), 0700);
    // made is true only when key generation exited 0; the empty passphrase with loopback pinentry
    // needs no prompt.
    made = run({"gpg", "--homedir", home, "--batch", "--pinentry-mode", "loopback", "--passphrase", "",
                "--quick-gen-key", "zk47 update test", "ed25519", "sign", "never"}) == 0;
}

bool signer::exportKeyring(const std::string& file) const
{
    return run({"gpg", "--homedir", home, "--batch", "--yes", "--output", file, "--export"}) == 0;
}

bool signer::sign(const std::string& file, const std::string& sigFile) const
{
    return run({"gpg", "--homedir", home, "--batch", "--yes", "--pinentry-mode", "loopback",
                "--passphrase", "", "--output", sigFile, "--detach-sign", file}) == 0;
}

void installer(const std::vector<std::string>& lines, int code)
{
    mkdir("/qmx/bin", 0755);
    // The script exits 9 unless it is given exactly one argument, an existing /tmp/img/zk47.upd.
    std::string s = "#!/bin/sh\n"
                    "[ $# -eq 1 ] && [ \"$1\" = /tmp/img/zk47.upd ] && [ -f \"$1\" ] || exit 9\n"
                    "printf '%s' \"$1\" > /tmp/upd.ran\n";
    for (const std::string& l : lines) {
        std::string q;
        // Each single quote closes the quoting, adds an escaped quote and reopens it, so the line
        // prints as given.
        for (char c : l)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        s += "printf '%s\\n' '" + q + "'\n";
    }
    s += "date +%s%3N > /tmp/upd.end\n";
    // A negative code makes the script kill itself with SIGKILL instead of exiting.
    if (code < 0)
        s += "kill -KILL $$\n";
    else
        s += "exit " + std::to_string(code) + "\n";
    writeFile("/qmx/bin/upd.sh", s);
    chmod("/qmx/bin/upd.sh", 0755);
    // The markers of an earlier run are removed, so only the next run writes them.
    unlink("/tmp/upd.ran");
    unlink("/tmp/upd.end");
}

std::string installerRan()
{
    return readFile("/tmp/upd.ran");
}

long long installerEndMs()
{
    const std::string t = readFile("/tmp/upd.end");
    return t.empty() ? -1 : std::stoll(t);
}

} // namespace updateKit
