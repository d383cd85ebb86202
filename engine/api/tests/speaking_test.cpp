// Texts read aloud through the C interface by the whole pipeline and the test
// voices: every voice the catalogue lists opens and speaks in every form it
// is listed in, each dialect voice transcribes in its dialect, a file's
// UTF-16 is read in either byte order with or without a mark, the reading
// mode of an instance's source is the one a read takes by default, and an
// http address is fetched and read as a file.
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "core/stage/channel_records.h"
#include "stts.h"
#include "test_voices_session.h"
#include "testsupport/http_server.h"
#include "testsupport/tempdir.h"
#include "testsupport/watchdog.h"

namespace speaking_test {
namespace {

// What the application's function saw.
struct Heard {
    std::vector<std::string> texts;           // TTSEVT_TEXT
    std::vector<std::string> transcriptions;  // TTSEVT_WORDTRANSCRIPTION
    std::vector<std::string> errors;
    size_t dataBytes = 0;
};

int32_t TTSAPI hear(uint32_t event, uintptr_t param, intptr_t user) {
    auto* heard = reinterpret_cast<Heard*>(user);
    const auto text = [param] { return std::string(reinterpret_cast<const char*>(param)); };
    switch (event) {
        case TTSEVT_TEXT: heard->texts.push_back(text()); break;
        case TTSEVT_WORDTRANSCRIPTION: heard->transcriptions.push_back(text()); break;
        case TTSEVT_ERROR: heard->errors.push_back(text()); break;
        case TTSEVT_DATA:
            if (param) heard->dataBytes += reinterpret_cast<const AcuBlockType*>(param)->bytes;
            break;
        default: break;
    }
    return 0;
}

// The texts of a query's answer, cut at ';'.
std::vector<std::string> fields(const std::string& answer) {
    std::vector<std::string> out;
    std::istringstream in(answer);
    for (std::string field; std::getline(in, field, ';');) out.push_back(field);
    return out;
}

class SpeakingTest : public api_test::VoicesSessionTest {
protected:
    // An instance that reads the source given (none by default), heard.
    void openInstance(const char* source = nullptr) {
        ASSERT_NO_FATAL_FAILURE(api_test::VoicesSessionTest::openInstance(source));
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&hear), reinterpret_cast<intptr_t>(&heard),
                                      TTS_CALLBACK_FUNCTION),
                  TTS_OK);
    }
    // Opens the voice and reads the text (a file name when file is set) with
    // the reading mode and coding given, in a blocking read.
    void speak(const char* voice, uint32_t rate, const char* coding, const std::string& text, bool file = false,
               uint32_t textCoding = TTS_CODING_ANSI, uint32_t readingMode = TTS_READING_DEFAULT) {
        heard = Heard{};
        ttsHandleType handle = nullptr;
        ASSERT_EQ(ttsNewVoice(&handle, instance, voice, rate, coding), TTS_OK) << ttsGetError(instance);
        EXPECT_EQ(ttsRead(instance, text.c_str(), file ? TTS_INPUT_FILE : TTS_INPUT_BUFFER, textCoding, readingMode,
                          TTS_PROCESSING_BLOCKING),
                  TTS_OK)
            << voice << " " << rate << coding << ": " << ttsGetError(instance);
        EXPECT_EQ(ttsDeleteVoice(handle), TTS_OK);
    }

    Heard heard;
};

