// The utility object: files, /rwm remount, board driver, eth0's address,
// text tables, the address check, the lock table and the trace masking.
#include "core/platform/boardDriver.h"
#include "core/platform/netIf.h"
#include "core/platform/rwmMount.h"
#include "core/zkutil.h"
#include "scratchDir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

bool exists(const std::string& path)
{
    struct stat sb;
    return stat(path.c_str(), &sb) == 0;
}

class Files : public ::testing::Test {
protected:
    std::string at(const char* name) const { return dir.at(name); }
    scratchDir dir;
};

} // namespace

TEST(ValidIp, Table)
{
    struct {
        const char* text;
        bool valid;
    } const cases[] = {
        {"192.168.1.10", true},      {"010.1.1.1", true},       {"0.0.0.0", true},
        {"255.255.255.255", true},   {"1.2.3", false},          {"1.2.3.4.5", false},
        {"256.1.1.1", false},        {"1.2.3.256", false},      {"1..2.3", false},
        {"1.2.3.a", false},          {"", false},               {"1.2.3.4 ", false},
        {" 1.2.3.4", false},         {"1.2.3.4.", false},       {".1.2.3", false},
        {"-1.2.3.4", false},         {"4294967297.1.1.1", false},
        {"1.2.3.99999999999999999999", false},                  {"1.2.3.4\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZkUtil::validIp(c.text), c.valid) << '"' << c.text << '"';
    EXPECT_FALSE(ZkUtil::validIp(nullptr));
}

TEST(TextTables, HdmiAndStates)
{
    struct {
        int h, v, i;
        const char* text;
    } const formats[] = {
        {1920, 1080, 1, "1080i"}, {1920, 1080, 0, "1080p"},     {3840, 2160, 0, "2160p"},
        {720, 576, 1, "576i"},    {1024, 768, 0, "1024x768p"}, {1920, 1080, 2, "1920x1080i"},
    };
    for (const auto& f : formats)
        EXPECT_STREQ(ZkUtil::hdmiCommonFormat(f.h, f.v, f.i), f.text);

    EXPECT_STREQ(ZkUtil::archIOStatus(0), "Idle");
    EXPECT_STREQ(ZkUtil::archIOStatus(13), "Receiving(timeStepWarn)");
    EXPECT_STREQ(ZkUtil::archIOStatus(14), "???");
    EXPECT_STREQ(ZkUtil::archIOStatus(-1), "???");
    EXPECT_STREQ(ZkUtil::ptpStatus(9), "Slave");
    EXPECT_STREQ(ZkUtil::ptpStatus(10), "???");
    EXPECT_STREQ(ZkUtil::ptpStatus(-1), "???");
}

TEST(Clocks, TimeNowIsSecondsAndMilliseconds)
{
    std::string now = ZkUtil::timeNow();
    size_t point = now.find('.');
    ASSERT_NE(point, std::string::npos) << now;
    EXPECT_GT(point, 0u) << now;
    EXPECT_EQ(now.size() - point, 4u) << now;
    now.erase(point, 1);
    EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos) << now;
}

TEST_F(Files, CopyFile)
{
    std::string big;
    for (int i = 0; i < 3000; ++i)
        big += char(i * 7);
    writeFile(at("big"), big);
    writeFile(at("empty"), "");
    writeFile(at("dst"), "old contents that are longer");

    EXPECT_EQ(ZkUtil::copyFile(at("big").c_str(), at("dst").c_str()), 0);
    EXPECT_EQ(readFile(at("dst")), big);
    EXPECT_EQ(ZkUtil::copyFile(at("empty").c_str(), at("copy").c_str()), 0);
    EXPECT_EQ(readFile(at("copy")), "");

    EXPECT_EQ(ZkUtil::copyFile(at("missing").c_str(), at("none").c_str()), -1);
    EXPECT_FALSE(exists(at("none")));
    EXPECT_EQ(ZkUtil::copyFile(at("big").c_str(), at("no/such/dir").c_str()), -1);
    // A copy onto itself or from a folder fails and loses nothing.
    EXPECT_EQ(ZkUtil::copyFile(at("big").c_str(), at("big").c_str()), -1);
    EXPECT_EQ(readFile(at("big")), big);
    mkdir(at("folder").c_str(), 0755);
    EXPECT_EQ(ZkUtil::copyFile(at("folder").c_str(), at("dst").c_str()), -1);
    EXPECT_EQ(readFile(at("dst")), big);
}

TEST_F(Files, MoveFileKeepsDestinationOnFailure)
{
    writeFile(at("dst"), "keep me");
    EXPECT_EQ(ZkUtil::moveFile(at("missing").c_str(), at("dst").c_str()), -1);
    EXPECT_EQ(readFile(at("dst")), "keep me");

    mkdir(at("dir").c_str(), 0755);
    writeFile(at("src"), "new");
    EXPECT_EQ(ZkUtil::moveFile(at("src").c_str(), at("dir").c_str()), -1);
    EXPECT_EQ(readFile(at("src")), "new");

    EXPECT_EQ(ZkUtil::moveFile(at("src").c_str(), at("dst").c_str()), 0);
    EXPECT_EQ(readFile(at("dst")), "new");
    EXPECT_FALSE(exists(at("src")));
}

TEST_F(Files, TouchFileCreatesButKeeps)
{
    EXPECT_EQ(ZkUtil::touchFile(at("t").c_str()), 0);
    EXPECT_TRUE(exists(at("t")));
    writeFile(at("t"), "data");
    ZkUtil::touchFile(at("t").c_str());
    EXPECT_EQ(readFile(at("t")), "data");
}

// A marker name taken by a link or a FIFO: nothing is made through the
// link, and the FIFO without reader does not hold the caller.
TEST_F(Files, TouchFileFollowsNoLinkAndWaitsForNoReader)
{
    ASSERT_EQ(symlink(at("aim").c_str(), at("link").c_str()), 0);
    EXPECT_EQ(ZkUtil::touchFile(at("link").c_str()), -1);
    EXPECT_FALSE(exists(at("aim")));
    struct stat sb{};
    ASSERT_EQ(lstat(at("link").c_str(), &sb), 0);
    EXPECT_TRUE(S_ISLNK(sb.st_mode));

    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
    auto result = std::make_shared<std::promise<int>>();
    std::future<int> done = result->get_future();
    std::thread([result, path = at("fifo")] { result->set_value(ZkUtil::touchFile(path.c_str())); })
        .detach();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "held by a FIFO without reader";
    EXPECT_EQ(done.get(), -1);
}

namespace {

struct recordingMount : rwmMount {
    std::vector<bool> calls;  // true = writable
    bool failWritable = false;
    bool failReadOnly = false;
    int remount(bool writable) override
    {
        calls.push_back(writable);
        if (writable ? failWritable : failReadOnly) {
            errno = EBUSY;
            return -1;
        }
        return 0;
    }
};

class Rwm : public ::testing::Test {
protected:
    void SetUp() override { rwmMount::use(&mount); }
    void TearDown() override { rwmMount::use(nullptr); }
    // As if the last release lay this many seconds back.
    void releasedAgo(int s) { u.rwmRoAt = time(nullptr) - s; }
    recordingMount mount;
    ZkUtil u;
};

} // namespace

TEST_F(Rwm, DeferredReturnToReadOnly)
{
    EXPECT_EQ(u.rwmAccess(1), 0);
    EXPECT_EQ(u.rwmAccess(1), 0);
    EXPECT_EQ(mount.calls, std::vector<bool>{true});
    EXPECT_EQ(u.rwmState, 1);

    u.rwmAccess(0);
    EXPECT_NE(u.rwmRoAt, 0);
    releasedAgo(1);
    u.rwmAccess(2);
    EXPECT_EQ(u.rwmState, 1);

    u.rwmAccess(1);  // wanted again: the pending return is off
    EXPECT_EQ(u.rwmRoAt, 0);
    u.rwmAccess(2);
    EXPECT_EQ(u.rwmState, 1);

    u.rwmAccess(0);
    releasedAgo(3);
    EXPECT_EQ(u.rwmAccess(2), 0);
    EXPECT_EQ(u.rwmState, 0);
    EXPECT_EQ(u.rwmRoAt, 0);
    EXPECT_EQ(mount.calls, (std::vector<bool>{true, false}));
    u.rwmAccess(2);
    u.rwmAccess(7);
    EXPECT_EQ(mount.calls.size(), 2u);
}

TEST_F(Rwm, FailedRemountsAreReported)
{
    mount.failWritable = true;
    EXPECT_EQ(u.rwmAccess(1), -1);
    EXPECT_EQ(u.rwmState, 0);

    mount.failWritable = false;
    mount.failReadOnly = true;
    EXPECT_EQ(u.rwmAccess(1), 0);
    u.rwmAccess(0);
    releasedAgo(3);
    EXPECT_EQ(u.rwmAccess(2), -1);
    EXPECT_EQ(u.rwmState, 1);

    mount.failReadOnly = false;  // tried again once the delay is over
    EXPECT_EQ(u.rwmAccess(2), 0);
    EXPECT_EQ(u.rwmState, 1);
    releasedAgo(3);
    EXPECT_EQ(u.rwmAccess(2), 0);
    EXPECT_EQ(u.rwmState, 0);
}

namespace {

struct recordingDriver : boardDriver {
    struct call {
        unsigned long code;
        bool hasArg;
        int arg;
        bool operator==(const call& o) const
        {
            return code == o.code && hasArg == o.hasArg && (!hasArg || arg == o.arg);
        }
    };
    std::vector<call> calls;
    int opens = 0;
    bool openFails = false;
    int open() override
    {
        ++opens;
        return openFails ? -1 : 42;
    }
    int request(int fd, unsigned long code, int* arg) override
    {
        EXPECT_EQ(fd, 42);
        calls.push_back({code, arg != nullptr, arg ? *arg : 0});
        return 0;
    }
};

class Driver : public ::testing::Test {
protected:
    void SetUp() override { boardDriver::use(&drv); }
    void TearDown() override { boardDriver::use(nullptr); }
    recordingDriver drv;
};

} // namespace

TEST_F(Driver, RequestCodes)
{
    ZkUtil u;
    u.usTimerStart();
    u.usTimerWait(250);
    struct {
        int point, state, code;
    } const points[] = {{5, 0, 2}, {5, 1, 1}, {7, 0, 4}, {7, 9, 3}};
    std::vector<recordingDriver::call> want = {{0x6109, false, 0}, {0x40046108, true, 250}};
    for (const auto& p : points) {
        u.tp(p.point, p.state);
        want.push_back({0x40046105, true, p.code});
    }
    u.tp(6, 1);
    u.tp(0, 0);
    EXPECT_EQ(drv.calls, want);
    EXPECT_EQ(drv.opens, 1);
    EXPECT_EQ(u.zkFd(), 42);
}

TEST_F(Driver, FailedOpenIsTriedAgain)
{
    ZkUtil u;
    drv.openFails = true;
    u.usTimerStart();
    u.tp(5, 1);
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(u.zkFd(), -1);
    drv.openFails = false;
    u.tp(5, 1);
    EXPECT_EQ(drv.calls.size(), 1u);
}

TEST(MyIp, FixedByTheFirstCall)
{
    struct fakeIf : netIf {
        std::string addr = "10.0.0.5";
        std::string asked;
        std::string ipv4(const char* ifName) override
        {
            asked = ifName;
            return addr;
        }
    } eth;
    netIf::use(&eth);
    EXPECT_EQ(ZkUtil::myIp(), "10.0.0.5");
    EXPECT_EQ(eth.asked, "eth0");
    eth.addr = "10.0.0.6";
    EXPECT_EQ(ZkUtil::myIp(), "10.0.0.5");
    netIf::use(nullptr);
}

TEST(NetIf, MacOfLoopbackAndOfAMissingInterface)
{
    // The loopback's hardware address is all zeros; an interface that does
    // not exist has none.
    EXPECT_EQ(netIf::get().mac("lo"), "00:00:00:00:00:00");
    testing::internal::CaptureStderr();
    EXPECT_EQ(netIf::get().mac("zk-no-such-if"), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("getMyMac ioctl\n: ") + strerror(ENODEV) + "\n");
}

// No descriptor left for the socket: an empty address and the system's
// reason on standard error.
void macWithoutDescriptors()
{
    // A first call while descriptors are left: the undefined-behaviour
    // checker verifies the object's type once, through a pipe of its own,
    // and remembers it.
    if (netIf::get().mac("lo").empty())
        _exit(2);
    rlimit none;
    none.rlim_cur = none.rlim_max = 0;
    setrlimit(RLIMIT_NOFILE, &none);
    _exit(netIf::get().mac("lo").empty() ? 0 : 1);
}

TEST(NetIf, MacWithoutASocketSaysSoOnTheErrorStream)
{
    EXPECT_EXIT(macWithoutDescriptors(), testing::ExitedWithCode(0),
                std::string("getMyMac: socket: ") + strerror(EMFILE) + "\n");
}

TEST(LockTable, TimesOutWithoutTakingTheMutex)
{
    ZkUtil u;
    u.lockTimeoutMs = 1200;
    pthread_mutex_t mx = PTHREAD_MUTEX_INITIALIZER;
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        u.lock(&mx, "holder");
        held = true;
        while (!release)
            usleep(1000);
        u.unlock(&mx, "holder");
    });
    while (!held)
        usleep(1000);

    EXPECT_EQ(u.lock(&mx, "waiter"), -1);
    lockT* e = u.lockLookup(&mx);
    EXPECT_STREQ(e->why, "holder");
    EXPECT_EQ(e->locked, 1);
    EXPECT_EQ(pthread_mutex_trylock(&mx), EBUSY);

    release = true;
    holder.join();
    EXPECT_EQ(e->locked, 0);
    EXPECT_EQ(u.lock(&mx, "waiter"), 0);
    EXPECT_STREQ(e->why, "waiter");
    EXPECT_EQ(e->tid, int(pthread_self()));
    u.unlock(&mx, "waiter");
    EXPECT_EQ(pthread_mutex_trylock(&mx), 0);
    pthread_mutex_unlock(&mx);
}

