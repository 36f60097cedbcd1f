// The panel's engine side in a test process, against the stand-in engine:
// the engine's block as cf, the knob hub, the dispatcher, the notice queue
// and the TCP link with its receive thread. The globals are set while the
// rig lives and cleared when it goes.
#pragma once

#include "standinEngine.h"

#include <memory>

class zkCmd;
class zkIpc;
class zkKnob;
class zkNet;

class panelRig {
public:
    panelRig();
    ~panelRig();
    // Opens the link (it registers, and the engine answers "STS READY").
    void connect();

    standinEngine engine;
    std::unique_ptr<zkKnob> hub;
    std::unique_ptr<zkCmd> cmd;
    std::unique_ptr<zkIpc> queue;
    std::unique_ptr<zkNet> link;
};
