/*
 * Carries out the automation fixture. SetUp removes the automation files, makes the error box,
 * opens a top window and opens the link; TearDown frees the shell, keyboard, model and error box
 * and resets the edit state before the base fixture's TearDown. saves() counts the load requests
 * seen on the link, and settle() waits until the model's generation has caught up with base plus
 * that count. The other helpers drive widgets by tapping points worked out from their geometry.
 */
#include "automationFixture.h"

#include "automation/automation.h"
#include "core/screenManager.h"
#include "setup/setup.h"
#include "widgets/errorBox.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/zkCombo.h"
#include "widgets/zkEditBox.h"

#include <cstring>
#include <unistd.h>

void automationFixture::SetUp()
{
    screenFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    // Both files go first, so that nothing an earlier test saved is loaded into this one.
    unlink(automation::persistentFile);
    unlink(automation::outFile);
    err = new errorBox;
    openTopWindow();
    openLink("AUTIN");
}

void automationFixture::TearDown()
{
    // The setup screen is held only through the manager's raw pointer, so it is deleted and
    // cleared before the manager itself is reset.
    if (manager) {
        delete manager->setupScreen;
        manager->setupScreen = nullptr;
    }
    sm = nullptr;
    manager.reset();
    dropKeyboard();
    delete aut;
    aut = nullptr;
    delete err;
    err = nullptr;
    st.autEditAction.clear();
    st.autEventIndex = 0;
    screenFixture::TearDown();
}

int automationFixture::saves()
{
    // Syncing first lets requests still on their way be counted.
    linkSync();
    return count("tcp", automation::loadRequest);
}

void automationFixture::settle()
{
    const int sent = saves();
    // With base 3 and two saves, this waits for generation 5.
    ASSERT_TRUE(waitFor([&] { return aut->generation() == base + uint32_t(sent); }));
}

void automationFixture::threeFormats()
{
    for (auto& n : cf->formatNames)
        memset(n, 0, sizeof n);
    strcpy(cf->formatNames[0], "Film");
    strcpy(cf->formatNames[2], "Digital");
    strcpy(cf->formatNames[5], "Music");
}

void automationFixture::withShell()
{
    manager = std::make_unique<screenManager>();
    sm = manager.get();
    manager->setupScreen = new screenSetup;
}

void automationFixture::pickItem(QWidget& screen, zkCombo& c, const QString& name)
{
    // Scrolling to the top makes row positions count from item 0. An item below the shown rows
    // scrolls onto the last row: with 5 rows and item 7, top becomes 3 and the tap goes to row 4.
    c.top = 0;
    tap(screen, c.box.center());
    ASSERT_TRUE(c.open);
    for (unsigned i = 0; i < c.items.size(); ++i)
        if (c.items[i].name == name) {
            if (i >= c.rows)
                c.top = i - c.rows + 1;
            tap(screen, QPoint(c.box.center().x(),
                               c.box.bottom() + 1 + c.box.height() * int(i - c.top) + c.box.height() / 2));
            return;
        }
    ADD_FAILURE() << "no item " << name.toStdString();
}

void automationFixture::typeAndOk(const char* text)
{
    ASSERT_NE(keyboard, nullptr);
    // The field is emptied and its cursor set to 0, so the typed characters replace any earlier
    // text.
    keyboard->text.clear();
    keyboard->editBox->cursor = 0;
    for (const char* c = text; *c; ++c)
        keyboard->keyEvent(Qt::Key_A, *c);
    tap(keyboard, keyboard->okButton->rect.center());
}

void automationFixture::keyboardCancel()
{
    ASSERT_NE(keyboard, nullptr);
    tap(keyboard, keyboard->cancelButton->rect.center());
}
