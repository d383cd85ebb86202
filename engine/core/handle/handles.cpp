// Bare session handles: a record with its log and lock, nothing read.
#include "core/handle/handles.h"
#include <algorithm>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>
#include "plat/thread.h"
#include "plat/window.h"

namespace {

// A live record: its handle's number, and the thread of each hold on it.
struct Entry {
    const void* record;
    bool retiring = false;
    uint64_t retiringThread = 0;  // the thread deleting the record
    // One item per hold, so a thread that holds the record twice appears twice and must release it
    // twice.
    std::vector<uint64_t> holders;
};

// The two maps mirror each other: SNVHandleBorn adds to both and SNVHandleGone removes from both,
// under the lock. Each function that reads or changes them takes the lock first.
struct LiveHandles {
    std::mutex lock;
    // It only grows, which is why a number is not given a second time.
    uintptr_t issued = 0;  // handles given so far
    std::unordered_map<uintptr_t, Entry> byHandle;
    std::unordered_map<const void*, uintptr_t> byRecord;
    plat::Event released{false, false};  // a hold on a retiring record was let go
};

LiveHandles& liveHandles() {
    static LiveHandles* live = new LiveHandles;  // never freed: handles may die after static destruction
    return *live;
}

// Handle numbers are odd, so that no record's address passes for one.
constexpr uintptr_t kHandleStep = 16;
// The mark fits in the four low bits that the step leaves zero, so it never disturbs the count:
// the first handle is 1 * 16 | 0xB = 0x1B, the second 0x2B. None is zero, which leaves null free
// to mean no handle.
constexpr uintptr_t kHandleMark = 0xB;
constexpr int32_t kRetireRoundMs = 20;
constexpr int kNudgeRounds = 5;  // rounds between two nudges

uintptr_t numberOf(ttsHandleType handle) { return reinterpret_cast<uintptr_t>(handle); }

// Under the lock.
Entry* entryOf(LiveHandles& live, const void* record) {
    auto id = live.byRecord.find(record);
    // at() throws if byRecord names a number that byHandle lacks, so the maps must change
    // together.
    return id == live.byRecord.end() ? nullptr : &live.byHandle.at(id->second);
}

Entry* entryOf(LiveHandles& live, ttsHandleType handle) {
    auto entry = live.byHandle.find(numberOf(handle));
    return entry == live.byHandle.end() ? nullptr : &entry->second;
}

// Call it under the lock: the check of retiring and the new hold must be one step, or a deletion
// could begin between them.
bool hold(Entry* entry) {
    if (!entry || entry->retiring) return false;
    entry->holders.push_back(plat::currentThreadId());
    return true;
}

// The caller's own holds are left out, since a thread waiting for itself would never go on. A
// record no longer in the set counts as not held.
bool heldByOthers(const Entry* entry) {
    const uint64_t self = plat::currentThreadId();
    return entry && std::any_of(entry->holders.begin(), entry->holders.end(), [&](uint64_t t) { return t != self; });
}

}  // namespace

ttsHandleType SNVHandleBorn(const void* record) {
    LiveHandles& live = liveHandles();
    std::lock_guard hold(live.lock);
    // A record that is already live keeps its number, so a second call does no harm and a single
    // SNVHandleGone ends it.
    if (auto known = live.byRecord.find(record); known != live.byRecord.end()) {
        return reinterpret_cast<ttsHandleType>(known->second);
    }
    const uintptr_t id = ++live.issued * kHandleStep | kHandleMark;
    live.byHandle.emplace(id, Entry{record, false, 0, {}});
    live.byRecord.emplace(record, id);
    return reinterpret_cast<ttsHandleType>(id);
}

void SNVHandleGone(const void* record) {
    LiveHandles& live = liveHandles();
    std::lock_guard hold(live.lock);
    auto id = live.byRecord.find(record);
    if (id == live.byRecord.end()) return;
    // The number is read through id, so the byHandle entry must go before id itself is erased.
    live.byHandle.erase(id->second);
    live.byRecord.erase(id);
    // Wakes threads in SNVAwaitHandleGone.
    live.released.set();
}

bool SNVHandleLive(const void* record) {
    LiveHandles& live = liveHandles();
    std::lock_guard hold(live.lock);
    return live.byRecord.count(record) != 0;
}

ttsHandleType SNVToHandle(const void* record) {
    LiveHandles& live = liveHandles();
    std::lock_guard hold(live.lock);
    auto id = live.byRecord.find(record);
    return id == live.byRecord.end() ? nullptr : reinterpret_cast<ttsHandleType>(id->second);
}

