// One program run from an argument vector, never through a shell: every
// argument reaches the program as it is. Its standard output (with
// standard error joined, when asked) can be read through a pipe and its
// standard input written through one. The child is reaped by wait() or,
// failing that, killed and reaped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class childRun {
public:
    struct options {
        bool readOutput = false;    // pipe from standard output
        bool joinErrors = false;    // standard error into that pipe
        bool writeInput = false;    // pipe to standard input
        std::string dir;            // working folder, "" = unchanged
        std::vector<std::string> env;   // "NAME=value" added or replaced
    };

    childRun() = default;
    ~childRun();
    childRun(const childRun&) = delete;
    childRun& operator=(const childRun&) = delete;

    // Starts argv[0] (looked up in PATH). False when it could not be
    // started at all (no fork, no such program).
    bool start(const std::vector<std::string>& argv, const options& o);
    bool start(const std::vector<std::string>& argv) { return start(argv, options{}); }

    int output() const { return outFd; }
    int input() const { return inFd; }
    void closeInput();
    // Reads one byte of the output; false at its end.
    bool readByte(char* c);
    // Writes all bytes to the input; false when the program stopped reading.
    bool writeAll(const char* data, size_t n);

    // Waits for the end; the raw wait status, or -1 when it cannot be had.
    int wait();
    pid_t pid() const { return child; }

    // Runs a program to its end with nothing piped; its raw wait status,
    // -1 when it could not be started.
    static int run(const std::vector<std::string>& argv);
    // True for a normal exit with code 0.
    static bool succeeded(int status);

private:
    pid_t child = -1;
    int outFd = -1;
    int inFd = -1;
};
