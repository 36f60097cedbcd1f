// The event editor (screen 51): edits one event of the automation model,
// named by its index in st.autEventIndex. On Show it copies the event into
// a working copy and opens an edit of the model, so that an engine reload
// waits until the editor closes; touches, list choices and keyboard entries
// change only the copy. OK writes the copy back into the event at that
// index and saves; Cancel writes nothing. Both go back, leave the index at
// -1 and end a serial capture. An index that names no event sends the
// editor back at once, after the shell has finished showing it.
//
// The event's own action is edited by the action editor (screen 53),
// handed over as the draft handle: the copy's action, reached through
// automation::draftAction. Coming back from there through that handle, the
// editor keeps its unsaved copy; shown any other way it loads the event
// afresh. The shell's bar stays off while the editor is shown, also after
// a keyboard entry.
#pragma once

#include "automation/autEvent.h"
#include "setup/setupScreen.h"

#include <cstdint>
#include <string>

class autEventEdit : public setupScreen {
    Q_OBJECT
public:
    autEventEdit();
    ~autEventEdit() override;

    enum {
        idName = 1, idNameTall, idNoEvent, idGpi, idFormat, idSerial, idAction, idMacro,
        idActionButton, idMatch, idCapture, idCancel, idOk,
        // lists, drawn in this order
        idMacroList, idFormatList, idLevelList, idLineList,
    };
    static constexpr int bufSize = 40;

    // The working copy, and the index of the event it came from (-1: no
    // event loaded).
    autEvent work;
    int index() const { return evIndex; }

    // Loads the event of st.autEventIndex into the copy and the lists.
    void loadEv();

    // Stored names keep a line break as backslash and n; the keyboard and
    // the name button show a real one.
    static std::string storedToShown(std::string s);
    static std::string shownToStored(std::string s);

    // The widened touch area of a radio.
    QRect radioTouch(int id) const;

    void knobEvent(int delta) override;

public slots:
    void kbOk();

protected:
    void onShown() override;
    void onHidden() override;
    bool pressedFirst(QPoint p) override;
    void paintScreen(QPainter& p) override;

private:
    enum class field { name, match };
    void showControls();
    void openKeyboard(field f);
    void toggleCapture();
    void editAction();
    void finish(bool ok);
    void endEdit();
    void goBackLater();

    int evIndex = -1;
    uint32_t loadedGen = 0;
    bool editing = false;          // the model's edit is open
    bool inActionEditor = false;   // handed its action to screen 53
    char buf[bufSize] = {};
    field kbTarget = field::name;
};
