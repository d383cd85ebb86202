// The C interface used wrongly, as a program that sees only stts.h can: stale
// handles, arguments outside their ranges, answers longer than their buffers,
// waits from inside the instance's own callback, and a full request queue.
// Calls that could hang run under a watchdog.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "stts.h"
#include "test_voices_session.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"
#include "testsupport/watchdog.h"

namespace misuse_test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kRate = 16000;
constexpr SNVResult kRefused = 0xE0060006u;       // a wait the engine cannot do
constexpr SNVResult kTextOverflow = 0xE006000Eu;  // no room for one more text
constexpr SNVResult kNoVoice = 0xE0060011u;       // an instance without a voice made no speech
constexpr auto kHangLimit = 60s;

using api_test::writeVoicesSession;

std::string errorOf(ttsHandleType handle) { return ttsGetError(handle); }

// A session and an instance with the test voice fixvox; the ends of speech it
// raised are counted, and an event function of the test may be added.
struct MisuseTest : testing::Test {
    testsupport::TempDir dir;
    ttsHandleType session = nullptr;
    ttsHandleType instance = nullptr;
    ttsHandleType voice = nullptr;
    std::atomic<int> ends{0};
    std::function<void(uint32_t event)> onEvent;

    static int32_t TTSAPI callback(uint32_t event, uintptr_t, intptr_t user) {
        auto* test = reinterpret_cast<MisuseTest*>(user);
        if (event == TTSEVT_ENDOFSPEECH) ++test->ends;
        if (test->onEvent) test->onEvent(event);
        return 0;
    }
    void SetUp() override {
        ASSERT_EQ(ttsNewSession(&session, writeVoicesSession(dir).c_str()), TTS_OK);
        ASSERT_EQ(ttsNewInstance(&instance, session, nullptr), TTS_OK);
        ASSERT_EQ(ttsNewVoice(&voice, instance, "fixvox", kRate, "l"), TTS_OK) << errorOf(instance);
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&callback), reinterpret_cast<intptr_t>(this),
                                      TTS_CALLBACK_FUNCTION),
                  TTS_OK);
    }
    void TearDown() override {
        if (instance) {
            EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK) << errorOf(instance);
        }
        if (session) {
            EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
        }
    }
    SNVResult read(const char* text, uint32_t mode, uint32_t readingMode = TTS_READING_MULTILINE) {
        return ttsRead(instance, text, TTS_INPUT_BUFFER, TTS_CODING_ANSI, readingMode, mode);
    }
    // Runs slice passes until the instance is done.
    void sliceToTheEnd() {
        for (int pass = 0; pass < 100000 && !ttsDone(instance); ++pass) read(nullptr, TTS_PROCESSING_SLICE);
    }
};

// ---- ttsPhoneticUtils' IPA text ---------------------------------------------

