// The knob hub: the one entry for knob steps from every source (knob FIFO
// and KNOBCLICK on the receive thread, the screens' knob emulation on the
// GUI thread). It sums them and hands the sum, on the GUI thread, to the
// screen that holds the knob.
#pragma once

#include <QObject>
#include <pthread.h>
#include <atomic>
#include <cstdint>
#include <ctime>

class zkInput;

class zkKnob : public QObject {
    Q_OBJECT
public:
    zkKnob();
    ~zkKnob() override;
    zkKnob(const zkKnob&) = delete;
    zkKnob& operator=(const zkKnob&) = delete;

    // One knob event of delta steps (positive = clockwise), from any thread.
    // fromGui is 1 for the screens' knob emulation, 0 for the real knob.
    void processKnob(int delta, int fromGui);

    // Knob ownership; GUI thread only. grab returns the previous holder.
    zkInput* grab(zkInput* screen);
    void release(zkInput* screen);
    void restore(zkInput* screen);
    zkInput* holder() const { return target; }

    // Overlays shown (alert and error box); non-zero drops knob steps.
    // Overlays add 1 when shown and take 1 away (never below 0) when hidden.
    std::atomic<int> overlayCount{0};
    void overlayShown() { ++overlayCount; }
    void overlayHidden();

    // Sizes of the four runs of the calibration gesture, oldest first.
    static constexpr int calRuns[4] = {8, 4, 8, 4};
    // The gesture counts only this many seconds after start.
    static constexpr int calWindowS = 120;

    // Most steps handed to a screen at once: a sum beyond it (the engine's
    // KNOBCLICK may carry any number) reaches the screen as this many,
    // more than any setting has, so that no screen's step arithmetic can
    // overflow.
    static constexpr int maxDelivered = 10000;

    // Time source in milliseconds (timeMs); tests put a fake clock here.
    static int64_t (*nowMs)();

signals:
    void localFrom();
    void setSsTime();

public slots:
    void localTo();

private:
    bool gestureMade() const;
    static void calibrate();

    zkInput* target = nullptr;
    // Run bookkeeping of the calibration gesture, guarded by pendingLock.
    bool lastDir = false;
    int runNow = 0;
    int run1 = 0;
    int run2 = 0;
    int run3 = 0;
    uint32_t lastKick = 0;
    time_t startTime;
    int pending = 0;
    pthread_mutex_t pendingLock;
};
