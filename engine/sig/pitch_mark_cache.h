// Pitch marks found once per session. A unit's marks depend only on its
// samples (the sample file, the range, the byte order they are read in) and
// on the rate, the voicing and the mean recorded pitch, so the session's
// instances share them: the first to rebuild a unit finds its marks and
// publishes them, the others copy them. A published entry never changes, so
// a look-up takes no lock. The table is bounded in entries and bytes; once
// it is full a unit's marks are found again every time it is used.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "sig/channel.h"

namespace sig {

// What a unit's marks depend on.
struct PitchMarkKey {
    std::string file;  // the sample file's key in the session's file cache
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t rate = 0;
    uint32_t meanPitch = 0;
    bool voiced = false;
    bool byteSwap = false;

    bool operator==(const PitchMarkKey&) const = default;
};

class PitchMarkCache {
public:
    static constexpr size_t kSlots = 1 << 15;
    static constexpr size_t kMaxEntries = kSlots / 2;  // keeps the probes short
    static constexpr size_t kMaxBytes = 8u << 20;

    PitchMarkCache();
    ~PitchMarkCache();
    PitchMarkCache(const PitchMarkCache&) = delete;
    PitchMarkCache& operator=(const PitchMarkCache&) = delete;

    // Copies the unit's marks into marks.at and marks.count: false when the
    // unit has none here.
    bool find(const PitchMarkKey& key, SigPitchMarks& marks) const;
    // Publishes the unit's marks, unless another instance did first or the
    // table is full.
    void add(const PitchMarkKey& key, const SigPitchMarks& marks);

    // Bytes the entries hold, and their count.
    size_t bytes() const { return bytes_.load(std::memory_order_relaxed); }
    size_t entries() const { return entries_.load(std::memory_order_relaxed); }

private:
    struct Entry;
    static size_t hashOf(const PitchMarkKey& key);

    std::unique_ptr<std::atomic<const Entry*>[]> slots_;
    std::atomic<size_t> entries_{0};
    std::atomic<size_t> bytes_{0};
};

}  // namespace sig
