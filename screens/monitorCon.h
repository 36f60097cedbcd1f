// The "Monitor Volume" pop-up: the monitor output's level with "+" and "-"
// (auto-repeat while held), its mute, and the way to the monitor mix.
#pragma once

#include "screens/popupPanel.h"
#include "widgets/controlSet.h"

#include <QRect>

class monitorMix;

class monitorCon : public popupPanel {
    Q_OBJECT
public:
    static constexpr int repeatFirstMs = 1000;
    static constexpr int repeatNextMs = 200;
    enum { idPlus, idMinus, idClose, idMix, idMute };

    // A child of the screen that opens it; sends "MONITORLEVEL" on the link.
    explicit monitorCon(QWidget* parent);
    ~monitorCon() override;

    void disable() override;
    void inc(int n);
    void dec(int n);

    int repeatTimer = 0;
    int repeatUp = 0;
    int repeatInterval = 0;         // interval of the running repeat timer, ms
    controlSet controls{this, "monitorCon"};
    monitorMix* mixPopup = nullptr;
    const QRect levelRect{400, 200, 130, 100};
    const QRect trackRect{390, 160, 120, 80};

protected:
    void otherTimer(int id) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void setLevel(int level);
    void startRepeat(int ms);
    void stopRepeat();
};

