// The system libraries this layer stands in for, and the hook that replaces
// them for a test.
#include "plat/system_library.h"
#include <mutex>
#include <strings.h>
#include "plat/accessibility.h"

namespace plat {

namespace {

const SystemLibrary& accessibilityLibrary() {
    // A caller gets the address as void* and must cast it back to the exact signature of
    // ObjectFromLresult.
    static const SystemLibrary library{kAccessibilityLibrary,
                                       {{kObjectFromLresultEntry, reinterpret_cast<void*>(&ObjectFromLresult)}}};
    return library;
}

struct Hook {
    std::mutex m;
    SystemLibraryHook hook;
};

Hook& hook() {
    // Never freed, so it can still be used while static objects are destroyed at exit.
    static Hook* h = new Hook;
    return *h;
}

const SystemLibrary* ownLibrary(const std::string& name) {
    const SystemLibrary& accessibility = accessibilityLibrary();
    return strcasecmp(name.c_str(), accessibility.name.c_str()) == 0 ? &accessibility : nullptr;
}

}  // namespace

const SystemLibrary* systemLibraryLoad(const std::string& name) {
    // Copied under the lock but called outside it, so a hook may itself load a library or set
    // another hook without deadlock.
    SystemLibraryHook replaced;
    {
        std::lock_guard<std::mutex> lk(hook().m);
        replaced = hook().hook;
    }
    // The hook's answer is final: null means absent, with no fallback to the layer's own
    // libraries.
    return replaced ? replaced(name) : ownLibrary(name);
}

void* systemLibraryEntry(const SystemLibrary* library, const std::string& name) {
    // Lets the result of a failed load be passed in unchecked.
    if (!library) return nullptr;
    for (const auto& [entry, address] : library->entries)
        if (entry == name) return address;
    return nullptr;
}

SystemLibraryHook setSystemLibraryHook(SystemLibraryHook replacement) {
    std::lock_guard<std::mutex> lk(hook().m);
    return std::exchange(hook().hook, std::move(replacement));
}

}  // namespace plat
