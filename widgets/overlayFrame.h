// What the alert and error overlays share: an 800x480 window over the whole
// panel with a see-through background, that blocks the knob while it is up
// and comes back on top once a second while it shows a message.
#pragma once

#include "core/zkInput.h"

class overlayFrame : public zkInput {
    Q_OBJECT
public:
    // With a parent the overlay is a child covering the panel's window.
    explicit overlayFrame(QWidget* parent = nullptr);
    ~overlayFrame() override;

    // Keeps the knob hub's overlay count: one for an overlay that is up,
    // whether or not its window is on the screen yet.
    void setVisible(bool visible) override;

    // Id of the running raise timer, 0 when none.
    int raiseTimer() const { return timerId; }

protected:
    // Raise, show and paint at once.
    void bringUp();
    // (Re)starts the one-second raise timer.
    void restartRaiseTimer();
    void stopRaiseTimer();
    void timerEvent(QTimerEvent* e) override;

private:
    int timerId = 0;
    bool counted = false;
};
