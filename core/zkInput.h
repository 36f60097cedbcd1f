// Base of the screens and overlays that take knob input. It turns the
// on-screen arrows, a right-button drag, the wheel and the cursor and page
// keys into knob steps (through the knob hub, like the real knob), hands
// other keys to the screen, and opens the format selector on three quick
// taps in the top-left corner of a setup screen.
#pragma once

#include <QFrame>
#include <QRect>
#include <cstdint>
#include <functional>

class zkInput : public QFrame {
    Q_OBJECT
public:
    // Without a parent the screen is a frameless top-level window; with one
    // it is a child of the panel's window.
    explicit zkInput(QWidget* parent = nullptr);
    ~zkInput() override;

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

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void step(int delta);
    void cornerTap();

    bool dragging = false;
    int dragX = 0;
    QRect leftArrow{310, 3, 80, 45};
    QRect rightArrow{410, 3, 80, 45};
    int arrowDx = 0;
    int arrowDy = 0;
    uint64_t lastCornerTap = 0;
    int cornerTaps = 0;
};
