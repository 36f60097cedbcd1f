// The "Monitor Mix" pop-up: per processing channel, its level in the monitor
// output (select a channel, then "+" or "-") and whether it is in the mix.
#pragma once

#include "screens/popupPanel.h"

#include <QRect>

class lwButton;

class monitorMix : public popupPanel {
    Q_OBJECT
public:
    static constexpr int maxChans = 16;

    // Laid out for cf.numChans at this moment (bounded to 0..16).
    explicit monitorMix(QWidget* parent);
    ~monitorMix() override;

    void sendValues();

    lwButton* plusBut;
    lwButton* minusBut;
    lwButton* closeBut;
    lwButton* levelBox[maxChans] = {};
    lwButton* enableBox[maxChans] = {};
    QRect nameRect[maxChans];
    int selected = -1;
    int panelHeight;
    QRect* panelRect;
    int lastSelected = -1;
    int chans;                      // boxes built: the loop bound of touch and paint

public slots:
    void changed() override;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void stepLevel(int delta);
};
