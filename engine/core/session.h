// The session record: the installation's settings and what all instances of
// a session share.
#pragma once
#include <cstdint>
#include "core/descriptors.h"
#include "core/settings.h"
#include "snv/log.h"

struct SNVSessionRecord {
    SNVLogContext log;  // its lock is the session lock
    SNVSessionSettings settings;
    SNVSessionCatalogue catalogue;
};

struct SNVSessionHandle {
    uint32_t magic;
    SNVSessionRecord* record;
};
