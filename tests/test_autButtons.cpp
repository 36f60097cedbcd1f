// The buttons screen: which event each slot shows and which a touch opens
// (two events on one slot, slots outside 0 to 19), the unsaved new event
// of an empty slot, the captions, and the pictures.
#include "automation/autButtons.h"
#include "automation/automation.h"
#include "core/screenIds.h"
#include "core/zkNet.h"
#include "gallery.h"
#include "pixelCount.h"
#include "automationFixture.h"

#include <QSignalSpy>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

// Checks the automation buttons screen against a fresh automation model for each test. Each test
// fills aut->events, builds and shows the screen, then taps slot centres and reads the zkInput::cs
// signal and st.autEventIndex. A slot shows the button event whose arg1 equals its number; other
// event types and numbers outside 0 to 19 show nothing. Touching an empty slot appends a new
// button event to the model and sends no save request. The pictures are checked by counting black
// pixels in rectangles computed from the five-column grid.
const std::string loadRequest = automation::loadRequest;
using B = autButtons;

// Sets the slot through arg1, then lets updateEventText fill the derived texts from those fields,
// so the event looks like one read from a saved model.
autEvent buttonEvent(const std::string& name, int slot, const std::string& macro = "")
{
    autEvent e;
    e.id = autEvent::button;
    e.name = name;
    e.arg1 = slot;
    e.macro = macro;
    automation::updateEventText(&e);
    return e;
}

struct Buttons : automationFixture {
    std::unique_ptr<autButtons> screen;

    void SetUp() override
    {
        automationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each test gets its own empty model. The early return leaves it unset when the fixture
        // skipped or failed.
        aut = new automation;
    }
    void TearDown() override
    {
        // The screen is destroyed first, while the fixture's shared state still exists.
        screen.reset();
        automationFixture::TearDown();
    }
    void build()
    {
        // The screen reads its slots from the model when it is shown, so tests fill aut->events
        // before calling this.
        screen = std::make_unique<autButtons>();
        show(*screen);
    }
    void touch(int slot) { tap(*screen, screen->controls.center(B::idSlot(slot))); }
};

} // namespace

TEST_F(Buttons, SlotsShowTheLastEventAndOpenTheFirst)
{
    autEvent gpi;
    gpi.id = autEvent::gpi;
    gpi.arg1 = 3;
    gpi.name = "Not a button";
    automation::updateEventText(&gpi);
    // Slot 3 holds two button events (indexes 0 and 2) with a GPI event on the same arg1 between
    // them. Slots 20 and -1 are out of range, so only slots 3 and 19 get a name.
    aut->events = {
        buttonEvent("First", 3, "Intro"),  gpi,
        buttonEvent("Second\\nLine", 3),   buttonEvent("Twenty", 20),
        buttonEvent("Minus", -1),          buttonEvent("Last", 19, "Outro"),
    };
    build();
    for (int k = 0; k < B::slotCount; ++k) {
        SCOPED_TRACE(k);
        // Slot 3 shows the later of its events, with the stored backslash-n drawn as a real line
        // break.
        const QString want = k == 3 ? "Second\nLine" : k == 19 ? "Last" : "";
        EXPECT_EQ(screen->controls.text(B::idSlot(k)), want);
        // The caption is "run " plus the macro. The shown event of slot 3 has no macro, so its
        // caption keeps the trailing space.
        EXPECT_EQ(screen->caption(k), k == 3 ? "run " : k == 19 ? "run Outro" : "");
    }
    QSignalSpy asked(screen.get(), &zkInput::cs);
    touch(3);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked[0][0].toInt(), screenId::autEventEdit);
    // The caption came from index 2, but the touch opens index 0: the display takes the last
    // matching event and a touch takes the first.
    EXPECT_EQ(st.autEventIndex, 0) << "the earlier event of the slot";
    touch(19);
    // "Last" sits at index 5. Touching a bound slot opens it without adding an event, so the size
    // stays 6.
    EXPECT_EQ(st.autEventIndex, 5);
    EXPECT_EQ(aut->events.size(), 6u);
    // The stored name keeps its backslash and n.
    EXPECT_EQ(aut->events[2].name, "Second\\nLine");
}

