#include "core/platform/netIf.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <syslog.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

std::string netIf::ipv4(const char* ifName)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        syslog(LOG_ERR, "myIp failed socket %s", strerror(errno));
        return "";
    }
    ifreq ifr = {};
    ifr.ifr_addr.sa_family = AF_INET;
    strncpy(ifr.ifr_name, ifName, IFNAMSIZ - 1);
    std::string addr;
    if (ioctl(fd, SIOCGIFADDR, &ifr) == 0) {
        char text[INET_ADDRSTRLEN];
        const auto* sin = reinterpret_cast<const sockaddr_in*>(&ifr.ifr_addr);
        if (inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text))
            addr = text;
    }
    close(fd);
    return addr;
}
