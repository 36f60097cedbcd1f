// What the benchmark programs share besides their application (benchApp):
// the panel's globals and a filled block, the engine's end of the link,
// and the timing loops.
#pragma once

#include "core/sharedConfig.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace benchSupport {

// The globals the screens and the link need: the block (engine ready,
// power on), the alert box, the knob and the command dispatcher; and the
// link's secret in /tmp, where the panel is told to read it. False when
// the secret cannot be written.
bool wirePanel(SharedConfig* block);
// The unit the stand-in engine plays, in the block.
void fillUnit(SharedConfig* block);

// A connection to 127.0.0.1:port; -1 on failure.
int dial(int port);
// Starts the panel's link against the listener in the engine's place and
// returns the engine's end, past the panel's first frames.
int openPanelLink(int listener);
// Seconds a bare reader takes for `total` bytes that `send` writes on a
// fresh loopback connection to the listener.
double bareReadSeconds(int listener, int port, size_t total, const std::function<void(int fd)>& send);

double secondsSince(std::chrono::steady_clock::time_point t0);
// Mean microseconds of one call over `rounds` calls.
double meanUs(int rounds, const std::function<void()>& call);
// Mean microseconds of one call in the quickest of ten batches, after
// warmUp calls: on a loaded machine the other batches measure the
// neighbours.
double bestBatchUs(int rounds, const std::function<void()>& call, int warmUp = 20);

// True in a cross-build whose programs run under an emulator (qemu-user
// for the board's armhf build): the programs a benchmark starts run under
// it too, and everything takes longer.
bool emulated();
// The command that starts a program of this build with its arguments
// (under the emulator when emulated()).
std::vector<std::string> programCommand(const std::string& program, const std::vector<std::string>& args);
// Milliseconds from the start of a program of this build until its output
// holds the line, or until check() holds; -1 when neither happens within
// limitMs. The program is killed afterwards.
double startUpMs(const std::string& program, const std::vector<std::string>& args, const char* line,
                 const std::function<bool()>& check, int limitMs);

// Standard output to /dev/null while it lives (the trace lines of the
// screens and the link), back for the figures.
class quietOutput {
public:
    quietOutput();
    ~quietOutput();
    quietOutput(const quietOutput&) = delete;
    quietOutput& operator=(const quietOutput&) = delete;

private:
    int saved;
};

} // namespace benchSupport
