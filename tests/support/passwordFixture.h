// The fixture of the password screens: the engine started with known
// passwords (which it writes into the block when asked), a top window for
// the keyboard, and what reached the engine of the password verbs.
#pragma once

#include "screenFixture.h"

#include <string>

class passwordFixture : public screenFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The password verbs and set commands that reached the engine, once
    // there are at least n of them.
    texts pwTexts(size_t n);
    // The engine read the passwords it started with into the block.
    static bool passwordsRead();
    // Both passwords as the engine holds them now: asked for again into a
    // cleared block.
    static bool engineHolds(const char* op, const char* setup);
    // The engine's log as written, to look for secrets in it.
    std::string engineLogText();
};
