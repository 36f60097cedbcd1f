// The "Monitor Mix" pop-up: per processing channel, its level in the monitor
// output (select a channel, then "+" or "-") and whether it is in the mix.
#pragma once

#include "screens/popupPanel.h"
#include "widgets/controlSet.h"
#include "widgets/lwButton.h"

#include <QRect>
#include <vector>

class monitorMix : public popupPanel {
    Q_OBJECT
public:
    static constexpr int maxChans = 16;
    enum { idPlus, idMinus, idClose };

    // Laid out for cf.numChans at this moment (bounded to 0..16).
    explicit monitorMix(QWidget* parent);
    ~monitorMix() override;

    void sendValues();

    // One channel's cell: its level box, its in-the-mix box and its name.
    struct cell {
        lwButton level;
        lwButton enable;
        QRect name;
    };

    controlSet controls{this, "monitorMix"};   // "+", "-" and "Close"
    std::vector<cell> cells;                   // one a channel shown
    int selected = -1;
    int panelHeight;
    QRect panelRect;
    int lastSelected = -1;
    int chans;                      // cells built: the loop bound of touch and paint

public slots:
    void changed() override;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void stepLevel(int delta);
};
