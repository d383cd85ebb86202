// What a window is besides its procedure: its class, its parent and
// children, its title and its place on screen; and the messages registered
// by name.
#include <algorithm>
#include <cctype>
#include <map>
#include <vector>
#include "plat/window.h"
#include "window_internal.h"

namespace plat {

using windows::table;
using windows::WindowTable;
using windows::withWindow;

namespace {

// The live window with the largest stacking among those that pass.
template <class Pass>
WindowHandle topmostWhere(Pass pass) {
    WindowTable& t = table();
    std::lock_guard<std::mutex> lk(t.m);
    WindowRec* top = nullptr;
    for (const auto& [handle, rec] : t.windows)
        if (pass(*rec) && (!top || rec->stacking > top->stacking)) top = handle;
    return top;
}

}  // namespace

WindowHandle windowParent(WindowHandle w) {
    WindowHandle parent = nullptr;
    withWindow(w, [&](WindowTable&, WindowRec& r) { parent = r.parent; });
    return parent;
}

void windowNotifyParents(WindowHandle child, uint32_t event, intptr_t lparam) {
    for (WindowHandle p = windowParent(child); p; p = windowParent(p)) sendMessage(p, kWmParentNotify, event, lparam);
}

bool windowSetTitle(WindowHandle w, const std::string& title) {
    return withWindow(w, [&](WindowTable&, WindowRec& r) { r.title = title; });
}

std::string windowTitle(WindowHandle w) {
    std::string title;
    withWindow(w, [&](WindowTable&, WindowRec& r) { title = r.title; });
    return title;
}

WindowHandle windowFindByTitle(const std::string& title) {
    return topmostWhere([&](const WindowRec& r) { return r.title == title; });
}

bool windowMinimise(WindowHandle w) {
    return withWindow(w, [](WindowTable&, WindowRec& r) { r.minimised = true; });
}

bool windowIsMinimised(WindowHandle w) {
    bool minimised = false;
    withWindow(w, [&](WindowTable&, WindowRec& r) { minimised = r.minimised; });
    return minimised;
}

bool windowRestore(WindowHandle w) {
    return withWindow(w, [](WindowTable& t, WindowRec& r) {
        r.minimised = false;
        r.stacking = ++t.lastStacking;
    });
}

bool windowBringToTop(WindowHandle w) {
    return withWindow(w, [](WindowTable& t, WindowRec& r) { r.stacking = ++t.lastStacking; });
}

WindowHandle windowOnTop() {
    return topmostWhere([](const WindowRec&) { return true; });
}

std::string windowClassName(WindowHandle w) {
    std::string name;
    withWindow(w, [&](WindowTable&, WindowRec& r) { name = r.className; });
    return name;
}

namespace {

// The children of parent in the order they were made. The caller holds t.m.
std::vector<WindowHandle> childrenOf(const WindowTable& t, WindowHandle parent) {
    std::vector<WindowRec*> children;
    for (const auto& [handle, rec] : t.windows)
        if (rec->parent == parent) children.push_back(handle);
    std::sort(children.begin(), children.end(),
              [](const WindowRec* a, const WindowRec* b) { return a->created < b->created; });
    return {children.begin(), children.end()};
}

// Every descendant of parent, each child followed by its own descendants.
void collectDescendants(const WindowTable& t, WindowHandle parent, std::vector<WindowHandle>& out) {
    for (WindowHandle child : childrenOf(t, parent)) {
        out.push_back(child);
        collectDescendants(t, child, out);
    }
}

}  // namespace

void windowEnumChildren(WindowHandle parent, const std::function<bool(WindowHandle)>& visit) {
    if (!parent || !visit) return;
    std::vector<WindowHandle> found;
    {
        WindowTable& t = table();
        std::lock_guard<std::mutex> lk(t.m);
        if (!t.windows.count(parent)) return;
        collectDescendants(t, parent, found);
    }
    // The visitor runs without the lock: it may ask about windows, and one
    // destroyed meanwhile is skipped.
    for (WindowHandle child : found) {
        if (!windowIsValid(child)) continue;
        if (!visit(child)) return;
    }
}

namespace {

// Registered messages by upper-cased name, numbered from 0xC000 on.
struct RegisteredMessages {
    std::mutex m;
    std::map<std::string, uint32_t> numbers;
};

RegisteredMessages& registeredMessages() {
    static RegisteredMessages* r = new RegisteredMessages;
    return *r;
}

}  // namespace

uint32_t registerWindowMessage(const std::string& name) {
    if (name.empty()) return 0;
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
    RegisteredMessages& r = registeredMessages();
    std::lock_guard<std::mutex> lk(r.m);
    auto [it, added] = r.numbers.try_emplace(key, 0);
    if (added) {
        const uint32_t number = kFirstRegisteredMessage + static_cast<uint32_t>(r.numbers.size() - 1);
        // The range holds 0x4000 names; a program registering more gets none.
        if (number > kLastRegisteredMessage) {
            r.numbers.erase(it);
            return 0;
        }
        it->second = number;
    }
    return it->second;
}

}  // namespace plat
