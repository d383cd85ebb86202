// Binding the language guesser: a missing library is silent, a bound one
// opens a handle per engine record, and procedures it leaves out or that
// fail are reported.
#include "core/session/guesser.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "plat/dynlib.h"
#include "testsupport/tempdir.h"

namespace {

// Runs the opening and closing of the language guesser against a test library that can be told to
// misbehave. The fixture binds that library, steers it through control and reads its number of
// open handles through openCount. Both arguments of control are bit masks indexed by procedure
// number, the first for procedures to leave out and the second for procedures that fail. Messages
// are caught by Log, so a test compares result, text and handle count together.
constexpr SNVResult kGuesserFailure =
    SNV_ERROR_CODE(SNV_MODULE_RUNTIME, 238);  // what the test guesser's failing procedures answer

// Every message of every level, nothing written anywhere.
struct Log {
    SNVLogContext context{};
    std::vector<std::string> messages;
    Log() {
        context.levelMask = SNV_LOG_ERROR | SNV_LOG_TRACE;
        context.callback = [](uint32_t, const char* m, void* user) { static_cast<Log*>(user)->messages.push_back(m); };
        // The context keeps the address of this object for the callback, so a Log must stay where
        // it was made; a copy would still report into the first one.
        context.user = this;
    }
};

class GuesserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before binding: with load at 0 the guesser stays disabled even when its
        // library is there.
        guesser.load = 1;
        SNVBindLanguageGuesser(&guesser, folder.c_str());
        ASSERT_TRUE(guesser.enabled) << "test guesser not found in " << folder;
        control = reinterpret_cast<void (*)(uint32_t, uint32_t)>(librarySymbol("guesser_test_set"));
        openCount = reinterpret_cast<int (*)()>(librarySymbol("guesser_test_open"));
        control(0, 0);
    }
    void TearDown() override {
        // The masks are cleared while the library is still bound, because control points into it
        // and must not be called after the unbinding.
        control(0, 0);
        SNVUnbindLanguageGuesser(&guesser);
    }
    void* librarySymbol(const char* name) {
        return plat::librarySymbol(static_cast<plat::LibraryHandle>(guesser.library.module), name);
    }
    template <class Procedure>
    Procedure procedure(uint32_t number) {
        // Starts as null and the result of the lookup is not checked, so a procedure left out
        // comes back as null. The caller must name the type that belongs to the number, as the
        // cast checks nothing.
        SNVProcedure p = nullptr;
        SNVGetProcedure(&guesser.library, number, &p);
        return reinterpret_cast<Procedure>(p);
    }

    std::string folder = testsupport::libDir() + "/test-guesser";
    SNVLanguageGuesser guesser{};
    void (*control)(uint32_t omit, uint32_t fail) = nullptr;
    int (*openCount)() = nullptr;
    Log log;
};

TEST_F(GuesserTest, RecordOpensAHandleAsksByNumberAndClosesIt) {
    void* handle = nullptr;
    ASSERT_EQ(SNVOpenLanguageGuesser(&guesser, &handle, &log.context), SNV_OK);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(openCount(), 1);
    // Comparing the whole list also proves that opening reports the version once and nothing else.
    EXPECT_EQ(log.messages,
              std::vector<std::string>{"* SYSTEM: Sonavira Language Guesser version: 1.2 test guesser\n"});

    const char* language = nullptr;
    ASSERT_EQ(procedure<SNVGuesserDetect>(SNV_GUESSER_DETECT)(handle, "hola amigos", &language), SNV_OK);
    EXPECT_STREQ(language, "SPANISH");
    // The library was bound in SetUp, before this mask was set, so the omission shows at the
    // lookup and needs no new binding.
    control(1u << SNV_GUESSER_DETECT_IN_SET, 0);
    EXPECT_EQ(procedure<SNVGuesserDetectInSet>(SNV_GUESSER_DETECT_IN_SET), nullptr) << "left out";
    control(0, 0);

    EXPECT_EQ(SNVCloseLanguageGuesser(&guesser, &handle, &log.context), SNV_OK);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(SNVCloseLanguageGuesser(&guesser, &handle, &log.context), SNV_OK) << "nothing left to close";
}

