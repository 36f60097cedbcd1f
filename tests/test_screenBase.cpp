// The base every screen stands on: the show/hide cycle and its options,
// controls from a table (hit order, widened squares, the open combo first,
// the knob on the open combo), the catalogue of engine notices against the
// block's field map, and the setup screen table.
#include "core/cmd.h"
#include "core/guiColors.h"
#include "core/noticeCatalogue.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "core/zkInput.h"
#include "core/zkIpc.h"
#include "core/zkKnob.h"
#include "gallery.h"
#include "noticeLog.h"
#include "sandboxTest.h"
#include "setup/setupScreenTable.h"
#include "widgets/controlSet.h"
#include "widgets/zkCombo.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <thread>
#include <unistd.h>
#include <set>

namespace {

// A bare screen that counts changed() calls and the ticks of a 1 ms cycle timer, so a test can see
// whether show and hide connect refreshes and start or stop timers as its options say.
struct cycled : zkInput {
    int refreshes = 0;
    int ticks = 0;
    explicit cycled(cycleOptions o)
    {
        // The options are stored in the constructor, before the first show can read them.
        cycle = o;
        addCycleTimer(1, [this] { ++ticks; });
    }
    void changed() override { ++refreshes; }
};

// Points the globals cmdProc and knob at objects owned by the fixture, and clears them in TearDown
// so no later test reaches freed objects.
struct Cycle : testing::Test {
    std::unique_ptr<zkCmd> cmd = std::make_unique<zkCmd>();
    std::unique_ptr<zkKnob> hub = std::make_unique<zkKnob>();
    void SetUp() override
    {
        cmdProc = cmd.get();
        knob = hub.get();
    }
    void TearDown() override
    {
        cmdProc = nullptr;
        knob = nullptr;
    }
};

struct cycleCase {
    const char* name;
    cycleOptions options;
    int refreshesOnShow;     // changed() calls from the show itself
    bool follows;            // an engine refresh reaches the screen while shown
    bool holdsKnob;
};

TEST_F(Cycle, ShowAndHideFollowTheScreensOptions)
{
    cycleOptions noConnect;
    noConnect.connectChanged = false;
    cycleOptions noKnob;
    noKnob.takeKnob = false;
    cycleOptions knobFirst;
    knobFirst.knobFirst = true;
    // Each row gives the options, the refreshes caused by the show itself, whether one changed
    // signal adds a refresh, and whether the knob is taken; for example, "no connect" still
    // refreshes once on show, but the signal adds nothing.
    const cycleCase cases[] = {
        {"usual", cycleOptions{}, 1, true, true},
        {"no connect", noConnect, 1, false, true},
        {"no knob", noKnob, 1, true, false},
        {"knob first", knobFirst, 1, true, true},
        {"own handling", cycleOptions::none(), 0, false, false},
    };
    for (const cycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        cycled s(c.options);
        s.show();
        EXPECT_TRUE(s.cycleShown());
        EXPECT_EQ(s.refreshes, c.refreshesOnShow);
        EXPECT_EQ(knob->holder() == &s, c.holdsKnob);
        emit cmdProc->changed();
        EXPECT_EQ(s.refreshes, c.refreshesOnShow + (c.follows ? 1 : 0));
        // Waits up to 10 s for the 1 ms timer to tick at least once while the screen is shown.
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.ticks > 0; }, 10000));

        s.hide();
        EXPECT_FALSE(s.cycleShown());
        // After hide no one holds the knob, even in the cases that never took it.
        EXPECT_EQ(knob->holder(), nullptr);
        const int before = s.refreshes;
        emit cmdProc->changed();
        EXPECT_EQ(s.refreshes, before) << "a hidden screen still follows refreshes";
        const int ticks = s.ticks;
        QCoreApplication::processEvents();
        // Gives the event loop 5 ms; the tick count must not grow once the screen is hidden.
        QTest::qWait(5);
        EXPECT_EQ(s.ticks, ticks) << "a cycle timer runs while hidden";
    }
}

TEST_F(Cycle, HideWaitsForARepaintInProgress)
{
    cycled s(cycleOptions{});
    s.show();
    // The paint lock is taken before the hide is queued; the hide then runs inside qWaitFor and
    // must not finish until the painter thread lets the lock go about 1 ms later; hidden is atomic
    // because both threads read it.
    pthread_mutex_lock(&st.paintLock);
    std::atomic<bool> hidden{false};
    QTimer::singleShot(0, &s, [&] {
        s.hide();
        hidden = true;
    });
    std::thread painter([&] {
        // The hide cannot pass while the paint lock is held elsewhere.
        usleep(1000);
        EXPECT_FALSE(hidden.load());
        pthread_mutex_unlock(&st.paintLock);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return hidden.load(); }, 10000));
    painter.join();
}

