// A program started by a test: stdin is a pipe, stdout and stderr are
// captured together by a reader thread so that the child never blocks on a
// full pipe. The program leads a process group of its own.
#pragma once

#include "core/platform/runProgram.h"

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
    // Kills the program and its process group and stops reading, also when
    // something the program left outside its group still holds the output.
    ~childProcess();
    childProcess(const childProcess&) = delete;
    childProcess& operator=(const childProcess&) = delete;

    bool waitLine(const std::string& needle, int timeoutMs);   // substring of the output
    std::string output();                   // everything captured so far
    void writeLine(const std::string& line); // to its stdin, newline added
    int wait(int timeoutMs);                // WEXITSTATUS, -1 on timeout, 128+sig if killed
    void signal(int sig);
    pid_t pid() const;
    bool running();

    // Waits until any process (not only a child of this one) has ended;
    // false when it still runs after timeoutMs.
    static bool ends(pid_t pid, int timeoutMs);

private:
    void readOutput();

    runProgram program;
    int stopFds[2] = {-1, -1};              // the destructor's word to the reader
    std::mutex lock;
    std::condition_variable grew;
    bool outputClosed = false;
    std::string captured;
    std::thread reader;
};
