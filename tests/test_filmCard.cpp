// The film card setup screen against the stand-in engine: show and hide
// with the test mode of each tab, the tab timer, Optical Gain with its
// rings, bars and Auto Adjust, the azimuth scope with its layout,
// persistence and handshake, and the slit-loss tab with its analyser view,
// knob limits and one-button repaints.
#include "pixelCount.h"
#include "paintLog.h"
#include "screenFixture.h"
#include "timerTick.h"

#include "core/zk.h"
#include "gallery.h"
#include "setup/azScope.h"
#include "setup/setupOptFilm.h"
#include "widgets/errorBox.h"

#include <QPaintEvent>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The tab timer as a fake: ids handed out and periods asked for.
struct fakeTimers {
    // Ids start from 9000 and each start hands out the next one, so no timer ever gets 0, the id
    // tickTimerId reports when none runs.
    static inline int next = 9000;
    static inline std::vector<std::pair<int, int>> started;   // id, period
    static inline std::vector<int> stopped;
    // No real timer starts, so ticks reach the screen only through the fixture's ticks. The tests
    // read the periods asked for from started and the ids released from stopped.
    static int start(QObject*, int ms)
    {
        started.push_back({++next, ms});
        return next;
    }
    static void stop(QObject*, int id) { stopped.push_back(id); }
};

// The scope wait: counts the 20 ms waits; on the wait numbered answerAt the
// test lets the held answer go and waits until the engine has written it.
struct fakeWait {
    static inline int waits = 0;
    static inline int answerAt = 0;
    static inline standinEngine* eng = nullptr;
    // Every wait must be the 20 ms the scope asks for. On the wait numbered answerAt, the held
    // ^AZDATA answer is released and azReady is polled with an acquire load, up to 1000 times 10
    // ms, so the scope's next check sees it. With answerAt 0 no wait matches, because waits is
    // already 1 on the first.
    static void sleep(int ms)
    {
        EXPECT_EQ(ms, 20);
        ++waits;
        if (waits != answerAt)
            return;
        eng->control("answer ^AZDATA");
        for (int i = 0; i < 1000 && !__atomic_load_n(&cf->azReady, __ATOMIC_ACQUIRE); ++i)
            QThread::msleep(10);
    }
};

// Hook run by azScope each time it asks for data. SetUp points it at sync so the answer is in the
// block before the scope looks; single tests replace or clear it.
std::function<void()> afterRequest;
void requested()
{
    if (afterRequest)
        afterRequest();
}

// Each test builds its own setupOptFilm after SetUp has put the fake timers and scope wait into
// the static hooks and seeded the block. Every screen therefore starts from the same levels and
// slit-loss values.
struct FilmCard : screenFixture {
    void SetUp() override
    {
        screenFixture::SetUp();
        if (IsSkipped())
            return;
        fakeTimers::started.clear();
        fakeTimers::stopped.clear();
        setupOptFilm::startTick = fakeTimers::start;
        setupOptFilm::stopTick = fakeTimers::stop;
        fakeWait::waits = 0;
        fakeWait::answerAt = 0;
        fakeWait::eng = standin.get();
        azScope::sleepMs = fakeWait::sleep;
        azScope::requested = requested;
        // The engine's answer to "^AZDATA" is in the block before the first look.
        afterRequest = [this] { sync(); };
        // A fresh error box for the Auto Adjust cases to show; TearDown deletes it.
        err = new errorBox;
        engine("set source 5");
        engine("projlevels 40 40");
        cf->proj = 0;
        cf->muted = 0;
        cf->rtaScale = 12;
        // Both projectors and both sides start at level 0 and slit-loss frequency 14, Q 25 and
        // gain 30. The slit knob test reads these back for the side it did not touch.
        for (int r = 0; r < 2; ++r)
            for (int s = 0; s < 2; ++s) {
                cf->projLevels[r][s] = 0;
                cf->slitLossFreqs[r][s] = 14;
                cf->slitLossQs[r][s] = 25;
                cf->slitLossGains[r][s] = 30;
            }
        // Readings of 40 match the engine's projlevels 40 40 above.
        cf->projLevelReadings[0] = cf->projLevelReadings[1] = 40;
    }
    void TearDown() override
    {
        // The hook captures this, so it is cleared before the fixture goes away.
        afterRequest = nullptr;
        delete err;
        err = nullptr;
        screenFixture::TearDown();
    }

