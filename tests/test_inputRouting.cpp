// Microphone and non-sync level and routing: the gains on the knob with a
// notice on every event, the routes each source offers and their exact
// notice orders (the microphone moved to the centre once, route 4 clearing
// the microphone enable), the refused microphone enable, the zone overlaps,
// and pictures of the routes.
#include "screenFixture.h"

#include "core/zk.h"
#include "gallery.h"
#include "setup/setupMicLevel.h"
#include "setup/setupNSLevel.h"

namespace {

// Adds nothing to screenFixture; the tests below use its engine commands, show, tap, turn,
// pressControl, the notice queue and cf.
struct Routing : screenFixture {};

// The table pins the curve: 0 alone gives 0 dB, levels 3, 5 and 7 all give 9 dB, and from 10 up
// each level adds 0.6 dB (10 gives 12, 50 gives 36, 100 gives 66).
TEST(MicLevel, LevelToDb)
{
    struct dbCase {
        int level, db;
    } cases[] = {{0, 0}, {3, 9}, {5, 9}, {7, 9}, {10, 12}, {50, 36}, {95, 63}, {100, 66}};
    for (const dbCase& c : cases)
        EXPECT_EQ(setupMicLevel::lvlToDb(c.level), c.db) << c.level;
}

// One knob step moves the level by 5 within 0..100: 50 turned by 2 gives 60, 10 turned down by 3
// stops at 0 rather than -5, and 95 turned up by 4 stops at 100.
TEST_F(Routing, MicGainOnTheKnobSendsOnEveryEvent)
{
    struct knobCase {
        int before, steps, after;
    } cases[] = {{100, 1, 100}, {10, -3, 0}, {0, -1, 0}, {50, 2, 60}, {95, 4, 100}, {3, 1, 8}};
    engine("set source 4");
    setupMicLevel s;
    show(s);
    // Showing the screen makes it the knob's holder, which the turns below rely on.
    EXPECT_EQ(knob->holder(), &s);
    for (const knobCase& c : cases) {
        // Each case writes its own start level, so it does not depend on where the previous case
        // stopped.
        cf->micLevel = c.before;
        turn(s, c.steps);
        EXPECT_EQ(cf->micLevel, c.after) << c.before << " by " << c.steps;
    }
    // Six turns give six notices, including the two that leave the level at 100 and at 0.
    EXPECT_EQ(queue(), texts(6, "^MICLEVEL"));
    EXPECT_EQ(s.controls.text(setupMicLevel::idGain), QStringLiteral("9 dB")) << "8 shows as 9 dB";
}

// Source 4 offers every route; over sources 2 and 3 the non-sync route decides: nsRoute 1 leaves
// routes 1 and 3, while nsRoute 2 and nsRoute 4 leave only route 3.
TEST_F(Routing, MicRoutesOfferedBySource)
{
    struct offerCase {
        int source, nsRoute;
        bool route0, route1, route2, route3;
    } cases[] = {
        {4, 0, true, true, true, true},
        {2, 2, false, false, false, true},
        {3, 1, false, true, false, true},
        {2, 4, false, false, false, true},
    };
    for (const offerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << ", route " << c.nsRoute);
        engine("set source " + std::to_string(c.source));
        engine("set nsRoute " + std::to_string(c.nsRoute));
        // 9 is no offered route, so a refused tap shows as the value staying 9.
        engine("set micRoute 9");
        setupMicLevel s;
        show(s);
        const struct {
            int id;
            bool offered;
            int value;
            // Row centres in the left column; route 3's row is the topmost at y 120, above routes
            // 0, 1 and 2.
            QPoint at;
        } routes[] = {{setupMicLevel::idRoute0, c.route0, 0, {82, 170}},
                      {setupMicLevel::idRoute1, c.route1, 1, {82, 220}},
                      {setupMicLevel::idRoute2, c.route2, 2, {82, 270}},
                      {setupMicLevel::idRoute3, c.route3, 3, {82, 120}}};
        for (const auto& r : routes) {
            // Reset before every tap, so an accepted tap cannot hide a refused one that follows
            // it.
            cf->micRoute = 9;
            tap(s, r.at);
            EXPECT_EQ(cf->micRoute, r.offered ? r.value : 9) << r.value;
        }
    }
}

