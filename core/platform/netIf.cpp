/*
 * Asks the kernel about network interfaces through ioctl requests on a short-lived socket, one per
 * call and closed before it returns; the default gateway comes from the text that route -n prints,
 * and the name servers from the resolver file. The calls share no state, and each failure becomes
 * an empty string, a flag, an errno or a return code.
 */
#include "core/platform/netIf.h"

#include "core/platform/runProgram.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <syslog.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

std::string netIf::ipv4(const char* ifName)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        syslog(LOG_ERR, "myIp failed socket %s", strerror(errno));
        return "";
    }
    // The request is zeroed first, so the name copied with at most IFNAMSIZ - 1 bytes stays
    // terminated.
    ifreq ifr = {};
    ifr.ifr_addr.sa_family = AF_INET;
    strncpy(ifr.ifr_name, ifName, IFNAMSIZ - 1);
    std::string addr;
    if (ioctl(fd, SIOCGIFADDR, &ifr) == 0) {
        char text[INET_ADDRSTRLEN];
        const auto* sin = reinterpret_cast<const sockaddr_in*>(&ifr.ifr_addr);
        // INET_ADDRSTRLEN fits the longest dotted form, 15 characters and the terminator; when
        // conversion fails, addr stays empty.
        if (inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text))
            addr = text;
    }
    close(fd);
    return addr;
}

std::string netIf::mac(const char* ifName)
{
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        perror("getMyMac: socket");
        return "";
    }
    ifreq ifr = {};
    strncpy(ifr.ifr_name, ifName, IFNAMSIZ - 1);
    std::string text;
    if (ioctl(fd, SIOCGIFHWADDR, &ifr) == 0) {
        const auto* a = reinterpret_cast<const unsigned char*>(ifr.ifr_hwaddr.sa_data);
        // Seventeen characters for six two-digit groups and five colons, plus the terminator.
        char buf[18];
        snprintf(buf, sizeof buf, "%02X:%02X:%02X:%02X:%02X:%02X", a[0], a[1], a[2], a[3], a[4],
                 a[5]);
        text = buf;
    } else {
        // The message ends in a line break and the system's text follows.
        perror("getMyMac ioctl\n");
    }
    close(fd);
    return text;
}

netIf::state netIf::ifState(const char* ifName)
{
    state s;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        s.socketError = errno;
        return s;
    }
    // One fresh request for each query.
    auto query = [&](unsigned long request, ifreq* ifr) {
        *ifr = {};
        // The previous answer fills the same union, so family and name are written again before
        // each ioctl.
        ifr->ifr_addr.sa_family = AF_INET;
        strncpy(ifr->ifr_name, ifName, IFNAMSIZ - 1);
        return ioctl(fd, request, ifr) == 0;
    };
    auto dotted = [](const sockaddr& a) {
        // Starts empty, so a failed conversion gives an empty string.
        char text[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&a)->sin_addr, text, sizeof text);
        return std::string(text);
    };
    ifreq ifr;
    if ((s.haveAddr = query(SIOCGIFADDR, &ifr)))
        s.addr = dotted(ifr.ifr_addr);
    if ((s.haveMask = query(SIOCGIFNETMASK, &ifr)))
        s.mask = dotted(ifr.ifr_netmask);
    if ((s.haveBroadcast = query(SIOCGIFBRDADDR, &ifr)))
        s.broadcast = dotted(ifr.ifr_broadaddr);
    // errno is read right after the failing ioctl, before close can change it.
    if (query(SIOCGIFFLAGS, &ifr))
        s.running = (ifr.ifr_flags & IFF_RUNNING) != 0;
    else
        s.flagsError = errno;
    close(fd);
    return s;
}

int netIf::defaultGateway(std::string* gateway)
{
    std::string table;
    if (runProgram::capture({"route", "-n"}, &table) < 0)
        return -1;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 7, "0.0.0.0") != 0)
            continue;
        std::istringstream words(line);
        std::string destination;
        words >> destination >> *gateway;
        return 0;
    }
    return 1;
}

bool netIf::nameServers(std::vector<std::string>* servers)
{
    // Cleared first, so an unreadable file also leaves an empty list.
    servers->clear();
    std::ifstream in(resolverFile);
    if (!in)
        return false;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("nameserver");
        if (at == std::string::npos)
            continue;
        const size_t word = line.find("nameserver ");
        if (word != std::string::npos)
            line.erase(word, 11);
        servers->push_back(line);
    }
    return true;
}