// The names come from a constant text; the output is exactly the documented
// buffer, so a write past it is a sanitizer error.
TEST_F(MisuseTest, TheIpaTextStaysInItsBufferAndLeavesTheNamesAlone) {
    const std::string many = [] {
        std::string names = "a";
        for (int i = 1; i < 300; ++i) names += "-a";
        return names;
    }();
    struct Case {
        const char* name;
        const char* names;
        const char16_t* before;  // what the buffer holds already
        uintptr_t result;
        size_t units;  // of the answer
    } cases[] = {
        {"a few names", "a-e-a", u"", TTS_OK, 3},
        {"appended", "a-e", u"ee", TTS_OK, 4},
        {"unknown name: a blank", "a-zz-a", u"", TTS_OK, 3},
        {"more than fit: cut", many.c_str(), u"", TTS_W_TEXT_CUT, TTS_TEXT_SIZE / 2 - 1},
        {"appended past the end: cut", many.c_str(), u"eeee", TTS_W_TEXT_CUT, TTS_TEXT_SIZE / 2 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = std::make_unique<char16_t[]>(TTS_TEXT_SIZE / sizeof(char16_t));
        std::char_traits<char16_t>::copy(out.get(), c.before, std::char_traits<char16_t>::length(c.before) + 1);
        const std::string names = c.names;
        EXPECT_EQ(static_cast<uintptr_t>(ttsPhoneticUtils(TTS_PHONETIC_IPA_TEXT, instance, out.get(), c.names)),
                  c.result)
            << errorOf(instance);
        EXPECT_EQ(std::char_traits<char16_t>::length(out.get()), c.units);
        EXPECT_EQ(names, c.names) << "the names were changed";
    }
    // A string literal lives in read-only memory: writing into it crashes.
    char16_t out[TTS_TEXT_SIZE / sizeof(char16_t)] = {};
    EXPECT_EQ(ttsPhoneticUtils(TTS_PHONETIC_IPA_TEXT, instance, out, "a-e"), 0);
}

// ---- handles -----------------------------------------------------------------

// A new record may take the memory of a deleted one; the deleted handle must
// still be refused and must not reach the new record.
TEST_F(MisuseTest, AStaleHandleNeverReachesTheRecordMadeAfterIt) {
    ttsHandleType stale = nullptr, staleVoice = nullptr;
    ASSERT_EQ(ttsNewInstance(&stale, session, nullptr), TTS_OK);
    ASSERT_EQ(ttsNewVoice(&staleVoice, stale, "fixvox", kRate, "l"), TTS_OK);
    ASSERT_EQ(ttsDeleteInstance(stale), TTS_OK);
    std::vector<ttsHandleType> made(8, nullptr);
    for (ttsHandleType& h : made) ASSERT_EQ(ttsNewInstance(&h, session, nullptr), TTS_OK);
    ttsHandleType newVoice = nullptr;
    ASSERT_EQ(ttsNewVoice(&newVoice, made[0], "fixvox", kRate, "l"), TTS_OK);
    for (ttsHandleType h : made) EXPECT_NE(h, stale);
    EXPECT_NE(newVoice, staleVoice);

    EXPECT_EQ(ttsDeleteInstance(stale), TTS_E_INVALID_HANDLE);
    EXPECT_EQ(ttsDeleteVoice(staleVoice), TTS_E_INVALID_HANDLE);
    EXPECT_EQ(errorOf(stale), "Invalid handle as ttsGetError argument\n");
    for (ttsHandleType h : made) {
        EXPECT_EQ(ttsSetInstanceParam(h, "ReadingMode", "1"), TTS_OK) << "a new instance was touched";
        EXPECT_EQ(ttsDeleteInstance(h), TTS_OK);
    }
}

// ---- arguments -----------------------------------------------------------------

TEST_F(MisuseTest, ValuesOutsideTheirRangesAreRefused) {
    const std::string longCoding(100000, 'l');
    ttsHandleType made = nullptr;
    auto reading = [this](uint32_t type, uint32_t coding, uint32_t readingMode, uint32_t mode) {
        return [=, this] { return ttsRead(instance, "Hola.", type, coding, readingMode, mode); };
    };
    const struct Case {
        const char* name;
        std::function<SNVResult()> call;
        const char* message;
    } cases[] = {
        {"input type", reading(7, 1, 1, 2), "Unknown input type 7\n"},
        {"coding", reading(1, 9, 1, 2), "Unknown text coding 9\n"},
        {"reading mode", reading(1, 1, 5, 1), "Unknown reading mode 5\n"},
        {"processing mode", reading(1, 1, 1, 4), "Unknown processing mode\n"},
        {"validation coding", [this] { return ttsValidateXML(instance, "<speak/>", TTS_INPUT_BUFFER, 6); },
         "Unknown text coding 6\n"},
        {"empty voice coding", [&, this] { return ttsNewVoice(&made, instance, "fixvox", kRate, ""); },
         "Must specify a sample coding\n"},
        {"huge voice coding", [&, this] { return ttsNewVoice(&made, instance, "fixvox", kRate, longCoding.c_str()); },
         "The sample coding is too long\n"},
        {"event 20", [this] { return ttsEnableEvent(instance, 20, 0); }, "Invalid event number (20)\n"},
        {"event 99", [this] { return ttsEnableEvent(instance, 99, 1); }, "Invalid event number (99)\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), TTS_E_INVALID_ARGUMENT) << c.name;
        EXPECT_EQ(errorOf(instance), c.message) << c.name;
    }
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(ttsEnableEvent(instance, TTSEVT_LANGUAGECHANGE, 1), TTS_OK) << "the last event can be switched";
    EXPECT_EQ(ends.load(), 0) << "nothing was read";
}

// A destination is a plug-in's name; anything that names a path or an
// address is refused before any library is loaded.
TEST_F(MisuseTest, ADestinationThatIsNotAPluginNameIsRefused) {
    const char* const refused[] = {"/abs/path", "../../x", "%2e%2e/x", "file:///x", "sub/SonAudioFile", "..", "a\\b"};
    for (const char* name : refused) {
        EXPECT_EQ(ttsSetAudio(instance, name, "", "l", 0), TTS_E_INVALID_ARGUMENT) << name;
        EXPECT_NE(errorOf(instance).find("a destination is a plug-in name"), std::string::npos) << name;
    }
    const std::string wav = dir.file("speech.wav");
    EXPECT_EQ(ttsSetAudio(instance, "SonAudioFile", wav.c_str(), "l", 0), TTS_OK) << errorOf(instance);
    EXPECT_EQ(read("Hola.", TTS_PROCESSING_BLOCKING), TTS_OK) << errorOf(instance);
    EXPECT_EQ(ends.load(), 1);
}

// ---- the modular structure ----------------------------------------------------

TEST_F(MisuseTest, AModularStructureIsCheckedBeforeAnythingChanges) {
    const testsupport::Watchdog watchdog("reading after a modular structure", kHangLimit);
    EXPECT_EQ(ttsSetModularStructure(instance, "ACU", "TOP", nullptr), TTS_E_INVALID_ARGUMENT);
    EXPECT_EQ(errorOf(instance), "The first module ACU comes after the last module TOP\n");
    EXPECT_EQ(ttsSetModularStructure(instance, "FON", "ACU", dir.file("missing.txt").c_str()), 0xE0060001u);
    // Neither changed the structure: the text is read from TOP.
    EXPECT_EQ(read("Hola.", TTS_PROCESSING_BLOCKING), TTS_OK) << errorOf(instance);
    EXPECT_EQ(ends.load(), 1);

    // A start after TOP without input reads nothing, and the reading ends.
    ASSERT_EQ(ttsSetModularStructure(instance, "FON", "ACU", nullptr), TTS_OK);
    EXPECT_EQ(read("Hola.", TTS_PROCESSING_BLOCKING), TTS_OK) << errorOf(instance);
    EXPECT_EQ(read("Hola.", TTS_PROCESSING_NONBLOCKING), TTS_OK);
    ASSERT_TRUE(testsupport::waitUntil([&] { return ttsDone(instance) != 0; }));
    EXPECT_EQ(ends.load(), 3);
}

// ---- results that must not say success --------------------------------------------

TEST_F(MisuseTest, ABlockingReadAnswersTheErrorThatEndedItsText) {
    const testsupport::Watchdog watchdog("blocking reads", kHangLimit);
    EXPECT_NE(read("<speak><p>Hola", TTS_PROCESSING_BLOCKING, TTS_READING_SSML), TTS_OK);
    EXPECT_FALSE(errorOf(instance).empty());
    EXPECT_EQ(read("Hola.", TTS_PROCESSING_BLOCKING), TTS_OK) << "the next text reads: " << errorOf(instance);

    // Without a voice a destination gets no speech; without a destination
    // such a reading serves its events alone, and is no failure.
    ttsHandleType voiceless = nullptr;
    ASSERT_EQ(ttsNewInstance(&voiceless, session, nullptr), TTS_OK);
    EXPECT_EQ(
        ttsRead(voiceless, "Hola.", TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_MULTILINE, TTS_PROCESSING_BLOCKING),
        TTS_OK);
    const std::string wav = dir.file("nothing.wav");
    ASSERT_EQ(ttsSetAudio(voiceless, "SonAudioFile", wav.c_str(), "l", 0), TTS_OK) << errorOf(voiceless);
    EXPECT_EQ(
        ttsRead(voiceless, "Hola.", TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_MULTILINE, TTS_PROCESSING_BLOCKING),
        kNoVoice);
    EXPECT_EQ(errorOf(voiceless), "No voice has been opened yet for this instance\n");
    EXPECT_EQ(ttsDeleteInstance(voiceless), TTS_OK);
}

// ---- waits from inside the instance's own callback -------------------------------

// In slice mode the callback runs inside the caller's own pass: a call that
// would wait for the reading to go on is refused instead of hanging.
TEST_F(MisuseTest, ACallbackInASlicePassCannotWaitForTheReading) {
    const testsupport::Watchdog watchdog("waits from a slice callback", kHangLimit);
    SNVResult blockingRead = TTS_OK, transcription = TTS_OK;
    bool asked = false;
    onEvent = [&](uint32_t event) {
        if (event != TTSEVT_TEXT || asked) return;
        asked = true;
        blockingRead = read("Adi\xF3s.", TTS_PROCESSING_BLOCKING);
        static char out[TTS_PHONETIC_TEXT_SIZE];
        transcription = ttsPhoneticTranscription(instance, "hola", out, nullptr, 0, 0);
    };
    ASSERT_EQ(read("Hola.", TTS_PROCESSING_SLICE), TTS_OK);
    sliceToTheEnd();
    EXPECT_TRUE(asked);
    EXPECT_EQ(blockingRead, kRefused);
    EXPECT_EQ(transcription, kRefused);
    EXPECT_EQ(ends.load(), 1) << "the text in hand went on to its end";
}

// On the synthesis thread an audio change cannot stop the text and wait: it
// is refused, and the text goes on.
TEST_F(MisuseTest, AnAudioChangeFromTheSynthesisThreadIsRefusedAndTheTextGoesOn) {
    const testsupport::Watchdog watchdog("an audio change from a callback", kHangLimit);
    SNVResult audio = TTS_OK;
    bool asked = false;
    const std::string wav = dir.file("speech.wav");
    onEvent = [&](uint32_t event) {
        if (event != TTSEVT_TEXT || asked) return;
        asked = true;
        audio = ttsSetAudio(instance, "SonAudioFile", wav.c_str(), "l", 0);
    };
    ASSERT_EQ(read("Hola.", TTS_PROCESSING_BLOCKING), TTS_OK) << errorOf(instance);
    EXPECT_TRUE(asked);
    EXPECT_EQ(audio, kRefused);
    EXPECT_EQ(ends.load(), 1);
}

// Passes with nothing to read end nothing.
TEST_F(MisuseTest, IdleSlicePassesRaiseNoEndOfSpeech) {
    const testsupport::Watchdog watchdog("slice passes", kHangLimit);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(read(nullptr, TTS_PROCESSING_SLICE), TTS_OK);
    EXPECT_EQ(ends.load(), 0);
    ASSERT_EQ(read("Hola.", TTS_PROCESSING_SLICE), TTS_OK);
    sliceToTheEnd();
    for (int i = 0; i < 100; ++i) read(nullptr, TTS_PROCESSING_SLICE);
    EXPECT_EQ(ends.load(), 1);
}

// ---- a full request queue ----------------------------------------------------------

// With the synthesis thread held in a callback, skips fill its request
// queue (until one is refused as busy: a stop would supersede them); a text
// then finds no room for its request and is refused whole, so that nothing
// is left waiting for a request that never comes.
TEST_F(MisuseTest, ATextWhoseRequestFindsNoRoomIsRefusedWhole) {
    const testsupport::Watchdog watchdog("a full request queue", kHangLimit);
    std::mutex lock;
    std::condition_variable changed;
    bool held = false, released = false;
    onEvent = [&](uint32_t event) {
        if (event != TTSEVT_TEXT) return;
        std::unique_lock hold(lock);
        if (held) return;
        held = true;
        changed.notify_all();
        changed.wait(hold, [&] { return released; });
    };
    ASSERT_EQ(read("Hola.", TTS_PROCESSING_NONBLOCKING), TTS_OK);
    {
        std::unique_lock hold(lock);
        changed.wait(hold, [&] { return held; });
    }
    int skips = 0;
    while (skips < 1000 && ttsSkip(instance, TTS_SKIP_SENTENCES, 0) == TTS_OK) ++skips;
    ASSERT_LT(skips, 1000) << "the request queue never filled";
    EXPECT_EQ(read("Adi\xF3s.", TTS_PROCESSING_NONBLOCKING), kTextOverflow);
    EXPECT_EQ(errorOf(instance), "Text buffer overflow\n");
    {
        std::lock_guard hold(lock);
        released = true;
    }
    changed.notify_all();
    ASSERT_TRUE(testsupport::waitUntil([&] { return ttsDone(instance) != 0; }));
    // The skips' own ends of speech may still be on their way: the text
    // read now adds at least its own.
    const int before = ends.load();
    EXPECT_EQ(read("Hola.", TTS_PROCESSING_BLOCKING), TTS_OK) << errorOf(instance);
    EXPECT_GE(ends.load(), before + 1);
}

}  // namespace
}  // namespace misuse_test
