// The fixture of the tests of one screen T: the screen made and shown by
// make(), its controls pressed by id, the keyboard it opens typed into and
// closed; the screen and the keyboard go before the engine.
#pragma once

#include "screenFixture.h"

#include <memory>

template <class T>
class oneScreenFixture : public screenFixture {
protected:
    void TearDown() override
    {
        screen.reset();
        dropKeyboard();
        screenFixture::TearDown();
    }

    T& make()
    {
        screen = std::make_unique<T>();
        show(*screen);
        return *screen;
    }
    void press(int id) { tap(*screen, screen->controls.center(id)); }

    // Types into the open keyboard's emptied field and closes it with Ok
    // or Cancel.
    void closeKeyboard(const char* typed, bool ok)
    {
        ASSERT_NE(keyboard, nullptr);
        ASSERT_TRUE(keyboard->isVisible());
        keyboard->text.clear();
        for (const char* c = typed; *c; ++c)
            keyboard->keyEvent(Qt::Key_A, *c);
        tap(keyboard, (ok ? keyboard->okButton : keyboard->cancelButton)->rect.center());
    }

    std::unique_ptr<T> screen;
};
