// Attachment of the shared block: fresh, reused, restart bookkeeping and a
// block of the wrong size. Each case runs in its own IPC namespace.
#include "core/zk.h"
#include "sandboxTest.h"

#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>

namespace {

// Removes any segment already under shmKey before creating one of the asked size, since shmget
// with IPC_CREAT would otherwise reuse the old segment or fail on its size. The new block is
// zeroed so every field starts from a known value, as if an earlier run had left it.
SharedConfig* makeBlock(size_t size = shmSize)
{
    int old = shmget(shmKey, 0, 0);
    if (old >= 0)
        shmctl(old, IPC_RMID, nullptr);
    int id = shmget(shmKey, size, IPC_CREAT | 0660);
    EXPECT_GE(id, 0);
    auto* p = static_cast<SharedConfig*>(shmat(id, nullptr, 0));
    memset(p, 0, size);
    return p;
}

// Takes a plain function pointer, so only a lambda without captures converts to it, as in the
// tests' [] { initCf(); }.
std::string captureStdout(void (*fn)())
{
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(SharedBlock, FreshBlockIsZeroedAndReset)
{
    REQUIRE_SANDBOX();
    std::string out = captureStdout([] { initCf(); });
    EXPECT_EQ(out, "gui:fresh\n");
    // Besides the zeroing, a fresh block gets fader 101 and mgrRdy 0; the printed line marks which
    // path initCf took.
    EXPECT_EQ(cf->fader, 101);
    EXPECT_EQ(cf->mgrRdy, 0);
    struct shmid_ds ds;
    int id = shmget(shmKey, 0, 0);
    ASSERT_EQ(shmctl(id, IPC_STAT, &ds), 0);
    EXPECT_EQ(ds.shm_segsz, size_t(shmSize));
    EXPECT_EQ(ds.shm_perm.mode & 0777, 0660u) << "no access for others";
}

struct restartCase {
    const char* name;
    int pending;
    int expectAck, expectVu, expectAux, expectPending;
};

void PrintTo(const restartCase& c, std::ostream* os)
{
    *os << c.name;
}

class SharedBlockReuse : public testing::TestWithParam<restartCase> {};

TEST_P(SharedBlockReuse, KeepsSettingsAndDoesRestartBookkeeping)
{
    REQUIRE_SANDBOX();
    const restartCase& c = GetParam();
    SharedConfig* engine = makeBlock();
    engine->restartPending = c.pending;
    // 7, 8 and 9 are distinct, so a field that takes another field's value shows up.
    engine->restartAck = 7;
    engine->restartAux = 8;
    engine->vuEnable = 9;
    engine->fader = 55;
    engine->muted = 1;
    strcpy(engine->chanNames[3], "Left");
    strcpy(engine->autButtonNames[31], "Old");
    strcpy(engine->autButtonMacros[0], "Macro");
    strcpy(engine->format, "Dolby");
    // st is global login state, which initCf must clear when it reuses a block.
    st.loggedIn = 1;
    st.loginExpire = 12345;

    std::string out = captureStdout([] { initCf(); });
    EXPECT_EQ(out, "gui:reuse\n");
    EXPECT_EQ(cf->restartPending, c.expectPending);
    EXPECT_EQ(cf->restartAck, c.expectAck);
    EXPECT_EQ(cf->vuEnable, c.expectVu);
    EXPECT_EQ(cf->restartAux, c.expectAux);
    // fader goes back to 101 even on reuse, while muted and format keep what the block held.
    EXPECT_EQ(cf->fader, 101);
    EXPECT_EQ(cf->muted, 1);
    EXPECT_STREQ(cf->format, "Dolby");
    EXPECT_EQ(cf->chanNames[3][0], 0);
    EXPECT_STREQ(cf->chanNames[3] + 1, "eft") << "only the first byte is cleared";
    EXPECT_EQ(cf->autButtonNames[31][0], 0);
    EXPECT_EQ(cf->autButtonMacros[0][0], 0);
    EXPECT_EQ(st.loggedIn, 0);
    EXPECT_EQ(st.loginExpire, 0);
}

// With nothing pending, ack 7, vuEnable 9 and aux 8 survive. With 5 pending, ack becomes 1,
// vuEnable and aux drop to 0, and restartPending ends at 0 in both cases.
INSTANTIATE_TEST_SUITE_P(Restart, SharedBlockReuse,
    testing::Values(restartCase{"nonePending", 0, 7, 9, 8, 0}, restartCase{"pending", 5, 1, 0, 0, 0}),
    [](const testing::TestParamInfo<restartCase>& i) { return std::string(i.param.name); });

TEST(SharedBlock, BlockOfAnotherSizeEndsTheStart)
{
    REQUIRE_SANDBOX();
    // One size is smaller and one larger than shmSize; each must end the start.
    for (size_t size : {size_t(4096), size_t(shmSize) * 2}) {
        makeBlock(size);
        // EXPECT_EXIT runs initCf in a child process, so its exit(1) ends only that child and the
        // loop goes on.
        EXPECT_EXIT(initCf(), testing::ExitedWithCode(1), "zk47 shm Invalid argument") << size;
    }
}

TEST(SharedBlock, LayoutEdges)
{
    // The compile-time checks hold the map's offsets and size; these are
    // the bytes that a wrong type of field would read wrongly.
    SharedConfig* block = new SharedConfig{};
    auto* bytes = reinterpret_cast<uint8_t*>(block);
    // These bytes must read as low word 1 and high word 2, that is (2 << 32) | 1 = 8589934593, as
    // on a little-endian host.
    const uint8_t word[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    memcpy(bytes + 89624, word, 8);
    EXPECT_EQ(block->aes67PtpOffset, (int64_t(2) << 32) | 1);
    // 16656 + 160 + 28 = 16844 is where the test puts boards[2].hwRevision: base, plus two strides
    // of 80, plus 28.
    bytes[16656 + 2 * 80 + 28] = 3;
    EXPECT_EQ(block->boards[2].hwRevision, 3);
    delete block;
}
