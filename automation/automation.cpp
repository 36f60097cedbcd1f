/*
 * Handles loading, migration and edit bookkeeping for the automation model. loadAut() replaces the
 * records from the persistent file unless an edit is open; in that case it only marks the reload
 * as held, and endEdit() runs it later. migrate() turns old per-slot button settings of the shared
 * block into Button events and clears the slots. Each load bumps loads, which is stamped into
 * every autActionRef, so action() refuses a handle taken before the latest load.
 */
#include "automation.h"

#include "core/zk.h"
#include "core/noticeCatalogue.h"
#include "widgets/alertBox.h"

#include <cstdio>
#include <cstring>

namespace {

// A text entry of the old button tables, read up to its first zero byte
// and never past its 40 bytes.
std::string oldButtonText(const char (&entry)[automation::buttonText])
{
    // strnlen stops at 40 bytes when the entry has no zero byte.
    return std::string(entry, strnlen(entry, sizeof entry));
}

} // namespace

automation::automation()
{
    loadAut();
}

void automation::loadAut()
{
    // A load now would replace the records that an open editor works on, so the request is only
    // remembered.
    if (edits > 0) {
        held = true;
        printf("automation: reload held until the edit ends\n");
        return;
    }
    held = false;
    if (alert)
        alert->on("Loading Automation Data\nPlease Wait...");
    readXml(persistentFile);
    // The count rises even when readXml fails and the model stays, so earlier handles still go
    // stale.
    ++loads;
    migrate();
    if (alert)
        alert->off();
}

void automation::migrate()
{
    // Without the shared block there is nothing to take over.
    if (!cf)
        return;
    bool changed = false;
    for (int i = 0; i < buttonSlots; ++i) {
        // An empty name marks an unused slot.
        if (cf->autButtonNames[i][0] == 0)
            continue;
        bool exists = false;
        for (size_t n = 0; n < events.size(); ++n)
            if (events[n].id == autEvent::button && events[n].arg1 == i) {
                printf("migrate, %d exists\n", int(n));
                exists = true;
                break;
            }
        // A slot that already has a Button event with its index gets no second one, but its old
        // settings are still cleared.
        if (!exists) {
            autEvent e;
            e.id = autEvent::button;
            e.arg1 = i;
            e.name = oldButtonText(cf->autButtonNames[i]);
            e.macro = oldButtonText(cf->autButtonMacros[i]);
            e.hasAction = 0;
            updateEventText(&e);
            events.push_back(std::move(e));
            // The last event added becomes the event cursor.
            st.autEventIndex = int32_t(events.size()) - 1;
        }
        cf->autButtonNames[i][0] = 0;
        cf->autButtonMacros[i][0] = 0;
        changed = true;
    }
    // Saves and notifies only when some slot was cleared, so later loads stay quiet.
    if (!changed)
        return;
    save();
    notices::send(notices::autButton1);
}

void automation::renameFormat(std::string oldName, std::string newName)
{
    // Three passes: format-change triggers, macro steps, and each event's own action. A changed
    // own action also changes the event's summary text.
    for (autEvent& e : events)
        if (e.id == autEvent::formatChange && e.arg3 == oldName) {
            e.arg3 = newName;
            updateEventText(&e);
        }
    for (macro& m : macros)
        for (macroAction& a : m.actions)
            if (a.id == macroAction::format && a.arg3 == oldName) {
                a.arg3 = newName;
                updateActionText(&a);
            }
    for (autEvent& e : events)
        if (e.action.id == macroAction::format && e.action.arg3 == oldName) {
            e.action.arg3 = newName;
            updateActionText(&e.action);
            updateEventText(&e);
        }
}

std::string automation::freeEventName() const
{
    // Counts up until a name is free. Example: with EV0 and EV2 taken, the result is EV1.
    for (unsigned n = 0;; ++n) {
        const std::string name = "EV" + std::to_string(n);
        bool used = false;
        for (const autEvent& e : events)
            if (e.name == name) {
                used = true;
                break;
            }
        if (!used)
            return name;
    }
}

void automation::beginEdit()
{
    ++edits;
}

void automation::endEdit()
{
    // Extra endEdit calls do not push the count below zero.
    if (edits > 0)
        --edits;
    // The held reload runs only when the last open edit closes.
    if (edits == 0 && held)
        loadAut();
}

autActionRef automation::refMacroAction(int macroIndex, int actionIndex) const
{
    autActionRef r;
    r.kind = autActionRef::macroStep;
    r.macroIndex = macroIndex;
    r.actionIndex = actionIndex;
    r.generation = loads;
    return r;
}

autActionRef automation::refDraftAction() const
{
    autActionRef r;
    r.kind = autActionRef::eventDraft;
    r.generation = loads;
    return r;
}

macroAction* automation::action(const autActionRef& ref)
{
    // A handle from an earlier load is refused whatever its indices.
    if (ref.generation != loads)
        return nullptr;
    if (ref.kind == autActionRef::eventDraft)
        return draftAction;
    if (ref.kind != autActionRef::macroStep || ref.macroIndex < 0 ||
        size_t(ref.macroIndex) >= macros.size())
        return nullptr;
    std::vector<macroAction>& list = macros[size_t(ref.macroIndex)].actions;
    if (ref.actionIndex < 0 || size_t(ref.actionIndex) >= list.size())
        return nullptr;
    return &list[size_t(ref.actionIndex)];
}
