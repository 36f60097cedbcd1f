// The macros screen (screen 52): every macro of the automation model on the
// left, the actions of the macro under the macro cursor on the right, and a
// toolbar that adds, copies and deletes macros and adds, copies, deletes,
// moves and edits actions. Each change is made in the model and saved at
// once; deletions wait for a confirmation box. An action to edit is handed
// to the action editor (screen 53) as a handle in st.autEditAction, never
// as an address.
//
// The screen keeps no copy of the model: the lists are rebuilt from it, and
// every operation checks the two cursors against the model's sizes first,
// since a reload may have replaced it meanwhile.
#pragma once

#include "automation/macro.h"
#include "setup/setupScreen.h"

class zkList;

class autMacros : public setupScreen {
    Q_OBJECT
public:
    autMacros();

    enum {
        idMacroList = 1, idActionList,
        idAddMacro, idDeleteMacro, idCopyMacro, idAddBefore, idAddAfter, idDelete, idEdit,
        idCopy, idMoveUp, idMoveDown,
        idBoxDelete, idBoxCancel,
    };
    static constexpr int nameSize = 16;   // a macro name: 15 characters and the zero

    void updateMacroList();
    void updateActionList();

    zkList& macroList();
    zkList& actionList();
    int activeList = 0;                   // the knob's list: 0 macros, 1 actions
    bool delMacroPending = false;
    bool delActionPending = false;
    static const QRect confirmBox;

    void knobEvent(int delta) override;

public slots:
    void kbOk();

protected:
    void onShown() override;
    bool pressedFirst(QPoint p) override;
    void paintScreen(QPainter& p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void toolbar(int id);
    void confirm(int id);
    void openKeyboard();
    void editAction(int m, int a);
    void save();
    // The macro under the cursor, null when the cursor is on none.
    macro* currentMacro();

    char nameBuf[nameSize] = {};
    macro newMacro;
};
