// The manual macro-trigger screen (top screen 1) against the stand-in
// engine: captions from the shared block, the guard after Show, the edges
// of every slot, unlabelled slots, Home, mouse clicks, and its pictures.
#include "automation/scAut.h"
#include "gallery.h"
#include "pixelCount.h"
#include "screenFixture.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <cstring>

namespace {

// The colours the picture checks compare against: the top edge of a captioned slot, the top edge
// of a touched slot, and the background that an unlabelled slot leaves bare.
const QColor slotTop("#c0c0c0");
const QColor touchedTop("#d6d7da");
const QColor background("#080808");

struct Manual : screenFixture {
    std::unique_ptr<scAut> screen;

    void SetUp() override
    {
        screenFixture::SetUp();
        // Returns early when the base fixture was skipped or failed, so the clock is not swapped
        // and the captions are not cleared in a test that will not run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Points the screen's clock at fakeClock, so the tests move time by changing fakeNow;
        // TearDown puts timeMs back.
        scAut::nowMs = fakeClock;
        fakeNow = 1000000;
        // Clears every caption in the block, so each test starts with no slot labelled and label()
        // fills in only the slots that it names.
        memset(cf->autButtonLabels, 0, sizeof cf->autButtonLabels);
    }
    void TearDown() override
    {
        // The screen is destroyed before the real clock returns and the base fixture tears down,
        // so it is gone before the things it uses.
        screen.reset();
        scAut::nowMs = timeMs;
        screenFixture::TearDown();
    }

    void label(int slot, const std::string& text)
    {
        standin->control("autbutton labels " + std::to_string(slot) + " " + text);
    }

    // Builds and shows the screen; the guard has passed unless told.
    void open(bool pastGuard = true)
    {
        screen = std::make_unique<scAut>();
        screen->resize(800, 480);
        screen->show();
        // Adding showGuardMs right after Show puts the clock at the end of the guard; open(false)
        // leaves it at the moment of Show, so a test can step through the guard.
        if (pastGuard)
            fakeNow += scAut::showGuardMs;
    }

    // The queued text that firing this slot should send.
    std::string exec(int slot) { return "^EXECBUTTON " + std::to_string(slot); }
    std::vector<std::string> execs()
    {
        std::vector<std::string> out;
        // rfind at position 0 is a prefix test: only texts that start with "^EXECBUTTON" are kept,
        // so other queued notices do not disturb the comparisons.
        for (const std::string& t : got("q"))
            if (t.rfind("^EXECBUTTON", 0) == 0)
                out.push_back(t);
        return out;
    }
};

TEST_F(Manual, TouchesRightAfterShowAreIgnored)
{
    label(0, "Start");
    open(false);
    QPoint slot0 = screen->slotButtons[0]->rect.center();
    // 499 ms after Show the tap still falls inside the guard; one more millisecond reaches 500 and
    // the same tap fires slot 0.
    fakeNow += 499;
    tap(screen.get(), slot0);
    EXPECT_TRUE(execs().empty());
    fakeNow += 1;
    tap(screen.get(), slot0);
    EXPECT_EQ(execs(), std::vector<std::string>{exec(0)});

    screen->hide();
    screen->show();     // each Show starts the guard again
    fakeNow += 100;
    tap(screen.get(), slot0);
    EXPECT_EQ(execs().size(), 1u);
    fakeNow += 500;
    tap(screen.get(), slot0);
    EXPECT_EQ(execs().size(), 2u);
}

TEST_F(Manual, EverySlotAnswersInsideItsEdgesOnly)
{
    for (int i = 0; i < scAut::slotCount; ++i)
        label(i, "Slot " + std::to_string(i + 1));
    open();
    std::vector<std::string> want;
    for (int i = 0; i < scAut::slotCount; ++i) {
        QRect b = screen->slotButtons[size_t(i)]->rect;
        // The slots form a grid five wide, on a 160 by 100 pitch, each 140 by 70; for example,
        // slot 7 (column 2, row 1) has its top left at 400-70, 170-35 = (330, 135).
        ASSERT_EQ(b.topLeft(), QPoint(80 + 160 * (i % 5) - 70, 70 + 100 * (i / 5) - 35));
        ASSERT_EQ(b.size(), QSize(140, 70));
        for (QPoint inside : {b.topLeft(), b.bottomRight(), b.topRight(), b.bottomLeft()}) {
            tap(screen.get(), inside);
            want.push_back(exec(i));
        }
        // The points one pixel past each corner add nothing to want, so any exec from them breaks
        // the final comparison; the 20 and 30 pixel gaps keep them off neighbouring slots.
        for (QPoint outside : {b.topLeft() - QPoint(1, 0), b.topLeft() - QPoint(0, 1),
                               b.bottomRight() + QPoint(1, 0), b.bottomRight() + QPoint(0, 1)})
            tap(screen.get(), outside);
    }
    // The whole sequence is compared, so a missing, extra or out-of-order exec fails.
    EXPECT_EQ(execs(), want);
}

TEST_F(Manual, UnlabelledSlotSendsNothing)
{
    label(5, "Lights");
    open();
    // Slots 4 and 19 have no caption, so taps on them send nothing, while labelled slot 5 fires.
    tap(screen.get(), screen->slotButtons[4]->rect.center());
    tap(screen.get(), screen->slotButtons[19]->rect.center());
    EXPECT_TRUE(execs().empty());
    tap(screen.get(), screen->slotButtons[5]->rect.center());
    EXPECT_EQ(execs(), std::vector<std::string>{exec(5)});
}

TEST_F(Manual, CaptionsFollowTheEngineWhileShown)
{
    open();
    EXPECT_EQ(screen->slotButtons[3]->text, "");
    label(3, "Curtain");
    label(4, std::string(40, 'W'));     // no terminator: its 40 bytes
    // Captions are reread only on the engine's changed signal; processEvents lets a queued
    // delivery reach the screen before the checks.
    emit cmdProc->changed();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->slotButtons[3]->text, "Curtain");
    EXPECT_EQ(screen->slotButtons[4]->text, QString(40, 'W'));
    EXPECT_TRUE(scAut::labelled(3));

