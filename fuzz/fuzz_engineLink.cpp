// Fuzz target: arbitrary engine input, either as the raw byte stream of the
// link (split into reads of varying size) or as one command line, through
// the frame assembler and the command dispatcher.
#include "automation/automation.h"
#include "core/cmd.h"
#include "core/frameAssembler.h"
#include "core/zk.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "widgets/alertBox.h"
#include "widgets/errorBox.h"

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

SharedConfig block;
frameAssembler assembler;
std::string lastText;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_engineLink";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the overlays live on until the process ends.
    new QApplication(argc, argv);
    if (!freopen("/dev/null", "w", stdout))
        return 0;
    cf = &block;
    cmdProc = new zkCmd;
    knob = new zkKnob;
    alert = new alertBox;
    err = new errorBox;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t n = size - 1;
    if (data[0] & 1) {
        cmdProc->processCommand(std::string(bytes, n));
    } else {
        // Reads of 1 to 128 bytes, as the socket may hand them over.
        size_t piece = 1 + (data[0] >> 1) % 128;
        assembler.reset();
        for (size_t pos = 0; pos < n; pos += piece) {
            bool ok = assembler.feed(bytes + pos, std::min(piece, n - pos), [](const inboundFrame& f) {
                zkNet::dispatch(cmdProc, f, &lastText);
            });
            if (!ok)
                break;
        }
    }
    st.procDefer = 0;
    QCoreApplication::processEvents();
    return 0;
}
