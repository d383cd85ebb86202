// Session records: the module data of the six stages made TOP to ACU and
// released in reverse, exactly those made; the language guesser of the
// session opened by each instance; the voice cache behind the preloaded
// voices.
#include "core/session/session.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/session/preloaded_voices.h"
#include "core/session/voice_cache.h"
#include "core/testing/descriptor_fixture.h"
#include "plat/dynlib.h"
#include "testing/stub_stages.h"
#include "testsupport/tempdir.h"

namespace {

// A session file in the folder whose DataPath holds the test voices (or
// nothing) and whose further lines are extra.
std::string sessionFile(const testsupport::TempDir& dir, bool voices, const std::string& extra = "") {
    // The folder is both the place of the session file and its DataPath. Without the test voices
    // DataPath still names an existing folder, but one in which no voice is found.
    if (voices) fixture::writeDataPath(dir);
    return dir.write("test.ses", "DataPath = " + dir.path() + "\n" + extra);
}

// ---- module data --------------------------------------------------------------

constexpr SNVResult kModuleFailure = SNV_ERROR_CODE(SNV_MODULE_CAT, 12);

// Shared by the six stub modules, so that their calls form one sequence; it has to be cleared
// before each case.
std::vector<std::string> moduleCalls;
// SNV_NO_MODULE matches none of the stubs, so all of them open.
uint32_t failingModule = SNV_NO_MODULE;

// Module data that the sanitizer would catch closed twice or never.
template <uint32_t M>
struct ModuleData {
    static SNVResult open(void** data) {
        moduleCalls.push_back(std::string("open ") + SNVModuleName(M));
        // The call is recorded before the failure and no data is made, so the expected lists hold
        // an open for this module but no close.
        if (M == failingModule) return kModuleFailure;
        *data = new uint32_t(M);
        return SNV_OK;
    }
    static SNVResult close(void** data) {
        moduleCalls.push_back(std::string("close ") + SNVModuleName(M));
        delete static_cast<uint32_t*>(*data);
        *data = nullptr;
        return SNV_OK;
    }
    // Keeps a copy of the parts. Each module number has its own static copy, so what TOP was given
    // can be told from what ACU was given.
    static void attach(void*, const SNVSessionParts* parts) { attached = *parts; }
    static constexpr SNVStageOperations operations = {
        .openSession = open, .closeSession = close, .attachSession = attach};
    static inline SNVSessionParts attached{};
};

class ModuleDataTest : public testing::Test {
protected:
    void SetUp() override {
        SNVSetStage(SNV_TOP, &ModuleData<SNV_TOP>::operations);
        SNVSetStage(SNV_LES, &ModuleData<SNV_LES>::operations);
        SNVSetStage(SNV_FON, &ModuleData<SNV_FON>::operations);
        SNVSetStage(SNV_CAT, &ModuleData<SNV_CAT>::operations);
        SNVSetStage(SNV_SIG, &ModuleData<SNV_SIG>::operations);
        SNVSetStage(SNV_ACU, &ModuleData<SNV_ACU>::operations);
    }
    void TearDown() override {
        // The stages are set outside the fixture and would outlive it, so each is taken back, as
        // is the chosen failure, before another test runs.
        for (uint32_t m = 0; m < SNV_MODULE_COUNT; ++m) SNVSetStage(m, nullptr);
        failingModule = SNV_NO_MODULE;
    }
};

struct ModuleCase {
    const char* what;
    uint32_t failing;
    bool voices;
    SNVResult result;
    const char* message;
    std::vector<std::string> calls;  // of the making, and of the closing of a session made
};

const std::vector<std::string> kAllOpened = {"open TOP", "open LES", "open FON", "open CAT", "open SIG", "open ACU"};
const std::vector<std::string> kAllClosed = {"close ACU", "close SIG", "close CAT",
                                             "close FON", "close LES", "close TOP"};

// Takes the first list by value and appends to that copy, so the shared lists of opens and closes
// stay unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ModuleDataTest, ClosingUndoesExactlyTheModuleDataMadeInReverseOrder) {
    // When CAT fails, TOP, LES and FON have been opened, so exactly FON, LES and TOP are closed,
    // in that order. The last case fails only after all six opened, since the search for voices
    // comes after the modules, and so all six are closed again.
    const ModuleCase cases[] = {
        {"whole session", SNV_NO_MODULE, true, SNV_OK, "", kAllOpened + kAllClosed},
        {"TOP fails", SNV_TOP, true, kModuleFailure, "Out of memory for TopIniGlob. Fatal error\n", {"open TOP"}},
        {"CAT fails",
         SNV_CAT,
         true,
         kModuleFailure,
         "Out of memory for CatIniGlob. Fatal error\n",
         {"open TOP", "open LES", "open FON", "open CAT", "close FON", "close LES", "close TOP"}},
        {"ACU fails", SNV_ACU, true, kModuleFailure, "Out of memory for AcuIniGlob. Fatal error\n",
         kAllOpened + std::vector<std::string>{"close SIG", "close CAT", "close FON", "close LES", "close TOP"}},
        {"no voices after the modules", SNV_NO_MODULE, false, SNV_ERR_NO_VOICES,
         "Unable to find voices in this session\n", kAllOpened + kAllClosed},
    };
    for (const ModuleCase& c : cases) {
        testsupport::TempDir dir;
        fixture::CapturedLog log;
        moduleCalls.clear();
        failingModule = c.failing;
        SNVSessionRecord* record = nullptr;
        EXPECT_EQ(SNVIniGlob(&record, sessionFile(dir, c.voices).c_str(), &log.context), c.result) << c.what;
        EXPECT_STREQ(log.context.lastError, c.message) << c.what;
        EXPECT_EQ(record != nullptr, c.result == SNV_OK) << c.what;
        // After a failure the record is null and closing it does nothing but answer success, so
        // one line serves all cases. It must run before the calls are compared, because a session
        // that was made adds its closes here.
        EXPECT_EQ(SNVCloseGlob(record), SNV_OK);
        EXPECT_EQ(moduleCalls, c.calls) << c.what;
    }
}

