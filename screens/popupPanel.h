// What the monitor pop-ups share: a transparent 800 x 480 child of the screen
// that opened it, raised over it while shown, taking every touch, following
// the engine's change notices while shown and closing itself 30 s after its
// last touch. It never takes the knob or the keys: they stay with the main
// screen beneath.
#pragma once

#include "core/zkInput.h"

class QPainter;

class popupPanel : public zkInput {
    Q_OBJECT
public:
    static constexpr int closeMs = 30000;

    void enable();
    virtual void disable();
    // Restarts the auto-close time.
    void kickTimer();

    int closeTimer = 0;

protected:
    explicit popupPanel(QWidget* parent);

    void timerEvent(QTimerEvent* e) override;
    // Timers of the pop-up other than the auto-close timer.
    virtual void otherTimer(int) {}

    // The panel: rounded, in the panel fill, outlined in the caption colour.
    static void drawPanel(QPainter* p, const QRect& r);
};
