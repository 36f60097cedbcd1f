// Knob hub: sums knob steps from every source and hands them to the screen
// that holds the knob. Interface only; the hub itself comes separately.
#pragma once

#include <QObject>

class zkInput;

class zkKnob : public QObject {
    Q_OBJECT
public:
    zkKnob();

    // One knob event of delta steps (positive = clockwise); any thread.
    void processKnob(int delta, int fromGui);
    zkInput* grab(zkInput* screen);
    void release(zkInput* screen);
    void restore(zkInput* screen);

    int overlayCount = 0;

signals:
    void setSsTime();

private:
    zkInput* target = nullptr;
};