TEST_F(Routing, MicRouteZonesOverlapAndTheOrderDecides)
{
    engine("set source 4");
    setupMicLevel s;
    show(s);
    struct zoneCase {
        QPoint at;
        int route;
    } cases[] = {
        {{100, 145}, 0},    // in the zones of route 0 and route 3: route 0 is tested first
        {{100, 144}, 0},
        {{100, 143}, 3},
        {{287, 120}, 3},
        {{82, 195}, 0},
        {{82, 196}, 1},
        {{537, 187}, 1},    // the gain button takes no route
        {{288, 220}, 1},
    };
    cf->micRoute = 1;
    for (const zoneCase& c : cases) {
        tap(s, c.at);
        EXPECT_EQ(cf->micRoute, c.route) << c.at.x() << "," << c.at.y();
    }
    // Eight taps but six notices: two taps send nothing, the gain-button tap among them.
    EXPECT_EQ(queue(), texts(6, "^MICROUTE"));
}

// One press of a non-sync route button: three settings before it, their expected values after it,
// and the notices that this press alone adds.
struct routeCase {
    const char* name;
    int route;
    int micRoute, matrixEn, nsMicEn;      // before
    int micAfter, matrixAfter, nsMicAfter;
    texts sent;
};

// Route 2 or 3 moves the microphone to route 3, sending ^MICROUTE first only if it was elsewhere;
// route 4 clears the microphone enable, sending ^NSMICENABLE first, and sets the matrix enable,
// which every other route clears; ^NSROUTE then ^MATRIXEN always end the sequence.
TEST_F(Routing, NonSyncRoutesSendTheirNoticesInOrder)
{
    const routeCase cases[] = {
        {"route 1", 1, 0, 1, 1, 0, 0, 1, {"^NSROUTE", "^MATRIXEN"}},
        {"route 2 moves the mic", 2, 0, 0, 1, 3, 0, 1, {"^MICROUTE", "^NSROUTE", "^MATRIXEN"}},
        {"route 2 again", 2, 3, 0, 1, 3, 0, 1, {"^NSROUTE", "^MATRIXEN"}},
        {"route 3 moves the mic", 3, 2, 1, 0, 3, 0, 0, {"^MICROUTE", "^NSROUTE", "^MATRIXEN"}},
        {"route 4 clears the mic", 4, 0, 0, 1, 0, 1, 0, {"^NSMICENABLE", "^NSROUTE", "^MATRIXEN"}},
        {"route 1 after 4", 1, 0, 1, 0, 0, 0, 0, {"^NSROUTE", "^MATRIXEN"}},
    };
    engine("set source 2");
    setupNSLevel s;
    show(s);
    // The queue keeps every notice sent so far; this marks where the current case's notices begin.
    size_t before = 0;
    for (const routeCase& c : cases) {
        SCOPED_TRACE(c.name);
        cf->micRoute = c.micRoute;
        cf->matrixEn = c.matrixEn;
        cf->nsMicEn = c.nsMicEn;
        // Route buttons have consecutive ids, so route n is idRoute1 + n - 1.
        pressControl(s, s.controls, setupNSLevel::idRoute1 + c.route - 1);
        EXPECT_EQ(cf->nsRoute, c.route);
        EXPECT_EQ(cf->micRoute, c.micAfter);
        EXPECT_EQ(cf->matrixEn, c.matrixAfter);
        EXPECT_EQ(cf->nsMicEn, c.nsMicAfter);
        const texts q = queue();
        EXPECT_EQ(texts(q.begin() + long(before), q.end()), c.sent);
        before = q.size();
    }
}