TEST(LockTable, OneEntryPerMutexAndFullTableEnds)
{
    ZkUtil u;
    u.lockFullPauseS = 0;
    static pthread_mutex_t mx[ZkUtil::numLocks + 1];
    for (auto& m : mx)
        pthread_mutex_init(&m, nullptr);
    for (int i = 0; i < ZkUtil::numLocks; ++i) {
        ASSERT_EQ(u.lock(&mx[i], "t"), 0);
        u.unlock(&mx[i], "t");
    }
    EXPECT_EQ(u.lockLookup(&mx[3]), &u.lockTab[3]);
    EXPECT_EXIT(u.lock(&mx[ZkUtil::numLocks], "t"), ::testing::ExitedWithCode(247), "");
}

TEST(TraceText, SecretsMasked)
{
    struct {
        const char* line;
        const char* shown;
    } const cases[] = {
        {"ls -l /rwm", "ls -l /rwm"},
        {"wget ftp://zk47:s3cret@host/f.upd", "wget ftp://zk47:***@host/f.upd"},
        {"wget --password=s3cret -q http://h/x", "wget --password=*** -q http://h/x"},
        {"wget --ftp-password 's3 cret' x", "wget --ftp-password *** x"},
        {"curl http://h/?token=abc&x=1 -o f", "curl http://h/?token=*** -o f"},
        {"echo _AUTH a1b2c3 | nc", "echo _AUTH *** | nc"},
        {"PASSWD=\"x y\" run", "PASSWD=*** run"},
        {"curl -H 'Authorization: Bearer eyJ0e' h", "curl -H 'Authorization: Bearer *** h"},
        {"curl -H \"X-Auth-Token: abc123\" h", "curl -H \"X-Auth-Token: *** h"},
        {"curl -d '{\"password\":\"pw1\"}' h", "curl -d '{\"password\":***}' h"},
        {"login PASS: pw2", "login PASS: ***"},
        {"sshpass -p s3cret ssh u@h", "sshpass -p *** ssh u@h"},
        {"curl -u admin:s3cret http://h/", "curl -u admin:*** http://h/"},
        {"curl -u admin http://h/", "curl -u admin http://h/"},
        {"mysql --password s3cret db", "mysql --password *** db"},
        {"openssl enc -passin pass:s3cret -in f", "openssl enc -passin *** -in f"},
        {"curl -H 'Proxy-Authorization: Basic YWJj' h", "curl -H 'Proxy-Authorization: Basic *** h"},
        {"API_KEY=k1 DB_SECRET=k2 run", "API_KEY=*** DB_SECRET=*** run"},
        {"env GH_TOKEN='a b' x", "env GH_TOKEN=*** x"},
        {"scp -P 22 f h:", "scp -P 22 f h:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZkUtil::traceText(c.line), c.shown) << c.line;
}
