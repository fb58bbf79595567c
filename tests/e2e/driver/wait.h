// Waiting for something the program does in its own time.
#pragma once

#include <chrono>
#include <thread>

namespace e2e {

// Polls `done` every 10 ms until it holds or timeout_ms passes; returns its last value. The time
// is a limit against hanging, never the thing tested.
template <typename Done>
bool wait_until(Done done, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace e2e
