// System Setup (2) and the maintenance menu: the hidden corner gesture on
// the real clock, the three boxes with their notices and widened touch
// areas, Dirac availability and the two orders of notice and warning, the
// identity keyboard sending both passwords (masked in the engine's log,
// unchanged in value), the verbs asked for at construction, the log button;
// the maintenance menu's hit edges and one command per press; pictures.
#include "passwordFixture.h"

#include "core/noticeCatalogue.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "gallery.h"
#include "headingCheck.h"
#include "setup/pwLink.h"
#include "setup/setupMaint.h"
#include "setup/setupSys2.h"
#include "widgets/errorBox.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using s2 = setupSys2;

// The error box becomes err so the screen's warnings can be watched, and every test starts at
// model 24, no Dirac option, Dirac version 1 and navMode 0; asked collects every screen id the
// screen requests.
struct Sys2 : passwordFixture {
    std::unique_ptr<errorBox> box;
    std::vector<int> asked;

    void SetUp() override
    {
        passwordFixture::SetUp();
        // If the base setup skipped or failed, nothing else is created, which leaves TearDown's
        // resets with nothing to act on.
        if (IsSkipped() || HasFatalFailure())
            return;
        box = std::make_unique<errorBox>(&top);
        err = box.get();
        engine("set modelCode 24");
        engine("set diracOption 0");
        engine("set diracVersion 1");
        engine("set navMode 0");
    }
    void TearDown() override
    {
        // err is cleared before the box is destroyed, so it never points at a freed box.
        err = nullptr;
        box.reset();
        passwordFixture::TearDown();
    }

    std::unique_ptr<setupSys2> make()
    {
        auto s = std::make_unique<setupSys2>();
        // Each id the screen emits through cs is recorded in order, so tests can check both what
        // was asked and how often.
        QObject::connect(s.get(), &zkInput::cs, [this](int id) { asked.push_back(id); });
        show(*s);
        return s;
    }
};

// Corner taps fall inside x 700 to 799 and y 0 to 99; four in a row request the maintenance screen
// once and leave the count at 0.
TEST_F(Sys2, CornerGestureOnTheRealClock)
{
    auto s = make();
    const QPoint corners[] = {{700, 0}, {799, 99}, {750, 50}, {700, 99}};

    // Four quick taps open the maintenance menu; the fourth does nothing else.
    for (QPoint p : corners)
        tap(*s, p);
    EXPECT_EQ(asked, std::vector<int>{screenId::maint});
    EXPECT_EQ(s->taps(), 0);
    tap(*s, {760, 10});
    EXPECT_EQ(s->taps(), 1) << "the next corner tap starts a new count";

    // Just outside the corner, and a press on a control, reset the count.
    for (QPoint outside : {QPoint(699, 50), QPoint(750, 100), s->controls.center(s2::idScreenName)}) {
        // Each pass builds a count of two, taps outside, and expects 0. A press on the screen-name
        // control may open the keyboard, which is cancelled so the following taps reach the
        // screen.
        tap(*s, {760, 10});
        tap(*s, {760, 10});
        ASSERT_GE(s->taps(), 2);
        tap(*s, outside);
        EXPECT_EQ(s->taps(), 0) << outside.x() << "," << outside.y();
        if (keyboard && keyboard->isVisible())
            keyboardTap(keyboard->cancelButton);
        tap(*s, {760, 10});
        EXPECT_EQ(s->taps(), 1) << "counted as the first";
        // A tap at x 699 zeroes the count before the next pass.
        tap(*s, {699, 50});
    }
    EXPECT_EQ(asked, std::vector<int>{screenId::maint});

    // A knob-arrow tap between corner taps neither counts nor resets.
    st.arrowsShown = 1;
    // With the knob arrows shown, the tap at 350,25 lands on an arrow and leaves the count at 1.
    tap(*s, {760, 10});
    tap(*s, {350, 25});
    EXPECT_EQ(s->taps(), 1);
    st.arrowsShown = 0;
    // This clears the count left by the arrow check.
    tap(*s, {699, 50});

    // A gap of 700 ms only ends the sequence; the next tap is the first.
    tap(*s, {760, 10});
    tap(*s, {760, 10});
    // The wait runs until tapGapMs has passed since the second tap, giving up after 5000 ms.
    const int64_t second = timeMs();
    ASSERT_TRUE(waitFor([&] { return timeMs() >= second + s2::tapGapMs; }, 5000));
    tap(*s, {760, 10});
    // The late tap zeroes the count and is not counted itself, so three more taps do not open the
    // menu and the fourth does.
    EXPECT_EQ(s->taps(), 0) << "a late tap is not counted";
    for (int i = 0; i < 3; ++i)
        tap(*s, {760, 10});
    EXPECT_EQ(asked, std::vector<int>{screenId::maint});
    tap(*s, {760, 10});
    EXPECT_EQ(asked, (std::vector<int>{screenId::maint, screenId::maint}));

    // The count survives a hide and a show.
    tap(*s, {760, 10});
    // Hiding and showing the screen keeps the count at 1.
    s->hide();
    show(*s);
    EXPECT_EQ(s->taps(), 1);
}