// On route 4 the enable is forced to 0; elsewhere a press toggles it, reading any nonzero value
// such as 7 as on. Every press, refused or not, sends one notice.
TEST_F(Routing, MicEnableIsRefusedOnRouteFourButStillAnnounced)
{
    struct micCase {
        int nsRoute, before, after;
    } cases[] = {{4, 0, 0}, {4, 1, 0}, {1, 0, 1}, {1, 1, 0}, {3, 7, 0}, {2, 0, 1}};
    engine("set source 3");
    setupNSLevel s;
    show(s);
    for (const micCase& c : cases) {
        cf->nsRoute = c.nsRoute;
        cf->nsMicEn = c.before;
        pressControl(s, s.controls, setupNSLevel::idMicEn);
        EXPECT_EQ(cf->nsMicEn, c.after) << "route " << c.nsRoute << " from " << c.before;
    }
    EXPECT_EQ(queue(), texts(6, "^NSMICEN"));
}

// Gains are tenths of a dB, move 5 per knob step and stay within -60..60. The flat index is (side
// - 1) * 2 + (source - 2), so source 3 on the right is 3; the notice names the input, not the
// side.
TEST_F(Routing, NonSyncGainsOnTheKnob)
{
    struct gainCase {
        int source, side, before, steps, after;
        int element;          // flat index of cf.nsLevels
        const char* sent;     // nullptr: nothing
    } cases[] = {
        {2, 1, 60, 1, 60, 0, "^NSLEVEL1"},
        {3, 2, -55, -2, -60, 3, "^NSLEVEL2"},
        {2, 2, 0, 3, 15, 2, "^NSLEVEL1"},
        {3, 1, 5, -1, 0, 1, "^NSLEVEL2"},
        {5, 1, 0, 1, 0, 0, nullptr},      // not a non-sync source: nothing
        {2, 0, 0, 1, 0, 0, nullptr},      // no gain selected: nothing
    };
    setupNSLevel s;
    show(s);
    for (const gainCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " side " << c.side);
        cf->source = c.source;
        // Clearing the selection first makes side 0 mean no gain selected, instead of the previous
        // case's choice.
        s.selected = 0;
        if (c.side)
            pressControl(s, s.controls, c.side == 1 ? setupNSLevel::idGainL : setupNSLevel::idGainR);
        int32_t* levels = &cf->nsLevels[0][0];
        levels[c.element] = c.before;
        const size_t before = queue().size();
        turn(s, c.steps);
        EXPECT_EQ(levels[c.element], c.after);
        const texts q = queue();
        EXPECT_EQ(texts(q.begin() + long(before), q.end()), c.sent ? texts{c.sent} : texts{});
    }
    EXPECT_EQ(setupNSLevel::gainText(-60), QStringLiteral("-6.0 dB"));
    EXPECT_EQ(setupNSLevel::gainText(5), QStringLiteral("0.5 dB"));
}

// Only a non-sync input replaces shownInput, so source 5 leaves 3 in place; a new screen that
// never showed one reports 2, so the value is kept per screen object.
TEST_F(Routing, NonSyncScreenKeepsTheInputItShowedLast)
{
    engine("set source 3");
    setupNSLevel s;
    show(s);
    s.repaint();
    EXPECT_EQ(s.shownInput, 3);
    engine("set source 5");
    s.repaint();
    EXPECT_EQ(s.shownInput, 3);
    setupNSLevel fresh;
    show(fresh);
    fresh.repaint();
    EXPECT_EQ(fresh.shownInput, 2) << "NonSync1 when it never showed one";
}

TEST_F(Routing, NonSyncZones)
{
    engine("set source 2");
    setupNSLevel s;
    show(s);
    cf->nsRoute = 0;
    tap(s, QPoint(100, 145));
    EXPECT_EQ(cf->nsRoute, 1) << "route 1 is tested first where the zones overlap";
    tap(s, QPoint(100, 146));
    EXPECT_EQ(cf->nsRoute, 2);
    // Any nonzero obeEn reads as on, so one tap clears 2 to 0.
    cf->obeEn = 2;
    tap(s, QPoint(280, 380));
    EXPECT_EQ(cf->obeEn, 0);
    tap(s, QPoint(680, 405));
    EXPECT_EQ(cf->nsMicEn, 1);
    // x 574 is inside the left gain button and 575 just past it, so the second tap changes
    // nothing.
    tap(s, QPoint(574, 169));
    EXPECT_EQ(s.selected, 1);
    tap(s, QPoint(575, 169));
    EXPECT_EQ(s.selected, 1) << "the gain buttons take their own rectangle only";
}

