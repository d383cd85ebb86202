// The screen's resolution and the random source, both replaceable.
#include "plat/screen.h"
#include <atomic>
#include <mutex>
#include <random>

namespace plat {

namespace {

// A desktop without its own setting reads at 96 pixels per inch.
constexpr int32_t kDefaultPixelsPerInch = 96;
std::atomic<int32_t> forcedPixelsPerInch{0};

struct RandomState {
    std::mutex m;
    std::function<int32_t(int32_t)> source;  // empty: the generator below
    std::mt19937 generator{std::random_device{}()};
};

RandomState& randomState() {
    static RandomState state;
    return state;
}

}  // namespace

int32_t screenPixelsPerInch() {
    int32_t forced = forcedPixelsPerInch.load();
    return forced > 0 ? forced : kDefaultPixelsPerInch;
}

void setScreenPixelsPerInch(int32_t pixelsPerInch) { forcedPixelsPerInch.store(pixelsPerInch > 0 ? pixelsPerInch : 0); }

int32_t randomBelow(int32_t bound) {
    if (bound <= 0) return 0;
    RandomState& state = randomState();
    std::function<int32_t(int32_t)> source;
    {
        std::lock_guard guard(state.m);
        if (!state.source) return std::uniform_int_distribution<int32_t>(0, bound - 1)(state.generator);
        source = state.source;
    }
    return source(bound);
}

void setRandomSource(std::function<int32_t(int32_t bound)> source) {
    RandomState& state = randomState();
    std::lock_guard guard(state.m);
    state.source = std::move(source);
}

}  // namespace plat
