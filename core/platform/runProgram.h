// Runs a program from an argument vector, without a shell: no argument is
// ever taken for an option of a shell, a redirection or a command, however
// it was typed. The caller waits until the program ends.
#pragma once

#include <string>
#include <vector>

namespace runProgram {

// Runs argv[0] (looked up on PATH) with its standard output and standard
// error written to outPath (replaced; null: discarded) and no input.
// Returns 0 when it exits with status 0, a positive value when it exits
// with another status (the status) or is ended by a signal (128 + the
// signal), -1 when it could not be started.
int run(const std::vector<std::string>& argv, const char* outPath = nullptr);

// The same, with its standard output kept in *out (at most maxBytes);
// standard error is discarded.
int capture(const std::vector<std::string>& argv, std::string* out, size_t maxBytes = 65536);

// The invocation as one line for a diagnostic: the words joined by blanks,
// each word that is not plain shown in single quotes.
std::string describe(const std::vector<std::string>& argv);

} // namespace runProgram
