// Runs a program from an argument vector, never through a shell: every
// argument reaches the program exactly as it is, whatever characters it
// holds, and none is ever taken for an option of a shell, a redirection or
// a command. argv[0] is looked up on PATH when it holds no '/'.
//
// The child starts with the default signal dispositions, no blocked
// signals and no open descriptor but its standard three. A program still
// running when its runProgram object goes is killed (with its group, when
// it was given one) and reaped.
//
// Every result is one number: the exit code (0 = success), 128 + the
// signal that ended the program, or -1 when it could not be started.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class runProgram {
public:
    // Where a standard stream of the program goes.
    enum class stream {
        null,      // /dev/null
        inherit,   // this program's own
        pipe,      // a pipe to or from this program: input() / output()
        file,      // output only: options::file
        joined,    // errors only: wherever the output goes (pipe and file
                   // given for errors mean the same)
    };

    struct options {
        stream input = stream::null;
        stream output = stream::inherit;
        stream errors = stream::inherit;
        std::string file;               // for stream::file: created or replaced
        mode_t fileMode = 0600;
        std::string dir;                // working folder, "" = unchanged
        std::vector<std::string> env;   // "NAME=value" added or replaced
        bool newGroup = false;          // a process group of its own, led by the program
        bool endWithParent = false;     // killed when the thread that started it ends

        // Output and errors discarded.
        static options quiet();
        // Output (and errors, when asked) into a file.
        static options intoFile(std::string path, mode_t mode = 0600, bool withErrors = false);
    };

    runProgram() = default;
    ~runProgram();
    runProgram(const runProgram&) = delete;
    runProgram& operator=(const runProgram&) = delete;

    // Starts the program; false when it could not be started (no such
    // program, no pipe, no process), with nothing left behind.
    bool start(const std::vector<std::string>& argv, const options& o);

    pid_t pid() const { return child; }
    int input() const { return inFd; }     // -1 unless stream::pipe
    int output() const { return outFd; }   // -1 unless stream::pipe
    void closeInput();
    // Reads what the program wrote next into buf (at most n bytes): the
    // count, 0 at the end of its output, -1 on an error.
    ssize_t readOutput(char* buf, size_t n);
    // Writes all bytes to the input; false when the program stopped
    // reading (that never ends this program with SIGPIPE).
    bool writeAll(const char* data, size_t n);

    // True once the program has ended, waiting for it at most timeoutMs
    // (-1: without limit); the result is then in status().
    bool finished(int timeoutMs = 0);
    int status() const { return result; }
    // Closes the input and waits for the end; the result.
    int wait();
    // A signal to the program while it runs.
    void signal(int sig);
    // A signal to its whole process group (newGroup), which may outlive
    // the program itself; without a group, to the program alone.
    void signalGroup(int sig);

    // Runs a program to its end; the result.
    static int run(const std::vector<std::string>& argv, const options& o);
    static int run(const std::vector<std::string>& argv);
    // The same with the standard output kept in *out (at most maxBytes,
    // though read to its end); errors discarded.
    static int capture(const std::vector<std::string>& argv, std::string* out, size_t maxBytes = 65536);
    // The invocation as one line for a diagnostic: the words joined by
    // blanks, each word that is not plain shown in single quotes.
    static std::string describe(const std::vector<std::string>& argv);

private:
    bool reap(int flags);

    pid_t child = -1;
    bool group = false;
    bool ended = false;
    int result = -1;
    int inFd = -1;
    int outFd = -1;
};