    // Texts of one channel from position `from` on; link texts about the
    // analyser only (the link also carries its own log-in).
    texts queueFrom(size_t from)
    {
        texts q = queue();
        // A start past the end is clamped, giving an empty list instead of an iterator beyond end.
        return texts(q.begin() + long(std::min(from, q.size())), q.end());
    }
    texts rtaLink()
    {
        texts out;
        // Only analyser registrations are kept, because the link also carries its own log-in.
        for (const std::string& t : got("tcp"))
            if (t == "*REG RTA" || t == "*UNREG RTA")
                out.push_back(t);
        return out;
    }
    // The next `count` analyser texts on the link, waited for: each action
    // takes what it sent, so that a late one is never counted for the next.
    size_t linkSeen = 0;
    texts newLink(size_t count)
    {
        // Waits until at least count new texts exist, then returns everything after linkSeen,
        // which may be more than count, and moves linkSeen past them. If the wait times out,
        // whatever arrived is returned and the caller's comparison fails.
        waitFor([&] { return rtaLink().size() >= linkSeen + count; });
        const texts l = rtaLink();
        const texts got(l.begin() + long(std::min(linkSeen, l.size())), l.end());
        linkSeen = l.size();
        return got;
    }
    static texts without(texts t, const std::string& drop)
    {
        // Removes every copy of drop, not only the first.
        t.erase(std::remove(t.begin(), t.end(), drop), t.end());
        return t;
    }

    void tapTab(setupOptFilm& s, int tab)
    {
        // The array is indexed by tab number, so its order must follow the tab constants. The
        // ASSERT inside a helper ends only the helper.
        static const int ids[] = {setupOptFilm::idSlitTab, setupOptFilm::idGainTab,
                                  setupOptFilm::idAzTab, setupOptFilm::idInputTab};
        tap(s, s.controls.center(ids[tab]));
        ASSERT_EQ(s.currentTab(), tab);
    }
    void ticks(setupOptFilm& s, int n)
    {
        // Each event carries the id of the timer now running, which is what the screen treats as a
        // tick.
        for (int i = 0; i < n; ++i)
            tick(&s, s.tickTimerId());
    }
};

// ---- frame: show, hide, tabs, timer ---------------------------------------

TEST_F(FilmCard, ShowAndHideRunTheTestModeOfEachTab)
{
    // One row per tab: the test mode and analyser flag that a show sets, the link verb it sends,
    // and the tick period it asks for.
    struct tabCase {
        int tab;
        int testMode, rta;
        const char* linkVerb;
        int period;
    } cases[] = {
        {setupOptFilm::tabGain, 1, 0, "*UNREG RTA", 200},
        {setupOptFilm::tabAz, 1, 0, "*UNREG RTA", 100},
        {setupOptFilm::tabSlit, 2, 1, "*REG RTA", 500},
        {setupOptFilm::tabInput, 0, 0, "*UNREG RTA", 50000},
    };
    setupOptFilm s;
    for (const tabCase& c : cases) {
        SCOPED_TRACE(c.tab);
        show(s);
        // Each newLink takes the one analyser text that show, tap and hide each send, so the
        // checks after the second show see only that show's text.
        newLink(1);
        tapTab(s, c.tab);
        newLink(1);
        s.hide();
        newLink(1);
        // The tab survives hide and show: the next show runs its mode.
        const size_t q0 = queue().size();
        fakeTimers::started.clear();
        // Set to values a show would change, so the slit case can prove it wrote them and the
        // other tabs that they did not.
        cf->rtaInput = 0;
        cf->rtaChannel = 7;
        show(s);
        // ^AZDATA is dropped because the Azimuth tab may ask for scope data as it shows.
        EXPECT_EQ(without(queueFrom(q0), "^AZDATA"), (texts{"^RTA", "^NRMODE", "^MUTED"}));
        EXPECT_EQ(newLink(1), texts{c.linkVerb});
        EXPECT_EQ(cf->optTestMode, c.testMode);
        EXPECT_EQ(cf->rta, c.rta);
        // Every show mutes, whatever the tab.
        EXPECT_EQ(cf->muted, 1);
        ASSERT_EQ(fakeTimers::started.size(), 1u);
        EXPECT_EQ(fakeTimers::started[0].second, c.period);
        EXPECT_EQ(knob->holder(), &s);
        if (c.tab == setupOptFilm::tabSlit) {
            EXPECT_EQ(cf->rtaInput, 1);
            EXPECT_EQ(cf->rtaChannel, 1);
            EXPECT_EQ(cf->rtaAvgTimeCont, 3);
            EXPECT_EQ(cf->rtaAvgMode, 1);
        } else {
            EXPECT_EQ(cf->rtaChannel, 7) << "only the slit-loss tab sets the analyser";
        }

        const size_t q1 = queue().size();
        const int running = s.tickTimerId();
        s.hide();
        // Hide sends ^PROJ besides the two modes and the mute. It leaves proj at -1, the timer
        // stopped and the knob free.
        EXPECT_EQ(queueFrom(q1), (texts{"^RTA", "^NRMODE", "^PROJ", "^MUTED"}));
        EXPECT_EQ(newLink(1), texts{"*UNREG RTA"});
        EXPECT_EQ(cf->optTestMode, 0);
        EXPECT_EQ(cf->rta, 0);
        EXPECT_EQ(cf->proj, -1);
        EXPECT_EQ(cf->muted, 0);
        EXPECT_EQ(s.tickTimerId(), 0);
        EXPECT_EQ(fakeTimers::stopped.back(), running);
        EXPECT_EQ(knob->holder(), nullptr);
        // Hide left proj at -1; it goes back to 0 so the next case starts on the first projector.
        cf->proj = 0;
    }
}

