#include "stop_signals.h"
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include "plat/process_stop.h"

namespace sttsread {

namespace {

// What the main thread and the signal thread share: plain atomics and a
// waker that lives as long as the program (a signal may come at any time).
std::atomic<bool> guarding{false};
std::atomic<int> firstSignal{0};

Waker& sharedWaker() {
    static Waker* const waker = new Waker;
    return *waker;
}

sigset_t stopSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&set, signal);
    return set;
}

void serveSignals() {
    const sigset_t set = stopSet();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        int none = 0;
        if (!guarding.load() || !firstSignal.compare_exchange_strong(none, signal)) plat::exitNow(128 + signal);
        // Whatever waits for a reader, a pipe or a network gives up now, so
        // that the main thread gets back to stopping the reading.
        plat::requestStop();
        sharedWaker().wake();
    }
}

}  // namespace

void stopForClosedPipe() {
    static std::atomic<bool> sent{false};
    // Sent to the process, so that the signal thread takes it.
    if (!sent.exchange(true)) kill(getpid(), SIGPIPE);
}

StopSignals::StopSignals() {
    const sigset_t set = stopSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    sharedWaker();
    std::thread(serveSignals).detach();
}

StopSignals::~StopSignals() { guarding = false; }

void StopSignals::guardOutput() { guarding = true; }

void StopSignals::releaseOutput() { guarding = false; }

int StopSignals::requested() const { return firstSignal.load(); }

Waker& StopSignals::waker() { return sharedWaker(); }

}  // namespace sttsread
