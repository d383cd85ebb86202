// The session's pitch marks: a unit's marks come back only for the same
// unit read the same way, the table stops growing at its bound, and
// instances filling it at once each get the marks of their own unit.
#include "sig/pitch_mark_cache.h"
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "testsupport/wait.h"

namespace pitch_mark_cache_test {
namespace {

// Evenly spaced marks, so a test can rebuild an expected set from three numbers: marksOf(0, 17,
// 160) gives 0, 160 and so on up to 2560. There is no bound check here, so count must fit the
// array.
SigPitchMarks marksOf(uint32_t first, uint32_t count, uint32_t step) {
    SigPitchMarks m;
    for (uint32_t i = 0; i < count; ++i) m.at[m.count++] = first + i * step;
    return m;
}

// Counts go first: once they agree, reading a.count entries of b stays within its filled part.
// Entries past the count are ignored.
bool same(const SigPitchMarks& a, const SigPitchMarks& b) {
    return a.count == b.count && std::equal(a.at.begin(), a.at.begin() + a.count, b.at.begin());
}

const sig::PitchMarkKey kUnit{"mvoices/fixone16li.bin", 1600, 3200, 16000, 100, true, false};

TEST(SigPitchMarkCache, OnlyTheSameUnitReadTheSameWayFindsTheMarks) {
    sig::PitchMarkCache cache;
    const SigPitchMarks found = marksOf(0, 17, 160);
    cache.add(kUnit, found);
    SigPitchMarks got;
    ASSERT_TRUE(cache.find(kUnit, got));
    EXPECT_TRUE(same(got, found));

    struct Case {
        const char* what;
        sig::PitchMarkKey key;
    };
    std::vector<Case> others;
    // A copy of kUnit with one field altered, so a hit on it would mean that the look-up leaves
    // that field out of the comparison.
    auto changed = [&](const char* what, auto change) {
        sig::PitchMarkKey k = kUnit;
        change(k);
        others.push_back({what, k});
    };
    changed("another file", [](sig::PitchMarkKey& k) { k.file = "mvoices/fixtwo16li.bin"; });
    changed("the same file loaded another way", [](sig::PitchMarkKey& k) { k.file[0] = 'd'; });
    changed("another start", [](sig::PitchMarkKey& k) { k.start = 1601; });
    changed("another end", [](sig::PitchMarkKey& k) { k.end = 3199; });
    changed("another rate", [](sig::PitchMarkKey& k) { k.rate = 8000; });
    changed("another mean pitch", [](sig::PitchMarkKey& k) { k.meanPitch = 0; });
    changed("unvoiced", [](sig::PitchMarkKey& k) { k.voiced = false; });
    changed("bytes swapped", [](sig::PitchMarkKey& k) { k.byteSwap = true; });
    for (const Case& c : others) {
        SigPitchMarks none;
        EXPECT_FALSE(cache.find(c.key, none)) << c.what;
    }
}

TEST(SigPitchMarkCache, TheFirstMarksOfAUnitStayAndAFullTableTakesNoMore) {
    sig::PitchMarkCache cache;
    cache.add(kUnit, marksOf(0, 5, 100));
    // Same key, other marks: this second add must change nothing, so the look-up below still gives
    // 5 marks 100 apart and not 9 marks 50 apart.
    cache.add(kUnit, marksOf(0, 9, 50));
    SigPitchMarks got;
    ASSERT_TRUE(cache.find(kUnit, got));
    EXPECT_TRUE(same(got, marksOf(0, 5, 100)));

    const SigPitchMarks full = marksOf(0, SIG_MAX_PITCH_MARKS, 3);
    sig::PitchMarkKey k = kUnit;
    // Twice as many keys as the table may hold, each with a full set of marks, press on both the
    // entry bound and the byte bound. Should start reach 1600, the key equals kUnit, whose first
    // marks stay.
    for (uint32_t start = 0; start < 2 * sig::PitchMarkCache::kMaxEntries; ++start) {
        k.start = start;
        cache.add(k, full);
    }
    EXPECT_LE(cache.entries(), sig::PitchMarkCache::kMaxEntries);
    EXPECT_LE(cache.bytes(), sig::PitchMarkCache::kMaxBytes);
    k.start = 0;
    ASSERT_TRUE(cache.find(k, got));  // what is in stays
    EXPECT_TRUE(same(got, full));
    k.start = 2 * sig::PitchMarkCache::kMaxEntries - 1;
    EXPECT_FALSE(cache.find(k, got));
    ASSERT_TRUE(cache.find(kUnit, got));
    EXPECT_TRUE(same(got, marksOf(0, 5, 100)));
}

// Each thread publishes and reads the marks of overlapping units (whose
// marks follow from their start) while the others do: every look-up that
// finds marks finds the unit's own.
TEST(SigPitchMarkCache, InstancesFillingTheTableAtOnceFindTheirOwnUnitsMarks) {
    sig::PitchMarkCache cache;
    constexpr int kThreads = 4;
    constexpr uint32_t kUnits = 2000;
    std::atomic<int> wrong{0}, done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            sig::PitchMarkKey k = kUnit;
            for (uint32_t u = 0; u < kUnits; ++u) {
                // 7 and 2000 share no factor, so each thread visits each start once; the 13 per
                // thread shifts where it begins, so the threads reach the same units at different
                // moments.
                k.start = (u * 7 + static_cast<uint32_t>(t) * 13) % kUnits;
                // Start 43 gives 1 + 3 = 4 marks in steps of 2 + 3 = 5: 43, 48, 53, 58. The first
                // mark is the start itself, so marks of another unit cannot compare equal.
                const SigPitchMarks own = marksOf(k.start, 1 + k.start % 40, 2 + k.start % 5);
                SigPitchMarks got;
                // Two threads may both miss and both add; they derive the same marks from the same
                // start, so it does not matter whose add is kept.
                if (cache.find(k, got)) wrong += !same(got, own);
                else cache.add(k, own);
            }
            ++done;
        });
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return done.load() == kThreads; }, std::chrono::seconds(30)));
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    sig::PitchMarkKey k = kUnit;
    for (uint32_t start = 0; start < kUnits; ++start) {
        k.start = start;
        SigPitchMarks got;
        ASSERT_TRUE(cache.find(k, got)) << start;
        EXPECT_TRUE(same(got, marksOf(start, 1 + start % 40, 2 + start % 5))) << start;
    }
}

}  // namespace
}  // namespace pitch_mark_cache_test