TEST_F(FilmCard, LeavingUnmutesWhateverTheMuteButtonShowed)
{
    setupOptFilm s;
    show(s);
    // Show muted, so the first press unmutes and the second mutes again; the third unmutes before
    // hide.
    pressControl(s, s.controls, setupOptFilm::idMute);
    EXPECT_EQ(cf->muted, 0);
    pressControl(s, s.controls, setupOptFilm::idMute);
    EXPECT_EQ(cf->muted, 1);
    pressControl(s, s.controls, setupOptFilm::idMute);
    const size_t q0 = queue().size();
    s.hide();
    // Hide sends the same four notices and unmutes even when the button already showed unmuted.
    EXPECT_EQ(queueFrom(q0), (texts{"^RTA", "^NRMODE", "^PROJ", "^MUTED"}));
    EXPECT_EQ(cf->muted, 0);
}

TEST_F(FilmCard, TabTapsRestartTheTimerAndResendTheMode)
{
    struct tapCase {
        QPoint at;
        // A tap on the strip at y 145 goes to the upper tab, and one at y 194 to the lower tab. A
        // tap on the tab already shown still restarts the timer and resends the mode.
        int tab;
    } cases[] = {
        {{75, 120}, setupOptFilm::tabGain},
        {{75, 120}, setupOptFilm::tabGain},          // the tab already shown
        {{75 + 190, 170}, setupOptFilm::tabAz},      // on its label
        {{75, 194}, setupOptFilm::tabSlit},          // strip of Azimuth and Slit Loss EQ
        {{75, 145}, setupOptFilm::tabGain},          // strip of Optical Gain and Azimuth
        {{75, 290}, setupOptFilm::tabInput},
    };
    setupOptFilm s;
    show(s);
    newLink(1);
    for (const tapCase& c : cases) {
        SCOPED_TRACE(c.at.y());
        const int before = s.tickTimerId();
        const size_t q0 = queue().size();
        tap(s, c.at);
        EXPECT_EQ(s.currentTab(), c.tab);
        // The timer stopped is the one that ran before the tap, and the one started is the id the
        // screen now holds.
        EXPECT_EQ(fakeTimers::stopped.back(), before);
        EXPECT_EQ(fakeTimers::started.back().first, s.tickTimerId());
        EXPECT_EQ(s.tickPeriod(), setupOptFilm::periodOf(c.tab));
        EXPECT_EQ(queueFrom(q0), (texts{"^RTA", "^NRMODE"}));
        EXPECT_EQ(newLink(1), texts{c.tab == setupOptFilm::tabSlit ? "*REG RTA" : "*UNREG RTA"});
    }
    // A press on nothing changes nothing.
    const size_t q0 = queue().size();
    tap(s, QPoint(300, 300));
    EXPECT_EQ(queue().size(), q0);
}

TEST_F(FilmCard, TimerEventsOfOtherTimersAreNotTicks)
{
    setupOptFilm s;
    show(s);
    const size_t q0 = queue().size();
    // An id one past the tick timer's stands for any other timer, and no notice follows it. The
    // tick timer's own event asks for a level reading.
    tick(&s, s.tickTimerId() + 1);
    EXPECT_EQ(queue().size(), q0);
    tick(&s, s.tickTimerId());
    EXPECT_EQ(queueFrom(q0), texts{"^READPROJLEVEL"});
}

// ---- Optical Gain -------------------------------------------------------------

TEST_F(FilmCard, BarsFillFromTheRingsAndClampTheirReading)
{
    struct barCase {
        int reading, top;
    } cases[] = {{0, 60}, {40, 180}, {80, 300}, {100, 300}, {255, 300}, {-5, 60}};
    for (const barCase& c : cases)
        EXPECT_EQ(setupOptFilm::barTop(60, c.reading), c.top) << c.reading;

    setupOptFilm s;
    show(s);
    // 255 gives an empty bar. After 15 ticks the left average lies between 40 and 255, so older
    // values still weigh; by the 17th tick it is exactly 40.
    EXPECT_EQ(s.averageLeft(), 255) << "the averages start as the rings: empty bars";
    cf->projLevelReadings[0] = 40;
    cf->projLevelReadings[1] = 60;
    engine("projlevels 40 60");
    ticks(s, 15);
    EXPECT_LT(s.averageLeft(), 255) << "the old readings still count";
    EXPECT_GT(s.averageLeft(), 40);
    ticks(s, 2);
    EXPECT_EQ(s.averageLeft(), 40);
    EXPECT_EQ(s.averageRight(), 60);
    const QImage img = picture(s);
    // The left reading of 40 tops its bar at y 180, and the right reading of 60 at y 240. One
    // pixel above and one below each top separate black from green.
    EXPECT_EQ(img.pixelColor(640, 175), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(640, 185), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(710, 235), QColor(Qt::black));   // -10 dB: 60 px lower
    EXPECT_EQ(img.pixelColor(710, 245), QColor(Qt::green));
    gallery::save(img, "setup_film_gain_bars_muted");
}

