// The engine notice queue, read back as the engine reads it.
#include "core/ipcMsg.h"
#include "core/zkIpc.h"
#include "sandboxTest.h"

#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// size is msgrcv's byte count, or -1 when nothing was waiting; text keeps any NUL that was
// received.
struct received {
    long type;
    ssize_t size;
    std::string text;
};

// msgtyp 0 takes the oldest message of any type, and IPC_NOWAIT returns -1 at once on an empty
// queue. m is zeroed so type is 0 when nothing arrived.
received take(int q)
{
    ipcMsg m = {};
    ssize_t n = msgrcv(q, &m, sizeof m.mtext, 0, IPC_NOWAIT);
    return {m.mtype, n, n > 0 ? std::string(m.mtext, size_t(n)) : std::string()};
}

} // namespace

TEST(NoticeQueue, TextsArriveInOrderAsTypeOneCutTo2047)
{
    REQUIRE_SANDBOX();
    zkIpc ipc;
    int q = msgget(zkIpc::queueKey, 0);
    ASSERT_GE(q, 0);

    struct msqid_ds ds;
    ASSERT_EQ(msgctl(q, IPC_STAT, &ds), 0);
    // zkIpc ipc is constructed before msgget without IPC_CREAT, so the queue exists because of it,
    // and its permission bits are 0660.
    EXPECT_EQ(ds.msg_perm.mode & 0777, 0660u);

    const std::string big(3000, 'n');
    const std::string texts[] = {"^SSMODE", "", big, "_MUTED 0", std::string("^A\0^B", 5)};
    // What arrives for each sent text: the 3000-character text is cut to 2047 bytes, and the text
    // with an embedded NUL stops at it, giving "^A". Each is received as that text plus one NUL,
    // so an empty text arrives as 1 byte and the cut one as 2048.
    const std::string carried[] = {"^SSMODE", "", big.substr(0, 2047), "_MUTED 0", "^A"};
    for (const auto& t : texts)
        EXPECT_EQ(ipc.send(t), 0);
    for (const auto& want : carried) {
        received r = take(q);
        EXPECT_EQ(r.type, 1);
        ASSERT_EQ(r.size, ssize_t(want.size() + 1)) << "text and its NUL";
        EXPECT_EQ(r.text, want + std::string(1, '\0'));
    }
    EXPECT_EQ(take(q).size, -1) << "nothing more";
}

TEST(NoticeQueue, ReusesTheEnginesQueueAndFindsAReplacedOne)
{
    REQUIRE_SANDBOX();
    int engineQ = msgget(zkIpc::queueKey, IPC_CREAT | 0660);
    ASSERT_GE(engineQ, 0);
    zkIpc ipc;
    EXPECT_EQ(ipc.send("^POWER 1"), 0);
    // A queue made beforehand with the key is the one the notices reach.
    EXPECT_EQ(take(engineQ).text, std::string("^POWER 1", 9));

    // The engine removes the queue and makes it again, or not yet: either
    // way the next notice lands on the queue that now has the key.
    ASSERT_EQ(msgctl(engineQ, IPC_RMID, nullptr), 0);
    int replaced = msgget(zkIpc::queueKey, IPC_CREAT | 0660);
    ASSERT_GE(replaced, 0);
    EXPECT_EQ(ipc.send("^POWER 0"), 0);
    EXPECT_EQ(take(replaced).text, std::string("^POWER 0", 9));

    ASSERT_EQ(msgctl(replaced, IPC_RMID, nullptr), 0);
    // With no queue under the key, a send creates one, and msgget without IPC_CREAT then finds it
    // holding the notice.
    EXPECT_EQ(ipc.send("^SSMODE"), 0);
    int made = msgget(zkIpc::queueKey, 0);
    ASSERT_GE(made, 0);
    EXPECT_EQ(take(made).text, std::string("^SSMODE", 8));
}

