// Texts and documents from anyone, read by the engine's own stages with the
// test voice: their text and attribute values never become control tags, a
// name they give that is no regular file is refused without waiting, and a
// limit a text meets is reported, never silent.
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>
#include "snv/snvdefs.h"
#include "stts.h"
#include "test_voices_session.h"
#include "testsupport/tempdir.h"

namespace untrusted_input_test {
namespace {

constexpr uint32_t kBuffer = TTS_INPUT_BUFFER, kFile = TTS_INPUT_FILE, kAnsi = TTS_CODING_ANSI, kUtf8 = TTS_CODING_UTF8,
                   kPlain = TTS_READING_MULTILINE, kSsml = TTS_READING_SSML, kPrompt = TTS_READING_XML,
                   kBlocking = TTS_PROCESSING_BLOCKING;

const std::string kSpeak = "<speak version='1.0' xml:lang='Spanish'>";

struct UntrustedInputTest : api_test::VoicesSessionTest {
    ttsHandleType voice = nullptr;
    std::mutex lock;
    std::vector<std::string> errors, bookmarks;

    void SetUp() override {
        // Level 8 messages too, as events only.
        openSession("LogLevel = reserved\nLogFile = nul:\n");
        openInstance();
        ASSERT_EQ(ttsNewVoice(&voice, instance, "fixvox", 16000, "l"), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&onEvent), reinterpret_cast<intptr_t>(this),
                                      TTS_CALLBACK_FUNCTION),
                  TTS_OK);
    }

    static int32_t TTSAPI onEvent(uint32_t event, uintptr_t param, intptr_t user) {
        auto* self = reinterpret_cast<UntrustedInputTest*>(user);
        std::lock_guard hold(self->lock);
        if (event == TTSEVT_ERROR) self->errors.emplace_back(reinterpret_cast<const char*>(param));
        if (event == TTSEVT_BOOKMARK) self->bookmarks.emplace_back(reinterpret_cast<const char*>(param));
        return 0;
    }
    SNVResult read(const std::string& text, uint32_t mode, uint32_t input = kBuffer, uint32_t coding = kAnsi) {
        {
            std::lock_guard hold(lock);
            errors.clear();
            bookmarks.clear();
        }
        return ttsRead(instance, text.c_str(), input, coding, mode, kBlocking);
    }
    bool reported(const std::string& part) {
        std::lock_guard hold(lock);
        for (const std::string& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    std::string allErrors() {
        std::lock_guard hold(lock);
        std::string all;
        for (const std::string& e : errors) all += e;
        return all;
    }
};

// A lexicon whose reading the test sees: its broken line is reported with
// the file's name. Only the plain text's own tag opens it.
TEST_F(UntrustedInputTest, OnlyAPlainTextsOwnTagsOpenALexicon) {
    const std::string lexicon = dir.write("words.lex", "\"hola\" = \"adios\"\nbroken\n");
    const std::string tag = "\\lexicon=" + lexicon;
    struct Case {
        std::string text;
        uint32_t mode;
        bool opened;
    } cases[] = {
        {"Hola " + tag + " fin.", kPlain, true},
        {kSpeak + "Hola " + tag + " fin.</speak>", kSsml, false},
        {kSpeak + "<mark name='x " + tag + " '/>fin.</speak>", kSsml, false},
        {kSpeak + "<sub alias='a " + tag + "'>b</sub> fin.</speak>", kSsml, false},
        {"<prompt>Hola " + tag + " fin.</prompt>", kPrompt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.text, c.mode), TTS_OK) << c.text << ": " << ttsGetError(instance);
        EXPECT_EQ(reported(lexicon), c.opened) << c.text << ": " << allErrors();
    }
}

TEST_F(UntrustedInputTest, AMarkIsOneBookmarkWhateverItsName) {
    ASSERT_EQ(read(kSpeak + "Hola <mark name='x \\{p5000 \\lexicon=/etc/passwd '/>fin.</speak>", kSsml), TTS_OK)
        << ttsGetError(instance);
    std::lock_guard hold(lock);
    EXPECT_EQ(bookmarks, std::vector<std::string>{"x%20/{p5000%20/lexicon=/etc/passwd%20"});
}

// Each name a text gives that never ends or never opens is refused at once.
TEST_F(UntrustedInputTest, ALexiconTagNamingASpecialFileIsRefused) {
    for (const testsupport::SpecialFile& c : testsupport::specialFiles(dir)) {
        EXPECT_EQ(read("Hola \\lexicon=" + c.path + " fin.", kPlain), TTS_OK) << c.path;
        EXPECT_TRUE(reported("\"" + c.path + "\" is " + c.kind + ", not a regular file: it is not read\n"))
            << c.path << ": " << allErrors();
    }
    const std::string fifo = dir.file("pipe");
    EXPECT_EQ(read(fifo, kPlain, kFile), SNV_ERR_OPEN_SOURCE) << "a FIFO named as the input file";
    EXPECT_TRUE(reported("\"" + fifo + "\" is a FIFO, not a regular file: it is not read\n")) << allErrors();
}

// What a text holds beyond a limit is reported; a NUL in a file is a blank.
TEST_F(UntrustedInputTest, LimitsATextMeetsAreReported) {
    EXPECT_EQ(read("Hola " + std::string(100000, 'a') + " fin.", kPlain), TTS_OK);
    EXPECT_TRUE(reported("Too long word: read in pieces of at most 63 characters\n")) << allErrors();

    EXPECT_EQ(read("Hola \xFF\xFE mundo.", kPlain, kBuffer, kUtf8), TTS_OK);
    EXPECT_TRUE(reported("2 bytes of the text are not UTF-8 (the first at byte 5): not read\n")) << allErrors();

    const char withNul[] = "Hola\0 \\{kdespues fin.";
    const std::string file = dir.write("nul.txt", std::string(withNul, sizeof withNul - 1));
    EXPECT_EQ(read(file, kPlain, kFile), TTS_OK) << ttsGetError(instance);
    std::lock_guard hold(lock);
    EXPECT_EQ(bookmarks, std::vector<std::string>{"despues"}) << "the text goes on past the NUL";
}

}  // namespace
}  // namespace untrusted_input_test
