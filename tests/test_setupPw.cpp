// Access Control: the passwords masked on the page and on the keyboard,
// both set commands after every close of the keyboard (Ok or Cancel, the
// values unchanged, masked in every log and trace), the two verbs once per
// run when the shell builds the page, ReLock ending the login (the screen
// manager then asks again on the next setup entry); pictures.
#include "passwordFixture.h"

#include "core/screenIds.h"
#include "core/screenManager.h"
#include "core/zk.h"
#include "gallery.h"
#include "headingCheck.h"
#include "setup/linkVerb.h"
#include "setup/pwLink.h"
#include "setup/setupPw.h"
#include "setup/setupScreenTable.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

// The login state in st outlives each test, so it is cleared here to stop one test's login from
// reaching the next.
struct AccessControl : passwordFixture {
    void TearDown() override
    {
        passwordFixture::TearDown();
        st.loggedIn = 0;
        st.loginExpire = 0;
    }
};

// One '*' per character, up to the terminator or the given length of 20. A 19-character value
// gives 19 stars, and an unterminated 20-byte field gives exactly 20.
TEST_F(AccessControl, PasswordsShowMasked)
{
    struct maskCase {
        const char* stored;
        const char* shown;
    } cases[] = {{"abcde", "*****"}, {"-", "*"}, {"", ""}, {"1234567890123456789", "*******************"}};
    for (const maskCase& c : cases)
        EXPECT_EQ(setupPw::masked(c.stored, 20), QString::fromLatin1(c.shown)) << c.stored;
    char full[20];
    memset(full, 'x', sizeof full);   // no terminator in the field
    EXPECT_EQ(setupPw::masked(full, 20).size(), 20);

    setupPw s;
    show(s);
    ASSERT_TRUE(passwordsRead());
    picture(s);
    // The fixture's passwords "op12" and "set34" show as four and five stars.
    EXPECT_EQ(s.controls.text(setupPw::idNetCmd), QStringLiteral("****"));
    EXPECT_EQ(s.controls.text(setupPw::idSetup), QStringLiteral("*****"));
}

// Every close of the keyboard, Ok or Cancel, sends both set commands with the engine's current
// values. The engine logs them masked. The fixture's check then reads them back with PWOP and
// PWSETUP. Values longer than 19 characters are cut to 19, and an empty value is accepted.
TEST_F(AccessControl, EveryKeyboardCloseSendsBothUnchanged)
{
    setupPw s;
    show(s);
    ASSERT_TRUE(passwordsRead());
    EXPECT_EQ(pwTexts(2), (texts{"PWOP", "PWSETUP"})) << "asked for at construction";

    struct editCase {
        int id;
        const char* title;
        std::string typed;
        bool ok;
        const char* op;      // the engine's values afterwards
        const char* setup;
    } cases[] = {
        {setupPw::idSetup, "Setup Password", "new56", false, "op12", "set34"},
        {setupPw::idSetup, "Setup Password", "new56", true, "op12", "new56"},
        {setupPw::idNetCmd, "NetCmd Password", std::string(25, 'n'), true, "nnnnnnnnnnnnnnnnnnn", "new56"},
        {setupPw::idNetCmd, "NetCmd Password", "", true, "", "new56"},
    };
    texts expected{"PWOP", "PWSETUP"};
    for (const editCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.title << " " << c.typed << (c.ok ? " ok" : " cancel"));
        pressControl(s, s.controls, c.id);
        ASSERT_NE(keyboard, nullptr);
        EXPECT_TRUE(keyboard->isVisible());
        EXPECT_EQ(keyboard->title, QString::fromLatin1(c.title));
        EXPECT_TRUE(keyboard->mode & kb::Masked) << "typed masked";
        keyboard->text = c.typed;
        keyboardTap(c.ok ? keyboard->okButton : keyboard->cancelButton);
        // After closing, the keyboard's text is empty, so no typed password stays in it.
        EXPECT_TRUE(keyboard->text.empty()) << "the keyboard keeps no copy";
        expected.insert(expected.end(), {"_PWOP ***", "_PWSETUP ***"});
        EXPECT_EQ(pwTexts(expected.size()), expected) << "both, masked in the engine's log";
        EXPECT_STREQ(cf->pwOp, c.op);
        EXPECT_STREQ(cf->pwSetup, c.setup);
        EXPECT_TRUE(engineHolds(c.op, c.setup)) << "the values travel unchanged";
        expected.insert(expected.end(), {"PWOP", "PWSETUP"});   // the check's own verbs
    }
    // "nnnnn" is part of the stored 19-character value, so not finding it shows that none of that
    // value reached the engine log.
    for (const char* secret : {"op12", "set34", "new56", "nnnnn"})
        EXPECT_EQ(engineLogText().find(secret), std::string::npos) << secret;
    EXPECT_EQ(queue(), texts{}) << "nothing on the notice queue";
}

