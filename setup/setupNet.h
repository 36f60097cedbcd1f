// "Network Configuration" (setup screen 15): the unit's interface eth0
// twice - the values it has now (read by getMyIp) above the values
// configured for it in the block (mode, addresses, servers, speed), which
// are edited here. Each edit is written into the block at once and named
// to the engine; the keyboard's close, Ok or Cancel, sends the key of the
// field it edited. Apply opens a confirmation panel whose Continue leaves
// the marker file and asks the engine to cycle power. "^NETSTATS" goes out
// when the screen is built and every 2 s while it is shown; the engine's
// link state is shown beside the speed. The knob scrolls the open speed
// list only.
#pragma once

#include "setup/myIp.h"
#include "setup/setupScreen.h"

#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <string>

struct notice;

class netsetup : public setupScreen {
    Q_OBJECT
public:
    enum { idSpeed = 1, idApply, idContinue, idCancel };

    netsetup();

    void getMyIp(std::string& ip, std::string& mask, std::string& broadcast, std::string& gateway,
                 std::string& dns1, std::string& dns2, int& running)
    {
        reader.getMyIp(ip, mask, broadcast, gateway, dns1, dns2, running);
    }

    // The configured-value boxes, in the order a press tests them.
    struct configBox {
        QPoint centre;
        const char* title;     // the keyboard's (translated)
        const notice* key;     // the field edited and its notice
    };
    static const configBox configBoxes[6];
    static constexpr int configCount = 6;
    // A box's touch area: 20 px wider left, right and below, 100 px above.
    static QRect configTouch(int i);
    // The mode indicators' touch areas: 20 px wider on every side.
    static QRect dhcpTouch();
    static QRect staticTouch();

    // The current values as the last refresh read them.
    std::string current[6];
    int running = 0;

    bool confirmShown() const { return confirm; }
    const notice* pendingKey() const { return pending; }

    // The marker file that Continue leaves for the engine.
    static std::string markerPath;
    // The wait between "^POWER 0" and "^POWER 1", in ms.
    static constexpr int powerGapMs = 1000;

    // One tick of the 2 s refresh: "^NETSTATS", then changed().
    void refreshTick();

public slots:
    void changed() override;
    // The keyboard closed (Ok or Cancel): the pending key goes out.
    void kbok();

protected:
    void pressed(const controlSet::hit& h) override;
    void pressedElse(QPoint p) override;
    void paintScreen(QPainter& p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void setConfirm(bool on);
    void setMode(const char* mode);
    void openKeyboard(int box);
    void restart();
    void paintPanel(QPainter& p);

    myIp reader;
    const notice* pending = nullptr;
    bool confirm = false;
    QMetaObject::Connection kbConnection;
};