TEST_F(ModuleDataTest, TheModulesGetTheGuesserAndTheCatalogueOfTheSession) {
    testsupport::TempDir dir;
    fixture::CapturedLog log;
    SNVSessionRecord* record = nullptr;
    ASSERT_EQ(SNVIniGlob(&record, sessionFile(dir, true).c_str(), &log.context), SNV_OK);
    // Compares addresses: the modules are given the guesser and catalogue inside the record, not
    // copies. This has to be checked before the session is closed, as the pointers lead into the
    // record.
    EXPECT_EQ(ModuleData<SNV_TOP>::attached.guesser, &record->guesser);
    EXPECT_EQ(ModuleData<SNV_TOP>::attached.catalogue, &record->catalogue);
    EXPECT_EQ(ModuleData<SNV_ACU>::attached.catalogue, &record->catalogue);
    SNVCloseGlob(record);
}

// ---- the language guesser -------------------------------------------------------

TEST(SessionGuesserTest, EveryInstanceButAPreloadedVoiceOpensAGuesserHandle) {
    testsupport::TempDir dir;
    fixture::CapturedLog log;
    const std::string guesserFolder = testsupport::libDir() + "/test-guesser";
    SNVSessionRecord* session = nullptr;
    ASSERT_EQ(
        SNVIniGlob(&session, sessionFile(dir, true, "LibraryPath = " + guesserFolder + "\n").c_str(), &log.context),
        SNV_OK);
    ASSERT_TRUE(session->guesser.enabled) << "test guesser not found in " << guesserFolder;
    // Looked up in the library the session itself bound, so the number counts the handles of this
    // session's instances.
    auto handles = reinterpret_cast<int (*)()>(
        plat::librarySymbol(static_cast<plat::LibraryHandle>(session->guesser.library.module), "guesser_test_open"));
    ASSERT_NE(handles, nullptr);

    SNVInstanceRecord* instance = nullptr;
    SNVInstanceRecord* preloaded = nullptr;
    ASSERT_EQ(SNVOpen(&instance, session, nullptr, 0), SNV_OK);
    // Opened with 1 as the last argument, this is the record of a preloaded voice. It gets no
    // guesser handle, so the count stays at 1 with two records open.
    ASSERT_EQ(SNVOpen(&preloaded, session, nullptr, 1), SNV_OK);
    EXPECT_EQ(handles(), 1);
    EXPECT_NE(instance->guesser, nullptr);
    EXPECT_EQ(instance->shared.top.guesser, instance->guesser) << "TOP asks the instance's guesser";
    EXPECT_EQ(preloaded->guesser, nullptr);
    SNVClose(instance);
    SNVClose(preloaded);
    // Asked before the session is closed, because the function lies in the library that the
    // session's guesser holds.
    EXPECT_EQ(handles(), 0);
    SNVCloseGlob(session);
}