namespace {

// A queue with room for only a few notices, as when the engine stops
// reading.
int smallQueue()
{
    int q = msgget(zkIpc::queueKey, IPC_CREAT | 0660);
    msqid_ds ds;
    if (q < 0 || msgctl(q, IPC_STAT, &ds) != 0)
        return -1;
    // 64 bytes hold only a few notices of about ten bytes each, so later sends cannot go straight
    // onto the queue.
    ds.msg_qbytes = 64;
    return msgctl(q, IPC_SET, &ds) == 0 ? q : -1;
}

// Reads n notices as the engine would, waiting for each.
std::vector<std::string> drain(int q, size_t n)
{
    std::vector<std::string> got;
    // The 20 s limit ends the wait if notices never come; the caller then sees fewer than n.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.size() < n && std::chrono::steady_clock::now() < end) {
        received r = take(q);
        if (r.size > 0)
            got.push_back(std::string(r.text.c_str()));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
}

} // namespace

TEST(NoticeQueue, AFullQueueNeverBlocksAndNoticesFollowInOrder)
{
    REQUIRE_SANDBOX();
    int q = smallQueue();
    ASSERT_GE(q, 0);
    zkIpc ipc;
    std::vector<std::string> sent;
    auto start = std::chrono::steady_clock::now();
    // Every send returns 0 at once even though most do not fit. The extra ones wait inside ipc,
    // and drain then receives all 200 with no further send, so zkIpc moves them to the queue
    // itself.
    for (int i = 0; i < 200; ++i) {
        sent.push_back("^FADER " + std::to_string(i));
        ASSERT_EQ(ipc.send(sent.back()), 0) << i;
    }
    auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_LT(spent, std::chrono::milliseconds(500)) << "a send waited for the queue";
    EXPECT_GT(ipc.waiting(), 0u);

    // The engine reads again: everything arrives, in the order sent.
    EXPECT_EQ(drain(q, sent.size()), sent);
    EXPECT_EQ(take(q).size, -1) << "nothing more";
    EXPECT_EQ(ipc.waiting(), 0u);
}

TEST(NoticeQueue, AnOverflowIsReportedAndKeepsTheOrderOfWhatWaits)
{
    REQUIRE_SANDBOX();
    int q = smallQueue();
    ASSERT_GE(q, 0);
    zkIpc ipc;
    std::vector<std::string> kept;
    testing::internal::CaptureStdout();
    int dropped = 0;
    // Beyond zkIpc::maxWaiting waiting notices, send returns nonzero and prints a line to stdout
    // naming the dropped notice. The notices it did accept still arrive in the order sent.
    for (size_t i = 0; i < zkIpc::maxWaiting + 50; ++i) {
        std::string t = "^N " + std::to_string(i);
        if (ipc.send(t) == 0)
            kept.push_back(t);
        else
            ++dropped;
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_GE(dropped, 1);
    EXPECT_NE(out.find("notices wait for the engine, ^N dropped"), std::string::npos) << out;
    EXPECT_EQ(drain(q, kept.size()), kept);
    // Room again: sending goes on as before.
    EXPECT_EQ(ipc.send("^AFTER"), 0);
    EXPECT_EQ(drain(q, 1), std::vector<std::string>{"^AFTER"});
}

TEST(NoticeQueue, WaitingNoticesGoToAReplacedQueue)
{
    REQUIRE_SANDBOX();
    int q = smallQueue();
    ASSERT_GE(q, 0);
    zkIpc ipc;
    std::vector<std::string> sent;
    for (int i = 0; i < 30; ++i) {
        sent.push_back("^E" + std::to_string(i));
        ASSERT_EQ(ipc.send(sent.back()), 0);
    }
    ASSERT_GT(ipc.waiting(), 0u);
    // What the old queue held is gone with it; the rest follows on the new one.
    msqid_ds ds;
    ASSERT_EQ(msgctl(q, IPC_STAT, &ds), 0);
    // The messages the old queue held are counted before it is removed, and they are lost with it.
    // The waiting notices follow them, so what the new queue receives is sent minus its first lost
    // entries, in order.
    size_t lost = ds.msg_qnum;
    ASSERT_EQ(msgctl(q, IPC_RMID, nullptr), 0);
    int replaced = msgget(zkIpc::queueKey, IPC_CREAT | 0660);
    ASSERT_GE(replaced, 0);
    std::vector<std::string> rest(sent.begin() + long(lost), sent.end());
    EXPECT_EQ(drain(replaced, rest.size()), rest);
}