// Takes no hold and also answers for a record being deleted; SNVAwaitHandleGone relies on that to
// see when the record is gone.
void* SNVHandleRecord(ttsHandleType handle) {
    LiveHandles& live = liveHandles();
    std::lock_guard hold(live.lock);
    const Entry* entry = entryOf(live, handle);
    return entry ? const_cast<void*>(entry->record) : nullptr;
}

uint32_t SNVHandleMagic(ttsHandleType handle) {
    LiveHandles& live = liveHandles();
    std::lock_guard hold(live.lock);
    const Entry* entry = entryOf(live, handle);
    uint32_t magic = 0;
    // The copy is made under the lock. A record leaves the set before it is freed, so its memory
    // is still there while its entry is found.
    if (entry) std::memcpy(&magic, entry->record, sizeof magic);
    return magic;
}

void* SNVHoldHandle(ttsHandleType handle) {
    LiveHandles& live = liveHandles();
    // A guard named hold, as in the functions above, would hide the hold() called below.
    std::lock_guard lock(live.lock);
    Entry* entry = entryOf(live, handle);
    return hold(entry) ? const_cast<void*>(entry->record) : nullptr;
}

bool SNVHoldRecord(const void* record) {
    LiveHandles& live = liveHandles();
    std::lock_guard lock(live.lock);
    return hold(entryOf(live, record));
}

void SNVReleaseRecord(const void* record) {
    LiveHandles& live = liveHandles();
    std::lock_guard lock(live.lock);
    Entry* entry = entryOf(live, record);
    if (!entry) return;
    // The release must come from the thread that took the hold; from another thread it removes
    // nothing. One call drops one hold.
    auto mine = std::find(entry->holders.begin(), entry->holders.end(), plat::currentThreadId());
    if (mine != entry->holders.end()) entry->holders.erase(mine);
    if (entry->retiring) live.released.set();
}

bool SNVRetireRecord(const void* record, void (*nudge)(const void* record)) {
    LiveHandles& live = liveHandles();
    {
        std::lock_guard lock(live.lock);
        Entry* entry = entryOf(live, record);
        if (!entry || entry->retiring) return false;
        // From here hold() refuses everyone, so the number of holders can only fall while the loop
        // below waits.
        entry->retiring = true;
        entry->retiringThread = plat::currentThreadId();
    }
    for (int round = 0;; ++round) {
        {
            std::lock_guard lock(live.lock);
            if (!heldByOthers(entryOf(live, record))) return true;
        }
        // Called without the lock, so nudge may itself use the functions here. It runs in rounds
        // 0, 5, 10 and so on: once before the first wait, then about every 100 ms when nothing
        // ends a wait early.
        if (nudge && round % kNudgeRounds == 0) nudge(record);
        // A round of its own as well: the thread holding the record may be
        // sending this one a window message.
        plat::waitPumping(live.released, kRetireRoundMs);
    }
}

bool SNVAwaitHandleGone(ttsHandleType handle) {
    LiveHandles& live = liveHandles();
    {
        std::lock_guard lock(live.lock);
        const Entry* entry = entryOf(live, handle);
        // retiringThread keeps its old value after SNVReviveRecord, so it counts only together
        // with retiring.
        if (entry && entry->retiring && entry->retiringThread == plat::currentThreadId()) return false;
    }
    while (SNVHandleRecord(handle)) plat::waitPumping(live.released, kRetireRoundMs);
    return true;
}

void SNVReviveRecord(const void* record) {
    LiveHandles& live = liveHandles();
    std::lock_guard lock(live.lock);
    // Holds are granted again from here on, and a later SNVRetireRecord can start afresh.
    if (Entry* entry = entryOf(live, record)) entry->retiring = false;
}

SNVSessionHandle* SNVCreateSessionHandle() {
    SNVSessionRecord* record = SNVNewSessionRecord();
    auto* session = record ? new (std::nothrow) SNVSessionHandle{} : nullptr;
    if (!session) {
        // When only the handle's allocation failed, the session record exists already and must be
        // closed here.
        SNVCloseGlob(record);
        return nullptr;
    }
    session->record = record;
    session->magic = SNV_SESSION_MAGIC;
    // Comes last: once the session is in the set, other threads can find it, and they read its
    // magic word and record.
    SNVHandleBorn(session);
    return session;
}

void SNVDestroySessionHandle(SNVSessionHandle* session) {
    if (!session) return;
    session->magic = 0;
    // The session must leave the set before its memory goes, since SNVHandleMagic reads the record
    // of any handle still listed. This call does not wait for holders; SNVRetireRecord does.
    SNVHandleGone(session);
    SNVCloseGlob(session->record);
    delete session;
}
