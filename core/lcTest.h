// The LCD test window: one solid colour over the whole panel, with a thin
// black outline, until the engine turns the test off.
#pragma once

#include <QColor>
#include <QWidget>

class lcTest : public QWidget {
public:
    // A child of the panel's window (raised over every screen); without a
    // parent a frameless top-level window.
    explicit lcTest(QWidget* parent = nullptr);

    QColor color;

protected:
    void paintEvent(QPaintEvent* e) override;
};
