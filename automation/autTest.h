// The automation I/O test (screen 54): the unit's 21 connector lines as
// buttons. A touch drives that output for five poll ticks ("AUTOUT <mask>"
// over the engine link; further touches add their lines and restart the
// count, and all are released together); while shown the screen asks for
// the inputs every 100 ms ("AUTIN") and lights the square above each line
// whose input is active. Leaving the screen releases a pulse at once.
#pragma once

#include "setup/setupScreen.h"
#include "widgets/lwButton.h"

#include <cstdint>
#include <vector>

class QTimer;

class autTest : public setupScreen {
    Q_OBJECT
public:
    autTest();

    static constexpr int lineCount = 21;
    static constexpr int pulseTicks = 5;
    // Poll interval; tests set a long one and tick by hand.
    static inline int pollMs = 100;

    // Connector pin of each line, in line order.
    static const int pinTable[lineCount];
    // Lines without an input (GPO19, GPO20).
    static bool hasInput(int line) { return line != 18 && line != 19; }
    // Where line i's button and input square lie.
    static QRect buttonRect(int line);
    static QRect squareRect(int line);
    // The button caption of a line ("GPIO1\nPin 1" ...).
    static QString caption(int line);

    // The input word now reported: st.autInLo | st.autInHi << 16.
    static uint32_t inputWord();

    uint32_t outputMask() const { return mask; }
    uint32_t shownInputs() const { return lastInput; }
    int pulseLeft() const { return countdown; }
    QTimer* pollTimer() const { return poll; }

    // One poll tick: ask for the inputs, count a pulse down.
    void tick();

public slots:
    void changed() override;

protected:
    void onHidden() override;
    bool pressedFirst(QPoint p) override;
    void paintScreen(QPainter& p) override;

private:
    void sendAutOut();

    int countdown = 0;
    uint32_t mask = 0;
    uint32_t lastInput = 0xffffffffu;
    std::vector<lwButton> buttons;
    QTimer* poll = nullptr;
};