// Only _PWOP, _PWSETUP and _AUTH followed by a space are masked, and everything after the verb
// becomes "***", even an empty value. Bare read verbs, other commands and longer verbs such as
// _PWOPX are traced as sent.
TEST_F(AccessControl, TraceLinesMaskPasswordValues)
{
    struct traceCase {
        const char* sent;
        const char* traced;
    } cases[] = {
        {"_PWOP hunter2", "_PWOP ***"},
        {"_PWSETUP 1234", "_PWSETUP ***"},
        {"_PWOP ", "_PWOP ***"},
        {"_PWSETUP a b c", "_PWSETUP ***"},
        {"_AUTH abc", "_AUTH ***"},
        {"PWOP", "PWOP"},
        {"PWSETUP", "PWSETUP"},
        {"FORMATADD a,b", "FORMATADD a,b"},
        {"_PWOPX y", "_PWOPX y"},
    };
    for (const traceCase& c : cases)
        EXPECT_EQ(linkVerb::traceForm(c.sent), c.traced) << c.sent;
}

TEST_F(AccessControl, VerbsOncePerRunThroughTheShell)
{
    // Built through the setup screen table, as the shell does, not constructed directly.
    std::unique_ptr<zkInput> first(setupScreenTable::build(screenId::pw));
    ASSERT_NE(first, nullptr);
    show(*first);
    first->hide();
    show(*first);
    // Showing, hiding and showing again still leaves only the two read verbs from construction.
    EXPECT_EQ(pwTexts(2), (texts{"PWOP", "PWSETUP"}));
    EXPECT_TRUE(passwordsRead());
    EXPECT_EQ(pwTexts(2), (texts{"PWOP", "PWSETUP"})) << "showing again asks nothing";
}

TEST_F(AccessControl, RelockMakesTheNextSetupEntryAsk)
{
    setupPw s;
    show(s);
    ASSERT_TRUE(passwordsRead());
    st.loggedIn = 1;
    // With the expiry an hour ahead, the login is valid before ReLock, so the change afterwards
    // comes from the button alone.
    st.loginExpire = time(nullptr) + 3600;
    EXPECT_TRUE(screenManager::loginValid());

    const QRect r = s.controls.rect(setupPw::idRelock);
    // A tap just outside the button's top-left corner and one between the fields change nothing
    // and open no keyboard.
    tap(s, r.topLeft() - QPoint(1, 1));   // outside: nothing
    tap(s, {300, 105});                   // between the fields: nothing
    EXPECT_EQ(st.loggedIn, 1);
    EXPECT_EQ(keyboard, nullptr);
    // ReLock clears both the flag and the expiry and sends nothing to the engine.
    tap(s, r.center());
    EXPECT_EQ(st.loggedIn, 0);
    EXPECT_EQ(st.loginExpire, 0);
    EXPECT_FALSE(screenManager::loginValid()) << "the next setup entry asks for the password";
    EXPECT_EQ(pwTexts(2), (texts{"PWOP", "PWSETUP"})) << "nothing sent";
}

TEST_F(AccessControl, Picture)
{
    setupPw s;
    show(s);
    ASSERT_TRUE(passwordsRead());
    expectHeadingAt(gallery::grab(&s, "setup_pw"), "Access Control", 37, 48, st.theme->generalText,
                    st.theme->generalLine);
}

} // namespace
