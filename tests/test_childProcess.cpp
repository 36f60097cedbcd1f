// The tests' own program starter: whatever the program leaves behind, its
// object is gone within a bounded time, so that a test that finds
// something left running fails with its own message instead of hanging.
#include "childProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

namespace {

struct leftCase {
    const char* name;
    const char* script;   // prints "left <pid>" for what stays behind
    bool leftDies;        // killed with the program's group
};

void PrintTo(const leftCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChildProcessEnd : public testing::TestWithParam<leftCase> {};

} // namespace

TEST_P(ChildProcessEnd, IsBoundedWhatEverHoldsItsOutput)
{
    const leftCase& c = GetParam();
    // Orphans come to this process, so that their end can be seen.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    auto child = std::make_unique<childProcess>(std::vector<std::string>{"/bin/bash", "-c", c.script});
    ASSERT_TRUE(child->waitLine("\n", 60000)) << child->output();
    const std::string out = child->output();
    const pid_t left = atoi(out.c_str() + out.find(' ') + 1);
    ASSERT_GT(left, 0) << out;

    std::promise<void> gone;
    std::future<void> done = gone.get_future();
    std::thread destroy([&] {
        child.reset();
        gone.set_value();
    });
    const bool bounded = done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    EXPECT_TRUE(bounded) << "the object still waits for the output to end";
    EXPECT_EQ(childProcess::ends(left, bounded && c.leftDies ? 60000 : 0), c.leftDies);
    kill(left, SIGKILL);   // also what unblocks a hanging destructor
    destroy.join();
    EXPECT_TRUE(childProcess::ends(left, 60000));
    waitpid(left, nullptr, 0);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

INSTANTIATE_TEST_SUITE_P(
    leftBehind, ChildProcessEnd,
    testing::Values(
        // A job in the program's own group, the program ended or running.
        leftCase{"inGroupProgramEnded", "sleep 600 & echo \"left $!\"; exit 0", true},
        leftCase{"inGroupProgramRuns", "sleep 600 & echo \"left $!\"; wait", true},
        // A job in a group of its own (job control on, as the run script
        // does): no signal to the program's group reaches it.
        leftCase{"ownGroupProgramEnded", "set -m; sleep 600 & echo \"left $!\"; exit 0", false},
        leftCase{"ownGroupProgramRuns", "set -m; sleep 600 & echo \"left $!\"; wait", false}),
    [](const testing::TestParamInfo<leftCase>& i) { return i.param.name; });

TEST(ChildProcess, OutputExitAndInput)
{
    childProcess cat({"/bin/sh", "-c", "read line; echo \"got $line\"; echo err >&2; exit 3"},
                     {"ZK_UNUSED=1"});
    cat.writeLine("hello");
    EXPECT_EQ(cat.wait(60000), 3);
    EXPECT_EQ(cat.output(), "got hello\nerr\n");
    EXPECT_FALSE(cat.running());
}