// Each box accepts taps up to 20 px beyond its rectangle but not 21 px; two toggles per box send
// two notices, so the three boxes give six in all.
TEST_F(Sys2, BoxesToggleTheirSettingAndSendItsNotice)
{
    struct boxCase {
        int id;
        int32_t SharedConfig::*field;
        const char* notice;
    } cases[] = {
        {s2::idNavMode, &SharedConfig::navMode, "^NAVMODE"},
        {s2::idVnc, &SharedConfig::vncDisableHextile, "^VNCDISABLEHEXTILE"},
        {s2::idMonTrack, &SharedConfig::monTrackFader, "^MONTRACKFADER"},
    };
    auto s = make();
    for (const boxCase& c : cases) {
        SCOPED_TRACE(c.notice);
        const QRect r = s2::boxRect(c.id);
        // The field is written directly, and any non-zero value is drawn as on.
        cf->*c.field = 5;   // any non-zero value is on
        EXPECT_EQ(picture(*s).pixelColor(r.center()), QColor(0, 0, 255));
        tap(*s, r.topLeft() - QPoint(20, 20));   // the corner of the widened area
        EXPECT_EQ(cf->*c.field, 0);
        EXPECT_EQ(picture(*s).pixelColor(r.center()), QColor(190, 190, 190));
        tap(*s, r.bottomRight() + QPoint(20, 20));
        // Turning a box back on stores 1, not the earlier 5.
        EXPECT_EQ(cf->*c.field, 1);
        tap(*s, r.bottomRight() + QPoint(21, 0));   // just outside
        tap(*s, r.topLeft() - QPoint(0, 21));
        EXPECT_EQ(cf->*c.field, 1);
        EXPECT_EQ(count("q", c.notice), 2);
    }
    EXPECT_EQ(queue().size(), 6u) << "nothing else was sent";
}

// In these cases Dirac is available for model 25 only with the option and for model 24 even
// without it, never for model 22; when it is unavailable, a tap on the second box leaves version
// 1.
TEST_F(Sys2, DiracControlsOnlyWhereDiracIsFitted)
{
    struct modelCase {
        int modelCode, diracOption;
        bool available;
    } cases[] = {
        {22, 1, false}, {25, 0, false}, {25, 1, true}, {24, 0, true}, {22, 0, false},
    };
    for (const modelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.modelCode << " option " << c.diracOption);
        engine("set modelCode " + std::to_string(c.modelCode));
        engine("set diracOption " + std::to_string(c.diracOption));
        engine("set diracVersion 1");
        EXPECT_EQ(s2::diracAvailable(), c.available);
        auto s = make();
        const QImage img = picture(*s);
        EXPECT_EQ(img.pixelColor(s2::boxRect(s2::idDirac1).center()) == QColor(0, 0, 255), c.available);
        EXPECT_EQ(img.pixelColor(s2::boxRect(s2::idDirac2).center()) == QColor(190, 190, 190), c.available);
        tap(*s, s2::boxRect(s2::idDirac2).center());
        EXPECT_EQ(cf->diracVersion, c.available ? 2 : 1);
        if (c.available)
            engine("set diracVersion 1");
    }
}

