// "HDMI Status" (setup screen 9). Left of the divider: the HDMI input's
// state as the engine reports it, kept current by the status handshake on a
// 600 ms timer (reply flag cleared, changed flag cleared, "^HDMISTAT", a
// bounded wait for the reply). Right: the HDMI board's firmware versions,
// the firmware update with its confirmation panel (and, on board type 56,
// two variant requests behind a hidden five-tap gesture), the EDID read into
// a scrolling list and the way to the EDID override screen.
#pragma once

#include "setup/setupScreen.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string>

class setupHdmiStat : public setupScreen {
    Q_OBJECT
public:
    enum { idReadEdid = 1, idConfigEdid, idUpdate, idVariant1, idVariant2, idContinue, idCancel, idEdidList };

    setupHdmiStat();

    // Texts of the status column.
    static QString syncText(int sync);
    static QColor syncFill(int sync);
    static QString colourSpaceText(int code);
    static QString videoModeText(int code);
    static QString copyProtText(int code);
    // The two firmware lines for the board type.
    QString currentLine() const;
    QString latestLine() const;
    static QString boardVersions(const int32_t* tx, const int32_t* rx);

    // Where the engine writes the EDID text.
    static std::string edidPath;
    // The waits for the engine's reply: sleeps of 10 ms at most.
    static constexpr int statusSleeps = 100;
    static constexpr int edidSleeps = 1000;
    // One sleep of the waits; a fuzz run puts an instant one here.
    static void (*sleepMs)(int ms);
    // The file is read up to this many bytes.
    static constexpr long edidMaxBytes = 16384;
    // The hidden gesture: five taps within this time of the first.
    static constexpr int64_t gestureMs = 3000;
    static constexpr QRect tapArea{0, 200, 300, 80};

    bool edidShown() const { return listShown; }
    bool confirmShown() const { return confirm; }
    bool variantsShown() const { return variants; }
    int taps() const { return tapCount; }

    // One step of the status handshake (the 600 ms timer's).
    void statusTick();
    // The EDID read.
    void getEdid();

protected:
    void onShown() override;
    void knobEvent(int delta) override;
    bool pressedFirst(QPoint p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void sync();
    void gesture();
    void paintStatus(QPainter& p);
    void paintFirmware(QPainter& p);
    void paintPanel(QPainter& p);
    void readEdidFile(bool fresh);
    static bool waitReply(int sleeps);
    bool on(int id, QPoint p) const;

    bool listShown = false;
    bool confirm = false;
    bool variants = false;
    int tapCount = 0;
    int64_t firstTap = 0;
};