TEST_F(FilmCard, AutoAdjustSetsBothGainsOrNeither)
{
    struct adjustCase {
        const char* what;
        int proj;
        int gainL, gainR;
        int readingL, readingR;
        int newL, newR;
        bool applied;
        // From the table: a reading 2 below 40 lowers that side's gain by 10 (95 to 85, -90 to
        // -100), and 42 raises it by 10. A reading of 60 leaves both gains alone and shows the
        // error box. A proj of -1 is treated as the second projector.
        const char* notice;
    } cases[] = {
        {"0 dB on both sides", 0, 0, 0, 40, 40, 0, 0, true, "^PROJ1LEVEL"},
        {"+1 dB left", 0, 95, 95, 38, 40, 85, 95, true, "^PROJ1LEVEL"},
        {"left out of range", 0, 5, 0, 60, 40, 5, 0, false, nullptr},
        {"right at the edge", 0, 0, -90, 40, 38, 0, -100, true, "^PROJ1LEVEL"},
        {"second projector", 1, 10, 10, 42, 40, 20, 10, true, "^PROJ2LEVEL"},
        {"left over by an earlier visit", -1, 10, 10, 42, 40, 20, 10, true, "^PROJ2LEVEL"},
    };
    for (const adjustCase& c : cases) {
        SCOPED_TRACE(c.what);
        setupOptFilm s;
        show(s);
        cf->proj = c.proj;
        // Any proj other than 0 edits the second row, which is why -1 lands there.
        const int row = c.proj == 0 ? 0 : 1;
        cf->projLevels[row][0] = c.gainL;
        cf->projLevels[row][1] = c.gainR;
        // The other row is set to 7 to prove Auto Adjust leaves it alone.
        cf->projLevels[1 - row][0] = cf->projLevels[1 - row][1] = 7;
        cf->projLevelReadings[0] = c.readingL;
        cf->projLevelReadings[1] = c.readingR;
        engine("projlevels " + std::to_string(c.readingL) + " " + std::to_string(c.readingR));
        // The box is hidden first, so its visibility afterwards comes from this adjustment alone.
        err->off();
        QCoreApplication::processEvents();
        ASSERT_FALSE(err->isVisible());
        pressControl(s, s.controls, setupOptFilm::idAuto);
        // Auto Adjust waits 25 ticks. Nothing changes on the 24th; the gains move on the 25th, and
        // the countdown then reads -1, its idle value.
        EXPECT_EQ(s.autoCountdown(), 25);
        const size_t q0 = queue().size();
        ticks(s, 24);
        EXPECT_EQ(cf->projLevels[row][0], c.gainL) << "nothing before the 25th tick";
        ticks(s, 1);
        EXPECT_EQ(s.autoCountdown(), -1);
        EXPECT_EQ(cf->projLevels[row][0], c.newL);
        EXPECT_EQ(cf->projLevels[row][1], c.newR);
        EXPECT_EQ(cf->projLevels[1 - row][0], 7);
        // The level readings the ticks ask for are removed, leaving only the level notice, or
        // nothing when the adjustment was refused.
        const texts sent = without(queueFrom(q0), "^READPROJLEVEL");
        EXPECT_EQ(sent, c.notice ? texts{c.notice} : texts{});
        QCoreApplication::processEvents();
        EXPECT_EQ(err->isVisible(), !c.applied);
        if (!c.applied) {
            EXPECT_EQ(err->message(), QStringLiteral("out of range"));
            EXPECT_EQ(err->fill(), QColor(Qt::red));
            EXPECT_EQ(err->textColour(), QColor(Qt::yellow));
        }
        s.hide();
    }
}

TEST_F(FilmCard, TheCountdownPausesOffItsTabAndIgnoresRetaps)
{
    setupOptFilm s;
    show(s);
    pressControl(s, s.controls, setupOptFilm::idAuto);
    // The button shows the wait left: 25 ticks read wait: 5, and 19 read wait: 3.
    EXPECT_EQ(s.controls.text(setupOptFilm::idAuto), QStringLiteral("wait: 5"));
    ticks(s, 6);
    EXPECT_EQ(s.autoCountdown(), 19);
    pressControl(s, s.controls, setupOptFilm::idAuto);
    EXPECT_EQ(s.autoCountdown(), 19) << "a tap during the countdown does not restart it";
    EXPECT_EQ(s.controls.text(setupOptFilm::idAuto), QStringLiteral("wait: 3"));
    gallery::save(picture(s), "setup_film_gain_countdown");

    tapTab(s, setupOptFilm::tabAz);
    // Ticks on the Azimuth tab and the time spent hidden leave the countdown at 19; only ticks on
    // the gain tab count it down.
    ticks(s, 5);
    s.hide();
    show(s);
    EXPECT_EQ(s.autoCountdown(), 19) << "paused off its tab and while hidden";
    tapTab(s, setupOptFilm::tabGain);
    ticks(s, 19);
    EXPECT_EQ(s.autoCountdown(), -1);
    EXPECT_EQ(s.controls.text(setupOptFilm::idAuto), QStringLiteral("Auto Adjust"));
}