TEST(SessionGuesserTest, AMissingGuesserLeavesGuessingOffWithoutAWord) {
    testsupport::TempDir dir;
    fixture::CapturedLog log;
    SNVSessionRecord* session = nullptr;
    // LibraryPath names the temporary folder, which holds voices but no guesser library, and the
    // session must still be made.
    ASSERT_EQ(SNVIniGlob(&session, sessionFile(dir, true, "LibraryPath = " + dir.path() + "\n").c_str(), &log.context),
              SNV_OK);
    // The wish and the outcome are kept apart: load stays 1 when the binding fails, and enabled
    // alone tells whether there is a guesser to ask.
    EXPECT_EQ(session->guesser.load, 1) << "LoadLanguageGuesser is always yes";
    EXPECT_EQ(session->guesser.enabled, 0);
    EXPECT_TRUE(log.messages.empty());
    SNVCloseGlob(session);
}

// ---- voice keys and the voice cache ----------------------------------------------

struct KeyCase {
    const char* identifier;
    const char* voice;
    uint32_t rate;
    const char* coding;
};

TEST(VoiceKeyTest, AnIdentifierSplitsIntoVoiceRateAndCoding) {
    // The text after the escape character is a rate if it begins with two digits, and the
    // remainder is the coding: "16alaw" gives 16000 and "alaw". The codes 11 and 22 stand for
    // 11025 and 22050. Without two digits the rate is 0 and everything is coding, as with the
    // single "1". An octal escape ends after three digits, so the digits that follow \033 in the
    // literals are plain text.
    const KeyCase cases[] = {
        {"Lucia\03316l", "Lucia", 16000, "l"},
        {"Lucia\03308a", "Lucia", 8000, "a"},
        {"Lucia\03311l", "Lucia", 11025, "l"},  // the rate its files are named for
        {"Lucia\03322u", "Lucia", 22050, "u"},
        {"Lucia\03316alaw", "Lucia", 16000, "alaw"},
        {"Lucia\033alaw", "Lucia", 0, "alaw"},
        {"Lucia\0331", "Lucia", 0, "1"},
        {"Lucia", "Lucia", 0, ""},
    };
    for (const KeyCase& c : cases) {
        std::string voice, coding;
        // Starts at 1, a value no case expects, so a rate of 0 must have been written by the
        // split.
        uint32_t rate = 1;
        SNVSplitVoiceKey(c.identifier, &voice, &rate, &coding);
        EXPECT_EQ(voice, c.voice) << c.identifier;
        EXPECT_EQ(rate, c.rate) << c.identifier;
        EXPECT_EQ(coding, c.coding) << c.identifier;
    }
}

