// The level mask of a log context, read by every report without the
// context's lock. The lock is usually a session's, shared by all its
// instances: taken by each report just to learn that the report goes
// nowhere, it would be a write that every instance reading at once makes to
// one cache line. The mask is a word of its own context; a change of it is
// made with setLogMask (under the lock where other threads report), and a
// report that is under way while it changes goes by the mask it read.
#pragma once

#include <atomic>
#include <cstdint>
#include "snv/log.h"

namespace snv {

inline uint32_t logMask(const SNVLogContext& ctx) {
    // atomic_ref of a const object comes with C++26; the load writes nothing.
    return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(ctx.levelMask)).load(std::memory_order_relaxed);
}

inline void setLogMask(SNVLogContext& ctx, uint32_t mask) {
    std::atomic_ref<uint32_t>(ctx.levelMask).store(mask, std::memory_order_relaxed);
}

}  // namespace snv
