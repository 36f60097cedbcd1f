#include "standinEngine.h"

#include <fcntl.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

#ifdef ZK_TARGET_EMULATED
// The stand-in runs under the emulator: far slower to start and to answer.
constexpr int slowdown = 12;
#else
constexpr int slowdown = 1;
#endif
// The timeouts scale with the slowdown: 10 s and 5 s natively, twelve times that under the
// emulator.
constexpr int startTimeoutMs = 10000 * slowdown;
constexpr int controlTimeoutMs = 5000 * slowdown;

std::string tokenPath()
{
    const char* env = getenv("ZK47_AUTH_FILE");
    return env && *env ? env : "/rwm/zk47.auth";
}

std::string newToken()
{
    static const char chars[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::random_device rd;
    std::string t;
    // sizeof counts the terminating zero, hence the minus one when picking a character.
    for (int i = 0; i < 6; ++i)
        t += chars[rd() % (sizeof chars - 1)];
    return t;
}

long fileSize(const std::string& p)
{
    struct stat sb;
    return stat(p.c_str(), &sb) == 0 ? long(sb.st_size) : 0;
}

} // namespace

std::string testAuthToken()
{
    std::string p = tokenPath();
    std::ifstream in(p);
    std::string line;
    // An existing file whose first line has exactly six characters is reused, so both sides keep
    // one token.
    if (in && std::getline(in, line) && line.size() == 6)
        return line;
    std::string t = newToken();
    int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot write the token file " + p);
    // open applies its mode only when it creates the file, and then through the umask; fchmod sets
    // 0600 in every case.
    fchmod(fd, 0600);
    std::string body = t + "\n";
    bool ok = write(fd, body.data(), body.size()) == ssize_t(body.size());
    close(fd);
    if (!ok)
        throw std::runtime_error("cannot write the token file " + p);
    return t;
}

std::optional<engineLogEntry> parseEngineLogLine(const std::string& line)
{
    std::istringstream s(line);
    engineLogEntry e;
    std::string time, port;
    if (!(s >> time >> e.channel >> port))
        return std::nullopt;
    // Seconds with three decimals.
    size_t dot = time.find('.');
    auto digits = [](const std::string& d) {
        return !d.empty() && d.size() < 16 && d.find_first_not_of("0123456789") == std::string::npos;
    };
    // For "12.345 q - ^FADER", dot is 2, the time has six characters as dot + 4 requires, and ms
    // becomes 12 * 1000 + 345 = 12345; fewer than 16 digits keep stoll in range.
    if (dot == std::string::npos || !digits(time.substr(0, dot)) || time.size() != dot + 4 ||
        !digits(time.substr(dot + 1)))
        return std::nullopt;
    e.ms = std::stoll(time.substr(0, dot)) * 1000 + std::stoll(time.substr(dot + 1));
    if (e.channel != "tcp" && e.channel != "q" && e.channel != "aut" && e.channel != "serial")
        return std::nullopt;
    e.port = port == "-" ? -1 : atoi(port.c_str());
    // The stream stops on the space after the port, so the text starts one past it; when at is not
    // below the line's size, the text is empty.
    size_t at = size_t(s.tellg());
    e.text = at < line.size() ? line.substr(at + 1) : "";
    return e;
}

standinEngine::standinEngine(std::vector<std::string> args, logForm form)
{
    testAuthToken();
    path = "/tmp/zkmgr.log";
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--log")
            path = args[i + 1];
    bool hasLog = false;
    for (const std::string& a : args)
        hasLog |= a == "--log";
    // The log's size before the start; log() and the start line are read from this offset.
    startOffset = fileSize(path);
    std::vector<std::string> argv = {STANDIN_PATH};
    // A --log given by the caller is kept; otherwise the default path is passed, so both sides use
    // the same file.
    if (!hasLog)
        argv.insert(argv.end(), {"--log", path});
    if (form == logForm::eachMessage)
        argv.push_back("--log-each");
    argv.insert(argv.end(), args.begin(), args.end());
    child = std::make_unique<childProcess>(argv);
    if (!child->waitLine("standin: ready", startTimeoutMs))
        throw std::runtime_error("the stand-in did not start: " + child->output());
    // "# zkMgrStandin started <date> <time> (epoch <seconds>.<ms>), ..."
    std::ifstream in(path);
    in.seekg(startOffset);
    std::string head;
    long long secs = 0, ms = 0;
    // The epoch seconds and milliseconds of the start line become started, the zero of each
    // entry's ms.
    if (!std::getline(in, head) ||
        sscanf(head.c_str(), "# zkMgrStandin started %*s %*s (epoch %lld.%3lld)", &secs, &ms) != 2)
        throw std::runtime_error("no start line in the stand-in's log: " + head);
    started = secs * 1000 + ms;
}

standinEngine::~standinEngine()
{
    if (shm)
        shmdt(shm);
}

void standinEngine::control(const std::string& line)
{
    child->writeLine(line);
    // Each acknowledgement carries the next count, 1 for the first line, so the one awaited
    // belongs to this line.
    std::string ack = "standin: done " + std::to_string(++controls) + "\n";
    if (!child->waitLine(ack, controlTimeoutMs))
        throw std::runtime_error("the stand-in did not take \"" + line + "\"");
}

std::vector<engineLogEntry> standinEngine::log()
{
    std::vector<engineLogEntry> entries;
    std::ifstream in(path);
    in.seekg(startOffset);
    std::string line;
    while (std::getline(in, line))
        if (auto e = parseEngineLogLine(line))
            entries.push_back(*e);
    return entries;
}

std::optional<engineLogEntry> standinEngine::waitMessage(const std::string& text, int timeoutMs,
                                                         const std::string& channel)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The whole log is reread on every pass and the first match is returned, so an earlier
        // equal message ends the wait at once.
        for (const engineLogEntry& e : log())
            if (e.text == text && (channel.empty() || e.channel == channel))
                return e;
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

SharedConfig* standinEngine::block()
{
    if (!shm) {
        int id = shmget(shmKey, shmSize, 0);
        // shmat reports failure as (void*)-1; a failed attach leaves shm null, so a later call
        // tries again.
        void* p = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
        if (p != reinterpret_cast<void*>(-1))
            shm = static_cast<SharedConfig*>(p);
    }
    return shm;
}

childProcess& standinEngine::process()
{
    return *child;
}
