// A program whose output is shown while it runs: the installer and the
// downloads of the update screen. Its output is cut into lines as they
// come, each handed to the screen, and its end status is returned.
#pragma once

#include "core/platform/runProgram.h"
#include "update/updProtocol.h"

#include <functional>
#include <string>
#include <vector>

class progressReader {
public:
    explicit progressReader(updProtocol::lineCutter::style how) : cut(how) {}

    // Starts the program with its output on a pipe (errors as `o` says);
    // false when it could not be started.
    bool start(const std::vector<std::string>& argv, runProgram::options o);
    // Hands each line to `line` until the program closes its output, then
    // waits for its end: runProgram's result.
    int readAll(const std::function<void(const std::string&)>& line);

private:
    runProgram program;
    updProtocol::lineCutter cut;
};
