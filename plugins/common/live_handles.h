// The handles a plug-in handed out and has not freed yet: a handle given back
// by the engine is looked up here, never used blindly.
#pragma once
#include <map>
#include <memory>
#include <mutex>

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

}  // namespace plugins
