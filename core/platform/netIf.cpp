#include "core/platform/netIf.h"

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

std::string netIf::mac(const char* ifName)
{
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        syslog(LOG_ERR, "getMyMac failed socket %s", strerror(errno));
        return "";
    }
    ifreq ifr = {};
    strncpy(ifr.ifr_name, ifName, IFNAMSIZ - 1);
    std::string text;
    if (ioctl(fd, SIOCGIFHWADDR, &ifr) == 0) {
        const auto* a = reinterpret_cast<const unsigned char*>(ifr.ifr_hwaddr.sa_data);
        char buf[18];
        snprintf(buf, sizeof buf, "%02X:%02X:%02X:%02X:%02X:%02X", a[0], a[1], a[2], a[3], a[4],
                 a[5]);
        text = buf;
    } else {
        syslog(LOG_ERR, "getMyMac ioctl %s %s", ifName, strerror(errno));
    }
    close(fd);
    return text;
}
