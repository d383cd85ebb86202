// Windows and messages. Every thread that creates a window, sends a message
// or pumps gets a message queue: one lock and one condition variable guard its
// sent and posted messages. Everything a thread waits for inside this module
// (a sent message, the answer to its own send, an event of a pumping wait)
// wakes that one condition variable, so a waiting thread always serves the
// messages sent to its windows.
//
// Lock order: the window table's lock, then a queue's lock; an event's lock,
// then a queue's lock (Event::set wakes registered queues). No procedure runs
// with any lock held.
#include "plat/window.h"
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>
#include "sync_internal.h"
#include "window_internal.h"

namespace plat {

using windows::lookup;
using windows::table;
using windows::ThreadQueue;
using windows::WindowTable;

namespace {

// A message waiting for its answer; shared by the sender and the owner.
struct SentMessage {
    std::shared_ptr<WindowRec> win;
    uint32_t msg;
    uintptr_t wparam;
    intptr_t lparam;
    std::shared_ptr<ThreadQueue> sender;  // whose condition variable to wake
    std::chrono::steady_clock::time_point queued;
    bool done = false;    // under sender->m
    intptr_t result = 0;  // under sender->m
};

struct PostedMessage {
    std::shared_ptr<WindowRec> win;
    uint32_t msg;
    uintptr_t wparam;
    intptr_t lparam;
};

}  // namespace

namespace windows {

struct ThreadQueue final : Waker {
    uint64_t tid = 0;
    std::mutex m;
    std::condition_variable cv;
    uint64_t wakeSeq = 0;  // bumped by every wake-up of the owner
    bool dead = false;     // the thread has ended
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<PostedMessage> posted;