// Going from 0 to 1 sends the notice before the warning, while going from 1 to 2 shows the warning
// before sending the notice, so both warnings see one notice. Tapping the version already chosen
// does nothing.
TEST_F(Sys2, DiracGenerationNoticeAndWarningOrder)
{
    struct warning {
        QString text;
        int noticesBefore;   // "^DIRACVERSION" the engine had when it showed
    };
    std::vector<warning> warnings;
    // Each warning must be drawn black on orange, and records how many "^DIRACVERSION" notices
    // were queued when it appeared.
    QObject::connect(box.get(), &errorBox::_sigon, [&](QString text, QColor fill, QColor ink) {
        EXPECT_EQ(fill, QColor(QStringLiteral("orange")));
        EXPECT_EQ(ink, QColor(Qt::black));
        warnings.push_back({text, count("q", "^DIRACVERSION")});
    });
    engine("set diracVersion 0");
    auto s = make();
    EXPECT_EQ(picture(*s).pixelColor(s2::boxRect(s2::idDirac1).center()), QColor(0, 0, 255))
        << "generation 0 shows as the first";

    tap(*s, s2::boxRect(s2::idDirac1).center());   // 0 -> 1: notice, then warning
    EXPECT_EQ(cf->diracVersion, 1);
    tap(*s, s2::boxRect(s2::idDirac1).center());   // already 1: nothing
    tap(*s, s2::boxRect(s2::idDirac2).topLeft() - QPoint(20, 20));   // 1 -> 2: warning, then notice
    EXPECT_EQ(cf->diracVersion, 2);
    tap(*s, s2::boxRect(s2::idDirac2).center());   // already 2: nothing

    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].text, QStringLiteral("Dirac Changed to version 1\nPlease restart unit"));
    EXPECT_EQ(warnings[0].noticesBefore, 1);
    EXPECT_EQ(warnings[1].text, QStringLiteral("Dirac Changed to version 2\nPlease restart unit"));
    EXPECT_EQ(warnings[1].noticesBefore, 1) << "the warning shows before the second notice";
    EXPECT_EQ(queue(), texts(2, "^DIRACVERSION"));
}

// The passwords are fetched when the page is built. Every keyboard close, OK or cancel, sends both
// again, masked as "***" in the engine's log. A 40-character name is stored as 39 in a 40-byte
// field.
TEST_F(Sys2, IdentityKeyboardSendsBothPasswordsEveryClose)
{
    auto s = make();
    // The page asked for the passwords when it was built.
    ASSERT_TRUE(waitFor([] { return strcmp(cf->pwOp, "op12") == 0 && strcmp(cf->pwSetup, "set34") == 0; }));
    EXPECT_EQ(pwTexts(2), (texts{"PWOP", "PWSETUP"}));

    struct editCase {
        int id;
        char* field;
        size_t size;
        const char* title;
        std::string typed;
        bool ok;
        std::string stored;
    } cases[] = {
        {s2::idScreenName, cf->screenName, 40, "Screen", std::string(39, 'S'), true, std::string(39, 'S')},
        {s2::idScreenName, cf->screenName, 40, "Screen", std::string(40, 'T'), true, std::string(39, 'T')},
        {s2::idTheaterName, cf->theaterName, 20, "Theater", "Grand", true, "Grand"},
        {s2::idCircuitName, cf->circuitName, 20, "Circuit", "Changed", false, ""},
    };
    // The circuit name starts empty, so the cancelled edit must leave it empty.
    memset(cf->circuitName, 0, sizeof cf->circuitName);
    size_t closes = 0;
    for (const editCase& c : cases) {
        SCOPED_TRACE(c.title);
        pressControl(*s, s->controls, c.id);
        ASSERT_NE(keyboard, nullptr);
        EXPECT_TRUE(keyboard->isVisible());
        EXPECT_EQ(keyboard->title, QString::fromLatin1(c.title));
        EXPECT_EQ(keyboard->mode, int(kb::LettersOnly));
        keyboard->text = c.typed;
        keyboardTap(c.ok ? keyboard->okButton : keyboard->cancelButton);
        EXPECT_EQ(fieldText(c.field, c.size), c.stored);
        ++closes;
        // The expected log holds the two requests made at construction plus one masked pair for
        // each close so far.
        texts expected{"PWOP", "PWSETUP"};
        for (size_t i = 0; i < closes; ++i) {
            expected.push_back("_PWOP ***");
            expected.push_back("_PWSETUP ***");
        }
        EXPECT_EQ(pwTexts(expected.size()), expected) << "masked in the engine's log";
    }
    EXPECT_EQ(queue(), texts{}) << "no notice follows an identity edit";
    // The raw passwords must not appear in the log even though the engine holds them.
    EXPECT_EQ(engineLogText().find("op12"), std::string::npos);
    EXPECT_EQ(engineLogText().find("set34"), std::string::npos);
    EXPECT_TRUE(engineHolds("op12", "set34")) << "the values travel unchanged";
}

