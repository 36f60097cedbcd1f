#include "netNs.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>

namespace netNs {
namespace {

bool sh(const std::string& command)
{
    return system((command + " >/dev/null 2>&1").c_str()) == 0;
}

int resolverBinds = 0;

} // namespace

bool addEth0(const std::string& cidr, const std::string& broadcast, const std::string& gateway)
{
    removeEth0();
    bool ok = sh("ip link add eth0 type veth peer name eth0peer") &&
              sh("ip addr add " + cidr + " broadcast " + broadcast + " dev eth0") &&
              sh("ip link set eth0peer up") && sh("ip link set eth0 up");
    if (ok && !gateway.empty())
        ok = sh("ip route add default via " + gateway + " dev eth0");
    return ok;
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