TEST_F(SpeakingTest, EveryVoiceTheCatalogueListsSpeaksInEveryFormItIsListedIn) {
    openInstance();
    char answer[4096] = "";
    ASSERT_GT(ttsQuery(session, "Speaker,FrequencyAndCoding", "", answer, sizeof answer, 0), 0);
    const std::vector<std::string> listed = fields(answer);
    ASSERT_EQ(listed.size() % 2, 0u) << answer;
    std::vector<std::string> voices;
    for (size_t n = 0; n < listed.size(); n += 2) {
        voices.push_back(listed[n]);
        std::istringstream forms(listed[n + 1]);
        for (std::string form; std::getline(forms, form, ',');) {
            const size_t dot = form.find('.');
            ASSERT_NE(dot, std::string::npos) << listed[n] << " " << form;
            const auto rate = static_cast<uint32_t>(std::stoul(form.substr(0, dot)));
            speak(listed[n].c_str(), rate, form.substr(dot + 1).c_str(), "Hola.");
            EXPECT_GT(heard.dataBytes, 0u) << listed[n] << " " << form;
            EXPECT_TRUE(heard.errors.empty()) << listed[n] << " " << form << ": " << heard.errors.front();
        }
    }
    for (const char* voice : {"fixvox", "Lucia", "Jorge"})
        EXPECT_NE(std::find(voices.begin(), voices.end(), voice), voices.end()) << voice << " in " << answer;
}

// "calle": the "ll" between vowels is "Gl" in castilian and "J" in Mexican.
TEST_F(SpeakingTest, EachDialectVoiceTranscribesInItsDialect) {
    struct Case {
        const char* voice;
        const char* phoneme;
        const char* notThere;
    } cases[] = {{"Lucia", "Gl", "J"}, {"Jorge", "J", "Gl"}};
    openInstance();
    for (const Case& c : cases) {
        speak(c.voice, 16000, "l", "calle");
        ASSERT_EQ(heard.transcriptions.size(), 1u) << c.voice;
        const std::string& transcription = heard.transcriptions.front();
        std::istringstream in(transcription.substr(transcription.find('=') + 1));
        std::vector<std::string> names;
        for (std::string name; in >> name;) names.push_back(name);
        EXPECT_NE(std::find(names.begin(), names.end(), c.phoneme), names.end()) << c.voice << ": " << transcription;
        EXPECT_EQ(std::find(names.begin(), names.end(), c.notThere), names.end()) << c.voice << ": " << transcription;
        EXPECT_GT(heard.dataBytes, 0u) << c.voice;
    }
}