TEST_F(FilmCard, GainTapsAndTheKnob)
{
    struct knobCase {
        int side;       // control id
        int start;
        int delta;
        int value;
    } cases[] = {
        {setupOptFilm::idGainLeft, 95, 3, 98},
        {setupOptFilm::idGainLeft, 100, 3, 100},
        {setupOptFilm::idGainRight, -99, -5, -100},
        {setupOptFilm::idGainRight, -100, -1, -100},
    };
    setupOptFilm s;
    show(s);
    // No side chosen: the knob does nothing.
    size_t q0 = queue().size();
    // Before a side is chosen, the knob changes nothing and sends nothing.
    turn(s, 4);
    EXPECT_EQ(queue().size(), q0);
    for (const knobCase& c : cases) {
        const int side = c.side == setupOptFilm::idGainLeft ? 0 : 1;
        cf->projLevels[0][side] = c.start;
        pressControl(s, s.controls, c.side);
        q0 = queue().size();
        turn(s, c.delta);
        EXPECT_EQ(cf->projLevels[0][side], c.value);
        EXPECT_EQ(queueFrom(q0), texts{"^PROJ1LEVEL"}) << "sent also when held at the limit";
    }
    // The projector toggle changes the row shown and edited.
    q0 = queue().size();
    // The toggle sends ^PROJ and moves editing to the second row. The right side stays chosen, so
    // the turn lands on projLevels[1][1] and sends ^PROJ2LEVEL, and the button shows the value 2
    // in tenths as 0.2.
    pressControl(s, s.controls, setupOptFilm::idGainProj);
    EXPECT_EQ(cf->proj, 1);
    EXPECT_EQ(s.controls.text(setupOptFilm::idGainProj), QStringLiteral("Proj 2"));
    cf->projLevels[1][1] = 0;
    turn(s, 2);
    EXPECT_EQ(cf->projLevels[1][1], 2);
    EXPECT_EQ(queueFrom(q0), (texts{"^PROJ", "^PROJ2LEVEL"}));
    EXPECT_EQ(s.controls.text(setupOptFilm::idGainRight), QStringLiteral("0.2"));
    gallery::save(picture(s), "setup_film_gain_proj2_right");
}

// ---- Azimuth --------------------------------------------------------------------

TEST_F(FilmCard, ScopeCellsLandWhereTheLayoutSays)
{
    struct cellCase {
        int i, k;
        QPoint at;
    } cases[] = {
        {0, 0, {512, 351}}, {255, 255, {767, 96}}, {255, 0, {767, 351}},
        {0, 255, {512, 96}}, {10, 200, {522, 151}},
    };
    setupOptFilm s;
    show(s);
    tapTab(s, setupOptFilm::tabAz);
    memset(cf->azData, 0, sizeof cf->azData);
    for (const cellCase& c : cases) {
        EXPECT_EQ(azScope::point(c.i, c.k), c.at);
        azScope::cell(*cf, c.i, c.k) = 2;
    }
    // A cell is the byte at i * 256 + k in azData.
    EXPECT_EQ(&azScope::cell(*cf, 10, 200), &reinterpret_cast<uint8_t*>(cf->azData)[10 * 256 + 200]);
    const QImage img = picture(s);
    for (const cellCase& c : cases) {
        EXPECT_EQ(img.pixelColor(c.at), QColor(Qt::yellow)) << c.i << "," << c.k;
        // Cells set to 2 show once and are left at 1.
        EXPECT_EQ(azScope::cell(*cf, c.i, c.k), 1) << "each paint lowers a lit cell by one";
    }
    EXPECT_EQ(pixelCount::pixelsOf(img, setupOptFilm::azRect, QColor(Qt::yellow), 10), 5);
}

