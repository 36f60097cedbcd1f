// One-shot pop-up that offers every audio format of the configuration as a
// button; a touch on one makes it the current format and tells the engine.
// The opener only creates it with new: it shows itself over the whole
// screen and deletes itself when the finger is lifted.
#pragma once

#include "core/zkInput.h"

#include <array>
#include <memory>

class lwButton;

class formatSelector : public zkInput {
    Q_OBJECT
public:
    static constexpr int maxFormats = 40;

    // Without a parent the selector covers the panel's top window.
    explicit formatSelector(QWidget* parent = nullptr);
    ~formatSelector() override;

    // Makes the corner gesture of the setup screens open a selector.
    static void installHook();

    int buttonCount() const { return count; }
    // Button k (0-based, in table order), or null.
    const lwButton* button(int k) const;
    QRect panelRect() const { return QRect(100, panelTop, panelWidth, panelHeight); }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::array<std::unique_ptr<lwButton>, maxFormats> selButtons;
    int panelHeight = 0;
    int panelWidth = 580;
    int rows = 1;
    int count = 0;
    int panelTop = 0;
};
