// Addresses of the unit's network interfaces.
#pragma once

#include "core/platform/platformSlot.h"

#include <string>
#include <vector>

class netIf : public platformSlot<netIf> {
public:
    virtual ~netIf() = default;

    // The IPv4 address of an interface as dotted text; "" when it has none
    // or cannot be asked.
    virtual std::string ipv4(const char* ifName);

    // The hardware (MAC) address of an interface as "AA:BB:CC:DD:EE:FF";
    // "" when it cannot be asked.
    virtual std::string mac(const char* ifName);

    // What the kernel says of an interface: each address that could be
    // read, and the running flag. flagsError is 0 when the flags were read,
    // else the errno of the query (ENODEV: no such interface); socketError
    // is the errno when no socket could be opened (nothing else is read).
    struct state {
        int socketError = 0;
        bool haveAddr = false, haveMask = false, haveBroadcast = false;
        std::string addr, mask, broadcast;
        int flagsError = 0;
        bool running = false;
    };
    virtual state ifState(const char* ifName);

    // The gateway of the default route from the routing table as "route -n"
    // lists it (run without a shell). 0 with the gateway, 1 when the table
    // has no default route, -1 when route could not be run.
    virtual int defaultGateway(std::string* gateway);

    // The name servers of the resolver file, in file order: every line that
    // holds "nameserver", with the first "nameserver " taken out. False when
    // the file cannot be read.
    virtual bool nameServers(std::vector<std::string>* servers);
    static constexpr const char* resolverFile = "/etc/resolv.conf";
};
