// The format options menu (screen 42): for the input source of the current
// format, up to four buttons leading to the processing-option screens that
// apply to it. A touch on a labelled button asks the shell for its screen.
#pragma once

#include "setup/setupScreen.h"

class setupFormatOpt : public setupScreen {
    Q_OBJECT
public:
    setupFormatOpt();

    enum { place1 = 1, place2, place3, place4 };

    // The row of a source: label and screen id per place (empty and 0 for a
    // blank place); null for a source without a row.
    struct place {
        const char* label;
        int id;
    };
    struct row {
        int source;
        place places[4];
    };
    static const row* rowFor(int source);

protected:
    bool event(QEvent* e) override;
    bool pressedFirst(QPoint p) override;
    void paintScreen(QPainter& p) override;
};
