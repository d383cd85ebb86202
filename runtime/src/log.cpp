// The message log: reports of every level go through SNVReport into the
// caller's log context.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include "log_format.h"
#include "plat/sink.h"
#include "plat/thread.h"
#include "snv/log_mask.h"
#include "snv/portable.h"
#include "sync_internal.h"

namespace {

struct Report {
    uint32_t level;
    SNVLogContext* ctx;
    char prefix[64];
    snv::LogBody body;
};

// The lock that serialises output, when the mask asks for it.
SNVCriticalSection* outputLock(const SNVLogContext* ctx, uint32_t mask) {
    return (mask & SNV_LOG_SERIALISE) ? ctx->lock : nullptr;
}

// A target text may fill its whole field without a terminator. Its owner
// changes it under the log's lock while other threads report.
std::string targetOf(const SNVLogContext* ctx, const char* field) {
    snv::Hold hold(ctx->lock);
    return std::string(field, strnlen(field, SNV_LOG_TARGET_SIZE));
}

// Each report goes out as one line in one write, so that the lines of
// threads writing at once cannot mix without any lock of the log being held
// meanwhile: stdio takes each call on a stream whole, and a file opened for
// appending takes each write whole at its end.
void writeLine(FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

std::string lineOf(const Report& r) { return std::string(r.prefix) + std::string(r.body.text, r.body.length); }

bool appendToFile(const std::string& name, const Report& r) {
    FILE* f = std::fopen(name.c_str(), "a");
    if (!f) return false;
    char stamp[SNV_TIME_STAMP_SIZE];
    const std::string line = std::string(SNVTimeStamp(stamp)) + " - " + lineOf(r);
    // Unbuffered beyond the line itself: one write however long it is.
    std::setvbuf(f, nullptr, _IOFBF, line.size() + 1);
    writeLine(f, line);
    std::fclose(f);
    return true;
}

int32_t sendTo(const std::string& destination, const Report& r) {
    const auto length = static_cast<int32_t>(r.body.length);
    if (destination.empty()) return 0;
    if (SNVStrCmpNoCase(destination.c_str(), "MessageBox") == 0) {
        plat::messageBox(SNV_LOG_BOX_CAPTION, r.body.text);
        return length;
    }
    if (destination == "stderr") {
        writeLine(stderr, lineOf(r));
    } else if (destination == "stdout") {
        writeLine(stdout, lineOf(r));
    } else if (SNVStrCmpNoCase(destination.c_str(), "nul:") != 0 && !appendToFile(destination, r)) {
        return 0;
    }
    return length;
}

int32_t deliver(const Report& r, uint32_t mask) {
    SNVLogContext* ctx = r.ctx;
    plat::debugOutput(std::string(r.prefix) + r.body.text);
    uint32_t event;
    std::string destination;
    switch (r.level) {
        case SNV_LOG_ERROR:
            if (mask & SNV_LOG_ERROR) {
                // Under the lock, so that two threads' errors cannot mix into one text.
                snv::Hold hold(outputLock(ctx, mask));
                std::memcpy(ctx->lastError, r.body.text, r.body.length + 1);
            }
            [[fallthrough]];
        case SNV_LOG_EXTERNAL:
        case SNV_LOG_RESERVED:
            if (!(r.level & mask)) return 0;
            event = SNV_LOG_EVENT_ERROR;
            destination = targetOf(ctx, ctx->target);
            break;
        case SNV_LOG_TRACE:
            if (!(mask & SNV_LOG_TRACE)) return 0;
            event = SNV_LOG_EVENT_TRACE;
            destination = targetOf(ctx, ctx->traceTarget);
            break;
        default: return 0;
    }
    if (ctx->callback) ctx->callback(event, r.body.text, ctx->user);
    return sendTo(destination, r);
}

}  // namespace

extern "C" {

SNV_API int32_t SNVReport(uint32_t level, SNVLogContext* ctx, const char* format, ...) {
    if (!ctx) return 0;
    // A level the log does not take costs no formatting and no lock.
    const uint32_t mask = snv::logMask(*ctx);
    if (!(level & mask)) return 0;
    Report r{level, ctx, "", {}};
    if (!(level & SNV_LOG_RESERVED))
        std::snprintf(r.prefix, sizeof r.prefix, "(pid:%05d) #%03d - ", static_cast<int>(ctx->processId),
                      static_cast<int>(ctx->instance));
    va_list args;
    va_start(args, format);
    snv::formatBody(&r.body, format, args);
    va_end(args);
    try {
        return deliver(r, mask);
    } catch (...) {  // out of memory while building the output: nothing written
        return 0;
    }
}

SNV_API void SNVLogCheckTarget(SNVLogContext* ctx) {
    if (!ctx) return;
    char* target = (snv::logMask(*ctx) & SNV_LOG_TRACE) ? ctx->traceTarget : ctx->target;
    target[SNV_LOG_TARGET_SIZE - 1] = 0;
    bool console = SNVStrCmpNoCase(target, "stderr") == 0 || SNVStrCmpNoCase(target, "stdout") == 0;
    if (console && !plat::consoleAvailable()) std::strcpy(target, "MessageBox");
}

SNV_API void SNVLogInit(SNVLogContext* ctx) {
    if (!ctx) return;
    snv::setLogMask(*ctx, SNV_LOG_SERIALISE | SNV_LOG_ERROR);
    std::strcpy(ctx->target, "stderr");
    ctx->instance = 0;
    ctx->processId = plat::processId();
    ctx->callback = nullptr;
    ctx->lock = nullptr;
    SNVLogCheckTarget(ctx);
}

}  // extern "C"
