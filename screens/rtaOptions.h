// The "RTA Options" pop-up (global rtaOpts): display range, X-curve
// overlay, averaging mode and times, and the measuring microphone's level
// and phantom power. Every setting is written into the shared block and
// announced to the engine; the knob sets the microphone level.
#pragma once

#include "core/zkInput.h"

#include <cstdint>
#include <memory>

class lwButton;
class zkCombo;
struct notice;

class rtaOptions : public zkInput {
    Q_OBJECT
public:
    // Built hidden over the panel's window.
    rtaOptions();
    ~rtaOptions() override;

    // Shows the pop-up and takes the knob.
    void enable();
    // Hides it and gives the knob back.
    void disable();

    static constexpr int micLevelMax = 100;   // tenths
    static constexpr int micLevelStep = 5;

    // Read by the tests and the gallery.
    zkCombo* combo(int i) const;
    enum { contTime, manTime, range, xCurve };

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void knobEvent(int delta) override;

private:
    // A choice of a combo: writes its field and sends its notice.
    bool chosen(zkCombo* c, unsigned result, int32_t* field, const notice* n);
    void touch(const QPoint& p);
    bool markerTapped(const QPoint& p);
    void drawButtons(QPainter* p);

    // Built from the screen's tables, in the order of these ids.
    enum { comboCount = 4 };
    enum { closeButton, noneMarker, contMarker, manMarker, micLevelButton, micPowerButton, buttonCount };
    std::unique_ptr<zkCombo> combos[comboCount];
    std::unique_ptr<lwButton> buttons[buttonCount];

};
