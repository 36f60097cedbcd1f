// Waits without an event loop until a condition holds: for tests that watch
// other processes (their output, the shared block, a port).
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// True as soon as cond() holds; false when it still does not after timeoutMs.
inline bool pollFor(const std::function<bool()>& cond, int timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return cond();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