TEST_F(FilmCard, TheEnginesGridShowsTheRightWayRoundAndFades)
{
    engine("azgrid marks");
    setupOptFilm s;
    show(s);
    tapTab(s, setupOptFilm::tabAz);
    paintLog log;
    s.installEventFilter(&log);
    // The tick asks for the engine's grid, which the hook loads through sync, and repaints only
    // the scope.
    ticks(s, 1);
    ASSERT_EQ(log.rects.size(), 1u);
    EXPECT_EQ(log.rects[0], setupOptFilm::azRect) << "a tick repaints the scope alone";
    // The tick's paint lowered every mark by one: [0][0] 3 -> 2, [10][200]
    // 2 -> 1, [255][255] 1 -> 0, the line along i 1 -> 0.
    EXPECT_EQ(azScope::cell(*cf, 0, 0), 2);
    EXPECT_EQ(azScope::cell(*cf, 10, 200), 1);
    EXPECT_EQ(azScope::cell(*cf, 255, 255), 0);
    EXPECT_EQ(azScope::cell(*cf, 50, 20), 0);
    QImage img = picture(s);
    EXPECT_EQ(img.pixelColor(512, 351), QColor(Qt::yellow));
    EXPECT_EQ(img.pixelColor(522, 151), QColor(Qt::yellow));
    // (712, 341) is where cell [200][10] would land. It stays black because only [10][200] was
    // marked.
    EXPECT_EQ(img.pixelColor(712, 341), QColor(Qt::black)) << "mirrored: [10][200] read as [200][10]";
    EXPECT_EQ(pixelCount::pixelsOf(img, setupOptFilm::azRect, QColor(Qt::yellow), 10), 2);
    // The engine writes no more: the cell that held 3 shows on its third
    // paint and then stays dark.
    img = picture(s);
    EXPECT_EQ(img.pixelColor(512, 351), QColor(Qt::yellow));
    EXPECT_EQ(img.pixelColor(522, 151), QColor(Qt::black));
    img = picture(s);
    EXPECT_EQ(img.pixelColor(512, 351), QColor(Qt::black));
    EXPECT_EQ(pixelCount::pixelsOf(img, setupOptFilm::azRect, QColor(Qt::yellow), 10), 0)
        << "an all-zero grid paints an empty black square";
    // Every one of the 256 × 256 cells paints black.
    EXPECT_EQ(pixelCount::pixelsOf(img, setupOptFilm::azRect, QColor(Qt::black), 10),
              256 * 256);

    // The turning ellipse, its hits made to last a few paints.
    engine("azgrid ellipse");
    // Raising every hit to 3 keeps the ellipse lit through the tick's paint and the picture after
    // it.
    afterRequest = [this] {
        sync();
        for (auto& column : cf->azData)
            for (uint8_t& cell : column)
                cell = cell ? 3 : 0;
    };
    ticks(s, 1);
    img = picture(s);
    EXPECT_GT(pixelCount::pixelsOf(img, setupOptFilm::azRect, QColor(Qt::yellow), 10), 100);
    gallery::save(img, "setup_film_azimuth_scope");
    s.removeEventFilter(&log);
}

TEST_F(FilmCard, TheScopeHandshakeWaitsAtMostTenTimes)
{
    struct waitCase {
        const char* what;
        bool hold;
        int answerAt;       // the wait during which the answer comes; 0 none
        int ticks;
        int waits;
        int timeouts;
    } cases[] = {
        {"answered at once", false, 0, 2, 0, 0},
        {"answered during the tenth wait", true, 10, 1, 10, 0},
        {"never answered", true, 0, 2, 20, 2},
    };
    engine("azgrid marks");
    setupOptFilm s;
    show(s);
    tapTab(s, setupOptFilm::tabAz);
    for (const waitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A held request gets no sync from the hook, so only fakeWait can release the answer.
        if (c.hold) {
            engine("hold ^AZDATA");
            afterRequest = nullptr;
        } else {
            afterRequest = [this] { sync(); };
        }
        fakeWait::waits = 0;
        fakeWait::answerAt = c.answerAt;
        const size_t q0 = queue().size();
        testing::internal::CaptureStdout();
        ticks(s, c.ticks);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(fakeWait::waits, c.waits);
        int timeouts = 0;
        // Counts every printed timeout, stepping past each match.
        for (size_t at = 0; (at = out.find("Az GUI TO", at)) != std::string::npos; ++at)
            ++timeouts;
        EXPECT_EQ(timeouts, c.timeouts);
        // Every tick sends one request, answered or not.
        EXPECT_EQ(queueFrom(q0), texts(size_t(c.ticks), "^AZDATA"));
        // The held answer is released so the next case starts with none pending.
        engine("answer ^AZDATA");
    }
}

TEST_F(FilmCard, TheAzimuthProjectorToggleSendsBeforeItsRepaint)
{
    setupOptFilm s;
    show(s);
    tapTab(s, setupOptFilm::tabAz);
    size_t q0 = queue().size();
    pressControl(s, s.controls, setupOptFilm::idAzProj);
    EXPECT_EQ(cf->proj, 1);
    EXPECT_EQ(s.controls.text(setupOptFilm::idAzProj), QStringLiteral("Proj 2"));
    // On the Azimuth tab the toggle sends only ^PROJ, and the knob is inert.
    EXPECT_EQ(queueFrom(q0), texts{"^PROJ"});
    // The knob does nothing here.
    q0 = queue().size();
    turn(s, 3);
    EXPECT_EQ(queue().size(), q0);
}

// ---- Slit Loss EQ ---------------------------------------------------------------

