// "Dirac Live(2) Optimization" (setup screen 33 when cf.diracVersion is not
// 1 at its first use): the room-correction filter-slot files of the filter
// directory, one row per file (slot, set name, date, channels), sorted by
// slot text and banded by slot; the on/off switch; Select Slot writes the
// current row's slot number into cf.diracCoef. Rows are chosen with the
// knob only. The directory is read again at construction, on every show
// and on every engine change while shown.
#pragma once

#include "setup/filterSlotName.h"
#include "setup/setupScreen.h"

#include <memory>
#include <string>
#include <vector>

class lwButton;
class zkList;

class setupDirac2 : public setupScreen {
    Q_OBJECT
public:
    enum { idSelect = 1, idEnable, idList };

    // The filter directory.
    static constexpr const char* filterDir = "/rwm/dirac";

    setupDirac2();
    ~setupDirac2() override;

    zkList& slotList();
    // The text Select Slot writes for the current row: "-1" without one,
    // nothing (empty) for a slot outside 0..99.
    std::string selectText();
    // The slot that the block's cf.diracCoef names for the display, 0 when
    // its text has no leading number.
    static int currentSlot(const char* text, size_t size);
    // "Current Slot = <n>" for the slots 1..10 that cf.diracCoef names,
    // else "Current Slot =" alone.
    QString slotLine() const;

    void setEnBut(int on);

public slots:
    // Rescans the directory and rebuilds the list.
    void changed() override;

protected:
    void pressed(const controlSet::hit& h) override;
    void pressedElse(QPoint p) override;
    void knobTurned(int delta) override;
    void paintScreen(QPainter& p) override;

private:
    struct slotFile {
        filterSlotName name;
        std::string date;
    };
    void scan(std::vector<slotFile>& found);
    void select();

    std::unique_ptr<lwButton> enableBt;
    std::vector<slotFile> files;    // the list's rows, in row order
};
