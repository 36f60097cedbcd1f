#include "screenManager.h"

#include "automation/scAut.h"
#include "cmd.h"
#include "lcTest.h"
#include "servicePassword.h"
#include "setup/setup.h"
#include "widgets/alertBox.h"
#include "widgets/errorBox.h"
#include "widgets/kb.h"
#include "windowServer.h"
#include "zk.h"
#include "zkKnob.h"
#include "zkSs.h"
#include "screens/screenMain.h"
#include "screens/screenMainTn64.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

time_t wallClock()
{
    return time(nullptr);
}

constexpr int pwModeMasked = 17;

} // namespace

time_t (*screenManager::now)() = wallClock;

screenManager::screenManager()
{
    for (int& i : stackIndex)
        i = -1;
    if (knob)
        connect(knob, &zkKnob::setSsTime, this, &screenManager::setSsTime);
    if (cmdProc)
        connect(cmdProc, &zkCmd::scr, this, &screenManager::scr);
}

void screenManager::init(QWidget* w)
{
    alert = new alertBox(w);
    err = new errorBox(w);
    ss = new zkSs;
    windowServer::instance()->setScreenSaver(ss);
    windowServer::instance()->setScreenSaverBlockLevel(0);

    window = w;
    layout = new QHBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    stack = new QStackedWidget;
    layout->addWidget(stack);
    // The start-up wait stays over the screens that come after it.
    if (!alert->isHidden())
        alert->raise();

    mainScreen = nullptr;
    setupScreen = nullptr;
    autScreen = nullptr;
    for (int& i : stackIndex)
        i = -1;
    setScreen(0);
}

bool screenManager::otherModel(const char* productName)
{
    return productName && *productName && strcmp(productName, "ZK47") != 0;
}

// Top screen 0 in the form of the model.
QWidget* screenManager::buildMainScreen()
{
    if (otherModel(getenv("PRODUCTNAME"))) {
        auto* s = new screenMainTn64;
        addScreen(0, s);
        return s;
    }
    auto* s = new screenMain;
    addScreen(0, s);
    return s;
}

template <class T>
void screenManager::addScreen(int id, T* screen)
{
    stackIndex[id] = stack->addWidget(screen);
    connect(screen, &T::cs, this, &screenManager::setScreen);
}

void screenManager::makeScreen(int id)
{
    if (id == 0) {
        mainScreen = buildMainScreen();
    } else if (id == 1) {
        autScreen = new scAut;
        addScreen(1, autScreen);
    } else if (id == 2) {
        setupScreen = new screenSetup;
        addScreen(2, setupScreen);
    }
}

bool screenManager::loginValid()
{
    return st.loggedIn && now() <= st.loginExpire;
}

void screenManager::setScreen(int id)
{
    if (id < 0 || id > 2 || !stack)
        return;
    if (stackIndex[id] < 0)
        makeScreen(id);
    if (id == 2 && !loginValid() && fieldText(cf->pwSetup) != "-") {
        secureWipe(st.pwEntry, sizeof st.pwEntry);
        kb::launch(tr("Enter Password:"), st.pwEntry, sizeof st.pwEntry, pwModeMasked);
        connect(keyboard, &kb::ok, this, &screenManager::kbok, Qt::UniqueConnection);
        return;
    }
    if (id == 0 && st.loggedIn) {
        // A return to the main screen renews a login that still holds; one
        // that has run out is over.
        if (loginValid())
            st.loginExpire = now() + loginSeconds;
        else
            st.loggedIn = 0;
    }
    stack->setCurrentIndex(stackIndex[id]);
    current = id;
}

bool screenManager::passwordAccepted(const char* entry)
{
    if (!*entry)
        return false;
    std::string setupPw = fieldText(cf->pwSetup);
    bool ok = !setupPw.empty() && sameSecret(setupPw.data(), setupPw.size(), entry, strlen(entry));
    ok = servicePassword::matches(entry) || ok;
    secureWipe(&setupPw[0], setupPw.size());
    return ok;
}

void screenManager::kbok()
{
    if (keyboard)
        disconnect(keyboard, &kb::ok, this, &screenManager::kbok);
    st.pwEntry[sizeof st.pwEntry - 1] = 0;
    bool accepted = passwordAccepted(st.pwEntry);
    bool empty = st.pwEntry[0] == 0;
    secureWipe(st.pwEntry, sizeof st.pwEntry);
    if (keyboard) {
        secureWipe(&keyboard->text[0], keyboard->text.size());
        keyboard->text.clear();
    }
    if (accepted) {
        st.loggedIn = 1;
        st.loginExpire = now() + loginSeconds;
        setScreen(2);
    } else if (!empty && err) {
        err->on(tr("Bad Password").toUtf8().constData(), Qt::red, Qt::yellow);
    }
}

// Re-applying the interval restarts the idle time and ends a saver that is
// up: the knob hub's kicks and the main screen's alert rely on both.
void screenManager::setSsTime()
{
    // The delay comes from the shared block: bounded to what the timer takes.
    int64_t ms = cf->ssMode ? int64_t(cf->ssTime) * 1000 : 0;
    windowServer::instance()->setScreenSaverInterval(int(std::clamp<int64_t>(ms, 0, INT_MAX)));
}

// SCR OFF starts the saver behind the host's back: the host does not block
// the touch that follows, which lands on the saver's window (or, in mode 0,
// where nothing is shown, on the screen). SCR ON ends a saver the host
// started through the host, so that its input block ends with it.
void screenManager::scr(int on)
{
    windowServer* ws = windowServer::instance();
    if (on) {
        if (ws->screenSaverActive())
            ws->screenSaverActivate(false);
        else if (ss)
            ss->restore();
        setSsTime();
    } else if (ss) {
        ss->save(1);
    }
}

void screenManager::enableNavButtons(int on)
{
    if (setupScreen)
        setupScreen->enableNavButtons(on);
}

int screenManager::currentSetup()
{
    return setupScreen ? setupScreen->currentScreen() : -1;
}

void screenManager::clearBackupList()
{
    if (setupScreen)
        setupScreen->clearBackList();
}

void screenManager::lcdTest(std::string arg)
{
    if (arg == "OFF") {
        delete lcdTestWidget;
        lcdTestWidget = nullptr;
        return;
    }
    if (!lcdTestWidget) {
        lcdTestWidget = new lcTest(window);
        lcdTestWidget->setFixedSize(800, 480);
        lcdTestWidget->move(0, 0);
        lcdTestWidget->show();
    }
    lcdTestWidget->raise();
    lcdTestWidget->color = arg == "BLACK" ? QColor(Qt::black) : QColor(Qt::white);
    lcdTestWidget->repaint();
}
