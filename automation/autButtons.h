// The buttons screen (screen 49): the 20 button slots of the manual
// automation screen, each bound to a Button event of the automation model
// (type 4, arg1 the slot). A slot shows its event's name (a stored
// backslash-n as a line break) and, below, the first 20 characters of what
// the event runs. A touch opens the slot's event in the event editor
// (screen 51); a slot without one gets a new event first, which is not
// saved until the editor's OK. With several events on one slot the slot
// shows the last and a touch opens the first.
#pragma once

#include "setup/setupScreen.h"

#include <QString>

class autButtons : public setupScreen {
    Q_OBJECT
public:
    autButtons();

    static constexpr int slotCount = 20;
    static constexpr int captionChars = 20;
    // Slot k is control id k + 1.
    static constexpr int idSlot(int k) { return k + 1; }

    // The caption under slot k.
    QString caption(int k) const { return captions[k]; }
    // The event index a touch on slot k opens (creating the event when the
    // slot has none).
    int openSlot(int k);

    // A stored name as the slot shows it.
    static QString shownName(const std::string& name);

public slots:
    // The slots from the model.
    void changed() override;

protected:
    bool pressedFirst(QPoint p) override;
    void paintScreen(QPainter& p) override;

private:
    QString captions[slotCount];
};
