// scripts/run.sh as a new user meets it without a display: the panel is
// served over VNC with what an installed unit has laid in; the terminal
// holds the script's lines while the panel's traces go to its log; the
// stand-in takes scripted lines and keeps its log in the build folder;
// Ctrl-C, SIGTERM or the panel's own end stop the script, and nothing that
// it started is left behind, nor the forwarded port. A port that cannot be
// served ends the script before it starts anything.
#include "childProcess.h"
#include "pollFor.h"
#include "rfbClient.h"
#include "sandboxTest.h"
#include "update/updNames.h"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int vncPort = 5900;

// The panel answers on the forwarded port with the VNC greeting.
bool vncGreets(int port = vncPort)
{
    int fd = rfbClient::connectLoopback(port);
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
    int fd = rfbClient::connectLoopback(vncPort);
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

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A build folder of the script's own for one test, so that tests running
// side by side do not share the stand-in's log and FIFO: the programs and
// the files of the real build that the script uses, linked in.
class buildFolder {
public:
    buildFolder()
        : dir(ZK_BINARY_DIR "/runScript." + std::to_string(getpid()))
    {
        namespace fs = std::filesystem;
        fs::remove_all(dir);
        for (const char* sub : {"standin", "theme"})
            fs::create_directories(dir + "/" + sub);
        for (const char* name : {"zk47app", "standin/zkMgrStandin", "theme/guicolors.txt", "CMakeCache.txt"})
            fs::create_symlink(std::string(ZK_BINARY_DIR "/") + name, dir + "/" + name);
    }
    ~buildFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    const std::string& path() const { return dir; }

private:
    std::string dir;
};

// Starts the script on the test's own build folder, without a display.
std::unique_ptr<childProcess> startScript(const buildFolder& folder, std::vector<std::string> env = {})
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    env.push_back("ZK47_BUILD_DIR=" + folder.path());
#ifdef ZK_ASAN
    // The script's own process handling is what this checks: no leak report
    // at the programs' exit, which would outlast the test's limits.
    env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:halt_on_error=1");
#endif
    return std::make_unique<childProcess>(
        std::vector<std::string>{"/bin/bash", ZK_SOURCE_DIR "/scripts/run.sh", "--no-build"}, env);
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

// Takes a loopback port as another program would.
class takenPort {
public:
    explicit takenPort(int port)
    {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        taken = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd, 1) == 0;
    }
    ~takenPort()
    {
        if (fd >= 0)
            close(fd);
    }
    bool taken = false;

private:
    int fd = -1;
};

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
    buildFolder folder;
    auto started = startScript(folder);
    childProcess& script = *started;
    ASSERT_TRUE(script.waitLine("stop with Ctrl-C", 30000)) << script.output();
    ASSERT_TRUE(pollFor([] { return vncGreets(); }, 60000)) << script.output();
    const pid_t panel = findBelow(script.pid(), "zk47app");
    ASSERT_GT(panel, 0) << join(descendants(script.pid()));
    ASSERT_GT(findBelow(script.pid(), "zkMgrStandin"), 0) << join(descendants(script.pid()));

    const stopCase& c = GetParam();
    if (c.signal)
        script.signal(c.signal);
    else
        kill(panel, SIGKILL);
    EXPECT_GE(script.wait(60000), 0) << "the script did not end\n" << script.output();
    if (!c.signal) {
        // How the panel ended, and the end of its log, told once by the
        // script and not by the shell.
        EXPECT_NE(script.output().find("the panel ended by itself with status 137\n"), std::string::npos)
            << script.output();
        EXPECT_NE(script.output().find("its last lines (" + folder.path() + "/run/panel.log):"),
                  std::string::npos)
            << script.output();
        EXPECT_EQ(script.output().find("Killed"), std::string::npos) << script.output();
    }
    EXPECT_EQ(script.output().find("Terminated"), std::string::npos) << script.output();

    EXPECT_TRUE(pollFor(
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

TEST(RunScriptDemo, LaysInAUnitAndTakesScriptedLinesWhileViewed)
{
    REQUIRE_SANDBOX();
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    buildFolder folder;
    const std::string log = folder.path() + "/run/standin.log";
    const std::string fifo = folder.path() + "/run/standin.in";
    auto started = startScript(folder);
    childProcess& script = *started;
    ASSERT_TRUE(script.waitLine("stop with Ctrl-C", 30000)) << script.output();
    EXPECT_NE(script.output().find("log: " + log), std::string::npos) << script.output();
    EXPECT_NE(script.output().find(fifo), std::string::npos) << script.output();
    ASSERT_TRUE(pollFor([] { return vncGreets(); }, 60000)) << script.output();
    const pid_t panel = findBelow(script.pid(), "zk47app");
    ASSERT_GT(panel, 0) << join(descendants(script.pid()));

    // The terminal holds the script's own lines and the stand-in's; the
    // panel's traces are in its log, which the script named. The colour
    // file was there when the panel read its colours.
    const std::string panelLog = folder.path() + "/run/panel.log";
    EXPECT_NE(script.output().find("the panel's output: " + panelLog), std::string::npos) << script.output();
    EXPECT_TRUE(pollFor([&] { return fileText(panelLog).find("COLORS: CMD") != std::string::npos; }, 30000))
        << fileText(panelLog);
    EXPECT_EQ(fileText(panelLog).find("COLORS: failed"), std::string::npos) << fileText(panelLog);
    const char* const scriptLines[] = {"No display: the panel is served by VNC at 127.0.0.1:5900 (no password)",
                                       "connect with a VNC viewer, e.g.: xtigervncviewer 127.0.0.1:5900",
                                       "the panel's output: ",
                                       "the stand-in engine's log: ",
                                       "script the stand-in: ",
                                       "stop with Ctrl-C",
                                       "standin: "};
    for (const std::string& line : lines(script.output())) {
        bool known = false;
        for (const char* start : scriptLines)
            known = known || line.rfind(start, 0) == 0;
        EXPECT_TRUE(known) << "not the script's line: " << line;
    }

    // What the panel sees of the unit, in its own mounts.
    const std::string unit = "/proc/" + std::to_string(panel) + "/root";
    EXPECT_EQ(fileText(unit + "/qmx/lib/ui/zk47/guicolors.txt"), fileText(ZK_BINARY_DIR "/theme/guicolors.txt"));
    const std::string version = fileText(unit + "/buildversion");
    EXPECT_TRUE(std::regex_match(version, std::regex("[0-9]{5}\n[^\n]+\n"))) << version;
    EXPECT_EQ(updNames::buildVersionText(version).rfind('V', 0), 0u) << version;
    const std::string messages = fileText(unit + "/var/log/messages");
    EXPECT_GE(std::count(messages.begin(), messages.end(), '\n'), 3) << messages;
    EXPECT_EQ(fileText(unit + "/rwm/automation.xml"), fileText(ZK_SOURCE_DIR "/standin/demoAutomation.xml"));

    // The stand-in took the demo automation at its start and logs where the
    // script said, outside the private /tmp.
    EXPECT_TRUE(pollFor([&] { return fileText(log).find("*REG UPD") != std::string::npos; }, 60000))
        << fileText(log);
    EXPECT_NE(fileText(log).find("aut - loaded /rwm/automation.xml"), std::string::npos) << fileText(log);
    // The meter requests of the main screen are counted, not written one a line.
    EXPECT_TRUE(pollFor([&] { return fileText(log).find(" ^READVU x") != std::string::npos; }, 60000))
        << fileText(log);
    EXPECT_FALSE(std::regex_search(fileText(log), std::regex(" \\^READVU\n"))) << fileText(log);

    // A line typed into the terminal, then one written into the FIFO.
    script.writeLine("changed");
    EXPECT_TRUE(script.waitLine("standin: done 1", 10000)) << script.output();
    {
        std::ofstream toStandin(fifo);
        toStandin << "no-such-command from the fifo\n";
    }
    EXPECT_TRUE(script.waitLine("standin: unknown command \"no-such-command\": type help for the list", 10000))
        << script.output();

    script.signal(SIGTERM);
    EXPECT_GE(script.wait(60000), 0) << "the script did not end\n" << script.output();
    EXPECT_NE(fileText(log).find("*REG UPD"), std::string::npos) << "the log was not kept";
    struct stat sb;
    EXPECT_NE(stat(fifo.c_str(), &sb), 0) << "the FIFO was left behind";
    EXPECT_TRUE(pollFor(
        [] {
            reapOrphans();
            return descendants(getpid()).empty();
        },
        30000))
        << "left running:\n" << join(descendants(getpid()));
}

TEST(RunScriptPort, ATakenPortEndsTheScriptBeforeItStartsAnything)
{
    REQUIRE_SANDBOX();
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    buildFolder folder;
    // What the last run left in the logs stays.
    std::filesystem::create_directories(folder.path() + "/run");
    const std::string log = folder.path() + "/run/standin.log";
    std::ofstream(log) << "the last run's log\n";

    takenPort other(vncPort);
    ASSERT_TRUE(other.taken);
    auto started = startScript(folder);
    childProcess& script = *started;
    EXPECT_EQ(script.wait(60000), 1) << script.output();
    const std::vector<std::string> said = lines(script.output());
    ASSERT_EQ(said.size(), 1u) << script.output();
    EXPECT_NE(said[0].find("127.0.0.1:5900"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("Address already in use"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("ZK47_VNC_PORT="), std::string::npos) << said[0];
    EXPECT_TRUE(pollFor(
        [] {
            reapOrphans();
            return descendants(getpid()).empty();
        },
        30000))
        << "left running:\n" << join(descendants(getpid()));
    EXPECT_EQ(fileText(log), "the last run's log\n");
    struct stat sb;
    EXPECT_NE(stat((folder.path() + "/run/standin.in").c_str(), &sb), 0) << "a FIFO was made";

    // Another port, as the line says.
    auto again = startScript(folder, {"ZK47_VNC_PORT=5901"});
    ASSERT_TRUE(again->waitLine("stop with Ctrl-C", 30000)) << again->output();
    EXPECT_NE(again->output().find("127.0.0.1:5901"), std::string::npos) << again->output();
    EXPECT_TRUE(pollFor([] { return vncGreets(5901); }, 60000)) << again->output();
    again->signal(SIGTERM);
    EXPECT_GE(again->wait(60000), 0) << again->output();
    EXPECT_TRUE(pollFor(
        [] {
            reapOrphans();
            return descendants(getpid()).empty();
        },
        30000))
        << "left running:\n" << join(descendants(getpid()));
}
