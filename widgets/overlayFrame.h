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

    // While one lives, requests made on the GUI thread are painted in the
    // event loop, as requests from another thread are: for the receiving
    // end of work handed over from the receive thread, which may bring a
    // burst of requests that then costs one paint rather than one each.
    class paintLater {
    public:
        paintLater() { ++depth; }
        ~paintLater() { --depth; }
        paintLater(const paintLater&) = delete;
        paintLater& operator=(const paintLater&) = delete;
    };

protected:
    // Raise and show. The paint follows in the event loop, once for all the
    // requests taken in before it.
    void bringUp();
    // Ends a request: on the GUI thread the overlay is painted at once, as
    // its caller may go on with long work before the event loop runs again
    // (unless a paintLater lives). On another thread the request is on its
    // way, and this does nothing.
    void paintIfHere();
    // (Re)starts the one-second raise timer.
    void restartRaiseTimer();
    void stopRaiseTimer();
    void timerEvent(QTimerEvent* e) override;

private:
    static int depth;     // paintLater objects alive (GUI thread)
    int timerId = 0;
    bool counted = false;
};
