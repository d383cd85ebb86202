// A log context for tests that keeps the messages of the levels it is set to.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "snv/log.h"

namespace testlog {

// The default mask lets messages of the four listed levels through.
constexpr uint32_t kAllLevels = SNV_LOG_ERROR | SNV_LOG_TRACE | SNV_LOG_EXTERNAL | SNV_LOG_RESERVED;

struct MessageLog {
    explicit MessageLog(uint32_t levels = kAllLevels) {
        std::memset(&ctx, 0, sizeof ctx);
        ctx.levelMask = levels;
        // A lambda without captures converts to the plain function pointer a C callback takes, so
        // the log object has to come back through user.
        ctx.callback = [](uint32_t, const char* message, void* user) {
            static_cast<MessageLog*>(user)->messages.push_back(message);
        };
        ctx.user = this;
    }
    // ctx.user holds this object's address, so a copy's context would go on adding to the first
    // object's messages.
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    // Compares whole messages, trailing newline included; a part of one does not match.
    bool saw(const std::string& text) const {
        for (const std::string& m : messages)
            if (m == text) return true;
        return false;
    }
    std::string all() const {
        std::string s;
        for (const std::string& m : messages) s += m;
        return s;
    }
    SNVLogContext ctx;
    std::vector<std::string> messages;
};

}  // namespace testlog
