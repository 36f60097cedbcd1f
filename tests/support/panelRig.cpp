/*
 * Owns the engine-side objects and points the globals at them while the rig lives. The destructor
 * resets the link itself and clears the globals; the remaining owners go with the members
 * afterwards.
 */
#include "panelRig.h"

#include "core/cmd.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"

panelRig::panelRig()
{
    cf = engine.block();
    hub = std::make_unique<zkKnob>();
    knob = hub.get();
    cmd = std::make_unique<zkCmd>();
    cmdProc = cmd.get();
    queue = std::make_unique<zkIpc>();
    ipc = queue.get();
    link = std::make_unique<zkNet>();
    net = link.get();
}

panelRig::~panelRig()
{
    link.reset();
    net = nullptr;
    ipc = nullptr;
    cmdProc = nullptr;
    knob = nullptr;
    cf = nullptr;
}

void panelRig::connect()
{
    link->send("SOURCE");
}
