// The fixture of the AES67 screen tests: the screen fixture with the
// stand-in's block attached again in front of a protected page (an access
// past the block's end faults inside the test), the engine's refresh
// requests registered, and a top window for the keyboard.
#pragma once

#include "guardedBlock.h"
#include "screenFixture.h"

#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkNet.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"

#include <QApplication>
#include <QMouseEvent>

struct aes67Fixture : screenFixture {
    guardedBlock guarded;

    void SetUp() override
    {
        screenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cf = guarded.attachShared();
        ASSERT_NE(cf, nullptr) << "the engine's block could not be attached before a guard page";
        openTopWindow();
    }
    void TearDown() override
    {
        dropKeyboard();
        screenFixture::TearDown();
    }

    // The engine's "changed" reaches the panel from now on.
    void followEngine()
    {
        openLink("*REG CONFIG");
    }

    // Types a text on the open keyboard and ends it with Ok or Cancel.
    static void typeAndClose(const std::string& typed, bool ok)
    {
        ASSERT_NE(keyboard, nullptr);
        keyboard->text = typed;
        keyboardTap(ok ? keyboard->okButton : keyboard->cancelButton);
    }
};
