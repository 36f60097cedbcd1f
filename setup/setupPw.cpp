/*
 * Runs the Access Control page: two value buttons that show the passwords as stars and a button
 * that ends the setup login. The constructor asks pwLink for the passwords. A password press opens
 * the masked keyboard on that field of cf and connects its ok signal to kbok. kbok drops that
 * connection, overwrites the keyboard's text, sends both passwords and repaints.
 */
#include "setup/setupPw.h"

#include "core/zk.h"
#include "setup/pwLink.h"
#include "widgets/kb.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QPainter>
#include <cstring>

namespace {

// The heading: title at (20, 37), rule at y 48.
constexpr setupScreen::headingPlace headingAt{20, 37, 48};

const controlDef controlTable[] = {
    {setupPw::idNetCmd, ctl::valueButton, centred(300, 80, 200, 40), nullptr, 18, 6},
    {setupPw::idSetup, ctl::valueButton, centred(300, 130, 200, 40), nullptr, 18, 6},
    {setupPw::idRelock, ctl::button, centred(700, 125, 100, 40), QT_TRANSLATE_NOOP("setupPw", "ReLock Setup"), 15, 6},
};

struct labelDef {
    int x, y;
    const char* text;
};
// Baseline positions of the fixed captions; the texts are marked for the setupPw context and
// translated when painted.
const labelDef labels[] = {
    {20, 85, QT_TRANSLATE_NOOP("setupPw", "NetCmd Password")},
    {420, 85, QT_TRANSLATE_NOOP("setupPw", "(set to \"-\" to disable)")},
    {20, 135, QT_TRANSLATE_NOOP("setupPw", "Setup Password")},
    {420, 135, QT_TRANSLATE_NOOP("setupPw", "(set to \"-\" to disable)")},
};

} // namespace

setupPw::setupPw() : setupScreen("setupPw", "Access Control", background::system)
{
    heading = headingAt;
    controls.add(controlTable);
    // Only one request per built page; until cf exists the buttons show no text.
    pwLink::request();
}

QString setupPw::masked(const char* field, int size)
{
    // strnlen stops at size, so a field without a terminator gives size stars; "abc" in a 16-byte
    // field gives "***".
    return QString(int(strnlen(field, size_t(size))), QLatin1Char('*'));
}

void setupPw::changed()
{
    update();
}

void setupPw::pressed(const controlSet::hit& h)
{
    switch (h.id) {
    case idNetCmd: pressedOp(); break;
    case idSetup: pressedSetup(); break;
    case idRelock:
        // Ends the setup login; the page stays as it is.
        st.loggedIn = 0;
        st.loginExpire = 0;
        break;
    default: break;
    }
}

void setupPw::pressedOp()
{
    // Without the block no keyboard opens; sizeof gives the whole array, so the keyboard is
    // bounded by the field's buffer size.
    if (cf)
        edit("NetCmd Password", cf->pwOp, int(sizeof cf->pwOp));
}

void setupPw::pressedSetup()
{
    if (cf)
        edit("Setup Password", cf->pwSetup, int(sizeof cf->pwSetup));
}

void setupPw::edit(const char* title, char* field, int size)
{
    kb::launch(trText(title), field, size, kb::Masked);
    // The connection is kept so that kbok can remove exactly this one and leave any other
    // receivers of the keyboard's signal alone.
    if (keyboard)
        kbConnection = connect(keyboard, &kb::ok, this, &setupPw::kbok);
}

void setupPw::kbok()
{
    // Disconnecting first stops a later ok from the same keyboard from running kbok again.
    disconnect(kbConnection);
    // The keyboard keeps no copy of a password once it is closed.
    if (keyboard) {
        // Overwrites the characters before clear(), because clear() alone leaves them in the
        // string's storage.
        secureWipe(&keyboard->text[0], keyboard->text.size());
        keyboard->text.clear();
    }
    // Both passwords go out whichever one was edited.
    pwLink::sendBoth();
    update();
}

void setupPw::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 18);
    for (const labelDef& l : labels)
        p.drawText(l.x, l.y, trText(l.text));
    if (cf) {
        // The texts are recomputed on every paint, so a reply from the engine shows once changed()
        // calls update().
        controls.setText(idNetCmd, masked(cf->pwOp, int(sizeof cf->pwOp)));
        controls.setText(idSetup, masked(cf->pwSetup, int(sizeof cf->pwSetup)));
    }
}
