// The events screen against the stand-in engine, which answers every
// LOADAUT with AUTCHANGED (so each save meets a reload): the free-name
// table, Add (one save, the new row selected, the editor asked for on its
// index), Delete's selection rules, the confirmation, the empty list, a
// row that the model no longer holds, the knob, and the pictures.
#include "automation/autEvents.h"
#include "automation/automation.h"
#include "core/screenIds.h"
#include "core/zkNet.h"
#include "gallery.h"
#include "pixelCount.h"
#include "automationFixture.h"
#include "widgets/zkList.h"

#include <QSignalSpy>
#include <memory>

namespace {

const std::string loadRequest = automation::loadRequest;
using V = autEvents;

// Builds an event with the given name, id and arg1, then runs automation::updateEventText so its
// derived texts (evText, runText) are filled in the same way as for any event in the model.
autEvent event(const std::string& name, int id = autEvent::noEvent, int arg1 = 1)
{
    autEvent e;
    e.id = id;
    e.name = name;
    e.arg1 = arg1;
    automation::updateEventText(&e);
    return e;
}

// Fixture for the events screen; TearDown destroys the screen first, so it is gone before
// automationFixture::TearDown runs.
struct Events : automationFixture {
    std::unique_ptr<autEvents> screen;

    void TearDown() override
    {
        screen.reset();
        automationFixture::TearDown();
    }
    // The model holds these events, saved and reloaded, and the screen shows them.
    void build(const std::vector<std::string>& names)
    {
        // Only the first build in a test creates the model. base is set once here, from its
        // generation and the saves() count so far; later builds reuse the same model and base.
        if (!aut) {
            aut = new automation;
            base = aut->generation() - uint32_t(saves());
        }
        // Lets any reload still on its way from an earlier save land now, so it cannot overwrite
        // the events set below.
        settle();
        aut->events.clear();
        for (const std::string& n : names)
            aut->events.push_back(event(n));
        // The save must succeed. The second settle lets the engine's reload of this save arrive
        // before the screen is built, so the screen reads the reloaded model.
        ASSERT_EQ(aut->save(), 0);
        settle();
        screen = std::make_unique<autEvents>();
        show(*screen);
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (const autEvent& e : aut->events)
            out.push_back(e.name);
        return out;
    }
    void press(int id) { tap(*screen, screen->controls.center(id)); }
    // Selects the row and runs the full delete: Delete must open the confirmation, and the box's
    // Delete must close it. A failed ASSERT here returns only from this helper.
    void deleteRow(int row)
    {
        screen->list().setCurrent(unsigned(row));
        press(V::idDelete);
        ASSERT_TRUE(screen->confirming);
        press(V::idBoxDelete);
        EXPECT_FALSE(screen->confirming);
    }
};

} // namespace

// The events are set straight into the model with no save. freeEventName gives the lowest "EV<n>"
// no event holds exactly. Case and spaces count: "ev0", "EV00", "EV 0" and "EV0 " leave EV0 free.
// Order does not matter: EV0 to EV9 listed out of order still give EV10.
TEST_F(Events, FreeNameTable)
{
    const struct {
        std::vector<std::string> names;
        const char* free;
    } cases[] = {
        {{}, "EV0"},
        {{"EV0", "EV1", "EV3"}, "EV2"},
        {{"EV0", "EV2"}, "EV1"},
        {{"ev0", "Ev1"}, "EV0"},
        {{"EV00", "EV 0", "EV0 "}, "EV0"},
        {{"EV1", "EV0", "EV2", "EV3", "EV4", "EV5", "EV6", "EV7", "EV8", "EV9"}, "EV10"},
    };
    aut = new automation;
    for (const auto& c : cases) {
        aut->events.clear();
        for (const std::string& n : c.names)
            aut->events.push_back(event(n));
        EXPECT_EQ(aut->freeEventName(), c.free);
    }
}

