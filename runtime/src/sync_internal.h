// Locking helpers for the runtime's own sources (not exported).
#pragma once
#include "snv/sync.h"

namespace snv {

// Empties the FIFO under its lock.
void fifoEmpty(SNVFifo* fifo);

}  // namespace snv
