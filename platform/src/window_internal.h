// The window table, private to the platform library: every live window's
// record, shared by the module of messages (window.cpp) and the module of
// what a window is besides its procedure (its class, title, place on screen
// and children, window_attributes.cpp).
//
// Lock order: the window table's lock, then a queue's lock.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include "plat/window.h"

namespace plat {

namespace windows {
// A thread's message queue (window.cpp).
struct ThreadQueue;
}  // namespace windows

struct WindowRec {
    WindowProc proc = nullptr;
    void* user = nullptr;
    uint64_t owner = 0;
    std::shared_ptr<windows::ThreadQueue> queue;
    bool alive = true;      // under queue->m
    std::string className;  // fixed at creation
    uint64_t created = 0;   // the order of creation, for enumerating children
    // Under the window table's lock:
    std::string title;
    WindowRec* parent = nullptr;  // cleared when the parent goes
    bool minimised = false;
    uint64_t stacking = 0;  // the larger, the nearer the top
};

namespace windows {

// Every live window by handle. Never destroyed, so that threads still running
// while the process exits find it intact.
struct WindowTable {
    std::mutex m;
    std::unordered_map<WindowRec*, std::shared_ptr<WindowRec>> windows;
    uint64_t lastStacking = 0;  // the stacking of the topmost window
    uint64_t lastCreated = 0;
};

inline WindowTable& table() {
    static WindowTable* t = new WindowTable;
    return *t;
}

inline std::shared_ptr<WindowRec> lookup(WindowHandle w) {
    if (!w) return nullptr;
    WindowTable& t = table();
    std::lock_guard<std::mutex> lk(t.m);
    auto it = t.windows.find(w);
    return it == t.windows.end() ? nullptr : it->second;
}

// Runs change on the window's record under the table's lock; false for an
// invalid window.
template <class Change>
bool withWindow(WindowHandle w, Change change) {
    WindowTable& t = table();
    std::lock_guard<std::mutex> lk(t.m);
    auto it = t.windows.find(w);
    if (it == t.windows.end()) return false;
    change(t, *it->second);
    return true;
}

}  // namespace windows

}  // namespace plat
