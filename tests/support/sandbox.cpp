/*
 * Puts the test process into fresh IPC, network and mount namespaces, hides the private
 * directories under empty tmpfs mounts and brings loopback up. enter() keeps an order: it makes
 * the mount points in the host's view, splits off the namespaces and makes mount events private.
 * It then opens the working folders by handle, lays tmpfs over the private directories and binds
 * those handles back at their own paths. A file-scope flag turns a second call into a no-op, and
 * active() reports that flag.
 */
#include "sandbox.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sandbox {
namespace {

bool entered = false;
const char* const privateDirs[] = {"/tmp", "/rwm", "/qmx", "/var/log"};

// Appends the text for the current errno; a caller with no failing system call sets errno first,
// as the root check does.
bool fail(std::string* why, const std::string& what)
{
    if (why)
        *why = what + ": " + strerror(errno);
    return false;
}

// Matches whole path components only: "/tmp" and "/tmp/x" match, "/tmpx" does not.
bool underPrivateDir(const std::string& path)
{
    for (const char* dir : privateDirs) {
        size_t n = strlen(dir);
        if (path.compare(0, n, dir) == 0 && (path.size() == n || path[n] == '/'))
            return true;
    }
    return false;
}

// Creates each prefix that ends at a slash, then the whole path: "/tmp/a/b" makes "/tmp", "/tmp/a"
// and "/tmp/a/b"; a folder that already exists is accepted.
bool mkdirs(const std::string& path)
{
    for (size_t pos = 1; pos != std::string::npos; ) {
        pos = path.find('/', pos + 1);
        std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool loopbackUp()
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    ifreq ifr = {};
    strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
    // Reads the flags first, so that setting UP and RUNNING keeps the others.
    ifr.ifr_flags |= IFF_UP | IFF_RUNNING;
    ok = ok && ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
    close(fd);
    return ok;
}

// The folders a test works from (its build and source folders) stay
// visible at their own path even when they lie under a hidden directory.
struct keptDir {
    std::string path;
    int fd;
};

std::vector<keptDir> keepDirs()
{
    std::vector<keptDir> kept;
    char cwd[PATH_MAX];
    std::vector<std::string> paths;
    if (getcwd(cwd, sizeof cwd))
        paths.push_back(cwd);
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        std::string dir(exe);
        paths.push_back(dir.substr(0, dir.rfind('/')));
    }
#ifdef ZK_SOURCE_DIR
    paths.push_back(ZK_SOURCE_DIR);
#endif
#ifdef ZK_BINARY_DIR
    paths.push_back(ZK_BINARY_DIR);
#endif
    for (const auto& p : paths) {
        if (!underPrivateDir(p))
            continue;
        // An O_PATH handle still names the original directory after tmpfs covers its path.
        int fd = open(p.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            kept.push_back({p, fd});
    }
    return kept;
}

} // namespace

bool enter(std::string* why)
{
    if (entered)
        return true;
    int flags = CLONE_NEWIPC | CLONE_NEWNET | CLONE_NEWNS;
    if (geteuid() != 0) {
        errno = EPERM;
        return fail(why, "the sandbox needs root");
    }
    for (const char* dir : privateDirs)
        if (mkdir(dir, 0755) != 0 && errno != EEXIST)
            return fail(why, std::string("mkdir ") + dir);
    if (unshare(flags) != 0)
        return fail(why, "unshare");
    // Without private propagation, the tmpfs mounts below would reach the host's mount table.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return fail(why, "mount private");
    // Opened inside the new namespace, so that they can be bound back.
    std::vector<keptDir> kept = keepDirs();
    for (const char* dir : privateDirs)
        if (mount("tmpfs", dir, "tmpfs", 0, "mode=1777") != 0)
            return fail(why, std::string("tmpfs ") + dir);
    for (const auto& k : kept) {
        std::string src = "/proc/self/fd/" + std::to_string(k.fd);
        // The mount point has to be made again on the empty tmpfs before the handle is bound over
        // it.
        if (!mkdirs(k.path) || mount(src.c_str(), k.path.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
            return fail(why, "keep " + k.path);
        close(k.fd);
    }
    if (!loopbackUp())
        return fail(why, "loopback up");
    entered = true;
    return true;
}

bool active()
{
    return entered;
}

} // namespace sandbox