// Add on an empty list makes exactly one save and one request for the event editor. The request
// carries the new row's index in st.autEventIndex, and the list cursor is on that row.
TEST_F(Events, AddSavesOnceAndOpensTheEditorOnTheNewRow)
{
    build({});
    // The spy records each cs emission from the screen. The first argument of each emission is the
    // id of the screen asked for.
    QSignalSpy asked(screen.get(), &zkInput::cs);
    const int before = saves();
    press(V::idAdd);
    ASSERT_EQ(aut->events.size(), 1u);
    const autEvent& e = aut->events[0];
    EXPECT_EQ(e.name, "EV0");
    EXPECT_EQ(e.id, autEvent::noEvent);
    EXPECT_EQ(e.arg1, 1);
    EXPECT_EQ(e.arg2, 0);
    EXPECT_EQ(e.macro, "");
    // "NoEv" and "run " are what updateEventText gives a default event with no macro.
    EXPECT_EQ(e.evText, "NoEv");
    EXPECT_EQ(e.runText, "run ");
    EXPECT_EQ(saves(), before + 1);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked[0][0].toInt(), screenId::autEventEdit);
    EXPECT_EQ(st.autEventIndex, 0);
    EXPECT_EQ(screen->list().getCurrent(), 0);
    EXPECT_EQ(screen->list().items[0].c1, "EV0");
    EXPECT_EQ(screen->list().items[0].c2, "NoEv");

    // The free name goes last, not into the gap.
    screen.reset();
    // With EV0, EV1 and EV3 held, the free name is EV2. It is appended as row 3, so the row's
    // value 3 matches its model index.
    build({"EV0", "EV1", "EV3"});
    QSignalSpy asked2(screen.get(), &zkInput::cs);
    press(V::idAdd);
    EXPECT_EQ(names(), (std::vector<std::string>{"EV0", "EV1", "EV3", "EV2"}));
    EXPECT_EQ(st.autEventIndex, 3);
    EXPECT_EQ(screen->list().getCurrent(), 3);
    EXPECT_EQ(screen->list().items[3].value, 3);
}

// After a delete the cursor stays on the same index. Only removing the last row moves it up one
// (row 3 of 4 gives 2). Removing the only row leaves no selection (-1).
TEST_F(Events, DeleteSelectionRules)
{
    const struct {
        const char* name;
        std::vector<std::string> events;
        int row;
        std::vector<std::string> left;
        int current;   // getCurrent() afterwards
    } cases[] = {
        {"last row", {"A", "B", "C", "D"}, 3, {"A", "B", "C"}, 2},
        {"middle row", {"A", "B", "C", "D"}, 1, {"A", "C", "D"}, 1},
        {"first row", {"A", "B"}, 0, {"B"}, 0},
        {"only row", {"A"}, 0, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // build reuses the test's model and replaces its events, so each case starts from its own
        // list.
        build(c.events);
        const int before = saves();
        deleteRow(c.row);
        EXPECT_EQ(names(), c.left);
        EXPECT_EQ(screen->list().getCurrent(), c.current);
        EXPECT_EQ(saves(), before + 1);
        screen.reset();
    }
}

// Once the only event is deleted, Edit asks for nothing. Delete still opens the box, but
// confirming removes nothing and makes no save.
TEST_F(Events, EmptyListAndNoSelection)
{
    build({"A"});
    QSignalSpy asked(screen.get(), &zkInput::cs);
    deleteRow(0);
    ASSERT_TRUE(aut->events.empty());
    const int before = saves();
    // Edit does nothing; Delete opens the box and deletes nothing.
    press(V::idEdit);
    EXPECT_EQ(asked.count(), 0);
    press(V::idDelete);
    EXPECT_TRUE(screen->confirming);
    gallery::grab(screen.get(), "autEvents_emptyConfirm");
    press(V::idBoxDelete);
    EXPECT_FALSE(screen->confirming);
    EXPECT_EQ(saves(), before);
    gallery::grab(screen.get(), "autEvents_empty");
}

// While the confirmation is open, the knob and the toolbar are ignored, and only the box's own
// buttons act.
TEST_F(Events, TheBoxTakesOnlyItsButtons)
{
    build({"A", "B", "C"});
    QSignalSpy asked(screen.get(), &zkInput::cs);
    screen->list().setCurrent(1);
    press(V::idDelete);
    ASSERT_TRUE(screen->confirming);
    const int before = saves();
    // Outside the box this step would move the cursor from row 1 to row 2, as the knob test shows.
    screen->knobEvent(1);
    EXPECT_EQ(screen->list().getCurrent(), 1);
    for (int id : {V::idAdd, V::idEdit, V::idDelete})
        press(id);
    EXPECT_EQ(asked.count(), 0);
    EXPECT_EQ(aut->events.size(), 3u);
    EXPECT_TRUE(screen->confirming);
    // A confirmation left open is still open on the next showing.
    screen->hide();
    show(*screen);
    EXPECT_TRUE(screen->confirming);
    press(V::idBoxCancel);
    EXPECT_FALSE(screen->confirming);
    EXPECT_EQ(aut->events.size(), 3u);
    EXPECT_EQ(saves(), before);
}

// The model is changed under the screen without the list being updated. The list row no longer
// matches the model, so Delete removes nothing and saves nothing, and the list is rebuilt to show
// the model.
TEST_F(Events, ARowTheModelNoLongerHoldsIsLeftAlone)
{
    build({"A", "B", "C"});
    QSignalSpy asked(screen.get(), &zkInput::cs);
    screen->list().setCurrent(1);
    // As a reload by the engine: other events at the same places.
    aut->events[1] = event("Other");
    const int before = saves();
    deleteRow(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "Other", "C"}));
    EXPECT_EQ(saves(), before);
    EXPECT_EQ(screen->list().items[1].c1, "Other") << "the list shows the model as it is";
    // The model now holds two events while the list still shows three rows. Edit on row 2, which
    // the model lacks, asks for nothing.
    aut->events.pop_back();
    screen->list().setCurrent(2);
    press(V::idEdit);
    EXPECT_EQ(asked.count(), 0);
    // Now that the list shows it, the row opens.
    screen->list().setCurrent(1);
    press(V::idEdit);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(st.autEventIndex, 1);
}

