// The operations table's maker owns a channel's lifetime under one rule for
// every stage: it makes the record, calls init, and when init fails closes
// and frees it; a channel that opened is closed and then freed.
#include "core/stage/stage_ops.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "testsupport/log_capture.h"

namespace {

// What the probe stage saw, for one test at a time.
struct Probe {
    SNVResult initResult = SNV_OK;
    int live = 0;  // records alive
    std::vector<std::string> calls;
};
Probe probe;

struct ProbeChannel {
    ProbeChannel() { ++probe.live; }
    ~ProbeChannel() { --probe.live; }
    ProbeChannel(const ProbeChannel&) = delete;
    ProbeChannel& operator=(const ProbeChannel&) = delete;
    bool initialised = false;
};

SNVResult init(ProbeChannel& channel, const SNVChannelSetup&) {
    probe.calls.push_back("init");
    channel.initialised = true;
    return probe.initResult;
}
SNVResult close(ProbeChannel& channel) {
    probe.calls.push_back(channel.initialised ? "close" : "close of a record never set up");
    return SNV_OK;
}

// One table in which every warning fails the open, and one in which only
// errors do (a channel type has one typed table, hence the second type).
struct StrictChannel : ProbeChannel {};
SNVResult initStrict(StrictChannel& channel, const SNVChannelSetup& setup) { return init(channel, setup); }
SNVResult closeStrict(StrictChannel& channel) { return close(channel); }

const SNVStageOperations kLenient = SNVMakeStageOps<ProbeChannel>({.init = init, .close = close});
const SNVStageOperations kStrict =
    SNVMakeStageOps<StrictChannel>({.init = initStrict, .close = closeStrict, .warningFails = true});

constexpr SNVResult kWarning = SNV_WARN_TEXT_CUT;

TEST(StageOpsMaker, OpenAndCloseFollowOneRuleForEveryStage) {
    struct Case {
        const char* what;
        const SNVStageOperations* ops;
        SNVResult initResult;
        bool opens;
    } cases[] = {
        {"success", &kLenient, SNV_OK, true},
        {"a warning leaves the channel made", &kLenient, kWarning, true},
        {"an error closes and frees the record", &kLenient, SNV_ERR_NO_MEMORY, false},
        {"a strict stage fails on a warning", &kStrict, kWarning, false},
        {"a strict stage fails on an error", &kStrict, SNV_ERR_ARGUMENT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe = Probe{};
        probe.initResult = c.initResult;
        testsupport::LogCapture log;
        SNVChannelSetup setup{};
        setup.log = &log.ctx;
        void* channel = reinterpret_cast<void*>(1);
        EXPECT_EQ(c.ops->openChannel(&channel, &setup), c.initResult);
        if (c.opens) {
            ASSERT_NE(channel, nullptr);
            EXPECT_EQ(probe.live, 1);
            EXPECT_EQ(probe.calls, std::vector<std::string>{"init"});
            EXPECT_EQ(c.ops->closeChannel(channel), SNV_OK);
        } else {
            EXPECT_EQ(channel, nullptr) << "a failed open hands out no channel";
        }
        EXPECT_EQ(probe.live, 0) << "the record is freed";
        EXPECT_EQ(probe.calls, (std::vector<std::string>{"init", "close"})) << "close once, after init";
    }
}

}  // namespace
