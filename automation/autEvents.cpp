/*
 * Shows the automation model's events in a three-column list, with buttons to add, delete and edit
 * an event. Each row stores its event's index. selectedEvent re-checks that index against the
 * model before a delete or an edit uses it. Delete is split in two steps: pressedFirst raises the
 * confirmation box by setting confirming, paintEvent draws the box while it is set, and only the
 * box's Delete button calls deleteEvent. Edit stores the row in st.autEventIndex before it emits
 * cs.
 */
#include "automation/autEvents.h"

#include "automation/automation.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"
#include "widgets/zkList.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Marks the strings for translation under the "autEvents" context and leaves them unchanged;
// trText translates them when they are painted.
#define TR(text) QT_TRANSLATE_NOOP("autEvents", text)

// The box's buttons are drawn with the box only.
const controlDef autEventsTable[] = {
    {autEvents::idAdd, ctl::button, centred(710, 120, 160, 50), TR("Add New Event"), 18, 6},
    {autEvents::idDelete, ctl::button, centred(710, 200, 160, 50), TR("Delete Event"), 18, 6},
    {autEvents::idEdit, ctl::button, centred(710, 280, 160, 50), TR("Edit Event"), 18, 6},
    {autEvents::idList, ctl::list, QRect(20, 120, 600, 280)},
    {autEvents::idBoxCancel, ctl::button, centred(320, 250, 80, 45), TR("Cancel"), 16, 6},
    {autEvents::idBoxDelete, ctl::button, centred(480, 250, 80, 45), TR("Delete"), 16, 6},
};

// Column headings, 14 pixels.
const struct {
    int x;
    const char* text;
} headings[] = {{30, TR("Name")}, {175, TR("Event")}, {370, TR("Action")}};

#undef TR

} // namespace

const QRect autEvents::confirmBox(200, 150, 400, 150);

autEvents::autEvents() : setupScreen("autEvents", "Automation Events", background::aut)
{
    cycle.connectChanged = false;
    cycle.refreshOnShow = false;
    // The model is shared; whichever screen is built first creates it.
    if (!aut)
        aut = new automation;
    controls.add(autEventsTable);
    zkList& l = list();
    l.bgColor = themeColors().generalLight;
    l.colX[1] = 125;
    l.colX[2] = 340;
    l.colX[3] = 0;
    l.knobActive = 1;
    // The box's buttons stay hidden so they are not drawn as ordinary controls; paintQuestion
    // draws them while the box is up.
    controls.setVisible(idBoxCancel, false);
    controls.setVisible(idBoxDelete, false);
    updateEventList();
}

zkList& autEvents::list() { return controls.list(idList); }

// The current index stays: the same position is selected afterwards.
void autEvents::updateEventList()
{
    zkList& l = list();
    l.clear();
    if (!aut)
        return;
    for (size_t i = 0; i < aut->events.size(); ++i) {
        const autEvent& e = aut->events[i];
        // The index stored as the row's value is what selectedEvent compares against the row
        // number.
        l.addItem(QString::fromStdString(e.name), e.evText, e.runText, QString(), int(i));
    }
}

void autEvents::onShown()
{
    updateEventList();
    refresh();
}

// Beyond the range checks, the row's value and all three texts must still match the model's event.
// For example, after a reload shortens the model from 5 events to 3, row 4 gives -1.
int autEvents::selectedEvent()
{
    zkList& l = list();
    const int row = l.getCurrent();
    if (!aut || row < 0 || size_t(row) >= l.items.size() || size_t(row) >= aut->events.size())
        return -1;
    const autEvent& e = aut->events[size_t(row)];
    const listItem& shown = l.items[size_t(row)];
    if (shown.value != row || shown.c1 != QString::fromStdString(e.name) || shown.c2 != e.evText ||
        shown.c3 != e.runText)
        return -1;
    return row;
}

// A new event has no trigger, takes the model's free name, has arg1 1 and an empty macro. It is
// saved right away and then made the current row, so a following editEvent opens it.
void autEvents::doAddEvent()
{
    if (!aut)
        return;
    autEvent e;
    e.id = autEvent::noEvent;
    e.name = aut->freeEventName();
    e.arg1 = 1;
    e.arg2 = 0;
    e.macro.clear();
    automation::updateEventText(&e);
    aut->events.push_back(std::move(e));
    updateEventList();
    aut->save();
    list().setCurrent(unsigned(list().items.size() - 1));
    refresh();
}

void autEvents::editEvent()
{
    const int row = selectedEvent();
    if (row < 0) {
        // Nothing selected, or the model changed under the list.
        updateEventList();
        refresh();
        return;
    }
    // The event editor reads its event from st.autEventIndex.
    st.autEventIndex = row;
    emit cs(screenId::autEventEdit);
}

void autEvents::deleteEvent()
{
    const int row = selectedEvent();
    if (row >= 0) {
        zkList& l = list();
        // The row count is taken before the erase, while it still matches the list as shown.
        const int rows = int(l.items.size());
        aut->events.erase(aut->events.begin() + row);
        // The last row goes: its predecessor is selected; one row only:
        // the index stays 0 and names no row.
        if (row >= rows - 1 && rows >= 2)
            l.current = unsigned(rows - 2);
        updateEventList();
        aut->save();
    } else {
        updateEventList();
    }
    refresh();
}

void autEvents::knobEvent(int delta)
{
    if (confirming)
        return;
    list().knobClick(delta);
    refresh(list().rect);
}

bool autEvents::pressedFirst(QPoint p)
{
    if (confirming) {
        // Only the box's buttons act while it is up.
        if (controls.touchRect(idBoxCancel).contains(p)) {
            confirming = false;
            update();
        } else if (controls.touchRect(idBoxDelete).contains(p)) {
            confirming = false;
            deleteEvent();
        }
        return true;
    }
    // The list sees the touch before the buttons are checked.
    list().click(p, 0);
    if (controls.touchRect(idAdd).contains(p)) {
        doAddEvent();
        // editEvent opens the event doAddEvent just selected. Without a model it finds no valid
        // row and only refreshes.
        editEvent();
    } else if (controls.touchRect(idDelete).contains(p)) {
        // Delete only raises the box; the event goes when the box's Delete is touched.
        confirming = true;
        update();
    } else if (controls.touchRect(idEdit).contains(p)) {
        editEvent();
    }
    return true;
}

void autEvents::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 18);
    p.drawText(20, 80, trText("Events"));
    paintKit::setFont(p, 14);
    for (const auto& h : headings)
        p.drawText(h.x, 117, trText(h.text));
    p.setPen(plainPen(fixedColors::ink(), 1));
}

// The frame and the column lines lie over the list; the box over both.
void autEvents::paintEvent(QPaintEvent* e)
{
    // The base paint runs first so the frame, the lines and the box lie on top of it.
    setupScreen::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(plainPen(textColor(), 1));
    p.setBrush(Qt::NoBrush);
    // The frame starts at y 100, above the list's top at 120, so it also encloses the headings
    // drawn at y 117.
    p.drawRect(QRect(20, 100, 599, 299));
    p.drawLine(145, 100, 145, 400);
    p.drawLine(360, 100, 360, 400);
    if (!confirming)
        return;
    paintQuestion(p, confirmBox, 16, {idBoxCancel, idBoxDelete}, trText("\nDelete Event?"));
}
