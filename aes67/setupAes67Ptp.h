// "AES67 PTP Configuration" (setup screen 23): the preferred-master choice,
// toggled by touch, and the PTP domain, edited by the knob within 0 to 127
// while its button is selected (white). Every change sends "^AWPTP", also
// a knob turn that stays at a limit.
#pragma once

#include "aes67/aes67Page.h"

class setupAes67Ptp : public aes67Page {
    Q_OBJECT
public:
    enum { idPrefMaster = 1, idDomain };

    setupAes67Ptp();

    bool domainSelected() const { return selected; }
    void knobEvent(int delta) override;

protected:
    bool pressedFirst(QPoint p) override;
    void paintPage(QPainter& p) override;

private:
    bool selected = false;
};
