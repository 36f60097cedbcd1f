// The test process's own network (see sandbox.h) with an eth0 of its own:
// one end of a veth pair with an address, a mask, a broadcast address and,
// when given, a default route through it; and the resolver file bound over
// with a chosen list of name servers. Only inside the sandbox.
#pragma once

#include <string>
#include <vector>

namespace netNs {

// eth0 with the address ("10.9.0.5/24"), the broadcast address and a
// default route through gateway ("" for none); an earlier eth0 goes first.
// True once both ends of the pair report themselves running (at most 30 s).
bool addEth0(const std::string& cidr, const std::string& broadcast, const std::string& gateway);
// Takes eth0 away (true when there is none afterwards).
bool removeEth0();

// /etc/resolv.conf, in this process's mounts only, names these servers.
bool resolver(const std::vector<std::string>& servers);

// A stand-in program at path (a shell script, mode 0755) that appends one
// line to log on each run.
bool recordingTool(const std::string& path, const std::string& log);
// The lines of a file, [] when it is missing.
std::vector<std::string> lines(const std::string& path);

} // namespace netNs
