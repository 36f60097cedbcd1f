// Private namespaces for a test process: its own System V IPC, its own
// network with only loopback up, and tmpfs over /tmp, /rwm, /qmx and /var/log.
// The fixed keys, port and paths of the programs can then be used as they
// stand while other tests run side by side.
#pragma once

#include <string>

namespace sandbox {

// Enters the namespaces; returns false with a reason when it cannot.
bool enter(std::string* why);

// True once enter() succeeded in this process.
bool active();

} // namespace sandbox
