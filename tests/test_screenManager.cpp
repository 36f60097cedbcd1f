// The top screens against the stand-in engine, in this process: setup
// login, the service password, SCR and LCDTEST from the engine, the
// screen-saver delay and the calls into the setup shell.
#include "automation/scAut.h"
#include "core/cmd.h"
#include "core/lcTest.h"
#include "core/screenManager.h"
#include "core/screenPic.h"
#include "core/servicePassword.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkBlank.h"
#include "core/zkIpc.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "core/zkPic.h"
#include "core/zkSs.h"
#include "gallery.h"
#include "pixelCount.h"
#include "screens/mainScreenBase.h"
#include "sandboxTest.h"
#include "setup/setup.h"
#include "standinEngine.h"
#include "widgets/alertBox.h"
#include "widgets/errorBox.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <sys/stat.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// Written into cf->pwSetup by every SetUp and exported through ZK47_SETUP_PASSWORD by buildPanel;
// login() types it to open setup.
const char* const setupPassword = "Opera7";
// Installed with servicePassword::set only where a case asks for it; SetUp clears the record, so
// it matches nothing otherwise.
const char* const servicePw = "Svc-1234";

// The one clock every screen-manager time check reads once buildPanel installs fakeClock; the
// expiry tests move it in whole minutes and put it back.
time_t fakeNow = 1700000000;
time_t fakeClock()
{
    return fakeNow;
}

// What the last errorBox _sigon carried, with the number of signals since SetUp emptied it; a bad
// password must give exactly one.
struct shownError {
    QString text;
    QColor fill, textColor;
    int count = 0;
};

// Process-wide: built once by buildPanel and never torn down, so each test starts from whatever
// the previous one left, and SetUp resets only the login state.
std::unique_ptr<standinEngine> engine;
QWidget* window = nullptr;
shownError lastError;

// Runs the event loop until cond holds (false after 30 s: a loaded
// machine under the sanitizers can be slow; a pass costs no more).
bool waitFor(const std::function<bool()>& cond)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > 30000)
            return false;
        // Waits at most 20 ms per pass so socket messages and timers get delivered between checks
        // of cond.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The panel as zk47app builds it, once per process, against the stand-in.
void buildPanel()
{
    // Returns early after the first call, so net, ipc, knob, cmdProc and sm are each assigned once
    // per process.
    if (engine)
        return;
    // Overwrites any inherited value, and is set before anything below is constructed.
    setenv("ZK47_SETUP_PASSWORD", setupPassword, 1);
    engine = std::make_unique<standinEngine>();
    initCf();
    net = new zkNet;
    // The link to the engine; the SCR and LCDTEST tests treat the engine's "MONITORLEVEL" as the
    // sign it is open.
    net->conn("127.0.0.1", 14500);
    ipc = new zkIpc;
    knob = new zkKnob;
    cmdProc = new zkCmd;
    window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    // The picture tests probe pixels of this 800x480 window by fixed coordinates, e.g. (400, 240)
    // for its centre.
    window->setFixedSize(800, 480);
    windowServer::instance()->setTopWindow(window);
    sm = new screenManager;
    sm->init(window);
    window->show();
    // Counts every error shown, keeping text and colours of the last; SetUp zeroes the count, so a
    // test sees only its own errors.
    QObject::connect(err, &errorBox::_sigon, [](QString text, QColor fill, QColor color) {
        lastError = {text, fill, color, lastError.count + 1};
    });
    // From here on, login times and expiry come from fakeNow.
    screenManager::now = fakeClock;
}

class topScreens : public testing::Test {
protected:
    // Each test starts on screen 0, logged out, with the setup password restored and no service
    // password installed.
    void SetUp() override
    {
        REQUIRE_SANDBOX();
        buildPanel();
        // Removes a record left by an earlier case that installed one.
        servicePassword::clear();
        strcpy(cf->pwSetup, setupPassword);
        // Zeroed so a login made by an earlier test cannot let setScreen(2) skip the prompt.
        st.loggedIn = 0;
        st.loginExpire = 0;
        sm->setScreen(0);
        lastError = {};
    }