// A square indicator is blue when on, white when off.
bool squareOn(const QImage& img, const controlSet& c, int id)
{
    // Only the exact centre pixel counts, so any colour but pure blue, white included, reads as
    // off.
    return img.pixelColor(c.rect(id).center()) == QColor(0, 0, 255);
}

TEST_F(Routing, Gallery)
{
    engine("set source 4");
    // Each route is drawn at a different level (0, 25, 50, 75), and exactly the set route's square
    // must be on.
    for (int route : {0, 1, 2, 3}) {
        engine("set micRoute " + std::to_string(route));
        engine("set micLevel " + std::to_string(route * 25));
        setupMicLevel s;
        show(s);
        const QImage img = gallery::grab(&s, QStringLiteral("setup_miclevel_mic_route%1").arg(route));
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(squareOn(img, s.controls, setupMicLevel::idRoute0 + r), r == route) << route << " " << r;
    }
    // Over a non-sync source the microphone offers only the routes that the
    // non-sync route leaves: two rows beside route 1, one beside route 2 (a
    // white square per row offered, the background where a row is not).
    const auto rowsShown = [](const QImage& img) {
        std::vector<bool> shown;
        // Top to bottom the sampled rows are routes 3, 0, 1 and 2, so nsRoute 1 offers routes 3
        // and 1 and nsRoute 2 offers route 3 alone.
        for (int y : {120, 170, 220, 270})
            shown.push_back(img.pixelColor(82, y) == QColor(Qt::white));
        return shown;
    };
    engine("set source 2");
    engine("set nsRoute 1");
    engine("set micRoute 0");
    {
        setupMicLevel s;
        show(s);
        const QImage img = gallery::grab(&s, QStringLiteral("setup_miclevel_nonsync_route1"));
        EXPECT_EQ(rowsShown(img), (std::vector<bool>{true, false, true, false}));
    }
    engine("set nsRoute 2");
    {
        setupMicLevel s;
        show(s);
        const QImage img = gallery::grab(&s, QStringLiteral("setup_miclevel_nonsync_route2"));
        EXPECT_EQ(rowsShown(img), (std::vector<bool>{true, false, false, false}));
    }
    // Over routes 0..4 the OBE square is on for odd routes, the microphone enable only on route 3,
    // the selected gain cycles 0, 1, 2, 0, 1, and the source-2 levels run from -60 up to 40 on the
    // left and from 60 down to 40 on the right.
    for (int route : {0, 1, 2, 3, 4}) {
        engine("set nsRoute " + std::to_string(route));
        engine("set obeEn " + std::to_string(route % 2));
        engine("set nsMicEn " + std::to_string(route == 3));
        setupNSLevel s;
        show(s);
        s.selected = route % 3;
        cf->nsLevels[0][0] = -60 + route * 25;
        cf->nsLevels[1][0] = 60 - route * 5;
        const QImage img = gallery::grab(&s, QStringLiteral("setup_nslevel_route%1").arg(route));
        SCOPED_TRACE(route);
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(squareOn(img, s.controls, setupNSLevel::idRoute1 + r - 1), r == route) << r;
        EXPECT_EQ(squareOn(img, s.controls, setupNSLevel::idObe), route % 2 == 1);
        EXPECT_EQ(squareOn(img, s.controls, setupNSLevel::idMicEn), route == 3);
        // The selected gain shows the grey gradient, the other one white.
        for (int side : {1, 2}) {
            const QRect r = s.controls.rect(side == 1 ? setupNSLevel::idGainL : setupNSLevel::idGainR);
            if (!s.controls.isVisible(side == 1 ? setupNSLevel::idGainL : setupNSLevel::idGainR))
                continue;
            // The pixel four below the top edge is sampled; when route % 3 is 0 no gain is
            // selected and both must be white.
            EXPECT_EQ(img.pixelColor(r.center().x(), r.top() + 4) == QColor(Qt::white), side != route % 3)
                << "gain " << side;
        }
    }
}

} // namespace
