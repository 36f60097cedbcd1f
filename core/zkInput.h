// Base of the screens and overlays that take knob input. It turns the
// on-screen arrows, a right-button drag, the wheel and the cursor and page
// keys into knob steps (through the knob hub, like the real knob), hands
// other keys to the screen, and opens the format selector on three quick
// taps in the top-left corner of a setup screen. A click of a mouse button
// other than the left one reaches the screen as a touch (otherButtons), so
// a screen's press handler sees left presses only.
//
// It also runs the screen cycle that every screen shares. On show: connect
// the dispatcher's changed() to the screen's changed(), call changed() once,
// take the knob, start the cycle timers, then run onShown(). On hide: run
// onHidden(), disconnect, give the knob back, stop the timers, and pass the
// paint barrier (lock and unlock st.paintLock once) so that the hide waits
// for a repaint in progress. A screen that does otherwise says so in its
// cycleOptions; the steps themselves live only here.
#pragma once

#include <QByteArray>
#include <QFrame>
#include <QPixmap>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

// How a screen departs from the usual cycle.
struct cycleOptions {
    bool connectChanged = true;  // follow the engine's refresh requests while shown
    bool refreshOnShow = true;   // call changed() when shown
    bool takeKnob = true;        // hold the knob (and keyboard) while shown
    bool knobFirst = false;      // take the knob before connecting and refreshing
    bool barrierFirst = false;   // pass the paint barrier before the rest of the hide

    // A screen that runs its own show and hide handling.
    static constexpr cycleOptions none() { return {false, false, false, false, false}; }
};

class zkInput : public QFrame {
    Q_OBJECT
public:
    // Without a parent the screen is a frameless top-level window; with one
    // it is a child of the panel's window.
    explicit zkInput(QWidget* parent = nullptr);
    ~zkInput() override;

    // The cycle this screen runs on show and hide.
    cycleOptions cycle;

    // Repaints now under st.paintLock: the whole screen, or one rectangle.
    void refresh();
    void refresh(const QRect& r);

    // A timer that runs while the screen is shown, calling fn every ms
    // milliseconds; started on show and stopped on hide.
    QTimer* addCycleTimer(int ms, std::function<void()> fn);
    // True while the cycle has the screen shown.
    bool cycleShown() const { return shownNow; }

    // Knob steps for this screen (positive = clockwise).
    virtual void knobEvent(int delta);
    // A key other than the knob keys: the key code and the first byte of its
    // text (0 when it has none).
    virtual void keyEvent(int key, int ch);
    virtual void configChanged();

    // First step of a screen's press handler: 1 when a knob arrow took the
    // press (the screen must ignore it), 0 otherwise.
    int mouseHandler(QMouseEvent* e);

    // Take the knob and the keyboard while shown; give them back when hidden.
    void grabKnob();
    void releaseKnob();

    // Moves both arrows by (dx, dy) from their home place.
    void offsetArrows(int dx, int dy);

    // Opens the format selector over the screen; empty until the selector
    // exists. Called on the third quick corner tap.
    static std::function<void(zkInput* from)> openFormatSelector;

    static constexpr int cornerSize = 100;   // the corner square, pixels
    static constexpr int cornerTapMs = 500;  // longest gap between taps

signals:
    // Asks for another screen: a setup screen id for the setup shell
    // (60 back, 0 ignored), a top screen for the screen manager.
    void cs(int id);

public slots:
    // Rereads the shared block and repaints; the engine's refresh requests
    // arrive here while the screen is shown. The default repaints.
    virtual void changed();

protected:
    // Hooks at the end of the show steps and at the start of the hide steps.
    virtual void onShown() {}
    virtual void onHidden() {}

    // The static layer: what a screen draws that changes only with the
    // theme or the layout (background, frames, fixed labels, idle
    // controls). It is drawn once into a picture by paintStatic() and
    // copied on every repaint; staticKey() names the layout it follows
    // (captions, counts, options), and a change of it or of the theme
    // draws it again.
    virtual void paintStatic(QPainter&) {}
    virtual QByteArray staticKey() const { return {}; }
    // Copies the part r of the static layer, drawing the layer first when
    // it is missing or (with check) stale.
    void drawStatic(QPainter& p, const QRect& r, bool check = true);
    // Forgets the layer; the next drawStatic() draws it again.
    void dropStatic() { staticLayer = QPixmap(); }

    bool event(QEvent* e) override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void step(int delta);
    void cornerTap();
    void cycleShow();
    void cycleHide();

    QPixmap staticLayer;
    QByteArray staticLayerKey;
    const void* staticLayerTheme = nullptr;

    bool shownNow = false;
    std::vector<QTimer*> cycleTimers;   // children of the screen

    QRect leftArrow{310, 3, 80, 45};
    QRect rightArrow{410, 3, 80, 45};
    int arrowDx = 0;
    int arrowDy = 0;
    uint64_t lastCornerTap = 0;
    int cornerTaps = 0;
};
