// Skips a test that needs the private namespaces when they are missing.
#pragma once

#include "sandbox.h"

#include <gtest/gtest.h>

#define REQUIRE_SANDBOX()                                          \
    do {                                                           \
        if (!sandbox::active())                                    \
            GTEST_SKIP() << "needs the private namespaces (root)"; \
    } while (0)
