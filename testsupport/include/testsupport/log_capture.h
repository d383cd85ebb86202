// A log context for tests that keeps every message of the levels it is set
// to (all of them by default) and writes nothing anywhere.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "snv/log.h"

namespace testsupport {

constexpr uint32_t kAllLogLevels = SNV_LOG_ERROR | SNV_LOG_TRACE | SNV_LOG_EXTERNAL | SNV_LOG_RESERVED;

class LogCapture {
public:
    explicit LogCapture(uint32_t levels = kAllLogLevels) {
        std::memset(&ctx, 0, sizeof ctx);
        ctx.levelMask = levels;
        ctx.processId = 1234;
        ctx.instance = 1;
        ctx.callback = [](uint32_t, const char* message, void* user) {
            static_cast<LogCapture*>(user)->messages.push_back(message);
        };
        ctx.user = this;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    SNVLogContext* log() { return &ctx; }
    // Whether a message equal to text was received.
    bool saw(const std::string& text) const {
        for (const auto& m : messages)
            if (m == text) return true;
        return false;
    }
    // Whether any message contains part.
    bool sawPart(const std::string& part) const {
        for (const auto& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
    std::string all() const {
        std::string s;
        for (const auto& m : messages) s += m;
        return s;
    }

    SNVLogContext ctx;
    std::vector<std::string> messages;
};

}  // namespace testsupport
