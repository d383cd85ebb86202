// An open-addressing table of pointers: a slot goes once from empty to an
// entry (compare and swap) and stays so until the session ends, so readers
// load a slot with acquire and need nothing more.
#include "sig/pitch_mark_cache.h"
#include <algorithm>
#include <functional>

namespace sig {

// The hash is kept beside the key, so a probe compares two numbers before it compares file names.
struct PitchMarkCache::Entry {
    PitchMarkKey key;
    size_t hash = 0;
    std::vector<uint32_t> marks;
};

namespace {

// Both find and add stop after this many slots, so an entry that add placed is within find's
// reach.
constexpr size_t kMaxProbes = 64;

size_t entryBytes(const PitchMarkKey& key, uint32_t marks) {
    return sizeof(void*) + key.file.capacity() + marks * sizeof(uint32_t) + 64;  // 64: the entry and its blocks
}

}  // namespace

PitchMarkCache::PitchMarkCache() : slots_(new std::atomic<const Entry*>[kSlots]) {
    // Relaxed is enough here: no other thread can reach the table before the constructor returns.
    for (size_t i = 0; i < kSlots; ++i) slots_[i].store(nullptr, std::memory_order_relaxed);
    bytes_.store(kSlots * sizeof(void*), std::memory_order_relaxed);
}

PitchMarkCache::~PitchMarkCache() {
    for (size_t i = 0; i < kSlots; ++i) delete slots_[i].load(std::memory_order_relaxed);
}

size_t PitchMarkCache::hashOf(const PitchMarkKey& key) {
    size_t h = std::hash<std::string>{}(key.file);
    // The two flags share one value: voiced alone gives 2, byteSwap alone 1, both 3.
    for (uint64_t v : {uint64_t{key.start}, uint64_t{key.end}, uint64_t{key.rate}, uint64_t{key.meanPitch},
                       uint64_t{key.voiced} << 1 | uint64_t{key.byteSwap}})
        h = (h ^ v) * 0x100000001B3ull;
    // A product carries changes only upwards, while the slot comes from the low 15 bits, so the
    // high bits are folded down.
    return h ^ (h >> 29);
}

bool PitchMarkCache::find(const PitchMarkKey& key, SigPitchMarks& marks) const {
    const size_t hash = hashOf(key);
    for (size_t probe = 0; probe < kMaxProbes; ++probe) {
        const Entry* e = slots_[(hash + probe) & (kSlots - 1)].load(std::memory_order_acquire);
        // An empty slot ends the search: add takes the first empty slot in this same order and no
        // slot is emptied again.
        if (!e) return false;
        if (e->hash != hash || !(e->key == key)) continue;
        marks.count = static_cast<uint32_t>(e->marks.size());
        std::copy(e->marks.begin(), e->marks.end(), marks.at.begin());
        return true;
    }
    return false;
}

void PitchMarkCache::add(const PitchMarkKey& key, const SigPitchMarks& marks) {
    const size_t bytes = entryBytes(key, marks.count);
    auto giveBack = [&](bool counted) {
        entries_.fetch_sub(1, std::memory_order_relaxed);
        if (counted) bytes_.fetch_sub(bytes, std::memory_order_relaxed);
    };
    // Space is claimed before it is checked, so instances adding at once cannot pass the limit
    // together; the one that finds it reached gives its claim back.
    if (entries_.fetch_add(1, std::memory_order_relaxed) >= kMaxEntries) return giveBack(false);
    if (bytes_.fetch_add(bytes, std::memory_order_relaxed) + bytes > kMaxBytes) return giveBack(true);
    std::unique_ptr<Entry> entry;
    try {
        entry.reset(
            new Entry{key, hashOf(key), std::vector<uint32_t>(marks.at.begin(), marks.at.begin() + marks.count)});
    } catch (const std::bad_alloc&) {
        return giveBack(true);  // the marks are found again next time
    }
    for (size_t probe = 0; probe < kMaxProbes; ++probe) {
        std::atomic<const Entry*>& slot = slots_[(entry->hash + probe) & (kSlots - 1)];
        const Entry* held = nullptr;
        // On failure held receives the entry already there, loaded with acquire, so its key can be
        // read below.
        if (slot.compare_exchange_strong(held, entry.get(), std::memory_order_acq_rel)) {
            entry.release();
            return;
        }
        if (held->hash == entry->hash && held->key == key) break;  // another instance was first
    }
    // Reached for a duplicate or when no probed slot was free; the entry is still owned here and
    // is deleted on return.
    giveBack(true);
}

}  // namespace sig
