// scripts/run.sh as a new user meets it without a display: the panel is
// served over VNC; Ctrl-C, SIGTERM or the panel's own end stop the script,
// and nothing that it started is left behind, nor the forwarded port.
#include "childProcess.h"
#include "sandboxTest.h"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int vncPort = 5900;

bool waitFor(const std::function<bool()>& cond, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

int connectLoopback(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The panel answers on the forwarded port with the VNC greeting.
bool vncGreets()
{
    int fd = connectLoopback(vncPort);
    if (fd < 0)
        return false;
    char buf[12] = {};
    size_t got = 0;
    pollfd p{fd, POLLIN, 0};
    while (got < sizeof buf && poll(&p, 1, 2000) == 1) {
        ssize_t n = read(fd, buf + got, sizeof buf - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    close(fd);
    return got == sizeof buf && std::string(buf, 4) == "RFB ";
}

bool portClosed()
{
    int fd = connectLoopback(vncPort);
    if (fd >= 0)
        close(fd);
    return fd < 0;
}

struct procEntry {
    pid_t ppid;
    std::string command;
};

std::map<pid_t, procEntry> processes()
{
    std::map<pid_t, procEntry> all;
    DIR* d = opendir("/proc");
    if (!d)
        return all;
    while (dirent* e = readdir(d)) {
        pid_t pid = atoi(e->d_name);
        if (pid <= 0)
            continue;
        // One line; a process that ends meanwhile leaves it empty (getline
        // takes the read error as a failed read instead of throwing).
        std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
        std::string stat;
        std::getline(in, stat);
        size_t close = stat.rfind(')');
        size_t open = stat.find('(');
        if (close == std::string::npos || open == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 2));
        char state;
        pid_t ppid;
        if (rest >> state >> ppid)
            all[pid] = {ppid, stat.substr(open + 1, close - open - 1)};
    }
    closedir(d);
    return all;
}

// Every process below root, as "pid command" lines.
std::vector<std::string> descendants(pid_t root)
{
    std::map<pid_t, procEntry> all = processes();
    std::vector<std::string> found;
    for (const auto& [pid, entry] : all) {
        for (pid_t up = entry.ppid; up > 1;) {
            if (up == root) {
                found.push_back(std::to_string(pid) + " " + entry.command);
                break;
            }
            auto it = all.find(up);
            up = it == all.end() ? 0 : it->second.ppid;
        }
    }
    return found;
}

pid_t findBelow(pid_t root, const std::string& command)
{
    for (const std::string& line : descendants(root))
        if (line.substr(line.find(' ') + 1) == command)
            return atoi(line.c_str());
    return -1;
}

void reapOrphans()
{
    int status;
    while (waitpid(-1, &status, WNOHANG) > 0) {
    }
}

std::string join(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

struct stopCase {
    const char* name;
    int signal;     // to the script; 0: the panel ends by itself
};

void PrintTo(const stopCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunScript : public testing::TestWithParam<stopCase> {};

} // namespace

TEST_P(RunScript, StopsEverythingItStarted)
{
    REQUIRE_SANDBOX();
    // Whatever the script leaves behind is handed to this process.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<std::string> env{"ZK47_BUILD_DIR=" ZK_BINARY_DIR};
#ifdef ZK_ASAN
    // The script's own process handling is what this checks: no leak report
    // at the programs' exit, which would outlast the test's limits.
    env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:halt_on_error=1");
#endif
    childProcess script({"/bin/bash", ZK_SOURCE_DIR "/scripts/run.sh", "--no-build"}, env);
    ASSERT_TRUE(script.waitLine("stop with Ctrl-C", 30000)) << script.output();
    ASSERT_TRUE(waitFor(vncGreets, 60000)) << script.output();
    const pid_t panel = findBelow(script.pid(), "zk47app");
    ASSERT_GT(panel, 0) << join(descendants(script.pid()));
    ASSERT_GT(findBelow(script.pid(), "zkMgrStandin"), 0) << join(descendants(script.pid()));

    const stopCase& c = GetParam();
    if (c.signal)
        script.signal(c.signal);
    else
        kill(panel, SIGKILL);
    EXPECT_GE(script.wait(60000), 0) << "the script did not end\n" << script.output();

    EXPECT_TRUE(waitFor(
        [] {
            reapOrphans();
            return descendants(getpid()).empty();
        },
        30000))
        << "left running:\n" << join(descendants(getpid()));
    EXPECT_TRUE(portClosed());
    EXPECT_EQ(script.output().find("XDG_RUNTIME_DIR"), std::string::npos) << script.output();
}

INSTANTIATE_TEST_SUITE_P(stops, RunScript,
                         testing::Values(stopCase{"ctrlC", SIGINT}, stopCase{"term", SIGTERM},
                                         stopCase{"panelEnds", 0}),
                         [](const testing::TestParamInfo<stopCase>& i) { return i.param.name; });
