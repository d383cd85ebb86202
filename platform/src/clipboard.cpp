// The process's clipboard: a text under one lock, and who has it open.
#include "plat/clipboard.h"
#include <mutex>
#include <optional>

namespace plat {

namespace {

struct Clipboard {
    std::mutex m;
    std::optional<std::u16string> text;
    bool open = false;
    WindowHandle owner = nullptr;  // who has it open
    uint64_t thread = 0;           // and on which thread, for an owner without window
};

Clipboard& clipboard() {
    static Clipboard* c = new Clipboard;
    return *c;
}

// Opened for owner: the same window, or for no window the same thread.
bool openedBy(const Clipboard& c, WindowHandle owner) {
    return c.open && c.owner == owner && (owner || c.thread == currentThreadId());
}

// Runs work on the clipboard for owner; false while someone else has it open.
template <class Work>
bool withClipboard(WindowHandle owner, Work work) {
    Clipboard& c = clipboard();
    std::lock_guard<std::mutex> lk(c.m);
    if (c.open && !openedBy(c, owner)) return false;
    work(c);
    return true;
}

}  // namespace

bool clipboardOpen(WindowHandle owner) {
    Clipboard& c = clipboard();
    std::lock_guard<std::mutex> lk(c.m);
    if (c.open) return openedBy(c, owner);
    c.open = true;
    c.owner = owner;
    c.thread = currentThreadId();
    return true;
}

bool clipboardClose(WindowHandle owner) {
    Clipboard& c = clipboard();
    std::lock_guard<std::mutex> lk(c.m);
    if (!openedBy(c, owner)) return false;
    c.open = false;
    c.owner = nullptr;
    return true;
}

bool clipboardEmpty(WindowHandle owner) {
    return withClipboard(owner, [](Clipboard& c) { c.text.reset(); });
}

bool clipboardSetText(const std::u16string& text, WindowHandle owner) {
    return withClipboard(owner, [&](Clipboard& c) { c.text = text; });
}

bool clipboardText(std::u16string* text, WindowHandle owner) {
    std::u16string found;
    const bool ok = withClipboard(owner, [&](Clipboard& c) { found = c.text.value_or(u""); });
    if (text) *text = found;
    return ok;
}

}  // namespace plat