// The ids start at 1 so that none equals -1, which press returns when it hits nothing.
enum { idA = 1, idB, idSquare, idCombo, idHidden, idLabel };

const controlDef table[] = {
    {idCombo, ctl::combo, QRect(20, 60, 200, 30)},
    {idA, ctl::button, centred(400, 100, 120, 50), "A"},
    {idB, ctl::button, centred(400, 160, 120, 50), "B"},
    {idSquare, ctl::square, centred(40, 300, 12, 12), "Square"},
    {idHidden, ctl::button, centred(600, 300, 120, 50), "Hidden"},
    {idLabel, ctl::label, QRect(20, 380, 300, 20), "Label"},
};

struct host : QWidget {
    controlSet set{this, "host"};
    host()
    {
        resize(800, 420);
        set.add(table);
        // Twenty items give the open list rows to choose; the test below picks the third row, at y
        // = 60 + 30 * 2.
        for (int i = 0; i < 20; ++i)
            set.combo(idCombo).addItem(QStringLiteral("item %1").arg(i), i);
        // The button is hidden after it is added, so the press test can show that hidden controls
        // take no press.
        set.setVisible(idHidden, false);
    }
};

TEST(Controls, PressesGoToTheControlTheyHitInOrder)
{
    host h;
    struct pressCase {
        QPoint at;
        int id;
    } cases[] = {
        {h.set.center(idA), idA},
        {h.set.rect(idA).topLeft(), idA},                 // edges belong to the button
        {h.set.rect(idA).bottomRight(), idA},
        {h.set.rect(idA).bottomRight() + QPoint(1, 1), -1},
        {h.set.center(idB), idB},
        {h.set.rect(idSquare).center() + QPoint(190, 0), idSquare},  // the label counts
        {h.set.rect(idSquare).center() + QPoint(-18, 18), idSquare},
        {h.set.rect(idSquare).center() + QPoint(220, 0), -1},
        {h.set.rect(idHidden).center(), -1},              // hidden controls take nothing
        {h.set.rect(idLabel).center(), -1},               // labels take nothing
    };
    // Each press must report the id of the control it hits, or -1; the square's area reaches its
    // label 190 px to the right and 18 px down and to the left, but not 220 px to the right.
    for (const pressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(h.set.press(c.at).id, c.id);
    }
}

TEST(Controls, AnOpenComboTakesThePressFirstAndTheKnob)
{
    host h;
    EXPECT_EQ(h.set.knob(1), 0u) << "the knob does nothing with no list open";
    // A press on the closed combo opens it and reports the Opened bit.
    controlSet::hit open = h.set.press(h.set.center(idCombo));
    EXPECT_EQ(open.id, idCombo);
    EXPECT_TRUE(open.bits & zkCombo::Opened);
    ASSERT_TRUE(h.set.comboOpen());
    // The open list lies over button A: a press on a row chooses it.
    const QRect row(20, 60 + 30 * 2, 200, 30);
    // With the list open, the knob returns a nonzero result, where before it returned 0.
    EXPECT_NE(h.set.knob(3), 0u);
    controlSet::hit chosen = h.set.press(row.center());
    EXPECT_EQ(chosen.id, idCombo);
    EXPECT_TRUE(chosen.changed());
    EXPECT_FALSE(h.set.comboOpen());
    // A press on the box of the open combo only closes it.
    h.set.press(h.set.center(idCombo));
    controlSet::hit box = h.set.press(h.set.center(idCombo));
    EXPECT_EQ(box.id, idCombo);
    EXPECT_EQ(box.bits, unsigned(zkCombo::Taken));
    EXPECT_FALSE(h.set.comboOpen());
    // Open again; a press outside closes it and goes on to the button.
    h.set.press(h.set.center(idCombo));
    // The same press both closes the list and reaches button B.
    controlSet::hit b = h.set.press(h.set.center(idB));
    EXPECT_FALSE(h.set.comboOpen());
    EXPECT_EQ(b.id, idB);
}

TEST(Controls, PictureOfEveryKind)
{
    host h;
    // B and the square are switched on so that the picture shows both states next to idle A.
    h.set.setOn(idB, true);
    h.set.setOn(idSquare, true);
    QImage img(800, 420, QImage::Format_RGB32);
    img.fill(QColor(0xd0, 0xd0, 0x80));
    QPainter p(&img);
    h.set.paint(p);
    p.end();
    gallery::save(img, "controls_table");
    // The active button is green, the idle one grey.
    const QColor a = img.pixelColor(h.set.rect(idA).center());
    const QColor b = img.pixelColor(h.set.rect(idB).center());
    EXPECT_GT(b.green(), b.red());
    EXPECT_NEAR(a.red(), a.green(), 20);
    EXPECT_EQ(img.pixelColor(h.set.rect(idSquare).center()), QColor(0, 0, 255));
}

