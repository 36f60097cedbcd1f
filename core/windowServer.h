// The little that zk47app needs of a window server: the background, a
// screen-saver host, suspension of touch input and injected taps. The
// program runs as one 800x480 top-level window; this layer watches all
// input that reaches it.
#pragma once

#include <QBrush>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>


// A screen saver installed in the host.
class screenSaver {
public:
    virtual ~screenSaver() = default;
    // Called when the idle interval has run out; level counts from 0.
    virtual bool save(int level) = 0;
    // Called by the input that ends the saver (that input is swallowed),
    // and when the interval is set again while the saver is up.
    virtual void restore() = 0;
    // True while the saver shows something, also when its client started it
    // without the host.
    virtual bool shown() const { return false; }
};

class windowServer : public QObject {
    Q_OBJECT
public:
    // The one instance, created on first use (needs the QApplication).
    static windowServer* instance();

    // The top-level window: taps are delivered into it, its background
    // shows the server background.
    void setTopWindow(QWidget* w);
    QWidget* topWindow() const { return top; }

    void setBackground(const QBrush& brush);
    QBrush background() const { return bg; }

    // Screen saver: the host does not own the saver. Interval in ms, 0 = off.
    // Setting the interval restarts the idle time and ends a saver that is
    // up, as input does.
    void setScreenSaver(screenSaver* saver);
    void setScreenSaverInterval(int ms);
    int screenSaverInterval() const { return interval; }
    // Only block level 0 exists: the input that ends the saver is swallowed.
    void setScreenSaverBlockLevel(int level) { blockLevel = level; }
    bool screenSaverActive() const { return saverActive; }
    // Starts (true) or ends (false) the saver at once.
    void screenSaverActivate(bool on);
    // Input that does not pass through the host (the knob) ends a saver
    // that is up here: true when there was one, and the input that woke it
    // goes no further. The saver may be the host's or one its client
    // started itself.
    bool wakeScreenSaver();

    // Touch and mouse input; safe to call from any thread.
    void suspendMouse() { mouseOff = true; }
    void resumeMouse() { mouseOff = false; }
    bool mouseSuspended() const { return mouseOff; }

    // Injects a press (buttons != 0) or release (buttons == 0) at a point of
    // the top window, delivered to the widget under it. Safe from any
    // thread: delivery happens on the GUI thread. Injected input is taken
    // even while touch input is suspended.
    void sendMouseEvent(QPoint pos, int buttons);
    // A press and a release at (x, y).
    void injectTap(int x, int y);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    windowServer();
    void deliverMouse(QPoint pos, int buttons);
    bool userInput(QEvent* ev);
    static bool wakes(QEvent* ev);
    void restartIdle();
    void idleTimeout();

    QPointer<QWidget> top;
    QPointer<QWidget> pressTarget;
    QBrush bg;
    screenSaver* saver = nullptr;
    QTimer idle;
    int interval = 0;
    int blockLevel = 0;
    bool saverActive = false;
    // The rest of a waking touch (until the finger is lifted), the release
    // of a waking key.
    bool swallowPointer = false;
    bool swallowKey = false;
    bool injecting = false;
    std::atomic<bool> mouseOff{false};
};

// The VNC server's hextile switch, kept as a setting of this layer.
void qtVncDisableHextile(int disable);
int vncHextileDisabled();
