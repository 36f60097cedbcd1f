// The command queue pair and the execHost daemon, run for real in the
// sandbox's own IPC namespace.
#include "core/ipcMsg.h"
#include "core/zkutil.h"
#include "childProcess.h"
#include "sandboxTest.h"
#include "scratchDir.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/msg.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>
#include <memory>
#include <vector>

namespace {

// An identifier whose bytes add up to sum.
std::string identWithSum(int sum)
{
    // The identifier is as many 0xff bytes as 255 fits into sum, plus one byte for any remainder.
    // 0xffff is 257 * 255 exactly, so it gives 257 bytes. 42527 gives 166 bytes plus one of 197.
    std::string id(size_t(sum / 255), '\xff');
    if (sum % 255)
        id += char(sum % 255);
    return id;
}

// Waits until the queue holds n messages.
void waitForMessages(int queue, unsigned n)
{
    // IPC_STAT is polled once a millisecond, up to 5000 times, before the test fails.
    for (int i = 0; i < 5000; ++i) {
        msqid_ds ds;
        if (msgctl(queue, IPC_STAT, &ds) == 0 && ds.msg_qnum == n)
            return;
        usleep(1000);
    }
    FAIL() << "queue never held " << n << " messages";
}

// Ends the daemons that cmdStart left as children of this process.
void endChildren()
{
    DIR* d = opendir("/proc");
    // A command name in /proc/<pid>/stat can contain ')', so the fields are read after the last
    // one. The +2 skips ") ", leaving the state and then the parent pid. Children of this process
    // are killed and reaped.
    while (dirent* e = d ? readdir(d) : nullptr) {
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state;
        int ppid;
        rest >> state >> ppid;
        if (ppid == getpid()) {
            kill(atoi(e->d_name), SIGKILL);
            waitpid(atoi(e->d_name), nullptr, 0);
        }
    }
    if (d)
        closedir(d);
}

class CmdQueue : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_SANDBOX(); }
    // The daemon object is destroyed first. Any remaining children, such as daemons started by
    // cmdStart, are then killed.
    void TearDown() override
    {
        daemon.reset();
        endChildren();
    }
    void startDaemon(const char* ident)
    {
        daemon = std::make_unique<childProcess>(std::vector<std::string>{EXECHOST_PATH, ident});
    }
    std::unique_ptr<childProcess> daemon;
    ZkUtil client;
};

} // namespace

TEST_F(CmdQueue, EqualByteSumsMeet)
{
    ZkUtil a, b, top;
    // The key is the byte sum, 'a' + 'b' = 97 + 98 = 195, so "ab" and "ba" share queues. Requests
    // go to that key and replies to the key plus one (196). At 0xffff the reply key is 0x10000.
    // Both queues allow only the owner, mode 0600.
    EXPECT_EQ(ZkUtil::cmdKey("ab"), 195);
    a.cmdInit("ab");
    b.cmdInit("ba");
    EXPECT_EQ(a.cmdSend, b.cmdSend);
    EXPECT_EQ(a.cmdResp, b.cmdResp);
    EXPECT_EQ(msgget(195, 0), a.cmdSend);
    EXPECT_EQ(msgget(196, 0), a.cmdResp);

    top.cmdInit(identWithSum(0xffff).c_str());
    EXPECT_EQ(msgget(0xffff, 0), top.cmdSend);
    EXPECT_EQ(msgget(0x10000, 0), top.cmdResp);  // not wrapped to 0

    msqid_ds ds;
    ASSERT_EQ(msgctl(a.cmdSend, IPC_STAT, &ds), 0);
    EXPECT_EQ(ds.msg_perm.mode & 0777, 0600u);
}

// As the case names state, the key 42528 belongs to the shared block and 42529 to the engine's
// queue. Any identifier whose request or reply key hits either of them, or whose sum is 0 or wraps
// to 0, makes cmdInit exit with code 1. EXPECT_EXIT runs that in a child. A sum of 42530 puts the
// request at 42530 and the reply at 42531, and must not create 42529.
TEST_F(CmdQueue, RefusedIdentifiers)
{
    struct {
        const char* why;
        std::string ident;
    } const cases[] = {
        {"private key 0", ""},
        {"sum wraps to key 0", identWithSum(0x10000)},
        {"reply queue on the shared block's key", identWithSum(42527)},
        {"request queue on the shared block's key", identWithSum(42528)},
        {"request queue on the engine's queue", identWithSum(42529)},
    };
    for (const auto& c : cases) {
        ZkUtil u;
        EXPECT_EXIT(u.cmdInit(c.ident.c_str()), ::testing::ExitedWithCode(1), "") << c.why;
    }
    ZkUtil near;
    near.cmdInit(identWithSum(42530).c_str());
    EXPECT_GE(near.cmdSend, 0);
    EXPECT_EQ(msgget(42529, 0), -1);  // the engine's queue was not made here
}