TEST(Notices, TheCatalogueMatchesTheBlock)
{
    // One notice may serve several fields ("^OBE": gain and frequency),
    // but never the same field twice.
    std::set<std::pair<std::string, std::size_t>> seen;
    // Each notice must start with '^' or '_', have text past that sign and appear once per text
    // and offset; a notice with a field must fit inside SharedConfig, sit on a 4-byte boundary and
    // have a positive size, step and scale, while noField entries skip these checks.
    for (const notice* n : notices::catalogue) {
        SCOPED_TRACE(n->text);
        ASSERT_TRUE(n->text[0] == '^' || n->text[0] == '_');
        EXPECT_GT(strlen(n->text), 1u);
        EXPECT_TRUE(seen.insert({n->text, n->offset}).second) << "listed twice";
        if (n->offset == notice::noField)
            continue;
        EXPECT_LE(n->offset + n->size, sizeof(SharedConfig));
        EXPECT_EQ(n->offset % 4, 0u);
        EXPECT_GT(n->size, 0u);
        EXPECT_GT(n->step, 0);
        EXPECT_GT(n->scale, 0);
    }
}

TEST(Notices, CommitWritesTheFieldThenNames)
{
    REQUIRE_SANDBOX();
    auto block = std::make_unique<SharedConfig>();
    cf = block.get();
    zkIpc queue;
    ipc = &queue;
    // Committing 99 to source stores 14 and still returns 0.
    EXPECT_EQ(notices::commit(notices::source, 99), 0);
    EXPECT_EQ(cf->source, 14) << "held at the top of its range";
    EXPECT_EQ(notices::commit(notices::monLevel, 7, 23), 0);
    EXPECT_EQ(cf->monLevels[23], 7);
    // Index 23 is written, but 24 and -1 return -1, so only 24 level entries are reachable.
    EXPECT_EQ(notices::commit(notices::monLevel, 7, 24), -1) << "an index past the field";
    EXPECT_EQ(notices::commit(notices::monLevel, 7, -1), -1);
    EXPECT_EQ(notices::stepValue(notices::source, -20, notices::sendWhen::onChange), 1);
    EXPECT_EQ(cf->source, 1);
    EXPECT_EQ(notices::stepValue(notices::source, -1, notices::sendWhen::onChange), 0);
    EXPECT_EQ(notices::stepValue(notices::source, -1, notices::sendWhen::always), 0);
    EXPECT_EQ(notices::commitText(notices::format, "a name longer than the field holds"), 0);
    // The stored name is the first 19 characters, "a name longer than ", and commitText still
    // returns 0.
    EXPECT_EQ(std::string(cf->format), std::string("a name longer than ").substr(0, 19));
    EXPECT_EQ(notices::set(notices::mutedSet, 0), 0);
    // Sends are logged by name in order: the two failing monLevel commits add nothing, and only
    // two of the three stepValue calls add ^SOURCE.
    EXPECT_EQ(noticeLog::drain(), (std::vector<std::string>{"^SOURCE", "^MONLEVEL", "^SOURCE",
                                                             "^SOURCE", "^FORMAT", "_MUTED 0"}));
    // Clears the globals before the queue and block go out of scope.
    ipc = nullptr;
    cf = nullptr;
}

TEST(SetupTable, EveryIdHasItsRowAndBuilds)
{
    auto block = std::make_unique<SharedConfig>();
    cf = block.get();
    GuiColors theme;
    st.theme = &theme;
    std::set<int> ids;
    int n = 0;
    const setupScreenRow* rows = setupScreenTable::rows(&n);
    for (int i = 0; i < n; ++i)
        ids.insert(rows[i].id);
    // From 0 to 60, only ids 2 to screenId::last other than 13 and 17 must have exactly one row
    // and build a screen; every other id must give null.
    for (int id = 0; id <= 60; ++id) {
        SCOPED_TRACE(id);
        const bool hasScreen = id >= 2 && id <= screenId::last && id != 13 && id != 17;
        EXPECT_EQ(ids.count(id) == 1, hasScreen);
        std::unique_ptr<zkInput> s(setupScreenTable::build(id));
        EXPECT_EQ(s != nullptr, hasScreen);
    }
    // The screens that ask for others.
    for (int id : {9, 18, 19, 21, 25, 27, 32, 37, 38, 39, 40, 41, 42, 43, 45, 46, 49, 50, 51, 52, 53})
        EXPECT_TRUE(setupScreenTable::row(id)->connectCs) << id;
    for (int id : {2, 26, 30, 34, 36, 44, 55, 58})
        EXPECT_FALSE(setupScreenTable::row(id)->connectCs) << id;
    st.theme = nullptr;
    cf = nullptr;
}

} // namespace
