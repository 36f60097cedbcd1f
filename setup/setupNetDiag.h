// "Network Diagnostics" (setup screen 16): the Ethernet PHY and link state
// and the eight receive and eight transmit counters that the engine writes
// after "^NETSTATS" (asked every 500 ms while shown), a ping test to a
// destination picked from a list or typed, the statistics-logging switch
// (the logging tool runs once each time it is switched on; hiding the
// screen switches it off), and the lines of the DHCP status file while the
// unit is in DHCP mode. The screen neither takes the knob nor follows the
// engine's refresh requests.
//
// ping runs without a shell from an argument vector, the destination after
// "--": a typed destination is never an option or a command.
#pragma once

#include "setup/myIp.h"
#include "setup/setupScreen.h"

#include <QMetaObject>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

class netdiag : public setupScreen {
    Q_OBJECT
public:
    enum { idTarget = 1, idPing };
    // Values of the destination list's items.
    enum target { selectAddr, gateway, dnsServer, ntpServer, logServer, snmpManager, veltora };

    netdiag();

    void getMyIp(std::string& ip, std::string& mask, std::string& broadcast, std::string& gateway,
                 std::string& dns1, std::string& dns2, int& running)
    {
        reader.getMyIp(ip, mask, broadcast, gateway, dns1, dns2, running);
    }

    int curRunning = 0;
    std::string curIp, curMask, curBroadcast, curGateway, curDns1, curDns2;
    std::string pingTarget;
    // -1 no result, -2 a test is running, else ping's status (0 answered).
    int pingResult = -1;
    char targetEntry[128] = {};

    static constexpr QRect destRect{435, 80, 150, 40};
    static constexpr QRect logBoxRect{44, 164, 12, 12};
    // The logging box's touch area: 20 px wider on every side.
    static QRect logTouch() { return logBoxRect.adjusted(-20, -20, 20, 20); }

    // Files and tools.
    static std::string pingLogPath;      // "/tmp/pinglog"
    static std::string dhcpStatusPath;   // "/tmp/dhstat"
    static std::string netInfoTool;      // "/qmx/bin/lognetinfo"

    // True for a dotted-quad address (the destination box's colour).
    static bool validDest(const std::string& dest);
    // The ping invocation for a destination.
    static std::vector<std::string> pingArgs(const std::string& dest);
    // The host that the "Veltora" item pings: the secondary update server.
    static std::string updateServerHost();
    // The destination that choosing an item sets.
    std::string targetOf(int value) const;

    // Runs the ping test (blocks for up to about 2 s).
    void pingTest();
    // Switches statistics logging (running the tool when switched on).
    void toggleLogging();
    // One tick of the 500 ms refresh: "^NETSTATS", then changed().
    void refreshTick();

    // The DHCP panel's rows, as the paint reads them.
    std::vector<std::string> dhcpLines() const;
    static constexpr int maxDhcpRows = 10;

    // The PHY, receive and transmit columns as drawn (baseline points).
    struct placedText {
        int x, y;
        QString text;
    };
    std::vector<placedText> counterTexts() const;

public slots:
    void changed() override;
    void kbok();

protected:
    void onHidden() override;
    void pressed(const controlSet::hit& h) override;
    void pressedElse(QPoint p) override;
    void paintScreen(QPainter& p) override;

private:
    void openKeyboard();

    myIp reader;
    QMetaObject::Connection kbConnection;
};
