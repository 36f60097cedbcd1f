// A fresh folder under /tmp for one test, removed with the object, and
// whole-file reads and writes.
#pragma once

#include <string>

class scratchDir {
public:
    scratchDir();
    ~scratchDir();
    scratchDir(const scratchDir&) = delete;
    scratchDir& operator=(const scratchDir&) = delete;

    const std::string& path() const { return dir; }
    std::string at(const std::string& name) const { return dir + "/" + name; }

private:
    std::string dir;
};

// The whole file, "" when it cannot be read.
std::string readFile(const std::string& path);

void writeFile(const std::string& path, const std::string& data);
