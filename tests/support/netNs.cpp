#include "netNs.h"

#include "pollFor.h"

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace netNs {
namespace {

bool sh(const std::string& command)
{
    return system((command + " >/dev/null 2>&1").c_str()) == 0;
}

int resolverBinds = 0;

// The interface's running flag as a reader of its flags sees it.
bool running(const char* name)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq ifr = {};
    strncpy(ifr.ifr_name, name, IFNAMSIZ - 1);
    const bool ok = ioctl(fd, SIOCGIFFLAGS, &ifr) == 0 && (ifr.ifr_flags & IFF_RUNNING);
    close(fd);
    return ok;
}

} // namespace

bool addEth0(const std::string& cidr, const std::string& broadcast, const std::string& gateway)
{
    removeEth0();
    bool ok = sh("ip link add eth0 type veth peer name eth0peer") &&
              sh("ip addr add " + cidr + " broadcast " + broadcast + " dev eth0") &&
              sh("ip link set eth0peer up") && sh("ip link set eth0 up");
    if (ok && !gateway.empty())
        ok = sh("ip route add default via " + gateway + " dev eth0");
    // "ip link set up" returns before the link is running: the kernel
    // turns the carrier into the running flag in work of its own, which a
    // busy machine runs late (a hundred milliseconds and more). Both ends,
    // so that what goes out of eth0 also reaches its peer.
    return ok && pollFor([] { return running("eth0") && running("eth0peer"); }, 30000);
}

bool removeEth0()
{
    sh("ip link del eth0");
    return !sh("ip link show eth0");
}

bool resolver(const std::vector<std::string>& servers)
{
    const std::string file = "/tmp/netNs.resolv." + std::to_string(resolverBinds);
    {
        std::ofstream out(file);
        out << "# written by the test\nsearch example.test\n";
        for (const std::string& s : servers)
            out << "nameserver " << s << "\n";
        if (!out)
            return false;
    }
    // Binds stack; the newest is what a reader sees.
    if (mount(file.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
        return false;
    ++resolverBinds;
    return true;
}

bool recordingTool(const std::string& path, const std::string& log)
{
    const std::string dir = path.substr(0, path.rfind('/'));
    sh("mkdir -p " + dir);
    {
        std::ofstream out(path);
        out << "#!/bin/sh\necho \"run $*\" >> " << log << "\n";
        if (!out)
            return false;
    }
    return chmod(path.c_str(), 0755) == 0;
}

std::vector<std::string> lines(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace netNs
