// The engine notice queue, read back as the engine reads it.
#include "core/ipcMsg.h"
#include "core/zkIpc.h"
#include "sandboxTest.h"

#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <string>

namespace {

struct received {
    long type;
    ssize_t size;
    std::string text;
};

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
    EXPECT_EQ(ds.msg_perm.mode & 0777, 0660u);

    const std::string big(3000, 'n');
    const std::string texts[] = {"^SSMODE", "", big, "_MUTED 0", std::string("^A\0^B", 5)};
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

TEST(NoticeQueue, ReusesTheEnginesQueueAndReportsARemovedOne)
{
    REQUIRE_SANDBOX();
    int engineQ = msgget(zkIpc::queueKey, IPC_CREAT | 0660);
    ASSERT_GE(engineQ, 0);
    zkIpc ipc;
    EXPECT_EQ(ipc.send("^POWER 1"), 0);
    EXPECT_EQ(take(engineQ).text, std::string("^POWER 1", 9));

    ASSERT_EQ(msgctl(engineQ, IPC_RMID, nullptr), 0);
    EXPECT_EQ(ipc.send("^POWER 0"), -1);
}
