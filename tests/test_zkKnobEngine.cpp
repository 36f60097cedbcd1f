// The calibration gesture made through the engine: zk47app runs against the
// stand-in engine, which turns the knob with KNOBCLICK commands.
#include "core/sharedConfig.h"
#include "core/zkKnob.h"
#include "sandboxTest.h"
#include "standinEngine.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <chrono>
#include <thread>

TEST(KnobGestureThroughTheEngine, MarkerIsLeftAndThePanelEndsWithStatusOne)
{
    REQUIRE_SANDBOX();
    int old = shmget(42528, 0, 0);
    if (old >= 0)
        shmctl(old, IPC_RMID, nullptr);
    unlink("/tmp/docal");
    standinEngine engine;
    childProcess panel({ZK47APP_PATH}, {"QT_QPA_PLATFORM=offscreen"});
    for (int i = 0; i < 3000 && engine.block()->guiRdy != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(engine.block()->guiRdy, 1) << panel.output();
    // The clicks need the panel's link: wait for its registration.
    ASSERT_TRUE(engine.waitMessage("*REG UPD", 60000, "tcp")) << panel.output();

    // Four runs in alternating directions, each as one click of its size.
    int sign = 1;
    for (int size : zkKnob::calRuns) {
        engine.control("send KNOBCLICK " + std::to_string(sign * size));
        sign = -sign;
    }
    EXPECT_EQ(panel.wait(60000), 1) << panel.output();
    EXPECT_EQ(access("/tmp/docal", F_OK), 0);
}
