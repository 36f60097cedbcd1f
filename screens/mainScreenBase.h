// What the two forms of the main operating screen share: the wait for the
// engine, the buttons and format buttons, the meter handshake with the
// engine, the polling of the fader and of the system state, the gestures,
// the keys and the whole painting. The forms differ only in colours, in the
// fader area and in a few status items, given by the hooks below.
#pragma once

#include "core/zkInput.h"

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

class lwButton;
class monitorCon;
class vuBars;
class QPainter;
class GuiColors;

class mainScreenBase : public zkInput {
    Q_OBJECT
public:
    // Colours and shapes in which the two forms differ.
    struct look {
        int radius;
        QColor buttonTop, buttonBottom;
        QColor buttonOnTop, buttonOnBottom;
        QColor muteOnTop, muteOnBottom;     // the Mute button while muted
        QColor monitorOnTop, monitorOnBottom;   // the Monitor button while muted
        QColor buttonText;          // invalid: captions take the painter's pen
        QColor stripTop, stripBottom;
        QColor rightTop, rightBottom;
        QColor faderBackground;
        QColor statusArea;
        QColor labelText;
        QColor valueText;
        bool themedStatus;          // input and room-correction states in valueText
    };
    // The look from the main-screen colours of a theme; themed: captions in
    // the theme's button text and the states in the value colour.
    static look lookFrom(const GuiColors& c, int radius, bool themed);

    // Which paint ran last, for the status of the meter and fader refresh.
    enum paintKind { paintNone, paintFader, paintMeters, paintFull };

    ~mainScreenBase() override;

    void knobEvent(int delta) override = 0;
    void keyEvent(int key, int ch) override;

    void doMute();
    void tempAlert(QPainter* p);

    // Sleep used by the start-up wait and the meter handshake; tests replace it.
    static void (*sleepMs)(int ms);

    // The buttons, placed from the screen's table.
    std::unique_ptr<lwButton> fmtButton[8];
    std::unique_ptr<lwButton> muteButton;
    std::unique_ptr<lwButton> monitorButton;
    std::unique_ptr<lwButton> autButton;
    std::unique_ptr<lwButton> menuButton;
    const QRect faderArea;                  // the fader, from the table
    monitorCon* monitorPopup = nullptr;     // a child of the screen
    int fmtHoldTimer = 0;
    std::unique_ptr<vuBars> meters;
    QRect cellRects[21];
    const QRect inputInfoRect{QPoint(470, 34), QPoint(649, 50)};
    int vuTimer = 0;
    int vuPhase = 0;
    int vuInterval = 0;             // interval of the running meter timer, ms
    int64_t lastFaderTap = 0;
    int64_t lastDemoTap = 0;
    int demoTaps = 0;
    int lastFader = -1;
    int lastSystemOk = 0;
    int blinkCount = 0;             // blink phase, 0..19
    int okTicks = 0;                // ticks while the system is not OK, 0..99
    QPixmap logo;
    paintKind lastPaint = paintNone;

public slots:
    void changed() override;

protected:
    explicit mainScreenBase(const look& l, QWidget* parent);

    // The fader's content inside faderArea, after the area is filled.
    virtual void drawFaderArea(QPainter* p) = 0;
    // Whether the room-correction label and value are shown on this unit.
    virtual bool roomCorrectionShown() const;
    // Between the system alert and the debug values of a full paint.
    virtual void drawBuildLabel(QPainter*) {}
    // The last drawing step of a full paint.
    virtual void drawLastItems(QPainter*) {}
    // Translation context of the screen's texts.
    virtual const char* trContext() const = 0;

    QString trText(const char* text) const;

    void onShown() override;
    void onHidden() override;
    void paintStatic(QPainter& p) override;
    QByteArray staticKey() const override;
    void timerEvent(QTimerEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

    look lk;

private:
    std::vector<lwButton*> buttons() const;
    void waitForEngine();
    void loadLogo();
    void readMeters();
    void demoTap();
    void faderTap();
    void formatTap(int i);

    void paintFormatButtons(QPainter& p);
    void paintRightButtons(QPainter& p);
    void paintStatusGrid(QPainter& p);
    void paintInputStatus(QPainter& p);
    void paintRoomCorrection(QPainter& p);
    void paintFooter(QPainter& p);
    // Space kept free between a fitted cell text and the next cell.
    static constexpr int cellGap = 4;
    void cellText(QPainter& p, int cell, const QString& text, int flags = 0);

    int ssT = -1;                   // screen-saver time and mode last applied
    int ssM = -1;
};
