// The events screen (screen 50): every event of the automation model, one
// row each (name, trigger, what it runs), and three buttons: "Add New
// Event" appends an event with the first free name "EV<n>", saves and opens
// it in the event editor (screen 51); "Delete Event" removes the selected
// event after a confirmation and saves; "Edit Event" opens the selected
// event. The editor is handed the event's index in st.autEventIndex.
//
// Rows hold the event's index. The list is filled when the screen is shown
// and after each change; before it deletes or opens a row the screen checks
// that the model still holds that event there (a reload by the engine may
// have replaced it), and otherwise shows the model as it is now.
#pragma once

#include "setup/setupScreen.h"

class zkList;

class autEvents : public setupScreen {
    Q_OBJECT
public:
    autEvents();

    enum { idList = 1, idAdd, idDelete, idEdit, idBoxCancel, idBoxDelete };

    void updateEventList();
    void doAddEvent();
    void deleteEvent();
    void editEvent();

    zkList& list();
    bool confirming = false;
    static const QRect confirmBox;

    void knobEvent(int delta) override;

protected:
    void onShown() override;
    bool pressedFirst(QPoint p) override;
    void paintScreen(QPainter& p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // The current row, when it names the model's event shown there; -1
    // otherwise.
    int selectedEvent();
};
