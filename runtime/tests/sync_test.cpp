// Critical sections, events, FIFOs, requests, the message queue and time.
#include "snv/sync.h"
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace sync_test {
namespace {

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
    // The counter is a plain long, so the total comes out right only if the lock keeps the two
    // threads apart: 2 threads x 20000 rounds = 40000. A lost update would leave it lower.
    SNVCriticalSection* lock = SNVCreateCriticalSection();
    ASSERT_NE(lock, nullptr);
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            SNVEnterCriticalSection(lock);
            // The owner enters a second time while still holding the lock. A lock that isn't
            // recursive would hang here, and each enter needs its own leave before the other
            // thread can get in.
            SNVEnterCriticalSection(lock);
            ++counter;
            SNVLeaveCriticalSection(lock);
            SNVLeaveCriticalSection(lock);
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
    // Deletion hands back a null pointer, which a caller can assign to its handle. Entering or
    // leaving through a null handle returns 0 and does not crash.
    EXPECT_EQ(SNVDeleteCriticalSection(lock), nullptr);
    EXPECT_EQ(SNVEnterCriticalSection(nullptr), 0u);
    EXPECT_EQ(SNVLeaveCriticalSection(nullptr), 0u);
}

TEST(Event, AutomaticAndManualReset) {
    // The automatic event is created signalled, so the first wait succeeds and uses the signal up,
    // and the second times out. The manual one is created unsignalled and, once set, satisfies
    // wait after wait until it is reset.
    SNVEvent automatic = SNVCreateAutoEvent(1);
    SNVEvent manual = SNVCreateEvent(0, 1);
    ASSERT_NE(automatic, nullptr);
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(SNVWaitEvent(automatic, 0), SNV_WAIT_SIGNALLED);
    EXPECT_EQ(SNVWaitEvent(automatic, 0), SNV_WAIT_TIMEOUT);
    EXPECT_EQ(SNVWaitEvent(manual, 0), SNV_WAIT_TIMEOUT);
    EXPECT_EQ(SNVSetEvent(manual), 0u);
    EXPECT_EQ(SNVWaitEvent(manual, 0), SNV_WAIT_SIGNALLED);
    EXPECT_EQ(SNVWaitEvent(manual, 0), SNV_WAIT_SIGNALLED);
    EXPECT_EQ(SNVResetEvent(manual), 0u);
    // A wait with a nonzero timeout takes the path that really blocks, unlike the polls with 0
    // above, and it must still end in a timeout after the reset.
    EXPECT_EQ(SNVWaitEvent(manual, 10), SNV_WAIT_TIMEOUT);
    EXPECT_EQ(SNVDeleteEvent(automatic), 0u);
    EXPECT_EQ(SNVDeleteEvent(manual), 0u);
}

TEST(Event, WakesAWaitingThread) {
    SNVEvent e = SNVCreateAutoEvent(0);
    // The setter may run before or after the main thread starts to wait. Both orders work because
    // the event stays signalled until a wait consumes it. The join comes before the deletion so
    // that the setter cannot touch a deleted event.
    std::thread setter([e] { SNVSetEvent(e); });
    EXPECT_EQ(SNVWaitEvent(e, SNV_INFINITE), SNV_WAIT_SIGNALLED);
    setter.join();
    SNVDeleteEvent(e);
}

TEST(Event, NullHandles) {
    // Waiting on a null event returns at once as signalled, even with an infinite timeout, so a
    // caller cannot hang on it. Set, reset and delete report a refusal instead.
    EXPECT_EQ(SNVWaitEvent(nullptr, SNV_INFINITE), SNV_WAIT_SIGNALLED);
    EXPECT_EQ(SNVSetEvent(nullptr), SNV_ERR_REFUSED);
    EXPECT_EQ(SNVResetEvent(nullptr), SNV_ERR_REFUSED);
    EXPECT_EQ(SNVDeleteEvent(nullptr), SNV_ERR_REFUSED);
}

TEST(Fifo, TakesWhatFitsAndKeepsOrderAcrossTheWrap) {
    // The FIFO holds 3 items of 4 bytes. Puts and gets take a count of items but return a count of
    // bytes: of 5 items offered 3 fit, giving 12, and the next put gives 0 because nothing fits.
    SNVFifo* fifo = SNVInitFifo(3, 4);
    ASSERT_NE(fifo, nullptr);
    const uint32_t in[5] = {1, 2, 3, 4, 5};
    uint32_t out[5] = {};
    EXPECT_EQ(SNVPutFifo(in, fifo, 5), 12u);
    EXPECT_EQ(SNVPutFifo(in, fifo, 1), 0u);
    EXPECT_EQ(SNVGetFifo(out, fifo, 2), 8u);
    EXPECT_EQ(out[0], 1u);
    EXPECT_EQ(out[1], 2u);
    EXPECT_EQ(SNVPutFifo(in + 3, fifo, 2), 8u);  // wraps round the end
    // Item 3 was left from the first put and items 4 and 5 followed it, so asking for 5 yields the
    // 3 present, 12 bytes, oldest first.
    EXPECT_EQ(SNVGetFifo(out, fifo, 5), 12u);
    EXPECT_EQ((std::vector<uint32_t>(out, out + 3)), (std::vector<uint32_t>{3, 4, 5}));
    EXPECT_EQ(SNVGetFifo(out, fifo, 1), 0u);
    SNVFreeFifo(fifo);

    EXPECT_EQ(SNVInitFifo(0, 4), nullptr);
    EXPECT_EQ(SNVInitFifo(SIZE_MAX / 2, 4), nullptr);  // count x size would wrap
    EXPECT_EQ(SNVPutFifo(in, nullptr, 1), 0u);
    EXPECT_EQ(SNVGetFifo(out, nullptr, 1), 0u);
    SNVFreeFifo(nullptr);
}

TEST(Fifo, OneProducerOneConsumerLoseNothing) {
    // A capacity of 7 is tiny next to 20000 items, so the indices wrap thousands of times and
    // either side can find the queue full or empty.
    SNVFifo* fifo = SNVInitFifo(7, sizeof(uint32_t));
    constexpr uint32_t kCount = 20000;
    std::thread producer([fifo] {
        // The index advances only after a put that stored something, so a full queue makes the
        // producer retry the same value and never skip one.
        for (uint32_t i = 0; i < kCount;)
            if (SNVPutFifo(&i, fifo, 1)) ++i;
    });
    uint32_t expected = 0;
    while (expected < kCount) {
        uint32_t v;
        if (SNVGetFifo(&v, fifo, 1)) {
            // Comparing with a running count catches a lost, repeated or reordered item at the
            // first wrong value.
            ASSERT_EQ(v, expected++);
        }
    }
    producer.join();
    SNVFreeFifo(fifo);
}

TEST(Request, FifoModeQueuesInOrderAndWakesOnce) {
    // An argument of 1 selects FIFO mode, where codes are queued one by one. With 0 they are
    // merged as bits into one set of flags.
    SNVRequest* r = SNVRequestCreate(1);
    ASSERT_NE(r, nullptr);
    for (uint32_t code : {1u, 4u, 2u}) EXPECT_EQ(SNVRequestAdd(r, code), 0u);
    // Three adds leave a single signal, so the second wait times out. A thread woken by this event
    // must therefore keep calling SNVRequestGet until it returns 0, or codes stay behind in the
    // queue.
    EXPECT_EQ(SNVWaitEvent(r->event, 0), SNV_WAIT_SIGNALLED);
    EXPECT_EQ(SNVWaitEvent(r->event, 0), SNV_WAIT_TIMEOUT);
    // Testing for bits finds nothing in FIFO mode, even with queued codes and a full mask.
    EXPECT_EQ(SNVRequestTest(r, 0xFFFFFFFF), 0);
    uint32_t code = 0;
    for (uint32_t expected : {1u, 4u, 2u}) {
        ASSERT_EQ(SNVRequestGet(r, &code), 1);
        EXPECT_EQ(code, expected);
    }
    EXPECT_EQ(SNVRequestGet(r, &code), 0);
    EXPECT_EQ(SNVRequestDestroy(r), 0u);
}

TEST(Request, FullFifoRefusesWithoutSignalling) {
    SNVRequest* r = SNVRequestCreate(1);
    for (uint32_t i = 0; i < SNV_REQUEST_FIFO_CODES; ++i) ASSERT_EQ(SNVRequestAdd(r, i), 0u);
    // This wait uses up the signal of the successful adds. Without it, the timeout expected after
    // the refused add would prove nothing.
    EXPECT_EQ(SNVWaitEvent(r->event, 0), SNV_WAIT_SIGNALLED);
    EXPECT_EQ(SNVRequestAdd(r, 999), SNV_ERR_REFUSED);
    EXPECT_EQ(SNVWaitEvent(r->event, 0), SNV_WAIT_TIMEOUT);

    // Reset discards the queued codes, so the get finds nothing and the full queue accepts a code
    // again.
    SNVRequestReset(r);
    uint32_t code;
    EXPECT_EQ(SNVRequestGet(r, &code), 0);
    EXPECT_EQ(SNVRequestAdd(r, 7), 0u);
    ASSERT_EQ(SNVRequestGet(r, &code), 1);
    EXPECT_EQ(code, 7u);
    SNVRequestDestroy(r);
}

TEST(Request, FlagModeSetsTestsAndClearsBits) {
    SNVRequest* r = SNVRequestCreate(0);
    ASSERT_NE(r, nullptr);
    // Flag mode allocates no queue, so code that reads the fifo field must allow for null.
    EXPECT_EQ(r->fifo, nullptr);
    EXPECT_EQ(SNVRequestAdd(r, 1), 0u);
    EXPECT_EQ(SNVRequestAdd(r, 4), 0u);
    EXPECT_EQ(SNVWaitEvent(r->event, 0), SNV_WAIT_SIGNALLED);
    EXPECT_EQ(SNVRequestTest(r, 1), 1);
    EXPECT_EQ(SNVRequestTest(r, 2), 0);
    // A test succeeds if at least one bit of the mask is set. The flags are 1 | 4 = 5, and 5 & 6 =
    // 4, so mask 6 matches although bit 2 is clear.
    EXPECT_EQ(SNVRequestTest(r, 6), 1);
    SNVRequestClear(r, 1);
    EXPECT_EQ(SNVRequestTest(r, 1), 0);
    EXPECT_EQ(SNVRequestTest(r, 4), 1);
    uint32_t code;
    // There is no order to return in flag mode, so a get yields 0 even while bit 4 is set.
    EXPECT_EQ(SNVRequestGet(r, &code), 0);
    SNVRequestReset(r);
    EXPECT_EQ(SNVRequestTest(r, 0xFFFFFFFF), 0);
    SNVRequestDestroy(r);
}

TEST(Request, NullRequest) {
    uint32_t code;
    // Adding to a null request returns 0, the same value as a successful add, whereas the event
    // functions refuse a null handle.
    EXPECT_EQ(SNVRequestAdd(nullptr, 1), 0u);
    EXPECT_EQ(SNVRequestGet(nullptr, &code), 0);
    EXPECT_EQ(SNVRequestTest(nullptr, 1), 0);
    EXPECT_EQ(SNVRequestDestroy(nullptr), 0u);
    SNVRequestClear(nullptr, 1);
    SNVRequestReset(nullptr);
}

// An API thread sets its bit while the Notifier clears its own: a change made
// as read-modify-write without atomicity would lose or revive the other's bit.
TEST(Request, ConcurrentSetAndClearLoseNoBit) {
    SNVRequest* r = SNVRequestCreate(0);
    std::atomic<int> anomalies{0};
    // Each thread touches a bit of its own, so its test right after a set or clear has one correct
    // answer whatever the other thread does.
    auto toggle = [&](uint32_t bit) {
        for (int i = 0; i < 50000; ++i) {
            SNVRequestAdd(r, bit);
            if (!SNVRequestTest(r, bit)) ++anomalies;
            SNVRequestClear(r, bit);
            if (SNVRequestTest(r, bit)) ++anomalies;
        }
    };
    std::thread api([&] { toggle(1); });
    std::thread notifier([&] { toggle(2); });
    api.join();
    notifier.join();
    EXPECT_EQ(anomalies.load(), 0);
    // Both loops end with a clear, so neither bit of the mask 3 = 1 | 2 may remain.
    EXPECT_EQ(SNVRequestTest(r, 3), 0);
    SNVRequestDestroy(r);
}

// Builds a message whose fields all follow from its type: type 3 gives value 30 and the text
// "payload 3". A mixed-up or half-copied slot then shows as a mismatch between fields.
SNVMessage message(uint32_t type) {
    SNVMessage m;
    // Zeroing first leaves the payload bytes after the text defined, since the whole structure is
    // passed to the queue.
    std::memset(&m, 0, sizeof m);
    m.type = type;
    m.value = type * 10;
    std::snprintf(reinterpret_cast<char*>(m.payload), sizeof m.payload, "payload %u", type);
    return m;
}

TEST(CodaMessaggi, RefusesWhenFullAndKeepsOrder) {
    SNVCodaMessaggi* q = SNVInitCodaMessaggi(3);
    ASSERT_NE(q, nullptr);
    SNVMessage out;
    EXPECT_EQ(SNVGetCodaMessaggi(q, &out), nullptr);
    for (uint32_t t = 1; t <= 3; ++t) {
        SNVMessage m = message(t);
        EXPECT_EQ(SNVPutCodaMessaggi(q, &m), 1);
    }
    SNVMessage extra = message(4);
    EXPECT_EQ(SNVPutCodaMessaggi(q, &extra), 0);
    // A successful get returns the caller's own buffer and an empty queue returns null, so the
    // return value doubles as the success flag.
    ASSERT_EQ(SNVGetCodaMessaggi(q, &out), &out);
    EXPECT_EQ(out.type, 1u);
    EXPECT_EQ(SNVPutCodaMessaggi(q, &extra), 1);  // room again, at the wrap
    for (uint32_t t = 2; t <= 4; ++t) {
        ASSERT_NE(SNVGetCodaMessaggi(q, &out), nullptr);
        EXPECT_EQ(out.type, t);
        EXPECT_EQ(out.value, t * 10);
        EXPECT_STREQ(reinterpret_cast<char*>(out.payload), ("payload " + std::to_string(t)).c_str());
    }
    EXPECT_EQ(SNVGetCodaMessaggi(q, &out), nullptr);

    // One message is queued before the reset, so the empty get afterwards shows that the reset
    // dropped it.
    SNVPutCodaMessaggi(q, &extra);
    SNVResetCodaMessaggi(q);
    EXPECT_EQ(SNVGetCodaMessaggi(q, &out), nullptr);
    SNVFreeCodaMessaggi(q);

    EXPECT_EQ(SNVInitCodaMessaggi(0), nullptr);
    EXPECT_EQ(SNVGetCodaMessaggi(nullptr, &out), nullptr);
    EXPECT_EQ(SNVPutCodaMessaggi(nullptr, &extra), 0);
    SNVFreeCodaMessaggi(nullptr);
}

TEST(CodaMessaggi, StartsWithZeroedSlots) {
    SNVCodaMessaggi* q = SNVInitCodaMessaggi(2);
    // The loop runs to the queue's own slotCount, so it covers the slots the queue reports having
    // and does not assume there are exactly as many as were asked for.
    for (uint32_t i = 0; i < q->slotCount; ++i)
        for (uint8_t b : q->slots[i].payload) ASSERT_EQ(b, 0);
    SNVFreeCodaMessaggi(q);
}

TEST(CodaMessaggi, ThreadsShareAQueue) {
    SNVCodaMessaggi* q = SNVInitCodaMessaggi(25);
    constexpr uint32_t kCount = 5000;
    std::thread producer([q] {
        // A put that finds the 25-message queue full returns 0, and the same number is built and
        // offered again. The consumer can therefore expect an unbroken sequence.
        for (uint32_t t = 0; t < kCount;) {
            SNVMessage m = message(t);
            if (SNVPutCodaMessaggi(q, &m)) ++t;
        }
    });
    SNVMessage out;
    for (uint32_t expected = 0; expected < kCount;) {
        if (SNVGetCodaMessaggi(q, &out)) {
            ASSERT_EQ(out.type, expected++);
        }
    }
    producer.join();
    SNVFreeCodaMessaggi(q);
}

TEST(Time, AddAndDifference) {
    struct Case {
        SNVTime a;
        uint32_t ms;
        SNVTime sum;
    } cases[] = {
        {{10, 900}, 250, {11, 150}},
        {{10, 0}, 1999, {11, 999}},
        {{10, 999}, 1, {11, 0}},
        {{10, 500}, 0, {10, 500}},
    };
    // Milliseconds above 999 carry into the seconds: 10 s 900 ms plus 250 ms is 1150 ms, so 11 s
    // 150 ms. Subtracting the start again must give back the milliseconds added.
    for (const auto& c : cases) {
        SNVTime sum;
        SNVTimeAddMs(c.a, c.ms, &sum);
        EXPECT_EQ(sum.seconds, c.sum.seconds);
        EXPECT_EQ(sum.milliseconds, c.sum.milliseconds);
        EXPECT_EQ(SNVTimeDiffMs(sum, c.a), c.ms);
    }
    // The difference is unsigned, so an earlier first time wraps: -250 becomes 4294967046. Callers
    // must pass the later time first or treat the result as signed.
    EXPECT_EQ(SNVTimeDiffMs({10, 900}, {11, 150}), static_cast<uint32_t>(-250));
}

TEST(Time, NowIsTheSystemClock) {
    SNVTime now;
    ASSERT_EQ(SNVTimeNow(&now), 1);
    // The seconds must be of the size of present-day Unix time. A count since start-up would fall
    // far below this bound.
    EXPECT_GT(now.seconds, 1600000000u);
    EXPECT_LT(now.milliseconds, 1000u);
    EXPECT_EQ(SNVTimeNow(nullptr), 0);
}

}  // namespace
}  // namespace sync_test