TEST_F(FilmCard, BarPositionsFollowTheReferenceAndTheRange)
{
    // Band levels are in tenths of a dB: bands 17 to 28 at -30 dB, band 29 at -33 and band 30 at
    // -42. The rta command then delivers a frame.
    for (int b = 17; b <= 28; ++b)
        engine("rtaband " + std::to_string(b) + " -300");
    engine("rtaband 29 -330");
    engine("rtaband 30 -420");
    engine("rta");
    struct posCase {
        int scale;
        float dB;
        int pos;
    } cases[] = {
        {12, -30.0f, 100}, {12, -29.0f, 84}, {12, -27.0f, 50}, {12, -24.0f, 0},
        {12, -36.0f, 200}, {12, -31.0f, 116}, {24, -29.0f, 92}, {6, -29.0f, 67},
        {0, -29.0f, 84}, {-5, -29.0f, 84},
    };
    setupOptFilm s;
    s.takeReference();
    EXPECT_EQ(s.reference(), -30);
    for (const posCase& c : cases) {
        cf->rtaScale = c.scale;
        EXPECT_EQ(s.dbToPos(c.dB), c.pos) << c.scale << " " << c.dB;
    }
    cf->rtaScale = 12;
    show(s);
    tapTab(s, setupOptFilm::tabSlit);
    const QImage img = picture(s);
    // Band 17 at the reference: from y 180 to 279; band 30, -12 dB: empty.
    EXPECT_EQ(img.pixelColor(454, 185), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(454, 170), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(454 + 25 * 12, 235), QColor(Qt::blue)) << "band 29, -3 dB: pos 150";
    EXPECT_EQ(img.pixelColor(454 + 25 * 12, 225), QColor(Qt::black));
    EXPECT_EQ(pixelCount::pixelsOf(img, QRect(450 + 25 * 13, 235, 10, 44), QColor(Qt::blue), 10), 0);
    gallery::save(img, "setup_film_slit_analyser");
}

TEST_F(FilmCard, SlitKnobHoldsTheLimitsAndRepaintsOneButton)
{
    struct paramCase {
        int id;
        // A pointer to the member array, so one loop can check frequency, Q and gain alike.
        int32_t (SharedConfig::*field)[2][2];
        int start, delta, value;
    } cases[] = {
        {setupOptFilm::idFreq, &SharedConfig::slitLossFreqs, 16, 1, 16},
        {setupOptFilm::idFreq, &SharedConfig::slitLossFreqs, 13, -5, 12},
        {setupOptFilm::idQ, &SharedConfig::slitLossQs, 10, -1, 10},
        {setupOptFilm::idQ, &SharedConfig::slitLossQs, 25, 30, 50},
        {setupOptFilm::idSlitGain, &SharedConfig::slitLossGains, 60, 1, 60},
        {setupOptFilm::idSlitGain, &SharedConfig::slitLossGains, 3, -2, 1},
    };
    setupOptFilm s;
    show(s);
    tapTab(s, setupOptFilm::tabSlit);
    size_t q0 = queue().size();
    turn(s, 1);
    // Before a parameter is chosen, the knob sends nothing.
    EXPECT_EQ(queue().size(), q0) << "no parameter chosen";
    paintLog log;
    s.installEventFilter(&log);
    for (const paramCase& c : cases) {
        SCOPED_TRACE(c.id);
        (cf->*c.field)[0][0] = c.start;
        pressControl(s, s.controls, c.id);
        // Paints from the button press are cleared, so only the turn's repaint is compared.
        log.rects.clear();
        q0 = queue().size();
        turn(s, c.delta);
        const std::vector<QRect> painted = log.rects;
        EXPECT_EQ((cf->*c.field)[0][0], c.value);
        EXPECT_EQ((cf->*c.field)[0][1], c.id == setupOptFilm::idFreq ? 14 : c.id == setupOptFilm::idQ ? 25 : 30)
            << "the other side stays";
        EXPECT_EQ(queueFrom(q0), texts{"^SLITLOSS"});
        // A turn repaints only the button of the chosen parameter.
        EXPECT_EQ(painted, std::vector<QRect>{s.controls.rect(c.id)});
    }
    // From frequency to Q: the two buttons repaint, nothing else.
    pressControl(s, s.controls, setupOptFilm::idFreq);
    log.rects.clear();
    pressControl(s, s.controls, setupOptFilm::idQ);
    const std::vector<QRect> painted = log.rects;
    EXPECT_EQ(painted, (std::vector<QRect>{s.controls.rect(setupOptFilm::idFreq),
                                             s.controls.rect(setupOptFilm::idQ)}));
    s.removeEventFilter(&log);
    cf->slitLossQs[0][0] = 25;
    cf->slitLossGains[0][0] = 30;
    cf->slitLossFreqs[0][0] = 14;
    s.repaint();
    // After the reset, Q 25 reads 2.5, gain 30 reads 3.0dB and frequency 14 reads 14kHz.
    EXPECT_EQ(s.controls.text(setupOptFilm::idQ), QStringLiteral("Q\n2.5"));
    EXPECT_EQ(s.controls.text(setupOptFilm::idSlitGain), QStringLiteral("Gain\n3.0dB"));
    EXPECT_EQ(s.controls.text(setupOptFilm::idFreq), QStringLiteral("Freq\n14kHz"));
}