    void wake() override {
        std::lock_guard<std::mutex> lk(m);
        ++wakeSeq;
        cv.notify_all();
    }
};

}  // namespace windows

namespace {

// The children of a window that leaves the table become top-level windows,
// so that no window names a parent that is gone. The caller holds t.m.
void orphanChildren(WindowTable& t, const WindowRec* gone) {
    for (auto& [handle, rec] : t.windows)
        if (rec->parent == gone) rec->parent = nullptr;
}

// The calling thread's focus window (see windowSetFocus).
thread_local WindowHandle tFocus = nullptr;

// Answers a sent message and releases its sender; a message already answered
// (replyMessage) keeps its first answer.
void complete(const std::shared_ptr<SentMessage>& sm, intptr_t result) {
    ThreadQueue& s = *sm->sender;
    std::lock_guard<std::mutex> lk(s.m);
    if (sm->done) return;
    sm->result = result;
    sm->done = true;
    s.cv.notify_all();
}

// Ends a thread's queue: its windows become invalid and their waiting
// senders are released with 0.
void shutdownQueue(const std::shared_ptr<ThreadQueue>& q) {
    std::vector<std::shared_ptr<WindowRec>> mine;
    {
        WindowTable& t = table();
        std::lock_guard<std::mutex> lk(t.m);
        for (auto it = t.windows.begin(); it != t.windows.end();) {
            if (it->second->queue == q) {
                mine.push_back(it->second);
                it = t.windows.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& w : mine) orphanChildren(t, w.get());
    }
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<PostedMessage> posted;
    {
        std::lock_guard<std::mutex> lk(q->m);
        q->dead = true;
        for (auto& w : mine) w->alive = false;
        sent.swap(q->sent);
        posted.swap(q->posted);
    }
    for (auto& sm : sent) complete(sm, 0);
    // The posted messages and their window references go with `posted` here.
}

struct QueueHolder {
    std::shared_ptr<ThreadQueue> q;
    ~QueueHolder() {
        if (q) shutdownQueue(q);
    }
};

thread_local QueueHolder tlsQueue;

const std::shared_ptr<ThreadQueue>& myQueue() {
    if (!tlsQueue.q) {
        tlsQueue.q = std::make_shared<ThreadQueue>();
        tlsQueue.q->tid = currentThreadId();
    }
    return tlsQueue.q;
}

// The sent messages whose procedures run on this thread now, innermost last.
thread_local std::vector<std::shared_ptr<SentMessage>> tServing;

class ServingScope {
public:
    explicit ServingScope(const std::shared_ptr<SentMessage>& sm) { tServing.push_back(sm); }
    ~ServingScope() { tServing.pop_back(); }
    ServingScope(const ServingScope&) = delete;
    ServingScope& operator=(const ServingScope&) = delete;
};

// True when the message is from that thread (any thread for 0) and not
// answered yet.
bool awaitsAnswer(const SentMessage& sm, uint64_t fromThread) {
    if (fromThread && sm.sender->tid != fromThread) return false;
    std::lock_guard<std::mutex> lk(sm.sender->m);
    return !sm.done;
}

// Dispatches the oldest message sent to the calling thread's windows; false
// when none is waiting.
bool dispatchSent(ThreadQueue& q) {
    std::shared_ptr<SentMessage> sm;
    bool alive;
    {
        std::lock_guard<std::mutex> lk(q.m);
        if (q.sent.empty()) return false;
        sm = std::move(q.sent.front());
        q.sent.pop_front();
        alive = sm->win->alive;
    }
    intptr_t r = 0;
    if (alive) {
        ServingScope serving(sm);
        WindowRec& w = *sm->win;
        r = w.proc(&w, sm->msg, sm->wparam, sm->lparam, w.user);
    }
    complete(sm, r);
    return true;
}

bool dispatchPosted(ThreadQueue& q) {
    PostedMessage pm;
    {
        std::lock_guard<std::mutex> lk(q.m);
        if (q.posted.empty()) return false;
        pm = std::move(q.posted.front());
        q.posted.pop_front();
        if (!pm.win->alive) return true;
    }
    WindowRec& w = *pm.win;
    w.proc(&w, pm.msg, pm.wparam, pm.lparam, w.user);
    return true;
}

using Clock = std::chrono::steady_clock;

bool validTimeout(int32_t timeoutMs) { return timeoutMs >= 0 || timeoutMs == kInfinite; }

Clock::time_point deadlineOf(int32_t timeoutMs) {
    return timeoutMs == kInfinite ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs);
}

// Waits on the queue's condition variable until pred() holds or the deadline
// passes; the caller holds lk. Returns pred().
template <class Pred>
bool waitQueue(ThreadQueue& q, std::unique_lock<std::mutex>& lk, int32_t timeoutMs, Clock::time_point deadline,
               Pred pred) {
    if (timeoutMs == kInfinite) {
        q.cv.wait(lk, pred);
        return true;
    }
    return q.cv.wait_until(lk, deadline, pred);
}

}  // namespace

namespace {

// Makes a window of the calling thread; a parent given must be valid.
WindowHandle createWindow(WindowHandle parent, WindowProc proc, void* user, const std::string& className) {
    if (!proc) return nullptr;
    auto w = std::make_shared<WindowRec>();
    w->proc = proc;
    w->user = user;
    w->className = className;
    w->owner = currentThreadId();
    w->queue = myQueue();
    WindowTable& t = table();
    std::lock_guard<std::mutex> lk(t.m);
    if (parent && !t.windows.count(parent)) return nullptr;
    w->parent = parent;
    w->stacking = ++t.lastStacking;
    w->created = ++t.lastCreated;
    t.windows.emplace(w.get(), w);
    return w.get();
}

// The children of w that the calling thread may destroy with it; the others
// lose their parent now.
std::vector<WindowHandle> takeChildren(WindowHandle w) {
    std::vector<WindowHandle> mine;
    WindowTable& t = table();
    std::lock_guard<std::mutex> lk(t.m);
    for (auto& [handle, rec] : t.windows) {
        if (rec->parent != w) continue;
        if (rec->owner == currentThreadId()) mine.push_back(handle);
        else rec->parent = nullptr;
    }
    return mine;
}

}  // namespace

WindowHandle windowCreate(WindowProc proc, void* user, const std::string& className) {
    return createWindow(nullptr, proc, user, className);
}

WindowHandle windowCreateChild(WindowHandle parent, WindowProc proc, void* user, const std::string& className) {
    if (!parent) return nullptr;
    WindowHandle w = createWindow(parent, proc, user, className);
    if (w) windowNotifyParents(w, kWmCreate, reinterpret_cast<intptr_t>(w));
    return w;
}

bool windowDestroy(WindowHandle w) {
    if (windowOwner(w) != currentThreadId()) return false;
    for (WindowHandle child : takeChildren(w)) windowDestroy(child);
    windowNotifyParents(w, kWmDestroy, reinterpret_cast<intptr_t>(w));
    if (tFocus == w) tFocus = nullptr;
    std::shared_ptr<WindowRec> rec;
    {
        WindowTable& t = table();
        std::lock_guard<std::mutex> lk(t.m);
        auto it = t.windows.find(w);
        // A parent's procedure may have destroyed it meanwhile.
        if (it == t.windows.end()) return true;
        rec = std::move(it->second);
        t.windows.erase(it);
        orphanChildren(t, rec.get());
    }
    ThreadQueue& q = *rec->queue;
    std::vector<std::shared_ptr<SentMessage>> released;
    {
        std::lock_guard<std::mutex> lk(q.m);
        rec->alive = false;
        for (auto it = q.sent.begin(); it != q.sent.end();) {
            if ((*it)->win == rec) {
                released.push_back(std::move(*it));
                it = q.sent.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = q.posted.begin(); it != q.posted.end();) {
            if (it->win == rec) it = q.posted.erase(it);
            else ++it;
        }
    }
    for (auto& sm : released) complete(sm, 0);
    return true;
}

bool windowIsValid(WindowHandle w) { return lookup(w) != nullptr; }

uint64_t windowNumber(WindowHandle w) { return reinterpret_cast<uintptr_t>(w); }

WindowHandle windowOfNumber(uint64_t number) {
    // Only a number that names a live window becomes a handle again.
    auto rec = lookup(reinterpret_cast<WindowHandle>(static_cast<uintptr_t>(number)));
    return rec ? rec.get() : nullptr;
}

uint64_t windowOwner(WindowHandle w) {
    auto rec = lookup(w);
    return rec ? rec->owner : 0;
}

// The procedure is read by the owner only (when it dispatches), so the owner
// alone changes it, and no lock guards it.
WindowProcedure windowSubclass(WindowHandle w, WindowProcedure procedure) {
    std::shared_ptr<WindowRec> rec = lookup(w);
    if (!rec || !procedure.proc || rec->owner != currentThreadId()) return {};
    WindowProcedure old{rec->proc, rec->user};
    rec->proc = procedure.proc;
    rec->user = procedure.user;
    return old;
}

WindowProcedure windowProcedure(WindowHandle w) {
    std::shared_ptr<WindowRec> rec = lookup(w);
    if (!rec || rec->owner != currentThreadId()) return {};
    return {rec->proc, rec->user};
}

bool windowSetFocus(WindowHandle w) {
    if (windowOwner(w) != currentThreadId()) return false;
    tFocus = w;
    return true;
}

WindowHandle windowFocus() { return windowIsValid(tFocus) ? tFocus : nullptr; }

namespace {

// A thread that leaves a sent message waiting this long counts as hung.
constexpr auto kHungAfter = std::chrono::milliseconds(5000);

bool isHung(const ThreadQueue& q) { return !q.sent.empty() && Clock::now() - q.sent.front()->queued > kHungAfter; }

// Takes a message that no procedure has begun back from its window's queue.
void withdraw(const std::shared_ptr<SentMessage>& sm) {
    ThreadQueue& q = *sm->win->queue;
    std::lock_guard<std::mutex> lk(q.m);
    std::erase(q.sent, sm);
}

// Sends to a window of another thread and waits for the answer until the
// deadline, serving meanwhile what other threads send to this thread's
// windows, so that two threads sending to each other both finish.
bool sendAndWait(const std::shared_ptr<WindowRec>& rec, uint32_t msg, uintptr_t wparam, intptr_t lparam,
                 bool abortIfHung, int32_t timeoutMs, intptr_t* result) {
    const std::shared_ptr<ThreadQueue>& me = myQueue();
    auto sm = std::make_shared<SentMessage>();
    sm->win = rec;
    sm->msg = msg;
    sm->wparam = wparam;
    sm->lparam = lparam;
    sm->sender = me;
    sm->queued = Clock::now();
    {
        ThreadQueue& q = *rec->queue;
        std::lock_guard<std::mutex> lk(q.m);
        if (q.dead || !rec->alive || (abortIfHung && isHung(q))) return false;
        q.sent.push_back(sm);
        ++q.wakeSeq;
        q.cv.notify_all();
    }
    const Clock::time_point deadline = deadlineOf(timeoutMs);
    for (;;) {
        {
            std::unique_lock<std::mutex> lk(me->m);
            auto ready = [&] { return sm->done || !me->sent.empty(); };
            if (!waitQueue(*me, lk, timeoutMs, deadline, ready)) {
                lk.unlock();
                withdraw(sm);
                lk.lock();
                // A procedure that has begun answers later into nobody's hands.
                if (!sm->done) return false;
            }
            if (sm->done) {
                *result = sm->result;
                return true;
            }
        }
        dispatchSent(*me);
    }
}

}  // namespace

intptr_t sendMessage(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
    intptr_t result = 0;
    sendMessageTimeout(w, msg, wparam, lparam, 0, kInfinite, &result);
    return result;
}

bool sendMessageTimeout(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam, uint32_t flags,
                        int32_t timeoutMs, intptr_t* result) {
    intptr_t ignored = 0;
    if (!result) result = &ignored;
    *result = 0;
    std::shared_ptr<WindowRec> rec = lookup(w);
    if (!rec || !validTimeout(timeoutMs)) return false;
    if (rec->owner == currentThreadId()) {
        // The owner itself: the procedure runs at once.
        *result = rec->proc(rec.get(), msg, wparam, lparam, rec->user);
        return true;
    }
    return sendAndWait(rec, msg, wparam, lparam, (flags & kSendAbortIfHung) != 0, timeoutMs, result);
}

bool servingSentMessage(uint64_t fromThread) {
    for (const auto& sm : tServing) {
        if (awaitsAnswer(*sm, fromThread)) return true;
    }
    return false;
}

bool replyMessage(uint64_t fromThread, intptr_t result) {
    bool replied = false;
    for (const auto& sm : tServing) {
        if (!awaitsAnswer(*sm, fromThread)) continue;
        complete(sm, result);
        replied = true;
    }
    return replied;
}

bool postMessage(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
    std::shared_ptr<WindowRec> rec = lookup(w);
    if (!rec) return false;
    ThreadQueue& q = *rec->queue;
    std::lock_guard<std::mutex> lk(q.m);
    if (q.dead || !rec->alive) return false;
    q.posted.push_back(PostedMessage{rec, msg, wparam, lparam});
    ++q.wakeSeq;
    q.cv.notify_all();
    return true;
}

int pumpMessages() {
    ThreadQueue& q = *myQueue();
    size_t postedNow;
    {
        std::lock_guard<std::mutex> lk(q.m);
        postedNow = q.posted.size();
    }
    // Messages posted by the procedures themselves wait for the next pump.
    int n = 0;
    for (;;) {
        if (dispatchSent(q)) {
            ++n;
        } else if (postedNow > 0 && dispatchPosted(q)) {
            --postedNow;
            ++n;
        } else {
            return n;
        }
    }
}

bool dispatchOne(int32_t timeoutMs) {
    if (!validTimeout(timeoutMs)) return false;
    ThreadQueue& q = *myQueue();
    const Clock::time_point deadline = deadlineOf(timeoutMs);
    for (;;) {
        if (dispatchSent(q) || dispatchPosted(q)) return true;
        std::unique_lock<std::mutex> lk(q.m);
        auto pending = [&] { return !q.sent.empty() || !q.posted.empty(); };
        if (!waitQueue(q, lk, timeoutMs, deadline, pending)) return false;
    }
}

WaitResult waitPumping(Event& e, int32_t timeoutMs) {
    if (!validTimeout(timeoutMs)) return WaitResult::Failed;
    ThreadQueue& q = *myQueue();
    Waitable::addWaker(e, &q);
    struct Unregister {
        Event& e;
        ThreadQueue& q;
        ~Unregister() { Waitable::removeWaker(e, &q); }
    } unregister{e, q};

    const Clock::time_point deadline = deadlineOf(timeoutMs);
    for (;;) {
        uint64_t seen;
        {
            std::lock_guard<std::mutex> lk(q.m);
            seen = q.wakeSeq;
        }
        // A set() after this point bumps wakeSeq, so it cannot be missed.
        if (Waitable::tryConsume(e)) return WaitResult::Signalled;
        if (dispatchSent(q)) continue;
        std::unique_lock<std::mutex> lk(q.m);
        auto woken = [&] { return q.wakeSeq != seen || !q.sent.empty(); };
        if (!waitQueue(q, lk, timeoutMs, deadline, woken)) {
            lk.unlock();
            return Waitable::tryConsume(e) ? WaitResult::Signalled : WaitResult::TimedOut;
        }
    }
}

WaitResult waitPumping(Thread& t, int32_t timeoutMs) {
    if (!t.started() || t.id() == currentThreadId()) return WaitResult::Failed;
    WaitResult r = waitPumping(t.finishedEvent(), timeoutMs);
    if (r == WaitResult::Signalled) return t.join(kInfinite);  // the body has returned
    return r;
}

}  // namespace plat
