// The events a test hears, noted with the time they came on whichever thread
// raised them, for the test to wait for and look through.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace acu_test {

template <typename Entry>
class EventTimeline {
public:
    // Milliseconds since the timeline began.
    int64_t now() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin_).count();
    }
    void note(const Entry& entry) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            entries_.push_back(entry);
        }
        changed_.notify_all();
    }
    // The entry after nth others that match, waiting for it at most limit.
    template <typename Match>
    std::optional<Entry> waitFor(Match match, std::chrono::milliseconds limit, size_t nth = 0) {
        std::unique_lock<std::mutex> hold(lock_);
        std::optional<Entry> found;
        changed_.wait_for(hold, limit, [&] {
            size_t seen = 0;
            for (const Entry& e : entries_) {
                if (match(e) && seen++ == nth) {
                    found = e;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    template <typename Match>
    std::vector<Entry> select(Match match) {
        std::lock_guard<std::mutex> hold(lock_);
        std::vector<Entry> out;
        for (const Entry& e : entries_)
            if (match(e)) out.push_back(e);
        return out;
    }
    void clear() {
        std::lock_guard<std::mutex> hold(lock_);
        entries_.clear();
    }

private:
    const std::chrono::steady_clock::time_point begin_ = std::chrono::steady_clock::now();
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Entry> entries_;
};

}  // namespace acu_test
