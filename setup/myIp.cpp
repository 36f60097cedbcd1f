/*
 * Reads eth0 through the platform's network-interface wrapper and hands the caller the address,
 * mask, broadcast and running flag, then the gateway, then the name servers, in that order. The
 * members keep the last values read, so a field missing from one read keeps its earlier value.
 */
#include "setup/myIp.h"

#include "core/platform/netIf.h"

#include <syslog.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

void myIp::getMyIp(std::string& ipOut, std::string& maskOut, std::string& broadcastOut,
                   std::string& gatewayOut, std::string& dns1Out, std::string& dns2Out,
                   int& running)
{
    netIf& eth = netIf::get();
    const netIf::state s = eth.ifState(ifName);
    if (s.socketError) {
        printf("myIp failed socket %s\n", strerror(s.socketError));
        return;
    }
    if (s.haveAddr)
        ip = s.addr;
    if (s.haveMask)
        netmask = s.mask;
    if (s.haveBroadcast)
        brdaddr = s.broadcast;
    if (s.flagsError == ENODEV) {
        syslog(LOG_ERR, "netCheck: no device\n");
        printf("netCheck: no device\n");
    } else if (s.flagsError) {
        syslog(LOG_ERR, "netCheck: Failed ioctl %s", strerror(s.flagsError));
        printf("netCheck: ioctl err\n");
    }
    // Running needs a successful flags read; any flags error reports 0.
    up = !s.flagsError && s.running ? 1 : 0;
    ipOut = ip;
    maskOut = netmask;
    broadcastOut = brdaddr;
    running = up;

    std::string gw;
    const int routeRc = eth.defaultGateway(&gw);
    // Below zero, route could not be run: gateway and name servers stay as the caller passed them.
    if (routeRc < 0) {
        syslog(LOG_ERR, "failed to run route to get route");
        return;
    }
    // Above zero, the output was unreadable and the previous gateway is reported.
    if (routeRc > 0)
        syslog(LOG_ERR, "failed to read route");
    else
        route = gw;
    gatewayOut = route;

    std::vector<std::string> servers;
    eth.nameServers(&servers);
    dns1 = servers.size() > 0 ? servers[0] : std::string();
    dns2 = servers.size() > 1 ? servers[1] : std::string();
    dns1Out = dns1;
    dns2Out = dns2;
    gatewayOut = route;
}
