// The handles a plug-in handed out and has not freed yet: a handle given back
// by the engine is looked up here, never used blindly.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace plugins {

template <typename Context>
class LiveHandles {
public:
    void* add(std::unique_ptr<Context> c) {
        std::lock_guard<std::mutex> guard(lock_);
        void* handle = c.get();
        live_[handle] = std::move(c);
        return handle;
    }
    Context* find(void* handle) {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = live_.find(handle);
        return it == live_.end() ? nullptr : it->second.get();
    }
    std::unique_ptr<Context> take(void* handle) {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = live_.find(handle);
        if (it == live_.end()) return nullptr;
        std::unique_ptr<Context> c = std::move(it->second);
        live_.erase(it);
        return c;
    }

private:
    std::mutex lock_;
    std::map<void*, std::unique_ptr<Context>> live_;
};

// A plug-in's set of live handles, never destroyed: at process exit the
// engine's threads may still be writing to an open handle, which a static
// destructor would free under them; the system reclaims what the handles
// hold with the process. The set lives in the library's own storage, not on
// the heap, so that unloading the library with no handle open leaves
// nothing behind.
template <typename Context>
LiveHandles<Context>& lastingLiveHandles() {
    alignas(LiveHandles<Context>) static unsigned char storage[sizeof(LiveHandles<Context>)];
    static auto* handles = new (storage) LiveHandles<Context>();
    return *handles;
}

}  // namespace plugins
