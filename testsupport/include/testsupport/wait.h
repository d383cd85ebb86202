// Waiting in a test for what other threads do: done is asked every
// millisecond until it answers true or the limit passes. The limit only
// turns a hang into a failure; it is far above any normal run, sanitizers
// and a busy machine included. Every wait of a test for a state or an event
// goes through here; a test that must show that nothing more arrives waits
// for a later event that must come, not for time.
#pragma once
#include <chrono>
#include <thread>

namespace testsupport {

inline constexpr std::chrono::milliseconds kWaitLimit{30000};

template <typename Done>
bool waitUntil(Done done, std::chrono::milliseconds limit = kWaitLimit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
