// "Dirac Live Optimization" (setup screen 33 when cf.diracVersion is 1 at
// its first use): the engine's room-correction coefficient sets. The list
// comes from the engine ("DIRACCOEF LIST", answered by the inbound
// DIRACCOEF that refills st.diracCoefs and emits dfChanged()); the
// operator moves through it with the knob, Selects the set the engine runs
// (cf.diracCoef), Deletes one, and switches the correction on and off.
#pragma once

#include "core/sharedConfig.h"
#include "setup/setupScreen.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class lwButton;
class zkList;

class setupDirac : public setupScreen {
    Q_OBJECT
public:
    enum { idEnable = 1, idSelect, idDelete, idList };

    // Longest text the engine link carries.
    static constexpr size_t maxVerb = 127;
    // Longest set name cf.diracCoef holds.
    static constexpr size_t maxSetName = sizeof(SharedConfig::diracCoef) - 1;

    setupDirac();
    ~setupDirac() override;

    zkList& coefList();
    // Asks the engine for the list.
    void getData();
    void setEnBut(int on);

    // "DIRACCOEF DELETE <name>", or nothing when it would not fit the link:
    // a cut name would name (and delete) another set.
    static std::optional<std::string> deleteVerb(const std::string& name);

public slots:
    // Asks for the list again; the reply rebuilds it.
    void changed() override;
    // Rebuilds the list from st.diracCoefs, keeping the current row by name.
    void dfChanged();

protected:
    void onShown() override;
    void onHidden() override;
    void pressed(const controlSet::hit& h) override;
    void pressedElse(QPoint p) override;
    void knobTurned(int delta) override;
    void paintScreen(QPainter& p) override;

private:
    // The current row's name; empty without a current row.
    std::string currentName();
    void select();
    void remove();
    // Shows the error box: the set name is too long for what (select,
    // delete).
    void refuseLongName(const char* what, const std::string& name);

    std::unique_ptr<lwButton> enableBt;
    std::vector<std::string> names;     // the rows' names as the engine sent them
};
