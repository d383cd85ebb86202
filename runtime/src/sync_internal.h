// Locking helpers for the runtime's own sources (not exported).
#pragma once
#include "snv/sync.h"

namespace snv {

// Holds a critical section for one scope; a null section holds nothing.
class Hold {
public:
    explicit Hold(SNVCriticalSection* lock) : lock_(lock) { SNVEnterCriticalSection(lock_); }
    ~Hold() { SNVLeaveCriticalSection(lock_); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
private:
    SNVCriticalSection* lock_;
};

// Empties the FIFO under its lock.
void fifoEmpty(SNVFifo* fifo);

}  // namespace snv