    label(3, "");
    emit cmdProc->changed();
    QCoreApplication::processEvents();
    EXPECT_FALSE(scAut::labelled(3));
    EXPECT_EQ(screen->slotButtons[3]->text, "");

    screen->hide();
    label(3, "Hidden");
    emit cmdProc->changed();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->slotButtons[3]->text, "") << "not followed while hidden";
    // Show reads the captions again, so a change made while hidden appears at once.
    screen->show();
    EXPECT_EQ(screen->slotButtons[3]->text, "Hidden") << "reread on Show";
}

TEST_F(Manual, HomeLeadsToTheMainScreen)
{
    open();
    QSignalSpy cs(screen.get(), &scAut::cs);
    // Home answers at (400, 450) with cs(0); a tap at x = 349 lies beside it, so exactly one
    // signal is expected and no exec.
    tap(screen.get(), {400, 450});
    tap(screen.get(), {349, 450});      // beside it
    ASSERT_EQ(cs.count(), 1);
    EXPECT_EQ(cs[0][0].toInt(), 0);
    EXPECT_TRUE(execs().empty());
}

// A mouse: a click of another button fires a slot or leads home as a tap
// does; a right drag from a slot fires nothing.
TEST_F(Manual, OtherButtonsClickAsTouchesAndDragsFireNothing)
{
    label(2, "Lights");
    open();
    QSignalSpy cs(screen.get(), &scAut::cs);
    const QPoint slot2 = screen->slotButtons[2]->rect.center();
    // The drag starts on slot 2 and ends 30 px to the right; only the later right click on that
    // same point fires the slot.
    drag(screen.get(), Qt::RightButton, {slot2, slot2 + QPoint(30, 0)});
    EXPECT_TRUE(execs().empty());
    click(screen.get(), slot2, Qt::RightButton);
    EXPECT_EQ(execs(), std::vector<std::string>{exec(2)});
    EXPECT_EQ(cs.count(), 0);
    click(screen.get(), {400, 450}, Qt::MiddleButton);
    ASSERT_EQ(cs.count(), 1);
    EXPECT_EQ(cs[0][0].toInt(), 0);
}

TEST_F(Manual, Pictures)
{
    struct {
        const char* name;
        int labelled;       // slots 0..n-1 get a caption
    } pictures[] = {{"scAut_all", 20}, {"scAut_none", 0}, {"scAut_some", 7}};
    const char* captions[] = {"Pre-show", "Feature start", "Intermission lights up", "Curtain", "House lights",
                              "Trailer", "Ads", "Credits", "Emergency", "Dim 50%", "Scope", "Flat",
                              "Non-sync music", "Mic", "Lamp on", "Lamp off", "Douser", "Projector A",
                              "Projector B", "Shutdown all audio now"};
    // Each pass captions slots 0..n-1 and clears the rest, then open() replaces the previous
    // screen with a new one built on those captions.
    for (const auto& p : pictures) {
        for (int i = 0; i < scAut::slotCount; ++i)
            label(i, i < p.labelled ? captions[i] : "");
        open();
        QImage shot = gallery::grab(screen.get(), p.name);
        for (int i = 0; i < scAut::slotCount; ++i) {
            // Samples a point 20 px right of and 4 px below each slot's top left: a captioned slot
            // must have a red value within 20 of slotTop there, and an unlabelled one must show
            // exactly the background.
            QPoint near = screen->slotButtons[size_t(i)]->rect.topLeft() + QPoint(20, 4);
            if (i < p.labelled)
                EXPECT_LT(std::abs(shot.pixelColor(near).red() - slotTop.red()), 20) << p.name << " slot " << i;
            else
                EXPECT_EQ(shot.pixelColor(near), background) << p.name << " slot " << i;
        }
        // The title is checked by counting green pixels in the band along the top.
        EXPECT_GT(pixelCount::pixelsOf(shot, QRect(100, 4, 250, 20), Qt::green), 20) << "title";
    }
    // The last picture has slots 0..6 labelled.
    tap(screen.get(), screen->slotButtons[2]->rect.center());
    QImage touched = gallery::grab(screen.get(), "scAut_touched");
    QPoint near = screen->slotButtons[2]->rect.topLeft() + QPoint(20, 4);
    EXPECT_LT(std::abs(touched.pixelColor(near).red() - touchedTop.red()), 12) << "keeps the Home colours";
}

} // namespace