// One pixel left of the log button's rectangle does nothing; its bottom-right corner still counts
// as inside and requests the log screen without queuing a notice.
TEST_F(Sys2, LogButtonOpensTheLogViewer)
{
    auto s = make();
    const QRect r = s->controls.rect(s2::idLog);
    tap(*s, r.topLeft() - QPoint(1, 0));
    EXPECT_TRUE(asked.empty());
    tap(*s, r.bottomRight());
    EXPECT_EQ(asked, std::vector<int>{screenId::log});
    EXPECT_EQ(queue(), texts{});
}

TEST_F(Sys2, Pictures)
{
    strcpy(cf->screenName, "Auditorium 1");
    strcpy(cf->theaterName, "Grand Plaza");
    strcpy(cf->circuitName, "Northern");
    cf->vncDisableHextile = 1;
    cf->monTrackFader = 0;
    engine("set navMode 1");
    engine("set diracVersion 2");
    auto s = make();
    expectHeadingAt(gallery::grab(s.get(), "setup_sys2"), "System Setup (2)", 37, 48, st.theme->generalText,
                    st.theme->generalLine);
    // The first screen is destroyed before model 22 is set and the second one is built.
    s.reset();
    engine("set modelCode 22");
    s = make();
    gallery::grab(s.get(), "setup_sys2_no_dirac");
}

// The maintenance menu.
struct Maint : screenFixture {};

// Only presses inside x 60 to 399 and y 60 to 139 send the demo command, exactly once per press;
// both bounds are checked one pixel on each side.
TEST_F(Maint, DemoCommandOncePerPressWithinItsArea)
{
    setupMaint m;
    show(m);
    EXPECT_NE(knob->holder(), &m) << "the menu takes no knob";
    struct hitCase {
        QPoint at;
        bool sends;
    } cases[] = {
        {{200, 100}, true},  {{395, 100}, true},  {{60, 60}, true},   {{399, 139}, true},
        {{400, 100}, false}, {{200, 140}, false}, {{59, 100}, false}, {{200, 59}, false},
    };
    size_t sent = 0;
    for (const hitCase& c : cases) {
        tap(m, c.at);
        // The bool adds 1 for a hit and 0 for a miss, giving the running total of commands
        // expected in the queue.
        sent += c.sends;
        EXPECT_EQ(queue(), texts(sent, "_DEMO PLAY /qmx/lib/demovu.txt")) << c.at.x() << "," << c.at.y();
    }
    const QImage img = gallery::grab(&m, "setup_maint");
    EXPECT_EQ(img.pixelColor(600, 300), QColor(0x20, 0x40, 0x20));
}

} // namespace
