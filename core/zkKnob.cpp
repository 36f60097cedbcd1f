#include "zkKnob.h"

#include "screenManager.h"
#include "windowServer.h"
#include "zkInput.h"
#include "zk.h"
#include "zkutil.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <climits>
#include <cstdlib>

int64_t (*zkKnob::nowMs)() = timeMs;

namespace {

// Adds without wrapping: the engine may send any step count.
int addClamped(int a, int64_t b)
{
    int64_t s = int64_t(a) + b;
    return int(s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : s);
}

} // namespace

zkKnob::zkKnob()
    : startTime(time_t(nowMs() / 1000))
{
    pthread_mutex_init(&pendingLock, nullptr);
    connect(this, &zkKnob::localFrom, this, &zkKnob::localTo);
}

zkKnob::~zkKnob()
{
    pthread_mutex_destroy(&pendingLock);
}

zkInput* zkKnob::grab(zkInput* screen)
{
    zkInput* old = target;
    target = screen;
    return old;
}

void zkKnob::release(zkInput* screen)
{
    if (target == screen)
        target = nullptr;
}

void zkKnob::restore(zkInput* screen)
{
    target = screen;
}

void zkKnob::overlayHidden()
{
    int n = overlayCount.load();
    while (n > 0 && !overlayCount.compare_exchange_weak(n, n - 1)) {
    }
}

bool zkKnob::gestureMade() const
{
    return run3 == calRuns[0] && run2 == calRuns[1] && run1 == calRuns[2] && runNow == calRuns[3];
}

// Leaves the marker for the touch calibration of the next start and ends
// the program with status 1. May run on the receive thread: the exit is
// queued to the GUI thread.
void zkKnob::calibrate()
{
    ZkUtil::touchFile("/tmp/docal");
    if (QCoreApplication* a = QCoreApplication::instance())
        QMetaObject::invokeMethod(a, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

void zkKnob::processKnob(int delta, int fromGui)
{
    const int64_t now = nowMs();
    const int64_t magnitude = delta < 0 ? -int64_t(delta) : int64_t(delta);
    bool kick = false, gesture = false, handOver = false;

    pthread_mutex_lock(&pendingLock);
    // Knob steps bypass the window server's input watch: restart the saver
    // delay, at most every fifth of the delay.
    if (cf && cf->ssMode <= 3) {
        uint32_t interval = uint32_t(cf->ssTime) * 1000u / 5u;
        if (uint32_t(now) - lastKick > interval) {
            lastKick = uint32_t(now);
            kick = true;
        }
    }

    const bool dir = delta > 0;
    if (fromGui || dir == lastDir) {
        runNow = addClamped(runNow, magnitude);
    } else {
        run3 = run2;
        run2 = run1;
        run1 = runNow;
        runNow = addClamped(0, magnitude);
        lastDir = dir;
    }
    gesture = gestureMade() && sm && sm->current == 0 && now / 1000 < int64_t(startTime) + calWindowS;

    if (overlayCount.load() == 0) {
        if (pending != 0) {
            pending = addClamped(pending, delta);
        } else {
            pending = delta;
            handOver = true;
        }
    }
    pthread_mutex_unlock(&pendingLock);

    if (gesture)
        calibrate();
    // The hand-over goes out before the kick: a saver that is up is then
    // still up when the steps arrive, and the turn that ends it is
    // swallowed there instead of moving a value behind the saver.
    if (handOver)
        emit localFrom();
    if (kick)
        emit setSsTime();
}

void zkKnob::localTo()
{
    pthread_mutex_lock(&pendingLock);
    int d = pending;
    pending = 0;
    pthread_mutex_unlock(&pendingLock);
    if (d == 0)
        return;
    // Knob steps do not pass the window server's input watch: the turn that
    // ends a saver goes no further, like the touch that ends it.
    if (windowServer::instance()->wakeScreenSaver())
        return;
    if (target)
        target->knobEvent(std::clamp(d, -maxDelivered, maxDelivered));
}
