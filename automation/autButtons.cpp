/*
 * Builds the 20 slot buttons from a computed table and mirrors the model's Button events onto
 * them. changed clears every slot, then refills each slot's name and caption from the events. A
 * touch finds or creates the slot's event through openSlot, puts its index in st.autEventIndex and
 * switches to the event editor. paintScreen draws the captions under the slots.
 */
#include "automation/autButtons.h"

#include "automation/automation.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <cstdio>

namespace {

// Slot k: row k / 5, column k % 5; 140 x 70 buttons on a 160 x 86 grid.
constexpr int columns = 5;
// For example, slot 7 is row 1, column 2, centred at (400, 187).
constexpr QRect slotRect(int k)
{
    return centred(80 + 160 * (k % columns), 101 + 86 * (k / columns), 140, 70);
}
// For example, slot 7's caption starts at (330, 234), just below its button.
constexpr QPoint captionAt(int k)
{
    return QPoint(10 + 160 * (k % columns), 148 + 86 * (k / columns));
}

// Built once by a lambda during static initialisation; the ids are idSlot(k), and changed sets the
// texts later.
const std::array<controlDef, autButtons::slotCount> autButtonsTable = [] {
    std::array<controlDef, autButtons::slotCount> t{};
    for (int k = 0; k < autButtons::slotCount; ++k)
        t[size_t(k)] = {autButtons::idSlot(k), ctl::button, slotRect(k), nullptr, 18, 12};
    return t;
}();

// The slot of a Button event, -1 for none.
int slotOf(const autEvent& e)
{
    // The unsigned cast turns a negative arg1 into a value above slotCount, so it also gives -1.
    return e.id == autEvent::button && unsigned(e.arg1) < unsigned(autButtons::slotCount) ? e.arg1 : -1;
}

} // namespace

autButtons::autButtons() : setupScreen("autButtons", "Automation Buttons", background::aut)
{
    cycle.connectChanged = false;
    cycle.takeKnob = false;
    // The screen creates the model when none exists yet.
    if (!aut)
        aut = new automation;
    controls.add(autButtonsTable.data(), int(autButtonsTable.size()));
    for (int k = 0; k < slotCount; ++k)
        controls.button(idSlot(k)).fitMargin = 4;
    changed();
}

QString autButtons::shownName(const std::string& name)
{
    QString s = QString::fromStdString(name);
    s.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return s;
}

void autButtons::changed()
{
    for (int k = 0; k < slotCount; ++k) {
        controls.setText(idSlot(k), QString());
        captions[k].clear();
    }
    if (aut)
        for (const autEvent& e : aut->events) {
            const int k = slotOf(e);
            if (k < 0)
                continue;
            // A later event on the same slot overwrites an earlier one's text and caption.
            controls.setText(idSlot(k), shownName(e.name));
            captions[k] = e.runText.left(captionChars);
        }
    update();
}

// Returns the index of the first event on slot k. Failing that, it appends a Button event with a
// free name and no macro and returns the new index. It returns -1 for a bad slot or no model.
int autButtons::openSlot(int k)
{
    if (!aut || k < 0 || k >= slotCount)
        return -1;
    for (size_t i = 0; i < aut->events.size(); ++i)
        if (slotOf(aut->events[i]) == k)
            return int(i);
    puts("adding event");
    autEvent e;
    e.id = autEvent::button;
    e.name = aut->freeEventName();
    e.arg1 = k;
    e.arg2 = 0;
    e.macro.clear();
    automation::updateEventText(&e);
    aut->events.push_back(std::move(e));
    return int(aut->events.size()) - 1;
}

bool autButtons::pressedFirst(QPoint p)
{
    for (int k = 0; k < slotCount; ++k)
        if (controls.touchRect(idSlot(k)).contains(p)) {
            const int index = openSlot(k);
            if (index < 0)
                return true;
            // The event editor loads its event from this index.
            st.autEventIndex = index;
            emit cs(screenId::autEventEdit);
            return true;
        }
    return true;
}

void autButtons::paintScreen(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(plainPen(fixedColors::ink(), 1));
    paintKit::setFont(p, 12);
    for (int k = 0; k < slotCount; ++k)
        p.drawText(captionAt(k), captions[k]);
}