TEST_F(GuesserTest, OpeningFailures) {
    struct Case {
        const char* what;
        uint32_t omit;
        uint32_t fail;
        SNVResult result;
        const char* message;
        bool handleOpen;  // the open succeeded before the failure
    };
    // The bits are procedure numbers: 1u << 1 is the version and 1u << 2 the opening. The version
    // is asked for after the handle is made, so its failures leave a handle behind. The two
    // failing calls share result and message, and only handleOpen tells them apart.
    const Case cases[] = {
        {"no open procedure", 1u << 2, 0, SNV_ERR_NO_PROCEDURE, "Missing open function in Language Guesser\n", false},
        {"open fails", 0, 1u << 2, kGuesserFailure, "Out of memory opening Language Guesser\n", false},
        {"no version procedure", 1u << 1, 0, SNV_ERR_NO_PROCEDURE, "Missing GetVersion function in Language Guesser\n",
         true},
        {"version fails", 0, 1u << 1, kGuesserFailure, "Out of memory opening Language Guesser\n", true},
    };
    for (const Case& c : cases) {
        control(c.omit, c.fail);
        log.messages.clear();
        void* handle = nullptr;
        EXPECT_EQ(SNVOpenLanguageGuesser(&guesser, &handle, &log.context), c.result) << c.what;
        EXPECT_EQ(log.messages, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(handle != nullptr, c.handleOpen) << c.what;
        // The library is made whole again before closing, so that the close shows only what became
        // of the handle and not the failure under test.
        control(0, 0);
        // In the first two cases the handle is null and closing has nothing to do; in the last two
        // it must bring the count back to 0.
        EXPECT_EQ(SNVCloseLanguageGuesser(&guesser, &handle, &log.context), SNV_OK) << c.what;
        EXPECT_EQ(openCount(), 0) << c.what << ": a handle the open made is closed with the record";
    }
}

TEST_F(GuesserTest, ClosingFailures) {
    void* handle = nullptr;
    ASSERT_EQ(SNVOpenLanguageGuesser(&guesser, &handle, &log.context), SNV_OK);
    // Closing sets handle to null even when the close procedure is missing, so this copy is the
    // only way left to reach the open handle.
    void* kept = handle;
    control(1u << 3, 0);
    log.messages.clear();
    EXPECT_EQ(SNVCloseLanguageGuesser(&guesser, &handle, &log.context), SNV_ERR_NO_PROCEDURE);
    EXPECT_EQ(log.messages, std::vector<std::string>{"Missing close function in Language Guesser\n"});
    EXPECT_EQ(handle, nullptr);
    control(0, 0);
    procedure<SNVGuesserClose>(SNV_GUESSER_CLOSE)(kept);  // the test's own cleanup

    ASSERT_EQ(SNVOpenLanguageGuesser(&guesser, &handle, &log.context), SNV_OK);
    // Bit 3 now stands in the second mask: the close procedure is found but answers with a
    // failure.
    control(0, 1u << 3);
    log.messages.clear();
    EXPECT_EQ(SNVCloseLanguageGuesser(&guesser, &handle, &log.context), kGuesserFailure);
    EXPECT_EQ(log.messages, std::vector<std::string>{"Internal error in closing Language Guesser\n"});
    EXPECT_EQ(handle, nullptr);
    // The test library gives up the handle even when its close reports failure, so no cleanup by
    // hand is needed here.
    EXPECT_EQ(openCount(), 0);
}

TEST(GuesserBindingTest, MissingOrUnwantedGuesserIsSilentAndOpensNothing) {
    testsupport::TempDir empty;
    const std::string withGuesser = testsupport::libDir() + "/test-guesser";
    struct Case {
        const char* what;
        uint8_t load;
        std::string folder;
    };
    // The second folder does hold the guesser, so there only the switch can keep it from being
    // bound.
    const Case cases[] = {
        {"not installed", 1, empty.path()},
        {"LoadLanguageGuesser off", 0, withGuesser},
    };
    for (const Case& c : cases) {
        Log log;
        SNVLanguageGuesser guesser{};
        guesser.load = c.load;
        SNVBindLanguageGuesser(&guesser, c.folder.c_str());
        EXPECT_FALSE(guesser.enabled) << c.what;
        EXPECT_NE(guesser.library.tag, SNV_LIBRARY_BOUND) << c.what;
        void* handle = nullptr;
        // Opening without a bound guesser is a success that leaves the handle null, so a caller
        // has to look at the handle and not only at the result.
        EXPECT_EQ(SNVOpenLanguageGuesser(&guesser, &handle, &log.context), SNV_OK) << c.what;
        EXPECT_EQ(handle, nullptr) << c.what;
        EXPECT_TRUE(log.messages.empty()) << c.what;
        SNVUnbindLanguageGuesser(&guesser);
    }
}

}  // namespace
