// The one program runner: results, arguments that reach the program as
// typed, where its streams go, what it does not inherit, and that nothing
// it started outlives its object.
#include "childProcess.h"
#include "scratchDir.h"

#include "core/platform/runProgram.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using words = std::vector<std::string>;

// The whole output of a started program, read to its end.
std::string readAll(int fd)
{
    // Collects text until read returns 0 at end of file or fails with an error other than EINTR;
    // an interrupted read is retried and adds nothing.
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            text.append(buf, size_t(n));
    return text;
}

// One expected outcome of run; name becomes the test's name through the instantiation's lambda.
struct resultCase {
    const char* name;
    words argv;
    int result;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const resultCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunResult : public testing::TestWithParam<resultCase> {};

} // namespace

TEST_P(RunResult, IsTheExitCodeTheSignalOrNotStarted)
{
    EXPECT_EQ(runProgram::run(GetParam().argv), GetParam().result);
}

// A signal death maps to 128 plus the signal, so the shell killing itself with SIGTERM gives 128 +
// 15 = 143; a program that cannot be started, including an empty name or no words at all, gives
// -1.
INSTANTIATE_TEST_SUITE_P(
    ends, RunResult,
    testing::Values(resultCase{"success", {"true"}, 0}, resultCase{"failure", {"false"}, 1},
                    resultCase{"code", {"sh", "-c", "exit 7"}, 7},
                    resultCase{"signal", {"sh", "-c", "kill -TERM $$"}, 128 + SIGTERM},
                    resultCase{"noSuchProgram", {"zk47-no-such-program"}, -1},
                    resultCase{"notAProgram", {"/"}, -1}, resultCase{"emptyName", {""}, -1},
                    resultCase{"noWords", {}, -1}),
    [](const testing::TestParamInfo<resultCase>& i) { return i.param.name; });

TEST(RunProgram, EveryArgumentReachesTheProgramAsTyped)
{
    scratchDir dir;
    // This file appears only if one of the words below is ever handed to a shell.
    const std::string marker = dir.at("shellRan");
    const words typed = {"two words", "$(touch " + marker + ")", "`touch " + marker + "`",
                         "; touch " + marker, "'", "\"", "*", "-n", "", "a\nb", "> out", "|", "$HOME"};
    // printf repeats the format for each word, ending each with a NUL byte, so empty words and
    // embedded newlines stay distinct in the output.
    words argv = {"printf", "%s\\0"};
    argv.insert(argv.end(), typed.begin(), typed.end());
    std::string out;
    ASSERT_EQ(runProgram::capture(argv, &out), 0);
    words seen;
    // Each NUL closes one word; two NULs in a row yield the empty word.
    for (size_t at = 0, end; (end = out.find('\0', at)) != std::string::npos; at = end + 1)
        seen.push_back(out.substr(at, end - at));
    EXPECT_EQ(seen, typed);
    EXPECT_NE(access(marker.c_str(), F_OK), 0) << "a shell ran a word";
}

TEST(RunProgram, DescribeQuotesWhatIsNotPlain)
{
    EXPECT_EQ(runProgram::describe({"ping", "-c", "4", "10.0.0.1"}), "ping -c 4 10.0.0.1");
    // A single quote is written as close quote, escaped quote, reopen; an empty word becomes '' so
    // it is not lost.
    EXPECT_EQ(runProgram::describe({"echo", "it's", "", "a b"}), "echo 'it'\\''s' '' 'a b'");
}

TEST(RunProgram, OutputIntoAFileWithOrWithoutErrors)
{
    scratchDir dir;
    const words argv = {"sh", "-c", "echo out; echo err >&2"};
    struct {
        mode_t mode;
        bool withErrors;
        const char* expected;
    } const cases[] = {{0600, false, "out\n"}, {0644, true, "out\nerr\n"}};
    // A known umask, restored after the loop, makes the checked mode depend only on what intoFile
    // was given.
    const mode_t mask = umask(022);
    for (const auto& c : cases) {
        const std::string file = dir.at("out");
        // Longer than either expected output, so a file that is not truncated fails the
        // comparison.
        writeFile(file, "an older and much longer content\n");
        runProgram::options o = runProgram::options::intoFile(file, c.mode, c.withErrors);
        o.errors = c.withErrors ? o.errors : runProgram::stream::null;
        EXPECT_EQ(runProgram::run(argv, o), 0);
        EXPECT_EQ(readFile(file), c.expected) << c.withErrors;
        // The second run must create the file anew, which is when the given mode is applied.
        unlink(file.c_str());
        EXPECT_EQ(runProgram::run(argv, o), 0);
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode);
    }
    umask(mask);
}

TEST(RunProgram, CaptureKeepsOutputOnlyAndReadsToTheEnd)
{
    std::string out;
    EXPECT_EQ(runProgram::capture({"sh", "-c", "echo out; echo err >&2"}, &out), 0);
    EXPECT_EQ(out, "out\n");
    // Far more than a pipe holds: the program still ends on its own.
    EXPECT_EQ(runProgram::capture({"head", "-c", "1000000", "/dev/zero"}, &out, 10), 0);
    EXPECT_EQ(out, std::string(10, '\0'));
    EXPECT_EQ(runProgram::capture({"zk47-no-such-program"}, &out), -1);
}

