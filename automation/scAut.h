// Top screen 1, "Automation manual control": 20 buttons whose captions the
// engine writes into cf.autButtonLabels; touching a labelled one asks the
// engine to run that slot's macro ("^EXECBUTTON <slot>"). A plain widget,
// not a setup screen: it never takes the knob.
#pragma once

#include "widgets/lwButton.h"

#include <QMetaObject>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

class scAut : public QWidget {
    Q_OBJECT
public:
    static constexpr int slotCount = 20;
    static constexpr int columns = 5;
    // Touches this soon after the screen appeared are ignored.
    static constexpr int64_t showGuardMs = 500;
    // The clock of the guard; tests put a fake one here.
    static int64_t (*nowMs)();

    scAut();
    ~scAut() override;

    std::array<std::unique_ptr<lwButton>, slotCount> slotButtons;
    std::unique_ptr<lwButton> home;
    int64_t showTime = -1;

    // Whether slot i has a caption now.
    static bool labelled(int i);

signals:
    void cs(int id);

public slots:
    // Takes the captions from the shared block and repaints.
    void changed();

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void press(int i);
    QMetaObject::Connection engineChanges;
};