TEST_F(Buttons, AnEmptySlotGetsANewEventThatIsNotSaved)
{
    build();
    QSignalSpy asked(screen.get(), &zkInput::cs);
    // The number of load requests seen on "tcp" before any touch. An equal count at the end shows
    // that no save was sent.
    const int saved = count("tcp", loadRequest);
    // Each row lists the slot touched, the expected name, the index opened and the model size
    // afterwards. New events are named EV plus their index. The second touch of slot 0 finds the
    // event made by the first and opens it.
    const struct {
        int slot;
        const char* name;
        int index;
        size_t events;
    } touches[] = {
        {0, "EV0", 0, 1},
        {7, "EV1", 1, 2},
        {0, "EV0", 0, 2},   // bound now: opened, not added again
        {19, "EV2", 2, 3},
    };
    for (const auto& t : touches) {
        SCOPED_TRACE(t.slot);
        touch(t.slot);
        ASSERT_EQ(aut->events.size(), t.events);
        EXPECT_EQ(st.autEventIndex, t.index);
        const autEvent& e = aut->events[size_t(t.index)];
        EXPECT_EQ(e.name, t.name);
        EXPECT_EQ(e.id, autEvent::button);
        EXPECT_EQ(e.arg1, t.slot);
        EXPECT_EQ(e.arg2, 0);
        // The new event carries the default derived text, for example "Button 7" for slot 7.
        EXPECT_EQ(e.evText, QString("Button %1").arg(t.slot));
    }
    EXPECT_EQ(asked.count(), 4);
    EXPECT_EQ(count("tcp", loadRequest), saved) << "nothing saved";
    // Shown from the model on the next showing.
    screen->hide();
    show(*screen);
    EXPECT_EQ(screen->controls.text(B::idSlot(7)), "EV1");
    // Between the slots nothing is touched.
    tap(*screen, QPoint(160, 101));
    tap(*screen, QPoint(80, 143));
    EXPECT_EQ(asked.count(), 4);
    // A tap in a gap leaves takeKnob false as well.
    EXPECT_FALSE(screen->cycle.takeKnob);
}

TEST_F(Buttons, CaptionsAreTheFirstTwentyCharacters)
{
    autEvent e = buttonEvent("Lights", 4);
    e.hasAction = 1;
    e.action.setId(macroAction::serial);
    e.action.arg3 = "LIGHTS DOWN SLOWLY";
    automation::updateActionText(&e.action);
    automation::updateEventText(&e);
    aut->events = {e};
    build();
    // Guards the check below: runText must be longer than 20 characters for the cut to show.
    ASSERT_GT(e.runText.size(), 20);
    EXPECT_EQ(screen->caption(4), e.runText.left(20));
}

TEST_F(Buttons, Pictures)
{
    build();
    gallery::grab(screen.get(), "autButtons_empty");
    const struct {
        const char* name;
        int slot;
        const char* macro;
        const char* serial;
    } bound[] = {
        {"House\\nLights", 0, "Lights up", nullptr},
        {"Start\\nShow", 1, "Start the feature presentation now", nullptr},
        {"Curtain", 2, nullptr, "CURTAIN OPEN AND CLOSE"},
        {"A very long button name", 6, "x", nullptr},
        {"Intermission\\nMusic", 12, "Intermission music", nullptr},
        {"End", 19, nullptr, "END OF SHOW SEQUENCE 2"},
    };
    for (const auto& b : bound) {
        // Rows with a serial action get texts computed again after the action is set, because the
        // action changes runText.
        autEvent e = buttonEvent(b.name, b.slot, b.macro ? b.macro : "");
        if (b.serial) {
            e.hasAction = 1;
            e.action.setId(macroAction::serial);
            e.action.arg3 = b.serial;
            automation::updateActionText(&e.action);
            automation::updateEventText(&e);
        }
        aut->events.push_back(e);
    }
    // Hiding and showing again redraws the screen from the filled model.
    screen->hide();
    show(*screen);
    const QImage img = gallery::grab(screen.get(), "autButtons_bound");
    // Twenty buttons, five to a row: a bound one shows its name and, below
    // it, its summary cut to the column; an unbound one neither.
    for (int slot = 0; slot < 20; ++slot) {
        const bool isBound = std::any_of(std::begin(bound), std::end(bound), [slot](const auto& b) { return b.slot == slot; });
        // Slot 7, for example, is in column 2 and row 1, so its rectangle is 140x70 at (330, 153).
        // Its summary then starts at y 224, two pixels under QRect's bottom of 222.
        const QRect button(10 + 160 * (slot % 5), 67 + 86 * (slot / 5), 140, 70);
        const QRect summary(button.left(), button.bottom() + 2, 150, 14);
        // Shrinking the button by 8 pixels on each side keeps the border out of the count, so more
        // than 30 black pixels means a name is drawn.
        EXPECT_EQ(pixelCount::pixelsOf(img, button.adjusted(8, 8, -8, -8), Qt::black) > 30, isBound) << slot;
        const int line = pixelCount::inkWidth(img, summary, Qt::black);
        EXPECT_EQ(line > 20, isBound) << slot;
        // An ink width of no more than 150 shows that the summary is cut to its column.
        EXPECT_LE(line, 150) << slot;
    }
}
