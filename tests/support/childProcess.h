// A program started by a test: stdin is a pipe, stdout and stderr are
// captured together by a reader thread so that the child never blocks on a
// full pipe.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class childProcess {
public:
    // Starts argv[0] with argv, extra environment entries "NAME=value" added
    // (an entry replaces one of the same name).
    explicit childProcess(std::vector<std::string> argv, std::vector<std::string> env = {});
    ~childProcess();                        // SIGKILL and reap if still running
    childProcess(const childProcess&) = delete;
    childProcess& operator=(const childProcess&) = delete;

    bool waitLine(const std::string& needle, int timeoutMs);   // substring of the output
    std::string output();                   // everything captured so far
    void writeLine(const std::string& line); // to its stdin, newline added
    int wait(int timeoutMs);                // WEXITSTATUS, -1 on timeout, 128+sig if killed
    void signal(int sig);
    pid_t pid() const;
    bool running();

private:
    void readOutput();
    bool reap(int options);

    pid_t child = -1;
    int inFd = -1;
    int outFd = -1;
    int status = -1;                        // once reaped
    std::mutex lock;
    std::condition_variable grew;
    bool outputClosed = false;
    std::string captured;
    std::thread reader;
};
