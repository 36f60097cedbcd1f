// The fixture of the automation screen tests: the screen fixture with no
// automation file left from before, the error box, a top window for the
// keyboard, and the link open, so that the engine's AUTCHANGED (its answer
// to every LOADAUT) reloads the model. Saves are counted on the link;
// settle() waits until the model has met the reload of each.
#pragma once

#include "screenFixture.h"

#include "core/screenManager.h"

#include <memory>

class automationFixture : public screenFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Saves so far: LOADAUT requests that reached the engine.
    int saves();
    // Waits until the engine's answer to every save so far has reloaded
    // the model: generation() == base + saves().
    void settle();
    uint32_t base = 0;

    // The format names "Film", "Digital" and "Music" at 0, 2 and 5, no other.
    static void threeFormats();

    // A shell with its bar, reached as the screen manager's.
    void withShell();

    // Opens a list of a screen and touches the row of the item named so.
    void pickItem(QWidget& screen, zkCombo& list, const QString& name);

    // Types a text into the open keyboard's emptied field and ends it with
    // Ok, or ends the open keyboard with Cancel.
    void typeAndOk(const char* text);
    void keyboardCancel();

    std::unique_ptr<screenManager> manager;
};