    // The visible keyboard is how these tests tell that the password prompt is up.
    static bool prompting() { return keyboard && keyboard->isVisible(); }

    // Answers the password prompt: types the text, then Ok (or Cancel).
    static void answer(const char* text, bool ok = true)
    {
        ASSERT_TRUE(prompting());
        for (const char* p = text; *p; ++p)
            keyboard->keyEvent(0, *p);
        lwButton* b = ok ? keyboard->okButton.get() : keyboard->cancelButton.get();
        // Clicks the centre of the button's rect, given in keyboard coordinates.
        QTest::mouseClick(keyboard, Qt::LeftButton, {}, b->rect.center());
        // Either button must take the prompt down.
        EXPECT_FALSE(prompting());
    }

    // Logs in at the current fake time.
    static void login()
    {
        sm->setScreen(2);
        answer(setupPassword);
        // The prompt must have opened setup (screen 2).
        ASSERT_EQ(sm->current, 2);
    }
};

// True when all n bytes are zero, and for n 0; checks that the typed password was wiped.
bool allZero(const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

// One password prompt: what is stored, whether a service password is installed, what is typed and
// which button ends it; opens means screen 2 and a login, badPassword means one "Bad Password"
// box.
struct loginCase {
    const char* name;
    const char* stored;      // cf.pwSetup
    bool service;            // a service password is installed
    const char* typed;
    bool ok;                 // Ok, else Cancel
    bool opens;
    bool badPassword;
};

void PrintTo(const loginCase& c, std::ostream* os)
{
    *os << c.name;
}

// Only a wrong, non-empty entry confirmed with Ok raises the box; an empty entry or Cancel goes
// back silently, an empty stored password never matches an empty entry, and the service password
// opens setup only when installed, whatever is stored.
const loginCase loginCases[] = {
    {"right", "Opera7", false, "Opera7", true, true, false},
    {"wrongCase", "Opera7", false, "opera7", true, false, true},
    {"prefix", "Opera7", false, "Opera", true, false, true},
    {"longer", "Opera7", false, "Opera77", true, false, true},
    {"empty", "Opera7", false, "", true, false, false},
    {"cancel", "Opera7", false, "Opera7", false, false, false},
    {"emptyStoredEmptyEntry", "", false, "", true, false, false},
    {"emptyStoredCancel", "", false, "", false, false, false},
    {"service", "Opera7", true, servicePw, true, true, false},
    {"serviceWithEmptyStored", "", true, servicePw, true, true, false},
    {"serviceNotInstalled", "Opera7", false, servicePw, true, false, true},
    {"setupWithServiceInstalled", "Opera7", true, "Opera7", true, true, false},
};

class loginTable : public topScreens, public testing::WithParamInterface<loginCase> {};

TEST_P(loginTable, promptDecides)
{
    const loginCase& c = GetParam();
    // Replaces the password SetUp stored, including with the empty string.
    strcpy(cf->pwSetup, c.stored);
    if (c.service) {
        // set answers 0 when it has stored the record.
        ASSERT_EQ(servicePassword::set(servicePw), 0);
    }
    sm->setScreen(2);
    ASSERT_TRUE(prompting());
    // While the prompt is up the main screen stays current.
    EXPECT_EQ(sm->current, 0);
    answer(c.typed, c.ok);
    EXPECT_EQ(sm->current, c.opens ? 2 : 0);
    EXPECT_EQ(st.loggedIn, c.opens ? 1 : 0);
    if (c.opens) {
        // A login lasts 3600 s from the time of the login, e.g. fakeNow + 3600.
        EXPECT_EQ(st.loginExpire, fakeNow + 3600);
    }
    // Checked after every answer, Ok or Cancel, right or wrong.
    EXPECT_TRUE(allZero(st.pwEntry, sizeof st.pwEntry)) << "typed password left in memory";
    EXPECT_TRUE(keyboard->text.empty());
    if (c.badPassword) {
        EXPECT_EQ(lastError.count, 1);
        EXPECT_EQ(lastError.text, "Bad Password");
        EXPECT_EQ(lastError.fill, QColor(Qt::red));
        EXPECT_EQ(lastError.textColor, QColor(Qt::yellow));
        // The box is shown through the event loop, so the signal alone does not mean it is on
        // screen yet.
        ASSERT_TRUE(waitFor([] { return err->isVisible(); }));
        QImage img = window->grab().toImage();
        gallery::save(img, QString("screenManager_badPassword_") + c.name);
        // Red at (220, 120) of the grabbed window shows the box painted over the screen, not only
        // emitted.
        EXPECT_EQ(img.pixelColor(220, 120), QColor(Qt::red)) << "the box over the screen";
        // Hidden again, so the next case starts without the box on screen.
        err->off();
        QApplication::processEvents();
    } else {
        EXPECT_EQ(lastError.count, 0);
    }
}

// Names each instance after its row, e.g. cases/loginTable.promptDecides/right.
INSTANTIATE_TEST_SUITE_P(cases, loginTable, testing::ValuesIn(loginCases),
                         [](const testing::TestParamInfo<loginCase>& i) { return i.param.name; });

TEST_F(topScreens, dashOpensSetupWithoutLogin)
{
    // With "-" stored, setup opens without a prompt and without counting as a login.
    strcpy(cf->pwSetup, "-");
    sm->setScreen(2);
    EXPECT_FALSE(prompting());
    EXPECT_EQ(sm->current, 2);
    EXPECT_EQ(st.loggedIn, 0);
}

TEST_F(topScreens, promptPicture)
{
    sm->setScreen(2);
    ASSERT_TRUE(prompting());
    // Types three letters and grabs the prompt before anything is cleared.
    for (const char* p = "abc"; *p; ++p)
        keyboard->keyEvent(0, *p);
    QImage img = gallery::grab(keyboard, "screenManager_passwordPrompt");
    // Backspace removes one letter and Cancel drops the rest, leaving the keyboard empty for later
    // tests.
    keyboard->keyEvent(Qt::Key_Backspace, 8);
    answer("", false);
    // The entry box (from x 260, y 30) shows three asterisks, which stand
    // above the baseline where the letters typed would reach down, and the
    // red cursor just after the third.
    const QRect line(263, 33, 300, 40), belowStars(263, 53, 300, 10);
    const QColor red = paintKit::colour(paintKit::role::alarm);
    // Antialiased arms count as ink: three stars are wider than two, narrower than four.
    const int stars = pixelCount::inkWidth(img, line, Qt::black, 200);
    // The bounds are the widths textWidth gives for two and four stars.
    EXPECT_GT(stars, pixelCount::textWidth("**", 18));
    EXPECT_LT(stars, pixelCount::textWidth("****", 18));
    EXPECT_EQ(pixelCount::pixelsOf(img, belowStars, Qt::black), 0) << "no letter shown";
    // No red over the stars (x 263 to 290), then more than 20 red pixels just after them.
    EXPECT_EQ(pixelCount::pixelsOf(img, QRect(263, 33, 28, 40), red), 0);
    EXPECT_GT(pixelCount::pixelsOf(img, QRect(291, 33, 20, 40), red), 20) << "the cursor after the stars";
}

// Minutes after the login at which the operator returns to the main screen
// (-1: never) and then asks for the setup again.
struct expiryCase {
    const char* name;
    int backToMain;
    int enterSetup;
    bool asks;
};

void PrintTo(const expiryCase& c, std::ostream* os)
{
    *os << c.name;
}

// Worked through: renewedWhileValid returns to main at minute 50, which moves the expiry to 50 +
// 60 = 110, so minute 100 opens and minute 111 asks; returnAfterExpiry returns at minute 90, after
// the expiry at 60, which does not renew, so minute 91 asks; stayInSetup61 asks on re-entering
// setup after the hour without leaving it.
const expiryCase expiryCases[] = {
    {"after59", 0, 59, false},
    {"after61", 0, 61, true},
    {"stayInSetup61", -1, 61, true},
    {"renewedWhileValid", 50, 100, false},
    {"renewedRunsOut", 50, 111, true},
    {"returnAfterExpiryDoesNotRenew", 90, 91, true},
};

class loginExpiry : public topScreens, public testing::WithParamInterface<expiryCase> {};

TEST_P(loginExpiry, oneHourFromLoginOrReturn)
{
    const expiryCase& c = GetParam();
    // Every time in the case is counted from the time of this login.
    time_t t0 = fakeNow;
    login();
    if (c.backToMain >= 0) {
        fakeNow = t0 + c.backToMain * 60;
        // Going back to main must work whether or not the login is still valid.
        sm->setScreen(0);
        EXPECT_EQ(sm->current, 0);
    }
    fakeNow = t0 + c.enterSetup * 60;
    // 2 when the case stayed in setup, else 0; a prompt leaves that screen current.
    int from = sm->current;
    sm->setScreen(2);
    EXPECT_EQ(prompting(), c.asks);
    EXPECT_EQ(sm->current, c.asks ? from : 2);
    if (c.asks) {
        // Cancel must leave the login invalid rather than extending it.
        answer("", false);
        EXPECT_FALSE(screenManager::loginValid());
    }
    // fakeNow is process-wide, so the next case and test start from the same time.
    fakeNow = t0;
}

INSTANTIATE_TEST_SUITE_P(cases, loginExpiry, testing::ValuesIn(expiryCases),
                         [](const testing::TestParamInfo<expiryCase>& i) { return i.param.name; });

TEST_F(topScreens, topScreensBuiltOnceAndOtherIdsIgnored)
{
    // "-" skips the prompt, so screen 2 opens directly in the last check.
    strcpy(cf->pwSetup, "-");
    sm->setScreen(1);
    ASSERT_EQ(sm->current, 1);
    QWidget* aut = sm->autScreen;
    ASSERT_NE(aut, nullptr);
    EXPECT_EQ(sm->stack->currentWidget(), aut);
    // The automation screen's cs(0) takes the manager back to main.
    emit sm->autScreen->cs(0);
    EXPECT_EQ(sm->current, 0);
    EXPECT_EQ(sm->stack->currentWidget(), sm->mainScreen);
    // None of these ids changes the screen.
    for (int id : {-1, 3, 19, 20, 1000})
        sm->setScreen(id);
    EXPECT_EQ(sm->current, 0);
    sm->setScreen(1);
    // A second visit reuses the widget built on the first.
    EXPECT_EQ(sm->autScreen, aut);
    // sm outlives each test, so the stack also holds setup if any earlier test in the process
    // opened it.
    EXPECT_EQ(sm->stack->count(), sm->setupScreen ? 3 : 2);
}

TEST_F(topScreens, callsIntoSetupShell)
{
    strcpy(cf->pwSetup, "-");
    sm->setScreen(2);
    ASSERT_NE(sm->setupScreen, nullptr);
    // Each of these manager calls is checked against what the setup shell itself reports.
    EXPECT_EQ(sm->currentSetup(), sm->setupScreen->currentScreen());
    sm->enableNavButtons(0);
    EXPECT_EQ(sm->setupScreen->navButtonsEnabled(), 0);
    sm->enableNavButtons(1);
    EXPECT_EQ(sm->setupScreen->navButtonsEnabled(), 1);
    // Moving inside the shell fills its back list, so clearBackupList has something to empty.
    sm->setupScreen->setScreen(46);
    ASSERT_FALSE(sm->setupScreen->backList().empty());
    sm->clearBackupList();
    EXPECT_TRUE(sm->setupScreen->backList().empty());
    emit sm->setupScreen->cs(0);
    EXPECT_EQ(sm->current, 0);
}

// A screenManager never given a window: the setup calls answer -1 or do nothing, and setScreen
// leaves screen 0.
TEST(screenManagerAlone, setupCallsBeforeTheShellExists)
{
    screenManager m;
    EXPECT_EQ(m.currentSetup(), -1);
    m.clearBackupList();
    m.enableNavButtons(0);
    m.setScreen(2);   // not initialised: nothing to show
    EXPECT_EQ(m.current, 0);
}

// Among these names only "ZK47" exactly, null and empty count as this model; the match is
// case-sensitive.
TEST(screenManagerAlone, modelRule)
{
    struct {
        const char* name;
        bool other;
    } cases[] = {{nullptr, false}, {"", false}, {"ZK47", false},
                 {"TN64", true}, {"ZK58", true}, {"zk47", true}};
    for (auto& c : cases)
        EXPECT_EQ(screenManager::otherModel(c.name), c.other) << (c.name ? c.name : "unset");
}

// Modes 1 and 2 give ssTime in milliseconds, e.g. 300 s gives 300000; modes 0 and 3 give 0
// whatever the time; 3000000 s would be 3e9 ms, past int, and gives INT_MAX; a negative time gives
// 0.
TEST_F(topScreens, saverDelayFromBlock)
{
    struct {
        int mode, time, interval;
    } cases[] = {{0, 60, 0},          {1, 10, 10000}, {2, 300, 300000}, {3, 0, 0},
                 {1, 3000000, INT_MAX}, {1, -5, 0}};
    for (auto& c : cases) {
        cf->ssMode = c.mode;
        cf->ssTime = c.time;
        sm->setSsTime();
        EXPECT_EQ(windowServer::instance()->screenSaverInterval(), c.interval) << c.mode;
    }
}

// SCR OFF and ON from the engine: the saver in the block's mode comes up at
// once and goes again, with its engine messages where the mode has them.
struct scrCase {
    const char* name;
    int mode;
    const char* onMessage;   // to the engine at SCR OFF, or null
    bool picture;            // the picture window, else the wake-up window
};

void PrintTo(const scrCase& c, std::ostream* os)
{
    *os << c.name;
}

// Dim and black each announce the saver to the engine; the picture mode sends nothing.
const scrCase scrCases[] = {
    {"dim", 1, "SCREENSAVE ON", false},
    {"graphic", 2, nullptr, true},
    {"black", 3, "SCREENSAVE BLACK", false},
};

class scrFromEngine : public topScreens, public testing::WithParamInterface<scrCase> {};

TEST_P(scrFromEngine, offThenOn)
{
    const scrCase& c = GetParam();
    windowServer* ws = windowServer::instance();
    // No SCR command is sent before the engine's link is open.
    ASSERT_TRUE(engine->waitMessage("MONITORLEVEL", 30000)) << "link not opened";
    cf->ssMode = c.mode;
    // 60 s, which must come back as an interval of 60000 ms after SCR ON.
    cf->ssTime = 60;
    // The main screen applies the settings and has seen the system state (a
    // change of either applies the interval again, which ends a saver that
    // is up: at the refresh that follows SCR OFF, or at its next tick).
    auto* main = static_cast<mainScreenBase*>(sm->mainScreen);
    cf->systemOk = 1;
    // The wait ensures the main screen has seen the state before changed() applies the settings,
    // so the saver is not ended by a late refresh.
    ASSERT_TRUE(waitFor([&] { return main->lastSystemOk == 1; }));
    main->changed();
    engine->control("send SCR OFF");
    ASSERT_TRUE(waitFor([&] { return ss->pictures != nullptr; }));
    // screenSaverActive stays false throughout, since SCR OFF is not the host's own saver.
    EXPECT_FALSE(ws->screenSaverActive()) << "the host knows nothing of an SCR OFF saver";
    // The picture window in mode 2, the wake-up window otherwise.
    QWidget* shown = c.picture ? static_cast<QWidget*>(ss->pictures->pic.data())
                               : static_cast<QWidget*>(ss->pictures->blank.data());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(waitFor([&] { return shown->isVisible(); }));
    if (c.onMessage) {
        EXPECT_TRUE(engine->waitMessage(c.onMessage, 30000));
    }
    engine->control("send SCR ON");
    ASSERT_TRUE(waitFor([&] { return !shown->isVisible(); }));
    // SCR ON puts the block's interval back.
    EXPECT_EQ(ws->screenSaverInterval(), 60000);
    if (c.onMessage) {
        EXPECT_TRUE(engine->waitMessage("SCREENSAVE OFF", 30000));
    }
}

INSTANTIATE_TEST_SUITE_P(modes, scrFromEngine, testing::ValuesIn(scrCases),
                         [](const testing::TestParamInfo<scrCase>& i) { return i.param.name; });

TEST_F(topScreens, lcdTestFromEngine)
{
    ASSERT_TRUE(engine->waitMessage("MONITORLEVEL", 30000)) << "link not opened";
    struct {
        const char* arg;
        bool exists;
        QColor centre;
    } steps[] = {{"BLACK", true, Qt::black},
                 {"WHITE", true, Qt::white},
                 {"OFF", false, {}},
                 {"OFF", false, {}}};
    lcTest* first = nullptr;
    for (auto& s : steps) {
        // Read before each command, so reuse is checked only when a window already existed.
        lcTest* before = sm->lcdTestWidget;
        engine->control(std::string("send LCDTEST ") + s.arg);
        ASSERT_TRUE(waitFor([&] {
            return s.exists ? sm->lcdTestWidget && sm->lcdTestWidget->color == s.centre
                            : sm->lcdTestWidget == nullptr;
        })) << s.arg;
        if (!s.exists)
            continue;
        if (before) {
            EXPECT_EQ(sm->lcdTestWidget, first) << "one test window";
        }
        first = sm->lcdTestWidget;
        EXPECT_TRUE(first->isVisible());
        // The test window covers the whole 800x480 top window.
        EXPECT_EQ(first->geometry(), QRect(0, 0, 800, 480));
        QImage img = window->grab().toImage();
        gallery::save(img, QString("screenManager_lcdTest_") + s.arg);
        EXPECT_EQ(img.pixelColor(400, 240), s.centre);
        EXPECT_EQ(img.pixelColor(10, 470), s.centre);
        // The corners stay black in every colour, white included.
        EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::black)) << "outline";
        EXPECT_EQ(img.pixelColor(799, 479), QColor(Qt::black)) << "outline";
    }
}

