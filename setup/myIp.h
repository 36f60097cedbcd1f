// The current values of the unit's interface eth0 as the network screens
// show them: address, mask, broadcast address, default gateway, the first
// two name servers and the running flag. Each screen keeps one of these;
// its remembered values hold the last address, mask, broadcast address and
// gateway that could be read, so that a failed read shows the previous
// value rather than nothing.
#pragma once

#include <string>

class myIp {
public:
    // Reads eth0. The outputs that a failure keeps it from reaching are
    // left as the caller passed them: nothing is written when no socket can
    // be opened; gateway and name servers stay when route cannot be run.
    // Every run of the resolver read replaces both name servers.
    void getMyIp(std::string& ip, std::string& mask, std::string& broadcast,
                 std::string& gateway, std::string& dns1, std::string& dns2, int& running);

    static constexpr const char* ifName = "eth0";

private:
    std::string ip, netmask, brdaddr, route, dns1, dns2;
    int up = 0;
};
