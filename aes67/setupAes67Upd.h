// "AES67 Firmware Update" (setup screen 25): the board's firmware revision
// and the one the engine can install, a warning that the update is long
// and cannot be stopped, and Continue (sends "TEST UPDARCH" on the notice
// queue, every press) or Cancel (back). No timer, no knob, no refresh
// requests: it paints the block as it is whenever it is painted.
#pragma once

#include "aes67/aes67Page.h"

class setupAes67Upd : public aes67Page {
    Q_OBJECT
public:
    enum { idContinue = 1, idCancel };

    // The verb that starts the update.
    static constexpr const char* updateVerb = "TEST UPDARCH";

    setupAes67Upd();

protected:
    bool pressedFirst(QPoint p) override;
    void paintPage(QPainter& p) override;
};