namespace {

// A queue made by creator and then handed to owner with the given mode.
int foreignQueue(int key, int mode, uid_t owner, uid_t creator)
{
    // The child takes the creator's uid, makes the queue, then sets its owner and mode. Exit codes
    // 2, 3 and 4 show which step failed. The parent returns the queue's id opened without creating
    // it.
    pid_t pid = fork();
    if (pid == 0) {
        if (setresuid(creator, creator, creator) != 0)
            _exit(2);
        int id = msgget(key, IPC_CREAT | mode);
        msqid_ds ds;
        if (id < 0 || msgctl(id, IPC_STAT, &ds) != 0)
            _exit(3);
        ds.msg_perm.uid = owner;
        ds.msg_perm.mode = mode;
        _exit(msgctl(id, IPC_SET, &ds) == 0 ? 0 : 4);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_EQ(status, 0);
    return msgget(key, 0);
}

} // namespace

// A queue already on key 195 or 196 is refused with exit 1 if it is open to group or others, owned
// by another uid, or made by another uid and then handed over. Both keys are removed after each
// case so that the next case starts without them.
TEST_F(CmdQueue, RefusedQueues)
{
    struct {
        const char* why;
        int key;
        int mode;
        uid_t owner;
        uid_t creator;
    } const cases[] = {
        {"open to everybody", 195, 0666, 0, 0},
        {"group may send", 195, 0620, 0, 0},
        {"reply queue open to everybody", 196, 0606, 0, 0},
        {"owned by another user", 195, 0600, 4242, 0},
        {"made by another user and handed over", 195, 0600, 0, 4242},
        {"reply queue made by another user", 196, 0600, 0, 4242},
    };
    for (const auto& c : cases) {
        int id = foreignQueue(c.key, c.mode, c.owner, c.creator);
        ASSERT_GE(id, 0) << c.why;
        ZkUtil u;
        EXPECT_EXIT(u.cmdInit("ab"), ::testing::ExitedWithCode(1), "") << c.why;
        for (int key : {195, 196})
            msgctl(msgget(key, 0), IPC_RMID, nullptr);
    }
}

TEST_F(CmdQueue, DaemonRunsLinesAndAnswersStatus)
{
    startDaemon("ab");
    client.cmdInit("ab");
    // cmdExec returns the wait status. exit 3 gives 3 << 8 = 768, a missing program gives the
    // shell's 127 << 8, and kill -9 gives 9 in the low bits.
    EXPECT_EQ(client.cmdExec("exit 3"), 768);
    EXPECT_EQ(client.cmdExec("no_such_program_here"), 127 * 256);
    EXPECT_EQ(client.cmdExec("kill -9 $$"), 9);
    EXPECT_EQ(client.cmdExec("true --password=hunter2"), 0);

    // The daemon logs each line, but the value after --password= shows as ***, and the password
    // text must not appear anywhere in its output.
    for (const char* line : {"ident <ab>\ncmdLoop start\n", "MSG: 7\nMSG: exit 3\n",
                             "MSG: true --password=***\n"})
        EXPECT_TRUE(daemon->waitLine(line, 5000)) << daemon->output();
    EXPECT_EQ(daemon->output().find("hunter2"), std::string::npos);
    std::ifstream comm("/proc/" + std::to_string(daemon->pid()) + "/comm");
    std::string name;
    comm >> name;
    EXPECT_EQ(name, "execHost");
}

TEST_F(CmdQueue, LinesLongerThan2047AreRefusedUnrun)
{
    startDaemon("ab");
    client.cmdInit("ab");
    // The head is 16 characters, so c.length is the whole line's length. 2047 runs. At 2048 and
    // over, the client prints the refusal, returns -1 and runs nothing.
    const std::string head = ">/tmp/line echo ";
    struct {
        size_t length;
        int status;
    } const cases[] = {{2046, 0}, {2047, 0}, {2048, -1}, {5000, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        unlink("/tmp/line");
        std::string line = head + std::string(c.length - head.size(), 'x');
        testing::internal::CaptureStdout();
        EXPECT_EQ(client.cmdExec(line.c_str()), c.status);
        std::string out = testing::internal::GetCapturedStdout();
        if (c.status == 0) {
            EXPECT_EQ(readFile("/tmp/line"), std::string(c.length - head.size(), 'x') + "\n");
        } else {
            EXPECT_NE(out.find("cmdExec refused: line longer than 2047 characters"), std::string::npos) << out;
            EXPECT_EQ(access("/tmp/line", F_OK), -1) << "a cut line ran";
        }
    }
    // Nothing of the refused lines reached the daemon: the next answer is
    // the next line's.
    EXPECT_EQ(client.cmdExec("exit 2"), 512);
}

TEST_F(CmdQueue, RequestWithoutItsNulIsRefusedUnrun)
{
    client.cmdInit("ab");
    startDaemon("ab");
    for (size_t size : {size_t(5), sizeof(ipcMsg::mtext)}) {
        SCOPED_TRACE(size);
        ipcMsg m;
        m.mtype = ZkUtil::cmdRequestType;
        memset(m.mtext, ' ', sizeof m.mtext);
        memcpy(m.mtext, "touch /tmp/cut", 14);
        // Size 5 sends only "touch". The other case sends the whole space-filled buffer. Neither
        // holds a NUL, and each must get a 4-byte reply of -1 while nothing runs.
        ASSERT_EQ(msgsnd(client.cmdSend, &m, size < 14 ? size : sizeof m.mtext, 0), 0);
        ipcMsg answer;
        ASSERT_EQ(msgrcv(client.cmdResp, &answer, sizeof answer.mtext, 0, 0), 4);
        int status;
        memcpy(&status, answer.mtext, sizeof status);
        EXPECT_EQ(status, -1);
    }
    // exit 4 returning 1024 shows the daemon still serves requests after the refusals.
    EXPECT_EQ(client.cmdExec("exit 4"), 1024);
    EXPECT_TRUE(daemon->waitLine("refused: no terminating NUL", 5000)) << daemon->output();
    EXPECT_EQ(access("/tmp/cut", F_OK), -1);
}

TEST_F(CmdQueue, DaemonStartedAfterTheRequest)
{
#ifdef ZK_TARGET_EMULATED
    GTEST_SKIP() << "cmdStart's fexecve of a target program needs binfmt_misc";
#endif
    client.cmdInit("late");
    auto status = std::async(std::launch::async, [this] { return client.cmdExec("exit 5"); });
    // The request must already sit in the queue before cmdStart, so the daemon starts after it and
    // still answers 5 * 256.
    waitForMessages(client.cmdSend, 1);
    client.setDaemonPath(EXECHOST_PATH);
    ASSERT_EQ(client.cmdStart(), 0);
    EXPECT_EQ(status.get(), 5 * 256);
    EXPECT_EQ(client.cmdExec("exit 6"), 6 * 256);
}

TEST_F(CmdQueue, StartRefusesUninstalledCopies)
{
    client.cmdInit("ab");
    std::string copy = "cp " EXECHOST_PATH " /tmp/execHost && mkdir -p /qmx/bin && cp " EXECHOST_PATH
                       " /qmx/bin/gw && chmod 775 /qmx/bin/gw";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    // cmdStart returns -1 for a copy in /tmp, a copy at /qmx/bin/gw with mode 775, a missing file,
    // a bare name and an empty path. waitpid failing afterwards shows that no child was made.
    for (const char* path : {"/tmp/execHost", "/qmx/bin/gw", "/qmx/bin/missing", "execHost", ""}) {
        client.setDaemonPath(path);
        EXPECT_EQ(client.cmdStart(), -1) << path;
    }
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // no child was made
}

namespace {

// Answers the next request with a reply of the given bytes.
void answerWith(int sendQ, int respQ, const std::string& bytes)
{
    // Takes one request off the request queue and answers it with the given raw bytes as a
    // cmdReplyType message.
    ipcMsg m;
    msgrcv(sendQ, &m, sizeof m.mtext, 0, 0);
    m.mtype = ZkUtil::cmdReplyType;
    memcpy(m.mtext, bytes.data(), bytes.size());
    msgsnd(respQ, &m, bytes.size(), 0);
}

std::string bytesOf(int status)
{
    return std::string(reinterpret_cast<const char*>(&status), sizeof status);
}

} // namespace

TEST_F(CmdQueue, OnlyWholeRepliesAreStatus)
{
    client.cmdInit("ab");
    struct {
        std::string reply;
        int status;
    } const cases[] = {
        {bytesOf(768), 768}, {std::string(2, '\1'), -1}, {bytesOf(5) + "more", -1}, {"", -1},
        {std::string(2048, 'z'), -1},
    };
    for (const auto& c : cases) {
        std::thread peer(answerWith, client.cmdSend, client.cmdResp, c.reply);
        EXPECT_EQ(client.cmdExec("x"), c.status) << c.reply.size();
        peer.join();
    }
}

TEST_F(CmdQueue, StaleReplyIsNotTakenForTheNext)
{
    client.cmdInit("ab");
    ipcMsg stale;
    stale.mtype = ZkUtil::cmdReplyType;
    // Two replies are already waiting before any request. cmdExec must still return each request's
    // own status, 512 and then 256.
    for (int s : {99, 98}) {
        memcpy(stale.mtext, &s, sizeof s);
        ASSERT_EQ(msgsnd(client.cmdResp, &stale, sizeof s, 0), 0);
    }
    startDaemon("ab");
    EXPECT_EQ(client.cmdExec("exit 2"), 512);
    EXPECT_EQ(client.cmdExec("exit 1"), 256);
}

TEST_F(CmdQueue, OversizedRequestDoesNotStopTheDaemon)
{
    client.cmdInit("ab");
    struct {
        long mtype;
        char mtext[3000];
    } big;
    big.mtype = ZkUtil::cmdRequestType;
    memset(big.mtext, 'y', sizeof big.mtext);
    // The 3000-byte request is larger than ipcMsg's mtext. The daemon answers it with -1, keeps
    // serving (exit 4 gives 1024), and logs none of its bytes.
    ASSERT_EQ(msgsnd(client.cmdSend, &big, sizeof big.mtext, 0), 0);
    startDaemon("ab");
    ipcMsg answer;
    ASSERT_EQ(msgrcv(client.cmdResp, &answer, sizeof answer.mtext, 0, 0), 4);
    int status;
    memcpy(&status, answer.mtext, sizeof status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(client.cmdExec("exit 4"), 1024);
    EXPECT_TRUE(daemon->waitLine("MSG: exit 4", 5000));
    EXPECT_EQ(daemon->output().find("yyy"), std::string::npos);
}

TEST_F(CmdQueue, RemovedReplyQueueEndsTheWait)
{
    client.cmdInit("ab");
    auto status = std::async(std::launch::async, [this] { return client.cmdExec("exit 3"); });
    waitForMessages(client.cmdSend, 1);
    // Removing the reply queue while cmdExec waits on it must end that wait with -1.
    msgctl(client.cmdResp, IPC_RMID, nullptr);
    EXPECT_EQ(status.get(), -1);
}

TEST_F(CmdQueue, DaemonSurvivesRemovedQueues)
{
    startDaemon("ab");
    client.cmdInit("ab");
    ASSERT_EQ(client.cmdExec("true"), 0);
    msgctl(client.cmdSend, IPC_RMID, nullptr);
    msgctl(client.cmdResp, IPC_RMID, nullptr);
    // Both queues were removed. A new ZkUtil creates them again, and the daemon that is still
    // running answers on them.
    ZkUtil again;
    again.cmdInit("ab");
    EXPECT_EQ(again.cmdExec("exit 7"), 7 * 256);
}

TEST_F(CmdQueue, WrongArgumentCount)
{
    // One argument or three make the daemon print "arg error" and exit 1 without creating the
    // queue at 195.
    for (const auto& args : {std::vector<std::string>{EXECHOST_PATH},
                             std::vector<std::string>{EXECHOST_PATH, "ab", "cd"}}) {
        childProcess p(args);
        EXPECT_EQ(p.wait(5000), 1) << args.size();
        EXPECT_EQ(p.output(), "arg error\n");
    }
    EXPECT_EQ(msgget(195, 0), -1);
}
