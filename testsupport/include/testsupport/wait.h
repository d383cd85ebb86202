// Waiting in a test for what other threads do: done is asked every
// millisecond until it answers true or the limit passes. The limit only
// turns a hang into a failure; it is far above any normal run.
#pragma once
#include <chrono>
#include <thread>

namespace testsupport {

template <typename Done>
bool waitUntil(Done done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
