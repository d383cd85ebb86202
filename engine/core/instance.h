// The engine record: one synthesis pipeline, and the instance handle that
// wraps it.
#pragma once
#include <cstdint>
#include "core/settings.h"
#include "snv/log.h"

struct SNVInstanceRecord {
    SNVLogContext log;
    SNVInstanceParams params;
};

struct SNVInstanceHandle {
    uint32_t magic;
    SNVInstanceRecord* engine;
    uint64_t creatorThread;  // plat::current_thread_id() of the thread that made the instance
};