// A text in UTF-16 of the byte order given, with or without a mark.
std::string utf16(const std::u16string& text, bool bigEndian, bool marked) {
    std::string bytes;
    for (char16_t unit : (marked ? u"\uFEFF" : u"") + text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST_F(SpeakingTest, AUtf16FileIsReadInEitherByteOrderWithOrWithoutAMark) {
    struct Case {
        const char* why;
        bool bigEndian, marked;
        uint32_t coding;
    } cases[] = {
        {"big-endian with a mark, coding detected", true, true, TTS_CODING_DETECT},
        {"big-endian with a mark, over the coding given", true, true, TTS_CODING_ANSI},
        {"big-endian without a mark", true, false, TTS_CODING_DETECT},
        {"little-endian without a mark", false, false, TTS_CODING_DETECT},
        {"little-endian without a mark, over the coding given", false, false, TTS_CODING_UTF16},
        {"little-endian with a mark", false, true, TTS_CODING_DETECT},
    };
    openInstance();
    for (const Case& c : cases) {
        const std::string path = dir.write("text.txt", utf16(u"Hola y adi\u00F3s.", c.bigEndian, c.marked));
        speak("fixvox", 16000, "l", path, true, c.coding);
        ASSERT_EQ(heard.texts.size(), 1u) << c.why;
        EXPECT_NE(heard.texts.front().find("Hola y adi\xF3s."), std::string::npos) << c.why << ": " << heard.texts[0];
        EXPECT_GT(heard.dataBytes, 0u) << c.why;
    }
}

// The reading mode an instance's source sets is the one that a read which
// passes the default takes: markup is read as a document, not as its tags.
TEST_F(SpeakingTest, TheReadingModeOfAnInstancesSourceIsTheDefaultOfItsReads) {
    const std::string ssml =
        "<?xml version=\"1.0\"?><speak version=\"1.0\" xml:lang=\"es\">Hola <break/> mundo.</speak>";
    struct Case {
        const char* readingMode;
        std::string text;
        const char* read;  // in the converted text
        const char* notRead;
    } cases[] = {
        {"ssml", ssml, "Hola", "speak"},
        {"autodetect", ssml, "Hola", "speak"},
        {"autodetect", "Hola <mundo.", "<mundo", nullptr},
        {"multiline", ssml, "<speak", nullptr},
    };
    for (const Case& c : cases) {
        const std::string source = dir.write("reader.ses", std::string("ReadingMode = ") + c.readingMode + "\n");
        openInstance(source.c_str());
        char mode[512] = "";
        ASSERT_EQ(ttsGetInstanceParam(instance, "ReadingMode", mode), TTS_OK);
        speak("fixvox", 16000, "l", c.text);
        ASSERT_EQ(heard.texts.size(), 1u) << c.readingMode << " " << mode;
        const std::string& text = heard.texts.front();
        EXPECT_NE(text.find(c.read), std::string::npos) << c.readingMode << ": " << text;
        if (c.notRead) {
            EXPECT_EQ(text.find(c.notRead), std::string::npos) << c.readingMode << ": " << text;
        }
        EXPECT_TRUE(heard.errors.empty()) << c.readingMode << ": " << heard.errors.front();
        ASSERT_EQ(ttsDeleteInstance(instance), TTS_OK);
        instance = nullptr;
    }
}

// A word written in the SAMPA-style notation is spoken as written there: its
// phonemes reach FON's output, the other words are transcribed, and each
// word, the SAMPA one as it is spelt, raises its event.
TEST_F(SpeakingTest, AWordInTheSampaNotationIsSpokenAsWritten) {
    openInstance();
    const std::string tap = dir.file("fon.txt");
    ASSERT_EQ(ttsSetOutput(instance, "FON", nullptr, tap.c_str()), TTS_OK) << ttsGetError(instance);
    speak("fixvox", 16000, "l", "Hola \\SAMPA=ka|\"sa\\ mundo.");
    EXPECT_EQ(ttsSetOutput(instance, "FON", nullptr, nullptr), TTS_OK);  // closes the tap's file
    std::istringstream lines(dir.read("fon.txt"));                       // a phoneme a line, its name first
    std::string phonemes;
    for (std::string line; std::getline(lines, line);) phonemes += line.substr(0, line.find('\t')) + " ";
    EXPECT_NE(phonemes.find("`o l a k a s `a m `u n"), std::string::npos) << phonemes;
    ASSERT_EQ(heard.transcriptions.size(), 3u);
    EXPECT_EQ(heard.transcriptions[0].substr(0, 5), "h\xF3la=");
    EXPECT_EQ(heard.transcriptions[1], "ka|\"sa=k a s `a");
    EXPECT_EQ(heard.transcriptions[2].substr(0, 6), "m\xFAndo=");
    EXPECT_TRUE(heard.errors.empty());
    EXPECT_GT(heard.dataBytes, 0u);
}

}  // namespace

// The session's LibraryPath is where the URL plug-in is bound from.
TEST_F(SpeakingTest, AnHttpAddressIsFetchedAndSpoken) {
    testsupport::HttpServer server(testsupport::HttpServer::Answer::kOk, "Hola y adi\xF3s.\n");
    ASSERT_TRUE(server.listening());
    testsupport::Watchdog watchdog("reading an http address");
    openInstance();
    speak("fixvox", 16000, "l", server.url("hola.txt"), true, TTS_CODING_ANSI);
    ASSERT_EQ(heard.texts.size(), 1u);
    EXPECT_NE(heard.texts.front().find("Hola y adi\xF3s."), std::string::npos) << heard.texts[0];
    EXPECT_GT(heard.dataBytes, 0u);
    EXPECT_TRUE(heard.errors.empty()) << heard.errors.front();
    EXPECT_EQ(server.requests().size(), 1u);
}
}  // namespace speaking_test
