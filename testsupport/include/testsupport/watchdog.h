// A limit on how long a scope of a test may take: a hang becomes a failure.
// When the scope has not ended in time, the program stops with a message
// naming what hung, since the thread that hangs cannot be made to return.
// Nothing is timed: the limit is far above any normal run.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class Watchdog {
public:
    explicit Watchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(60))
        : what_(std::move(what)), thread_([this, limit] { watch(limit); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            ended_ = true;
        }
        endedSignal_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void watch(std::chrono::seconds limit) {
        std::unique_lock<std::mutex> hold(lock_);
        if (endedSignal_.wait_for(hold, limit, [this] { return ended_; })) return;
        std::fprintf(stderr, "watchdog: %s did not end within %d s: it hangs\n", what_.c_str(),
                     static_cast<int>(limit.count()));
        std::fflush(stderr);
        std::_Exit(2);
    }

    std::string what_;
    std::mutex lock_;
    std::condition_variable endedSignal_;
    bool ended_ = false;
    std::thread thread_;
};

}  // namespace testsupport
