// Format Button Assignments: which format each of the main screen's format
// buttons 1 to 8 selects, and the "More" button switch. "Assign" writes the
// chosen format into the chosen button's slot and sends the whole table.
#pragma once

#include "setup/setupScreen.h"

#include <string>

struct SharedConfig;

class setupAssign : public setupScreen {
    Q_OBJECT
public:
    enum control { idFormat = 1, idButton, idAssign, idMore };
    static constexpr int buttons = 8;   // slots this screen assigns
    static constexpr int slotCount = 10;   // slots the table holds

    setupAssign();

    // Sends the whole cf.fmtButtons table to the engine.
    void sendValues();
    // The set command of a table: "_FMTBUTTONS " and each slot's text (at
    // most 19 bytes of it) followed by ",".
    static std::string valuesText(const char (&slotTexts)[slotCount][20]);

public slots:
    void changed() override;

protected:
    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;
};
