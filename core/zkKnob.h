// Knob hub: sums knob steps from every source and hands them to the screen
// that holds the knob.
#pragma once

#include <QObject>

class zkInput;

class zkKnob : public QObject {
    Q_OBJECT
public:
    zkKnob();

    // One knob event of delta steps (positive = clockwise); any thread.
    void processKnob(int delta, int fromGui);
    // Makes screen the target; returns the previous one.
    zkInput* grab(zkInput* screen);
    // Clears the target if it is screen.
    void release(zkInput* screen);
    void restore(zkInput* screen);

    int overlayCount = 0;

signals:
    void setSsTime();

private:
    zkInput* target = nullptr;
};