TEST_F(FilmCard, TheSideToggleMovesTheAnalyserWithoutRegisteringAgain)
{
    setupOptFilm s;
    show(s);
    tapTab(s, setupOptFilm::tabSlit);
    // Takes the analyser texts from the show and the tab tap, so the check below sees any new
    // registration.
    newLink(2);
    size_t q0 = queue().size();
    for (int channel : {2, 1, 2}) {
        cf->rtaInput = 0;
        // Each press flips the side, moves the analyser to channel 2 or 1 and sets rtaInput again.
        // It sends one ^RTA but no new *REG RTA.
        pressControl(s, s.controls, setupOptFilm::idSlitSide);
        EXPECT_EQ(cf->rtaChannel, channel);
        EXPECT_EQ(cf->rtaInput, 1);
    }
    EXPECT_EQ(queueFrom(q0), texts(3, "^RTA"));
    EXPECT_EQ(s.slitSideNow(), 1);
    EXPECT_EQ(s.controls.text(setupOptFilm::idSlitSide), QStringLiteral("Right"));
    // The right side of the second projector is edited now.
    pressControl(s, s.controls, setupOptFilm::idSlitProj);
    pressControl(s, s.controls, setupOptFilm::idSlitGain);
    cf->slitLossGains[1][1] = 10;
    turn(s, 5);
    EXPECT_EQ(cf->slitLossGains[1][1], 15);
    EXPECT_EQ(cf->slitLossGains[0][1], 30);
    EXPECT_EQ(rtaLink().size(), linkSeen) << "no new *REG RTA";
    gallery::save(picture(s), "setup_film_slit_proj2_right_muted");
    pressControl(s, s.controls, setupOptFilm::idMute);
    gallery::save(picture(s), "setup_film_slit_unmuted");
}

TEST_F(FilmCard, AnalyserFramesRepaintTheSlitTab)
{
    setupOptFilm s;
    show(s);
    tapTab(s, setupOptFilm::tabSlit);
    paintLog log;
    s.installEventFilter(&log);
    engine("rta");
    // An analyser frame from the engine repaints the whole screen on the slit tab.
    EXPECT_TRUE(waitFor([&] { return !log.rects.empty(); }));
    EXPECT_EQ(log.rects.front(), s.rect());
    s.removeEventFilter(&log);
}

// ---- Digital Soundtrack Input ------------------------------------------------

TEST_F(FilmCard, InputRadiosTakeTheirWidenedZones)
{
    struct inputCase {
        QPoint at;
        int value;      // -1: nothing taken
    } cases[] = {
        {{700, 190}, 0}, {{700 - 200, 240}, 1}, {{700 + 25, 290}, 2},
        {{700 + 27, 290}, -1}, {{700, 216}, 1}, {{700, 214}, 0} /* None is tested first */,
        {{700, 290 + 25}, 2}, {{700, 290 + 26}, -1},
    };
    setupOptFilm s;
    show(s);
    tapTab(s, setupOptFilm::tabInput);
    for (const inputCase& c : cases) {
        SCOPED_TRACE(c.at.x());
        // 7 is no radio value, so an unchanged 7 shows the tap was refused.
        cf->optAltInput = 7;
        const size_t q0 = queue().size();
        tap(s, c.at);
        EXPECT_EQ(cf->optAltInput, c.value < 0 ? 7 : c.value);
        EXPECT_EQ(queueFrom(q0), c.value < 0 ? texts{} : texts{"^OPTALTINPUT"});
    }
    cf->optAltInput = 1;
    // The Mute button's caption is in the frame's 20-pixel font.
    const QRect mute = s.controls.rect(setupOptFilm::idMute);
    // A 20-pixel strip across the middle of the Mute button, 2 pixels in from each side, where the
    // caption's ink is measured.
    const QRect caption(QPoint(mute.left() + 2, mute.center().y() - 10), QPoint(mute.right() - 2, mute.center().y() + 10));
    QImage img = picture(s);
    gallery::save(img, "setup_film_input_muted");
    // The caption's ink width must match the text's width in the 20-pixel font within 4 pixels,
    // first for Muted and then for Mute.
    EXPECT_NEAR(pixelCount::inkWidth(img, caption, Qt::black), pixelCount::textWidth("Muted", 20), 4);
    pressControl(s, s.controls, setupOptFilm::idMute);
    img = picture(s);
    gallery::save(img, "setup_film_input_unmuted");
    EXPECT_NEAR(pixelCount::inkWidth(img, caption, Qt::black), pixelCount::textWidth("Mute", 20), 4);
}

TEST_F(FilmCard, GalleryOfTheTabs)
{
    engine("projlevels 38 52");
    setupOptFilm s;
    show(s);
    // 17 ticks bring the averages to the readings, as the bar test shows.
    ticks(s, 17);
    gallery::save(picture(s), "setup_film_gain_muted");
    pressControl(s, s.controls, setupOptFilm::idMute);
    pressControl(s, s.controls, setupOptFilm::idGainLeft);
    gallery::save(picture(s), "setup_film_gain_unmuted_left");

    cf->projLevelReadings[0] = 90;
    cf->projLevelReadings[1] = 90;
    // Readings of 90 are out of range for Auto Adjust, so after its 25 ticks the error box appears
    // and is grabbed at full-screen size.
    engine("projlevels 90 90");
    cf->projLevels[0][0] = 0;
    pressControl(s, s.controls, setupOptFilm::idAuto);
    ticks(s, 25);
    ASSERT_TRUE(waitFor([] { return !err->message().isEmpty(); }));
    err->resize(800, 480);
    gallery::grab(err, "setup_film_gain_out_of_range_box");
    gallery::save(picture(s), "setup_film_gain_after_out_of_range");
}

} // namespace
