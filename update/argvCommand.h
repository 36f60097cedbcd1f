// One program run to its end from an argument vector, never through a
// shell: every argument reaches the program exactly as it is, whatever
// characters it holds. The program is looked up in PATH.
#pragma once

#include <string>
#include <vector>

namespace argvCommand {

struct options {
    std::string outFile;   // standard output into this file (created 0600); "" = inherited
    bool quiet = false;    // standard output and error to /dev/null (outFile wins for output)
};

// The program's exit code (0 = success), 128 + the signal when a signal
// ended it, or -1 when it could not be started.
int run(const std::vector<std::string>& argv, const options& o);
inline int run(const std::vector<std::string>& argv) { return run(argv, options{}); }

} // namespace argvCommand
