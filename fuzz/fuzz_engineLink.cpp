// Fuzz target: arbitrary engine input, either as the raw byte stream of the
// link (split into reads of varying size) or as one command line, through
// the frame assembler and the command dispatcher, to the panel's screens:
// the screen manager runs in its window with the main screen, the manual
// automation screen or a setup screen shown, so that what the commands
// carry (KNOBCLICK's steps, MOUSECLICK's point, GUI's screen, SCR, LCDTEST,
// the refreshes of AUTIN, HDMISTATUS, CONFIGCHANGED...) reaches the screen
// that is up, and everything queued is run before the next input.
//
// Input:
//   byte 0   bit 0 set: the rest is one command line; clear: the rest is
//            the link's byte stream, read in pieces of 1 + (byte 0 >> 1) % 128
//   byte 1   the screen: 0 the main screen, 1 the manual automation screen,
//            else setup screen 2 + (byte 1 - 2) % 57 (the id itself up to 58)
//   rest     the command line or the stream
#include "fuzzPanel.h"

#include "automation/automation.h"
#include "core/cmd.h"
#include "core/frameAssembler.h"
#include "core/screenIds.h"
#include "core/screenManager.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkInput.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "setup/setup.h"
#include "widgets/alertBox.h"
#include "widgets/errorBox.h"
#include "widgets/kb.h"

#include <QApplication>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

namespace {

SharedConfig block;
frameAssembler assembler;
std::string lastText;

// The top screen (and setup screen) of an input, switched to only when it
// is another than the one up.
void showScreen(uint8_t choice)
{
    // The setup login holds for the whole run.
    st.loggedIn = 1;
    st.loginExpire = time(nullptr) + 365 * 24 * 3600;
    if (choice < 2) {
        if (sm->current != choice)
            sm->setScreen(choice);
        return;
    }
    const int id = screenId::delay + (choice - 2) % (screenId::last - screenId::delay + 1);
    if (sm->current != 2)
        sm->setScreen(2);
    if (sm->setupScreen && sm->setupScreen->currentScreen() != id)
        sm->setupScreen->setScreen(id);
    // A screen that takes the knob with the keyboard focus has it: the
    // offscreen window is never made active.
    if (!knob->holder() && sm->setupScreen)
        if (auto* page = qobject_cast<zkInput*>(sm->setupScreen->shownPage()))
            knob->grab(page);
}

// What an input may leave open over the screens.
void sweep()
{
    delete keyboard;
    keyboard = nullptr;
    if (sm->lcdTestWidget)
        sm->lcdTest("OFF");
    alert->off();
    err->off();
    windowServer::instance()->screenSaverActivate(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzPanel::enter("fuzz_engineLink", &block);
    // The engine as the panel finds it running: ready, no setup password.
    block.mgrRdy = 1;
    block.numChans = 16;
    block.numOutputs = 24;
    block.source = 6;
    block.power = 1;
    block.systemOk = 1;
    strcpy(block.pwSetup, "-");
    knob = new zkKnob;
    cmdProc = new zkCmd;
    // The panel's window, shown only to the offscreen platform's stand-in
    // of the window server.
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(800, 480);
    windowServer::instance()->setTopWindow(window);
    sm = new screenManager;
    sm->init(window);
    window->show();
    alert->bootHold = 0;
    sweep();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    showScreen(data[1]);
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    size_t n = size - 2;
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
    sweep();
    return 0;
}