TEST(RunProgram, InputPipeFolderAndEnvironment)
{
    scratchDir dir;
    runProgram::options o;
    o.input = runProgram::stream::pipe;
    o.output = runProgram::stream::pipe;
    o.dir = dir.path();
    o.env = {"ZK_RUN_A=first", "HOME=/nowhere"};
    runProgram p;
    // The program prints its folder, the two variables and the number of bytes it read from its
    // input.
    ASSERT_TRUE(p.start({"sh", "-c", "pwd; echo \"$ZK_RUN_A $HOME\"; wc -c"}, o));
    const std::string data(200000, 'x');   // more than a pipe holds
    EXPECT_TRUE(p.writeAll(data.data(), data.size()));
    // wc only prints its count once its input ends; without this, readAll would block forever.
    p.closeInput();
    EXPECT_EQ(readAll(p.output()), dir.path() + "\nfirst /nowhere\n200000\n");
    EXPECT_EQ(p.wait(), 0);
}

TEST(RunProgram, WritingToAProgramThatStoppedReadingFailsQuietly)
{
    runProgram::options o;
    o.input = runProgram::stream::pipe;
    runProgram p;
    ASSERT_TRUE(p.start({"true"}, o));
    // Waiting for true to exit leaves the input pipe with no reader.
    ASSERT_TRUE(p.finished(60000));
    // Without care the SIGPIPE of this write would end the test program.
    const std::string data(100000, 'x');
    EXPECT_FALSE(p.writeAll(data.data(), data.size()));
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST(RunProgram, NoDescriptorIsInherited)
{
    // Not close-on-exec, the way a library may leave one open.
    const int fd = open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    // Descriptor 57 is left without close-on-exec; test -e exits 1 when the program cannot see it,
    // while descriptor 2 is still passed on.
    ASSERT_EQ(dup2(fd, 57), 57);
    close(fd);
    EXPECT_EQ(runProgram::run({"test", "-e", "/proc/self/fd/57"}), 1);
    EXPECT_EQ(runProgram::run({"test", "-e", "/proc/self/fd/2"}), 0);
    close(57);
}

TEST(RunProgram, SignalsStartAtTheirDefaults)
{
    // A shell started with a signal ignored can never be ended by it, and
    // one started with it blocked only sees it too late.
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &old);
    sigset_t term, oldMask;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &term, &oldMask);
    // If SIGINT stayed ignored or SIGTERM stayed blocked in the program, the shell would reach
    // exit 3.
    EXPECT_EQ(runProgram::run({"sh", "-c", "kill -INT $$; exit 3"}), 128 + SIGINT);
    EXPECT_EQ(runProgram::run({"sh", "-c", "kill -TERM $$; exit 3"}), 128 + SIGTERM);
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    sigaction(SIGINT, &old, nullptr);
}

TEST(RunProgram, FinishedWaitsOnlyAsLongAsAsked)
{
    runProgram p;
    ASSERT_TRUE(p.start({"sleep", "600"}, runProgram::options::quiet()));
    // With 0 the call only checks and returns at once.
    EXPECT_FALSE(p.finished(0));
    EXPECT_FALSE(p.finished(50));
    p.signal(SIGTERM);
    ASSERT_TRUE(p.finished(60000));
    EXPECT_EQ(p.status(), 128 + SIGTERM);
}

TEST(RunProgram, NothingOutlivesItsObject)
{
    // Orphans come to this process, so that their end can be seen.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const bool newGroup : {false, true}) {
        pid_t program = -1, left = -1;
        {
            runProgram::options o;
            o.output = runProgram::stream::pipe;
            o.newGroup = newGroup;
            runProgram p;
            // The shell prints the background sleep's pid, then becomes the foreground sleep, so
            // pid() names that sleep.
            ASSERT_TRUE(p.start({"sh", "-c", "sleep 600 & echo $!; exec sleep 600"}, o));
            program = p.pid();
            std::string line;
            char c;
            // One byte at a time, so nothing past the first line is taken from the pipe.
            while (read(p.output(), &c, 1) == 1 && c != '\n')
                line += c;
            left = atoi(line.c_str());
            ASSERT_GT(left, 0);
        }
        // Leaving the block destroyed p, which must have ended the program it started.
        EXPECT_TRUE(childProcess::ends(program, 1)) << newGroup;
        // Only a group of its own takes what the program left behind.
        EXPECT_EQ(childProcess::ends(left, newGroup ? 60000 : 0), newGroup);
        // Ends and reaps the background sleep in every case, so it does not carry over into the
        // next pass.
        kill(left, SIGKILL);
        EXPECT_TRUE(childProcess::ends(left, 60000));
        waitpid(left, nullptr, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}
