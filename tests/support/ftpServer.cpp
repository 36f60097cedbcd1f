#include "ftpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// The server script; the password comes on standard input, never on the
// command line.
const char* const script = R"(
import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
from pyftpdlib.filesystems import AbstractedFS
if sys.argv[2] == "dotslash":
    class dotSlashFS(AbstractedFS):
        def listdir(self, path):
            return ["./" + n for n in AbstractedFS.listdir(self, path)]
    FTPHandler.abstracted_fs = dotSlashFS
password = sys.stdin.readline().rstrip("\n")
auth = DummyAuthorizer()
auth.add_user("zk47", password, sys.argv[1], perm="elr")
FTPHandler.authorizer = auth
FTPHandler.passive_ports = range(30000, 30100)
logging.basicConfig(level=logging.INFO, stream=sys.stdout)
server = FTPServer(("127.0.0.1", 21), FTPHandler)
print("ftp listening", flush=True)
server.serve_forever()
)";

// Makes one connection attempt to the loopback FTP port; true when it is accepted.
bool accepting()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(21);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

} // namespace

ftpServer::ftpServer(const std::string& dir, const std::string& password, bool dotSlash) : root(dir)
{
    child = std::make_unique<childProcess>(std::vector<std::string>{
        "/usr/bin/python3", "-u", "-c", script, dir, dotSlash ? "dotslash" : "bare"});
    // The script reads this line before it starts listening, so it must be written before the
    // wait.
    child->writeLine(password);
    // If the line does not come within 20 seconds, up stays false and ready() reports that.
    if (!child->waitLine("ftp listening", 20000))
        return;
    // Makes up to 2000 attempts 10 ms apart, which is about 20 seconds of sleeping at most.
    for (int i = 0; i < 2000 && !up; ++i) {
        up = accepting();
        if (!up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ftpServer::~ftpServer() = default;

std::string ftpServer::output()
{
    // Empty when there is no child.
    return child ? child->output() : std::string();
}