// Gives the stub session a voice cache and one open instance that acts as the user of every key.
// The default key means voice "*", rate code 08 for 8000 and coding "a". TearDown closes the
// instance before it destroys the cache.
class VoiceCacheTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SNVVoiceCacheInit(&pipeline.session->voices));
        ASSERT_EQ(SNVOpen(&record, pipeline.session, nullptr, 0), SNV_OK);
    }
    void TearDown() override {
        SNVClose(record);
        SNVVoiceCacheDestroy(&pipeline.session->voices);
    }
    SNVResult acquire(const char* voiceKey, void** item) {
        return SNVCacheAcquire(&pipeline.session->voices, item, voiceKey, record);
    }

    stubs::Pipeline pipeline;
    SNVInstanceRecord* record = nullptr;
    const std::string key = std::string("*") + "\033" + "08a";
};

TEST_F(VoiceCacheTest, AKeyMakesOnePreloadedVoiceForAllItsUsers) {
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(acquire(("/voices/" + key).c_str(), &first), SNV_OK);
    // The same record acquires the key a second time and counts as a second user, although no
    // second voice is preloaded.
    ASSERT_EQ(acquire(("/voices/" + key).c_str(), &second), SNV_OK);
    EXPECT_EQ(first, second);
    ASSERT_EQ(pipeline.session->preloadedCount, 1);
    const SNVPreloadedVoice& voice = pipeline.session->preloaded[0];
    // The folder is split off and kept in the entry's directory, so the identifier is the key from
    // its last part on.
    EXPECT_EQ(voice.identifier, key) << "the key without its directory";
    EXPECT_STREQ(voice.directory, "/voices/");
    EXPECT_EQ(voice.sampleRate, 8000);
    EXPECT_STREQ(voice.coding, "a");

    SNVCacheRelease(&pipeline.session->voices, ("/voices/" + key).c_str(), record);
    EXPECT_EQ(pipeline.session->preloadedCount, 1) << "one user left";
    // The second release matches the second acquire; only with the last user gone is the voice
    // removed from the session.
    SNVCacheRelease(&pipeline.session->voices, ("/voices/" + key).c_str(), record);
    EXPECT_EQ(pipeline.session->preloadedCount, 0);
}

TEST_F(VoiceCacheTest, AKeyTooShortToNameAVoiceMakesNoItem) {
    // Points at itself merely to be non-null, so that the null checked below must come from the
    // cache. Such a key is no error: the result is success and the item is null, which a caller
    // has to test for.
    void* item = &item;
    EXPECT_EQ(acquire("ab", &item), SNV_OK);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(pipeline.session->preloadedCount, 0);
}

TEST_F(VoiceCacheTest, AVoiceThatCannotBePreloadedLeavesNoItem) {
    void* item = nullptr;
    const std::string empty = std::string("\033") + "16l";  // no voice name
    EXPECT_EQ(acquire(empty.c_str(), &item), SNV_ERR_ARGUMENT);
    EXPECT_EQ(pipeline.session->preloadedCount, 0);
    // An empty cache shows that the failed entry was taken out again and cannot be handed to a
    // later user of the key.
    EXPECT_EQ(pipeline.session->voices.head, nullptr);
}

TEST_F(VoiceCacheTest, DestroyingTheCacheFreesVoicesStillInUse) {
    void* item = nullptr;
    ASSERT_EQ(acquire(key.c_str(), &item), SNV_OK);
    // Two uses are now open and neither is released, so the voice can disappear only through the
    // destruction of the cache.
    ASSERT_EQ(acquire(key.c_str(), &item), SNV_OK);
    SNVVoiceCacheDestroy(&pipeline.session->voices);
    EXPECT_EQ(pipeline.session->preloadedCount, 0);
    // The cache is made anew because TearDown destroys it once more.
    EXPECT_TRUE(SNVVoiceCacheInit(&pipeline.session->voices));
}

}  // namespace
