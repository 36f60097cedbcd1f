// Addresses of the unit's network interfaces.
#pragma once

#include "core/platform/platformSlot.h"

#include <string>

class netIf : public platformSlot<netIf> {
public:
    virtual ~netIf() = default;

    // The IPv4 address of an interface as dotted text; "" when it has none
    // or cannot be asked.
    virtual std::string ipv4(const char* ifName);

    // The hardware (MAC) address of an interface as "AA:BB:CC:DD:EE:FF";
    // "" when it cannot be asked.
    virtual std::string mac(const char* ifName);
};
