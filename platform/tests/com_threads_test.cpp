// The COM core's tables from several threads at once: objects of a module
// made and released while idle modules are asked to unload, active
// objects registered and revoked, sinks advised and unadvised while events
// fire.
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "com_test_module.h"
#include "plat/com.h"
#include "plat/dispatch.h"
#include "plat/dynlib.h"
#include "plat/testing/recording_dispatch.h"
#include "testsupport/tempdir.h"
#include "testsupport/watchdog.h"

namespace com_threads_test {
using namespace plat::com;
using plat::testing::RecordingDispatch;

namespace {

// Runs the shared tables of the COM core from three threads at once and checks that they balance
// at the end. One test creates objects of a module found through the registry while the same
// threads ask for idle modules to be freed. The other registers active objects and advises sinks
// while a further thread fires events without pause. Every round undoes what it set up, so
// leftovers mean that an update was lost.
const GUID kEvents = guid("{3C5A1E77-92D0-4B8E-A6F1-7D2C4B9E0F11}");
const GUID kActiveClass = guid("{3C5A1E77-92D0-4B8E-A6F1-7D2C4B9E0F12}");
constexpr int kRounds = 200;

class EventSource final : public Object<IConnectionPointContainer> {
public:
    HRESULT FindConnectionPoint(const GUID&, IConnectionPoint** out) override {
        // The caller's reference, which holds the container through its member point.
        point_.AddRef();
        *out = &point_;
        return S_OK;
    }
    ConnectionPoint& point() { return point_; }

private:
    ConnectionPoint point_{*this, kEvents};
};

// Runs body on each of n threads and waits for them all.
template <class Body>
void onThreads(int n, Body body) {
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i) threads.emplace_back(body, i);
    // Joining before the return matters: the bodies capture the caller's locals by reference.
    for (std::thread& t : threads) t.join();
}

class ComThreadsTest : public ::testing::Test {
protected:
    testsupport::TempRegistry registry_;
    testsupport::Watchdog watchdog_{"a COM threads test"};
};

}  // namespace

TEST_F(ComThreadsTest, ModuleObjectsFromSeveralThreads) {
    ClassRegistration reg;
    reg.clsid = comtest::kModuleClass;
    reg.serverPath = testsupport::libDir() + "/" + comtest::kModuleName + plat::kLibrarySuffix;
    // Done before any thread starts, since createInstance finds the module's path through this
    // registration.
    ASSERT_EQ(registerClass(reg), S_OK);

    std::atomic<int> answered{0};
    onThreads(3, [&](int) {
        for (int r = 0; r < kRounds / 4; ++r) {
            Ptr<comtest::ITestAnswer> answer;
            // Counts successes and leaves the check to the main thread: 3 threads of 200 / 4 = 50
            // rounds give 150.
            if (createInstance(comtest::kModuleClass, &answer) == S_OK && answer->Answer() == 42) ++answered;
            freeUnusedLibraries();  // never within the grace delay of its last use
        }
    });
    EXPECT_EQ(answered.load(), 3 * (kRounds / 4));
    // All objects were released inside the threads, so with no delay the module may now be
    // unloaded.
    freeUnusedLibraries(std::chrono::milliseconds(0));
}

TEST_F(ComThreadsTest, ActiveObjectsAndSinksFromSeveralThreads) {
    Ptr<EventSource> source = make<EventSource>();
    std::atomic<bool> firing{true};
    // Keeps firing so that Advise and Unadvise change the list of sinks while it is being used.
    std::thread fire([&] {
        while (firing.load()) {
            DispParams none;
            source->point().fire(1, none);
        }
    });
    onThreads(3, [&](int) {
        Ptr<RecordingDispatch> sink = make<RecordingDispatch>(std::vector<GUID>{kEvents});
        for (int r = 0; r < kRounds; ++r) {
            uint32_t cookie = 0, active = 0;
            // A failed ASSERT leaves only this lambda, so the other threads finish and fire is
            // still joined.
            ASSERT_EQ(source->point().Advise(sink->unknown(), &cookie), S_OK);
            ASSERT_EQ(registerActiveObject(kActiveClass, sink->unknown(), &active), S_OK);
            Ptr<IUnknown> found;
            // Three threads register under one class, so this may be another thread's object; only
            // success is certain, as this thread's own entry is still there.
            EXPECT_EQ(getActiveObject(kActiveClass, found.put()), S_OK);
            ASSERT_EQ(revokeActiveObject(active), S_OK);
            ASSERT_EQ(source->point().Unadvise(cookie), S_OK);
        }
    });
    // Must come before the join, or the firing loop would never end.
    firing = false;
    fire.join();
    EXPECT_TRUE(source->point().sinks().empty());
    Ptr<IUnknown> none;
    // Once the last registration is revoked, the class counts as not running.
    EXPECT_EQ(getActiveObject(kActiveClass, none.put()), MK_E_UNAVAILABLE);
}
}  // namespace com_threads_test
