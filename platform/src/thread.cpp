// Threads, recursive locks, events and time on POSIX threads.
#include "plat/thread.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>
#include <vector>
#include "sync_internal.h"

namespace plat {

// ---- process and time -------------------------------------------------------

uint32_t processId() { return static_cast<uint32_t>(getpid()); }

uint64_t currentThreadId() {
    // The kernel's thread id: unique among live threads, never 0, and the
    // number under /proc/<pid>/task/.
    thread_local const uint64_t id = static_cast<uint64_t>(gettid());
    return id;
}

namespace {
// Never destroyed, as the two below: threads still running when the process
// exits sleep and read the clock until the end.
std::mutex& sleeperLock() {
    static auto* m = new std::mutex;
    return *m;
}
std::function<void(uint32_t)>& sleeper() {
    static auto* s = new std::function<void(uint32_t)>;
    return *s;
}
}  // namespace

void setSleeper(std::function<void(uint32_t ms)> s) {
    std::lock_guard<std::mutex> lk(sleeperLock());
    sleeper() = std::move(s);
}

void sleepMs(uint32_t ms) {
    std::function<void(uint32_t)> injected;
    {
        std::lock_guard<std::mutex> lk(sleeperLock());
        injected = sleeper();
    }
    if (injected) return injected(ms);
    timespec req{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    timespec rem{};
    while (nanosleep(&req, &rem) != 0 && errno == EINTR) req = rem;
}

uint64_t clockMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

WallTime wallClock() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return WallTime{static_cast<int64_t>(ts.tv_sec), static_cast<uint32_t>(ts.tv_nsec / 1000000L)};
}

namespace {
std::mutex& localTimeLock() {
    static auto* m = new std::mutex;
    return *m;
}
std::function<LocalTime()>& localTimeSource() {
    static auto* source = new std::function<LocalTime()>;
    return *source;
}
}  // namespace

void setLocalTimeSource(std::function<LocalTime()> source) {
    std::lock_guard<std::mutex> lk(localTimeLock());
    localTimeSource() = std::move(source);
}

LocalTime localTime() {
    std::function<LocalTime()> source;
    {
        std::lock_guard<std::mutex> lk(localTimeLock());
        source = localTimeSource();
    }
    if (source) return source();
    time_t now = time(nullptr);
    struct tm t {};
    localtime_r(&now, &t);
    return LocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

// ---- recursive lock ---------------------------------------------------------

struct RecursiveLock::Impl {
    std::recursive_mutex m;
};

RecursiveLock::RecursiveLock() : impl_(new Impl) {}
RecursiveLock::~RecursiveLock() { delete impl_; }
void RecursiveLock::enter() { impl_->m.lock(); }
void RecursiveLock::leave() { impl_->m.unlock(); }
bool RecursiveLock::tryEnter() { return impl_->m.try_lock(); }

// ---- events -----------------------------------------------------------------

struct Event::Impl {
    std::mutex m;
    std::condition_variable cv;
    bool manual;
    bool signalled;
    std::vector<Waker*> wakers;  // pumping waits registered on this event
};

Event::Event(bool manualReset, bool initiallySignalled) : impl_(new Impl) {
    impl_->manual = manualReset;
    impl_->signalled = initiallySignalled;
}

Event::~Event() { delete impl_; }

void Event::set() {
    std::lock_guard<std::mutex> lk(impl_->m);
    impl_->signalled = true;
    impl_->cv.notify_all();
    // Lock order: the event's lock, then a queue's lock inside wake().
    for (Waker* w : impl_->wakers) w->wake();
}

void Event::reset() {
    std::lock_guard<std::mutex> lk(impl_->m);
    impl_->signalled = false;
}

bool Event::isSignalled() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return impl_->signalled;
}

WaitResult Event::wait(int32_t timeoutMs) {
    if (timeoutMs < 0 && timeoutMs != kInfinite) return WaitResult::Failed;
    std::unique_lock<std::mutex> lk(impl_->m);
    auto ready = [this] { return impl_->signalled; };
    if (timeoutMs == kInfinite) {
        impl_->cv.wait(lk, ready);
    } else if (!ready()) {
        if (timeoutMs == 0) return WaitResult::TimedOut;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        if (!impl_->cv.wait_until(lk, deadline, ready)) return WaitResult::TimedOut;
    }
    if (!impl_->manual) impl_->signalled = false;
    return WaitResult::Signalled;
}

void Waitable::addWaker(Event& e, Waker* w) {
    std::lock_guard<std::mutex> lk(e.impl_->m);
    e.impl_->wakers.push_back(w);
}

void Waitable::removeWaker(Event& e, Waker* w) {
    std::lock_guard<std::mutex> lk(e.impl_->m);
    auto& v = e.impl_->wakers;
    auto it = std::find(v.begin(), v.end(), w);
    if (it != v.end()) v.erase(it);
}

bool Waitable::tryConsume(Event& e) {
    std::lock_guard<std::mutex> lk(e.impl_->m);
    if (!e.impl_->signalled) return false;
    if (!e.impl_->manual) e.impl_->signalled = false;
    return true;
}

// ---- threads ----------------------------------------------------------------

namespace {

// What the running thread and its Thread object share; the thread keeps it
// alive even when the object is destroyed first (by the thread itself).
struct ThreadState {
    std::string name;
    std::function<void()> body;
    Event running{true, false};   // set once the id and the name are in place
    Event finished{true, false};  // set when the body returned
    uint64_t tid = 0;             // written before running is set
    pthread_t handle{};
    bool started = false;
    std::mutex joinM;
    bool joined = false;  // pthread_join or pthread_detach done (under joinM)
};

void* threadMain(void* arg) {
    std::shared_ptr<ThreadState> st(std::move(*static_cast<std::shared_ptr<ThreadState>*>(arg)));
    delete static_cast<std::shared_ptr<ThreadState>*>(arg);
    // The system shows at most 15 characters of a thread's name.
    std::string name = st->name.substr(0, 15);
    pthread_setname_np(pthread_self(), name.c_str());
    st->tid = currentThreadId();
    st->running.set();
    if (st->body) st->body();
    st->body = nullptr;  // the body's captures go away on this thread
    st->finished.set();
    return nullptr;
}

}  // namespace

struct Thread::Impl {
    std::shared_ptr<ThreadState> st;
};

Thread::Thread(const char* name, std::function<void()> body) : impl_(new Impl) {
    auto st = std::make_shared<ThreadState>();
    st->name = name ? name : "";
    st->body = std::move(body);
    impl_->st = st;
    auto* arg = new std::shared_ptr<ThreadState>(st);
    if (pthread_create(&st->handle, nullptr, threadMain, arg) != 0) {
        delete arg;
        st->body = nullptr;
        return;
    }
    st->started = true;
    // id() and the name are valid as soon as the constructor returns.
    st->running.wait(kInfinite);
}

Thread::~Thread() {
    ThreadState& st = *impl_->st;
    if (st.started) {
        std::lock_guard<std::mutex> lk(st.joinM);
        if (!st.joined) {
            if (currentThreadId() == st.tid) pthread_detach(st.handle);
            else pthread_join(st.handle, nullptr);
            st.joined = true;
        }
    }
    delete impl_;
}

bool Thread::started() const { return impl_->st->started; }

uint64_t Thread::id() const { return impl_->st->started ? impl_->st->tid : 0; }

bool Thread::finished() const { return impl_->st->finished.isSignalled(); }

WaitResult Thread::join(int32_t timeoutMs) {
    ThreadState& st = *impl_->st;
    if (!st.started || currentThreadId() == st.tid) return WaitResult::Failed;
    WaitResult r = st.finished.wait(timeoutMs);
    if (r != WaitResult::Signalled) return r;
    // The body has returned; the thread is only running its exit now.
    std::lock_guard<std::mutex> lk(st.joinM);
    if (!st.joined) {
        if (pthread_join(st.handle, nullptr) != 0) return WaitResult::Failed;
        st.joined = true;
    }
    return WaitResult::Signalled;
}

Event& Thread::finishedEvent() { return impl_->st->finished; }

}  // namespace plat
