/*
 * Runs a program with its output forced onto a pipe, feeds that output byte by byte to the line
 * cutter, hands each finished line on and returns the program's wait result.
 */
#include "update/progressReader.h"

bool progressReader::start(const std::vector<std::string>& argv, runProgram::options o)
{
    o.output = runProgram::stream::pipe;
    return program.start(argv, o);
}

int progressReader::readAll(const std::function<void(const std::string&)>& line)
{
    char buf[4096];
    ssize_t n;
    while ((n = program.readOutput(buf, sizeof buf)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            if (cut.feed(buf[i]))
                line(cut.take());
    if (cut.finish())
        line(cut.take());
    return program.wait();
}
