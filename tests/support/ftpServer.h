// A real FTP server for update tests: pyftpdlib on 127.0.0.1 port 21 in the
// test's own network namespace, one user "zk47" whose login directory is a
// scratch folder of the test. Stopped with the object.
#pragma once

#include "childProcess.h"

#include <memory>
#include <string>

class ftpServer {
public:
    // Serves dir to user zk47 with the password; waits until it listens.
    // dotSlash: NLST answers "./name" as some servers do.
    ftpServer(const std::string& dir, const std::string& password, bool dotSlash = false);
    ~ftpServer();

    bool ready() const { return up; }
    const std::string& dir() const { return root; }
    // Everything the server printed (its command log).
    std::string output();

private:
    std::string root;
    std::unique_ptr<childProcess> child;
    bool up = false;
};
