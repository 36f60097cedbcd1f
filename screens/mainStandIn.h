// Top screen 0 until the operating screens are built: it waits for the
// engine as the main screen does, marks the interface as up and offers the
// two ways out of the main screen (Automation and Menu).
#pragma once

#include <QWidget>
#include <memory>

class lwButton;

class mainStandIn : public QWidget {
    Q_OBJECT
public:
    // variant: the model is not a ZK47 (the other main-screen form).
    explicit mainStandIn(bool variant);
    ~mainStandIn() override;

    // Blocks, polling once a second, until the engine is ready and not busy;
    // then sets cf->guiRdy.
    static void waitForEngine();

    bool variant;
    std::unique_ptr<lwButton> autButton, menuButton;

signals:
    void cs(int id);

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};
