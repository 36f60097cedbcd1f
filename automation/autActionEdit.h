// The action editor (screen 53): edits one action of the automation model,
// named by the handle in st.autEditAction (an action of a macro, or the own
// action of the event editor's working copy). On Show it copies the action
// into a working copy and opens an edit of the model, so that an engine
// reload waits; every touch, knob turn and keyboard entry changes only the
// copy. OK writes the copy back through the handle and saves; Cancel writes
// nothing. Both go back. A handle that names no action any more (the model
// was replaced) closes the editor on OK with a message, writing nothing.
// The shell's bar is off while the editor is shown, also after a keyboard
// entry, so OK and Cancel are the only ways out.
#pragma once

#include "automation/macroAction.h"
#include "setup/setupScreen.h"

class autActionEdit : public setupScreen {
    Q_OBJECT
public:
    autActionEdit();

    enum {
        // boxes and indicators
        idAlways = 1, idConditional, idCondVar, idCancel, idOk, idDelayBox, idWidthBox,
        idAddressBox, idPortBox, idDataBox, idOff, idOn, idSet, idAdjust, idFaderBox, idNameBox,
        // lists
        idCondList, idModeList, idLineList, idTriggerList, idFormatList, idValueList, idTypeList,
    };
    static constexpr int bufSize = 128;

    // The working copy.
    macroAction act;

    // Brings the lists in line with the working copy (corrects the GPO
    // line and the trigger output).
    void updateAct();
    // Refills the format list from the block's format names.
    void changed() override;

    // Knob step of a Delay action for a knob delta.
    static int delayStep(int delta);
    // The widened touch area of an indicator.
    QRect indicatorTouch(int id) const;

    void knobEvent(int delta) override;

public slots:
    void kbIp();
    void kbExecVar();
    void kbPort();
    void kbData();

protected:
    void onShown() override;
    void onHidden() override;
    bool pressedFirst(QPoint p) override;
    void paintScreen(QPainter& p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void showControls();
    void paintFaderVal(QPainter* p);
    int gpoWidth();
    void launch(const char* title, const std::string& text, int mode, void (autActionEdit::*slot)());
    void afterKeyboard(void (autActionEdit::*slot)());
    void finish(bool ok);
    void tellGone();

    char buf[bufSize] = {};
    bool editing = false;
};
