// The two passwords the engine keeps, on the engine link: the network-
// command password (cf.pwOp) and the setup password (cf.pwSetup). The
// engine writes them into the block when asked ("PWOP", "PWSETUP") and
// takes new values as set commands ("_PWOP <text>", "_PWSETUP <text>").
// The set commands carry the values unchanged; their trace lines show
// them masked.
#pragma once

namespace pwLink {

// Asks the engine for both passwords: "PWOP", then "PWSETUP".
void request();

// Sends both set commands with the block's current values, "_PWOP" first;
// an empty value goes out as the bare prefix ("_PWOP ").
void sendBoth();

} // namespace pwLink
