// The panel's engine side in a test process, against the stand-in engine:
// its block as cf, the real notice queue, engine link, dispatcher and knob
// hub as the globals, a fake clock for the hub and the gestures, the waits
// of the main screen counted, and one ordered log of what reached the
// engine on the queue and on the link. The globals are set in SetUp and
// cleared in TearDown.
//
//     struct Overlays : panelFixture {};
//     TEST_F(Overlays, ReadyTakesTheWaitDown) {
//         openLink("SOURCE");
//         engine("send KNOBCLICK 2");
//         ...
//     }
#pragma once

#include "sandboxTest.h"
#include "standinEngine.h"

#include "core/cmd.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using texts = std::vector<std::string>;

class panelFixture : public testing::Test {
public:
    // The clock the knob hub and the gestures read; tests move it.
    static inline int64_t fakeNow = 1000000;
    static int64_t fakeClock() { return fakeNow; }

    // The main screen's waits (start-up, meter handshake), counted; real
    // ones only while realSleep is set (so that the stand-in can answer
    // meanwhile). onSleep runs at each.
    static inline int sleeps = 0;
    static inline bool realSleep = false;
    static inline void (*onSleep)() = nullptr;
    static void countSleep(int ms);

protected:
    panelFixture();
    ~panelFixture() override;

    void SetUp() override;
    void TearDown() override;

    // Unit settings and engine commands through the stand-in's script
    // ("set source 5", "send KNOBCLICK 2" ...).
    void engine(const std::string& line) { standin->control(line); }

    // Opens the link with a first message and waits until the engine got
    // it: from then on the engine's commands reach the panel.
    void openLink(const std::string& first);

    // Waits until everything sent before on the queue (sync) or on the
    // link (linkSync) has reached the engine.
    void sync();
    void linkSync();

    // Texts the engine got so far on one channel ("q", "tcp", "serial",
    // "aut"), in order; every earlier queue message has arrived first.
    texts got(const std::string& channel);
    texts queue() { return got("q"); }
    // The queue's texts from position n on.
    texts queueFrom(size_t n);
    texts link() { return got("tcp"); }
    // How often the engine got the text on the channel.
    int count(const std::string& channel, const std::string& text);
    // Waits until the engine got the text n times on the channel; false
    // when it got it more often, or fewer times within the limit.
    bool waitCount(const std::string& channel, const std::string& text, int n);

    // Waits (up to 10 s) until the condition holds, running the event loop.
    static bool waitFor(const std::function<bool()>& cond, int ms = 10000);

    std::unique_ptr<standinEngine> standin;

private:
    std::unique_ptr<zkIpc> queueOwner;
    std::unique_ptr<zkCmd> dispatcher;
    std::unique_ptr<zkNet> linkOwner;
    std::unique_ptr<zkKnob> hub;
    int syncs = 0;
    int linkSyncs = 0;
};
