// The name-table editors of formats, channel profiles and EQ sets: copy an
// entry under a new name, make one from a preset, rename one, or delete one
// after a confirmation. An editor writes nothing into the block: it sends
// the engine its verbs over the link and at once asks for the screen it
// returns to; the engine rewrites the tables and asks for a refresh.
//
// The three editors are one screen driven by a row of the family table
// (setupEditNames.cpp); setupEditFmt, setupEditProf and setupEditEq pick
// their row.
#pragma once

#include "setup/setupScreen.h"

#include <functional>
#include <string>

class setupEditNames : public setupScreen {
    Q_OBJECT
public:
    enum control {
        idSource = 1, idPreset, idNameField, idAction, idCancel,
        idCopy, idRename, idCopyPreset, idDelete,
        idConfirm, idConfirmCancel,
    };
    enum mode { copy = 0, copyPreset = 1, rename = 2, remove = 3 };
    enum class kind { formats, profiles, eqSets };

    struct family;

    // What the format editor does after a rename: the automation model
    // (when it exists) follows the new name. Tests put a fake here.
    static std::function<void(const std::string& from, const std::string& to)> renameInModel;

    int currentMode() const { return modeNow; }
    bool confirming() const { return confirmShown; }
    const char* typedName() const { return newName; }
    const controlSet& panelControls() const { return panel; }

public slots:
    void changed() override;
    void kbok();

protected:
    explicit setupEditNames(kind k);

    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;
    void onShown() override;
    bool pressedFirst(QPoint p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void setMode(int m);
    void paintFamilyLooks(QPainter& p);
    void act();
    void confirmDelete();
    std::string sourceName() const;
    std::string presetName() const;

    const family& fam;
    controlSet panel;           // the delete confirmation, over everything
    int modeNow = copy;
    bool confirmShown = false;
    char newName[20] = {};
};