TEST_F(Events, KnobMovesTheSelectionAndATouchDoesNot)
{
    build({"A", "B", "C"});
    EXPECT_EQ(screen->list().getCurrent(), 0);
    // Taps the middle of row 2 (y 120 + 2·20 + 10 = 170), yet the cursor stays on row 0.
    tap(*screen, QPoint(200, 120 + 2 * 20 + 10));
    EXPECT_EQ(screen->list().getCurrent(), 0);
    const struct {
        int delta, current;
    } steps[] = {{1, 1}, {5, 2}, {-1, 1}, {-9, 0}};
    for (const auto& s : steps) {
        screen->knobEvent(s.delta);
        EXPECT_EQ(screen->list().getCurrent(), s.current) << s.delta;
    }
}

TEST_F(Events, Pictures)
{
    std::vector<std::string> many;
    // Sixteen events, more than the thirteen rows in view.
    for (int i = 0; i < 16; ++i)
        many.push_back("EV" + std::to_string(i));
    build(many);
    aut->events[1] = event("Door\\nOpen", autEvent::gpi, 3);
    aut->events[2] = event("Trailer start", autEvent::formatChange);
    aut->events[2].arg3 = "DCP 7.1";
    aut->events[3] = event("Projector lamp", autEvent::serial);
    aut->events[3].match = "LAMP ON\\n";
    aut->events[3].hasAction = 1;
    aut->events[3].action.setId(macroAction::fader);
    aut->events[3].action.arg2 = 70;
    aut->events[4] = event("Button", autEvent::button, 2);
    aut->events[4].macro = "Intermission with house lights";
    // Texts are recomputed after the fields above were changed, and hide/show makes the screen
    // reread the model. Knob 3 then puts the cursor on row 3.
    for (autEvent& e : aut->events) {
        automation::updateActionText(&e.action);
        automation::updateEventText(&e);
    }
    screen->hide();
    show(*screen);
    screen->knobEvent(3);
    // Row i of the list (20 px rows from y 120): the knob's row in blue
    // with white text, every other row not; thirteen rows in view.
    const QColor blue(0, 0, 255), yellow(255, 255, 0);
    // Row i spans y 120 + 20i + 6 for 14 px; for example, row 3 is y 186 to 199.
    const auto row = [](int i) { return QRect(25, 120 + 20 * i + 6, 560, 14); };
    const QImage img = gallery::grab(screen.get(), "autEvents_rows");
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(pixelCount::mostly(img, row(i), blue), i == 3) << "row " << i;
        EXPECT_GT(pixelCount::pixelsOf(img, row(i), i == 3 ? QColor(Qt::white) : QColor(Qt::black)), 20) << "row " << i;
    }
    // The panel area holds no yellow until Delete opens the box.
    const QRect panel(200, 150, 400, 150), clearOfTexts(205, 195, 390, 25), question(205, 158, 390, 30);
    EXPECT_EQ(pixelCount::pixelsOf(img, panel, yellow), 0);
    press(V::idDelete);
    const QImage confirm = gallery::grab(screen.get(), "autEvents_confirm");
    EXPECT_TRUE(pixelCount::mostly(confirm, clearOfTexts, yellow));
    // The width of the question's ink must be within 3 px of "Delete Event?" at size 16.
    EXPECT_NEAR(pixelCount::inkWidth(confirm, question, Qt::black), pixelCount::textWidth("Delete Event?", 16), 3);
    // The panel starts at x 200, so the left part of row 3 (x 25 to 194) stays blue beside it.
    EXPECT_TRUE(pixelCount::mostly(confirm, QRect(25, row(3).top(), 170, 14), blue)) << "the row beside the panel";
}
