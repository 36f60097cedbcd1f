// The one fixture of screen tests: a panel process in miniature against the
// stand-in engine (its block as cf, the real notice queue, engine link,
// dispatcher and knob hub, the theme, a fake clock), and helpers that press
// controls by id, turn the knob, tick timers and read, in order, what
// reached the engine on the queue and on the link.
//
//     struct Audio : screenFixture {};
//     TEST_F(Audio, ChoosingAFormatSendsItsNotice) {
//         setupAudio s;  show(s);
//         pressControl(s, setupAudio::idCurrent);
//         ...
//         EXPECT_EQ(queue(), (texts{"^FORMAT"}));
//     }
#pragma once

#include "sandboxTest.h"
#include "screenRig.h"

#include "core/zkInput.h"
#include "widgets/controlSet.h"

#include <QTest>
#include <functional>
#include <string>
#include <vector>

using texts = std::vector<std::string>;

class screenFixture : public testing::Test {
protected:
    screenRig::rig rig;

    void SetUp() override
    {
        REQUIRE_SANDBOX();
        rig.start();
    }
    void TearDown() override
    {
        if (rig.eng)
            rig.stop();
    }

    // Unit settings through the stand-in's script ("set source 5" ...).
    void engine(const std::string& line) { rig.eng->control(line); }

    // Shows a screen as the setup shell would (the cycle runs).
    void show(QWidget& w)
    {
        w.resize(800, 420);
        w.show();
        QCoreApplication::processEvents();
    }

    // A press and release at a point, or on a control's centre.
    void tap(QWidget& w, QPoint p) { screenRig::tap(&w, p); }
    void pressControl(QWidget& w, const controlSet& c, int id) { screenRig::tap(&w, c.center(id)); }

    // The knob as the hub delivers it: one knobEvent with the sum.
    void turn(zkInput& w, int delta) { w.knobEvent(delta); }

    // Moves the fake clock of the knob hub and the gestures.
    void advance(int64_t ms) { screenRig::fakeNow += ms; }

    // What the engine got so far on the notice queue / on the link, in
    // order (every earlier queue message has arrived when they return).
    texts queue() { return rig.got("q"); }
    texts link() { return rig.got("tcp"); }

    // Waits (up to 10 s) until the condition holds, running the event loop.
    static bool waitFor(const std::function<bool()>& cond, int ms = 10000)
    {
        return QTest::qWaitFor(cond, ms);
    }

    // The screen as it is drawn now.
    static QImage picture(QWidget& w) { return w.grab().toImage(); }
};
