// "AES67 Network Configuration" (setup screen 22): DHCP or static
// addressing of the AES67 board and, when static, its configured address,
// mask and gateway, typed on the keyboard and shown red while they are no
// valid dotted address; the link and the addresses in use; a Reset button
// that asks the engine to reset the interface (a short green flash). Every
// change, and every keyboard close (Ok or Cancel), sends "^AWNW".
#pragma once

#include "aes67/aes67Page.h"
#include "widgets/lwButton.h"

#include <array>

class setupAes67Net : public aes67Page {
    Q_OBJECT
public:
    enum { idDhcp = 1, idStatic, idReset };
    // The configured address, mask and gateway buttons.
    enum { address = 0, mask, gateway };

    setupAes67Net();

    // How long the Reset button shows its pressed look.
    static constexpr int flashMs = 200;
    bool resetFlashing() const { return flashing; }

    // The pen of a configured-address button: black when the field holds a
    // valid address, red when not (the field is read only within its size).
    static QColor addressPen(const char* field, std::size_t size);
    // The configured-address button at p (static mode only), -1 for none.
    int addressAt(QPoint p) const;
    const lwButton& addressButton(int i) const { return addrButtons[size_t(i)]; }

public slots:
    void changed() override;

protected:
    bool pressedFirst(QPoint p) override;
    void paintPage(QPainter& p) override;

private:
    static bool staticMode();
    std::array<lwButton, 3> addrButtons;
    bool flashing = false;
};
