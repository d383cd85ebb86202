// Windows and messages. A window belongs to the thread that created it; its
// procedure runs only on that thread. A message sent from another thread waits
// until the owner dispatches it (in pumpMessages, dispatchOne or a pumping
// wait); a message sent by the owner itself runs at once. A thread waiting in
// sendMessage serves the messages other threads send to its own windows
// meanwhile. When a thread ends, its windows are destroyed. A window may be
// the child of another; its parents hear of its creation and destruction.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "plat/export.h"
#include "plat/thread.h"

namespace plat {

using WindowHandle = struct WindowRec*;
using WindowProc = intptr_t (*)(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam, void* user);

constexpr uint32_t kWmCreate = 0x0001;
constexpr uint32_t kWmDestroy = 0x0002;
constexpr uint32_t kWmQuit = 0x0012;
constexpr uint32_t kWmParentNotify = 0x0210;
constexpr uint32_t kWmLButtonDown = 0x0201;
constexpr uint32_t kWmUser = 0x0400;

// Messages a window may answer (the code that sends them does not know
// whether it does): an edit control's selection, EM_GETSEL (WParam and
// LParam point at 32-bit numbers, which get its start and end; the result
// holds the start in its low and the end in its high 16 bits), and WM_COPY
// (copy the selection to the clipboard).
constexpr uint32_t kEmGetSel = 0x00B0;
constexpr uint32_t kWmCopy = 0x0301;

// Creates a window owned by the calling thread. className names its kind
// ("RichEdit20A"); it cannot change.
PLAT_API WindowHandle windowCreate(WindowProc proc, void* user, const std::string& className = "");
// Destroys a window; only its owner may (false otherwise). Its children of
// the same owner are destroyed first; those of other threads lose their
// parent. Senders still waiting are released with the result 0; its posted
// messages are dropped.
PLAT_API bool windowDestroy(WindowHandle w);
PLAT_API bool windowIsValid(WindowHandle w);
PLAT_API uint64_t windowOwner(WindowHandle w);

// ---- parents and children ---------------------------------------------------
// Creates a window owned by the calling thread as a child of parent (null
// for an invalid parent), then tells its parents with kWmCreate. A window's
// destruction tells them with kWmDestroy, while it is still valid.
PLAT_API WindowHandle windowCreateChild(WindowHandle parent, WindowProc proc, void* user,
                                        const std::string& className = "");
// Null for a window without parent, and for an invalid one.
PLAT_API WindowHandle windowParent(WindowHandle w);
// Sends WM_PARENTNOTIFY to the parent of child, then to its parent and so on
// up: WParam event (kWmCreate, kWmDestroy, kWmLButtonDown when the user
// presses a mouse button over the child), LParam lparam.
PLAT_API void windowNotifyParents(WindowHandle child, uint32_t event, intptr_t lparam);
// The class name the window was made with; empty for an invalid window.
PLAT_API std::string windowClassName(WindowHandle w);
// Calls visit for every descendant of parent, each child (in the order they
// were made) followed by its own descendants, until visit answers false.
// Windows made during the walk are not visited, destroyed ones are skipped.
PLAT_API void windowEnumChildren(WindowHandle parent, const std::function<bool(WindowHandle)>& visit);

// ---- registered messages ------------------------------------------------------
// Programs that agree on a message by its name register it: the same name
// (any case) gives the same number in the whole process, from the range
// below; an empty name gives 0.
constexpr uint32_t kFirstRegisteredMessage = 0xC000;
constexpr uint32_t kLastRegisteredMessage = 0xFFFF;
PLAT_API uint32_t registerWindowMessage(const std::string& name);

// ---- subclassing --------------------------------------------------------------
// A window's procedure with its user value.
struct WindowProcedure {
    WindowProc proc = nullptr;
    void* user = nullptr;
};
// Gives the window another procedure and answers the one it had, which the
// new procedure calls (callWindowProc) for what it leaves to it. Only the
// owner may: for another thread, an invalid window or a null procedure
// nothing changes and the answer is empty.
PLAT_API WindowProcedure windowSubclass(WindowHandle w, WindowProcedure procedure);
// The window's procedure now, for its owner; empty for another thread and
// for an invalid window.
PLAT_API WindowProcedure windowProcedure(WindowHandle w);
inline intptr_t callWindowProc(const WindowProcedure& p, WindowHandle w, uint32_t msg, uintptr_t wparam,
                               intptr_t lparam) {
    return p.proc ? p.proc(w, msg, wparam, lparam, p.user) : 0;
}

// ---- keyboard focus -----------------------------------------------------------
// Each thread has its own input, so its own focus window: one of its own
// windows or none. Setting the focus to a window of another thread or an
// invalid one fails and changes nothing.
PLAT_API bool windowSetFocus(WindowHandle w);
// The calling thread's focus window; null when none (or it was destroyed).
PLAT_API WindowHandle windowFocus();

// ---- titles, minimising and the order on screen -----------------------------
// Every window is a top-level window here. A new window, a restored one and
// one brought to the top come before all others. Any thread may call these;
// they answer false (or an empty title, or null) for an invalid window.
PLAT_API bool windowSetTitle(WindowHandle w, const std::string& title);
PLAT_API std::string windowTitle(WindowHandle w);
// The topmost window whose title equals title exactly; null when none has it.
PLAT_API WindowHandle windowFindByTitle(const std::string& title);
PLAT_API bool windowMinimise(WindowHandle w);
PLAT_API bool windowIsMinimised(WindowHandle w);
// Shows a minimised window again and brings it to the top.
PLAT_API bool windowRestore(WindowHandle w);
PLAT_API bool windowBringToTop(WindowHandle w);
// The topmost window; null when there is none.
PLAT_API WindowHandle windowOnTop();

// ---- window numbers -----------------------------------------------------------
// A window's number, which one program hands another (on a command line, in
// a call) to name the window; 0 for null.
PLAT_API uint64_t windowNumber(WindowHandle w);
// The valid window with that number; null when none has it.
PLAT_API WindowHandle windowOfNumber(uint64_t number);

// Sends a message and waits for the owner's procedure to handle it; returns
// its result, or 0 when the window is invalid or destroyed meanwhile.
PLAT_API intptr_t sendMessage(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam);
// Fails at once when the owner's thread is hung: it has left a message sent
// to it waiting for more than 5 seconds.
constexpr uint32_t kSendAbortIfHung = 0x0002;
// Sends like sendMessage but waits at most timeoutMs (kInfinite: no bound).
// False, with *result 0, when the window is invalid, its owner is hung (with
// kSendAbortIfHung) or the time ran out: the message is then withdrawn
// unless its procedure has begun, whose answer is dropped. A window
// destroyed while the message waits answers 0.
PLAT_API bool sendMessageTimeout(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam, uint32_t flags,
                                 int32_t timeoutMs, intptr_t* result);
// True while the calling thread runs a window procedure for a message that
// another thread sent (that thread, when fromThread is not 0) and that is not
// answered yet: that sender is blocked until the procedure returns.
PLAT_API bool servingSentMessage(uint64_t fromThread = 0);
// Answers at once the messages being served on the calling thread that come
// from fromThread (from any thread for 0), so that their senders go on while
// the procedures still run; what the procedures return later is dropped.
// False when there was none to answer.
PLAT_API bool replyMessage(uint64_t fromThread, intptr_t result);
// Queues a message for the owner without waiting. False for an invalid window.
PLAT_API bool postMessage(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam);

// Dispatches every message sent or posted to the calling thread's windows
// that is waiting now; returns how many were dispatched.
PLAT_API int pumpMessages();
// Waits up to timeoutMs for one message for the calling thread and dispatches
// it. Sent messages are dispatched first. Returns true when one was dispatched.
PLAT_API bool dispatchOne(int32_t timeoutMs);

// Waits for an event (or a thread's end) while dispatching messages sent to
// the calling thread's windows, so that a thread blocked in sendMessage to
// this thread cannot deadlock the wait. Posted messages stay queued. The wait
// takes the signal of an automatic-reset event like Event::wait; waiting for
// a thread also joins it. A negative time-out other than kInfinite, a thread
// that never started or the calling thread itself answer Failed.
PLAT_API WaitResult waitPumping(Event& e, int32_t timeoutMs = kInfinite);
PLAT_API WaitResult waitPumping(Thread& t, int32_t timeoutMs = kInfinite);

// Holds a lock like LockGuard. While another thread holds it, the messages
// sent to the calling thread's windows are served, since that thread may be
// sending one and waiting for the answer. After timeoutMs without the lock it
// gives up: held() is false then.
class PumpingLockGuard {
public:
    explicit PumpingLockGuard(RecursiveLock& l, int32_t timeoutMs = kInfinite) : l_(l) {
        Event never(true, false);
        for (int32_t waited = 0; !(held_ = l_.tryEnter()); ++waited) {
            if (timeoutMs != kInfinite && waited >= timeoutMs) return;
            waitPumping(never, 1);
        }
    }
    ~PumpingLockGuard() {
        if (held_) l_.leave();
    }
    PumpingLockGuard(const PumpingLockGuard&) = delete;
    PumpingLockGuard& operator=(const PumpingLockGuard&) = delete;
    bool held() const { return held_; }

private:
    RecursiveLock& l_;
    bool held_ = false;
};

}  // namespace plat
