// Whole SSML documents as applications write them (the examples of the W3C
// SSML 1.0 and 1.1 recommendations in Spanish, and documents that nest
// paragraphs, sentences, voices and prosody with a language tag on each),
// read through the C interface by the whole pipeline on each test voice:
// each reads without an error, speaks for a plausible time and says its
// words. The documents lie in testdata/ssml_documents; the last line of each
// names the words it says, "%AUDIO%" stands for the folder of its audio.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "core/stage/channel_records.h"
#include "stts.h"
#include "test_voices_session.h"
#include "testsupport/tempdir.h"
#include "testsupport/wave.h"

namespace ssml_documents_test {
namespace {

struct Heard {
    std::vector<std::string> words;  // of TTSEVT_WORDTRANSCRIPTION, before its '='
    std::vector<std::string> errors;
    size_t dataBytes = 0;
};

int32_t TTSAPI hear(uint32_t event, uintptr_t param, intptr_t user) {
    auto* heard = reinterpret_cast<Heard*>(user);
    const std::string text = param && event != TTSEVT_DATA ? reinterpret_cast<const char*>(param) : "";
    if (event == TTSEVT_WORDTRANSCRIPTION) heard->words.push_back(text.substr(0, text.rfind('=')));
    else if (event == TTSEVT_ERROR) heard->errors.push_back(text);
    else if (event == TTSEVT_DATA && param) heard->dataBytes += reinterpret_cast<const AcuBlockType*>(param)->bytes;
    return 0;
}

// A word without case and without the accents that the word events put on
// stressed vowels, whether it is written in UTF-8 or in Latin-1.
std::string folded(const std::string& word) {
    static const std::string kAccented = "\xE1\xE9\xED\xF3\xFA\xFC\xFD\xC1\xC9\xCD\xD3\xDA\xDC\xF1\xD1";
    static const std::string kPlain = "aeiouuyaeiouunn";
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        auto c = static_cast<unsigned char>(word[i]);
        if (c == 0xC3 && i + 1 < word.size()) c = static_cast<unsigned char>(word[++i]) + 0x40;
        const size_t at = kAccented.find(static_cast<char>(c));
        out += at != std::string::npos ? kPlain[at] : static_cast<char>(std::tolower(c));
    }
    return out;
}

struct Document {
    std::string name;
    std::string text;
    std::vector<std::string> words;  // folded
};

// The documents, with their audio in audioFolder.
std::vector<Document> documents(const std::string& audioFolder) {
    const char* testdata = std::getenv("STTS_TESTDATA");
    const std::filesystem::path folder = std::filesystem::path(testdata ? testdata : "testdata") / "ssml_documents";
    std::vector<Document> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ssml") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t at; (at = text.find("%AUDIO%")) != std::string::npos;) text.replace(at, 7, audioFolder);
        Document d{entry.path().stem().string(), text, {}};
        const size_t words = text.rfind("<!-- words:");
        std::istringstream list(text.substr(words + 11, text.rfind("-->") - words - 11));
        for (std::string word; list >> word;) d.words.push_back(folded(word));
        found.push_back(std::move(d));
    }
    return found;
}

// The expected words, in their order, among the words spoken (which may
// hold more: numbers read as words, letters spelt).
bool saysInOrder(const std::vector<std::string>& spoken, const std::vector<std::string>& expected) {
    size_t next = 0;
    for (const std::string& word : spoken) {
        if (next < expected.size() && folded(word) == expected[next]) ++next;
    }
    return next == expected.size();
}

std::string joined(const std::vector<std::string>& words) {
    std::string all;
    for (const std::string& w : words) all += w + " ";
    return all;
}

class SsmlDocumentsTest : public api_test::VoicesSessionFixture<testing::TestWithParam<const char*>> {
protected:
    void SetUp() override {
        VoicesSessionFixture::SetUp();
        openInstance();
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&hear), reinterpret_cast<intptr_t>(&heard),
                                      TTS_CALLBACK_FUNCTION),
                  TTS_OK);
        // The clips: a tone the mixer plays, a text no mixer plays; the
        // others named are missing.
        dir.write("beep.wav", testsupport::waveBytes(kRate, 1, testsupport::tone(880, kRate, kRate / 4)));
        dir.write("music.wav", testsupport::waveBytes(kRate, 1, testsupport::tone(440, kRate, kRate / 2)));
        dir.write("prompt.au", "not audio\n");
    }

    static constexpr uint32_t kRate = 16000;
    Heard heard;
};

TEST_P(SsmlDocumentsTest, EveryDocumentReadsWithItsWords) {
    const std::vector<Document> all = documents(dir.path());
    ASSERT_FALSE(all.empty());
    for (const Document& d : all) {
        heard = Heard{};
        ttsHandleType voice = nullptr;
        ASSERT_EQ(ttsNewVoice(&voice, instance, GetParam(), kRate, "l"), TTS_OK) << ttsGetError(instance);
        EXPECT_EQ(ttsRead(instance, d.text.c_str(), TTS_INPUT_BUFFER, TTS_CODING_UTF8, TTS_READING_SSML,
                          TTS_PROCESSING_BLOCKING),
                  TTS_OK)
            << d.name << ": " << ttsGetError(instance);
        EXPECT_TRUE(heard.errors.empty()) << d.name << ": " << heard.errors.front();
        EXPECT_TRUE(saysInOrder(heard.words, d.words))
            << d.name << ": said \"" << joined(heard.words) << "\", not \"" << joined(d.words) << "\"";
        // At least a tenth of a second a word, at most 3 seconds a word.
        const double seconds = static_cast<double>(heard.dataBytes) / (2 * kRate);
        EXPECT_GE(seconds, 0.1 * static_cast<double>(d.words.size())) << d.name;
        EXPECT_LE(seconds, 3.0 * static_cast<double>(d.words.size())) << d.name;
        EXPECT_EQ(ttsDeleteVoice(voice), TTS_OK);
    }
}

// The main test voice, and a castilian and a Mexican voice.
INSTANTIATE_TEST_SUITE_P(Voices, SsmlDocumentsTest, testing::Values("fixvox", "Lucia", "Jorge"),
                         [](const testing::TestParamInfo<const char*>& voice) { return std::string(voice.param); });

}  // namespace
}  // namespace ssml_documents_test