TEST_F(topScreens, mainScreenPicture)
{
    // The start-up wait is on top until the engine's "STS READY".
    ASSERT_TRUE(waitFor([] { return alert->isHidden(); }));
    QImage img = window->grab().toImage();
    gallery::save(img, "screenManager_main");
    // The ready state the engine's message sets.
    EXPECT_EQ(cf->guiRdy, 1);
    EXPECT_EQ(sm->stack->currentWidget(), sm->mainScreen);
    EXPECT_EQ(img.pixelColor(400, 400), QColor("#080808"));
}

// The service password record: a salted hash, never the password.
class servicePasswordFile : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_SANDBOX();
        servicePassword::clear();
    }
    // The whole record file as text; empty when it cannot be opened.
    static std::string content()
    {
        std::ifstream in(servicePassword::path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(servicePasswordFile, storedHashedAndChecked)
{
    EXPECT_FALSE(servicePassword::configured());
    EXPECT_FALSE(servicePassword::matches(""));
    ASSERT_EQ(servicePassword::set(servicePw), 0);
    std::string first = content();
    // The password itself never appears in the file.
    EXPECT_EQ(first.find(servicePw), std::string::npos);
    struct stat sb;
    ASSERT_EQ(stat(servicePassword::path.c_str(), &sb), 0);
    // Only the owner may read or write the record.
    EXPECT_EQ(sb.st_mode & 0777, 0600u);
    EXPECT_TRUE(servicePassword::matches(servicePw));
    // Near misses: empty, one character short, one too many, other case, trailing space.
    for (const char* wrong : {"", "Svc-123", "Svc-12345", "svc-1234", "Svc-1234 "})
        EXPECT_FALSE(servicePassword::matches(wrong)) << wrong;
    ASSERT_EQ(servicePassword::set(servicePw), 0);
    // Setting the same password again writes a different record.
    EXPECT_NE(content(), first) << "a fresh salt each time";
    EXPECT_TRUE(servicePassword::matches(servicePw));
    // clear answers 0 and the old password stops matching.
    EXPECT_EQ(servicePassword::clear(), 0);
    EXPECT_FALSE(servicePassword::matches(servicePw));
}

TEST_F(servicePasswordFile, yescryptRecordOfTheSystemsPasswordFile)
{
    ASSERT_EQ(servicePassword::set(servicePw), 0);
    const std::string line = content();
    // The record starts with "$y$", the yescrypt prefix, and ends with one newline.
    EXPECT_EQ(line.rfind("$y$", 0), 0u) << line;
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(servicePassword::state(), servicePassword::recordState::valid);
    // Another yescrypt user (the system's own password file) reads the
    // same record: its own crypt of the password under it is the record.
    const std::string record = line.substr(0, line.size() - 1);
    // record(password, setting) crypts under a setting; given the whole record as the setting, the
    // right password reproduces it and a wrong one does not.
    EXPECT_EQ(servicePassword::record(servicePw, record), record);
    EXPECT_NE(servicePassword::record("Svc-1235", record), record);
    // No temporary file is left beside the record.
    EXPECT_FALSE(std::ifstream(servicePassword::path + ".new").good());
}

TEST_F(servicePasswordFile, refusedPasswordsAndDamagedRecords)
{
    // Each of these is refused with -1 and leaves no record.
    for (const char* bad : {"", "short", "ninechars", "has space", "tab\there"})
        EXPECT_EQ(servicePassword::set(bad), -1) << bad;
    EXPECT_FALSE(servicePassword::configured());
    // A "$1$" setting gives an empty result, and so does an empty password under a fresh yescrypt
    // setting.
    EXPECT_EQ(servicePassword::record(servicePw, "$1$salt$"), "") << "only yescrypt";
    EXPECT_EQ(servicePassword::record("", servicePassword::freshSetting()), "");
    const std::string good = servicePassword::record(servicePw, servicePassword::freshSetting());
    ASSERT_EQ(good.rfind("$y$", 0), 0u);
    using rs = servicePassword::recordState;
    const struct {
        std::string text;
        rs state;
    } records[] = {
        {"", rs::none},
        {"plain-password", rs::damaged},
        {"$6$salt$" + good.substr(good.rfind('$') + 1), rs::damaged},
        {good.substr(0, good.rfind('$') + 1), rs::damaged},
        {good.substr(0, good.size() - 2) + "!!", rs::damaged},
        {good + "$", rs::damaged},
        {"$y$" + std::string(600, 'a') + "$b$c", rs::damaged},
        // A record in the PBKDF2 form of the first releases: refused, never
        // taken for a match.
        {"pbkdf2-sha256$10$73616c74$"
         "2c4ef2e0bb4a6a9ebfe2bad4b91ad5b8ab2e3c00f9d1b2b4e4fb6c4a8a0e7f11",
         rs::oldScheme},
    };
    for (const auto& r : records) {
        // Overwrites the file each time; none of these may configure or match.
        std::ofstream(servicePassword::path) << r.text << "\n";
        EXPECT_EQ(servicePassword::state(), r.state) << r.text;
        EXPECT_FALSE(servicePassword::configured()) << r.text;
        EXPECT_FALSE(servicePassword::matches(servicePw)) << r.text;
    }
    // The same password matches again once a good record is back, so the misses above came from
    // the records alone.
    std::ofstream(servicePassword::path) << good << "\n";
    EXPECT_TRUE(servicePassword::matches(servicePw));
}

} // namespace
