// What one reading leaves in an instance for the next: fixvox reads a plain
// text, then a text whose tags choose how CAT joins its units, then the plain
// text again, all through the C interface on one instance. The second plain
// reading must speak exactly the samples of the first: a text's algorithm
// tag ends with its text, or every later reading is rebuilt period by period
// to its phonemes' durations (seconds of speech and of work for a text that
// lasts two).
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include "snv/audio_block.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace later_readings_test {
namespace {

// A text as the pipeline takes it: from TOP as text, or from a later module
// as that module's input file.
struct Text {
    const char* firstModule;
    std::string input;
};

// The stage texts that showed the fault, without the fuzz target's first
// byte (the module they are read from).
std::string stageText(const char* name) {
    std::ifstream in(std::string(CAT_TEST_DATA) + "/crashes/stage_text/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.empty() ? bytes : bytes.substr(1);
}

// "Hola, buenos días." in the engine's Latin-1.
const char* const kHola =
    "Hola, buenos d\xED"
    "as.";

// The phonemes of "la sola" with an o of 20 seconds, which a copied unit
// ignores and a rebuilt one speaks.
const char* const kLongVowel =
    "l\t60\t110\t13107\tD P\n"
    "a\t80\t105\t13107\tD F\n"
    "s\t70\t100\t13107\tD P\n"
    "`o\t20000\t110\t13107\tD Y\n"
    "l\t60\t105\t13107\tD P\n"
    "a\t90\t95\t13107\tD F\n"
    "#\t200\t95\t13107\tD P\n";

int32_t TTSAPI collect(uint32_t event, uintptr_t param, intptr_t user) {
    if (event != TTSEVT_DATA || !param) return 0;
    const auto* block = reinterpret_cast<const AcuBlockType*>(param);
    auto* samples = reinterpret_cast<std::vector<uint8_t>*>(user);
    samples->insert(samples->end(), block->samples, block->samples + block->bytes);
    return 0;
}

class LaterReadingsTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string source = dir.write("voices.ses", std::string("DataPath = ") + CAT_TEST_VOICES +
                                                               "\nLibraryPath = " + testsupport::libDir() + "\n");
        ASSERT_EQ(ttsNewSession(&session, source.c_str()), TTS_OK);
    }
    void TearDown() override {
        closeInstance();
        if (session) {
            EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
        }
    }

    // A fresh instance of the session reading with fixvox, its samples
    // collected.
    void openInstance() {
        ASSERT_EQ(ttsNewInstance(&instance, session, nullptr), TTS_OK) << ttsGetError(session);
        ASSERT_EQ(ttsNewVoice(&voice, instance, "fixvox", 16000, "l"), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(ttsActivateVoice(voice), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(ttsSetAudio(instance, "", "", "l", 0), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&collect), reinterpret_cast<intptr_t>(&samples),
                                      TTS_CALLBACK_FUNCTION),
                  TTS_OK);
    }
    void closeInstance() {
        if (voice) {
            EXPECT_EQ(ttsDeleteVoice(voice), TTS_OK);
        }
        if (instance) {
            EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
        }
        voice = instance = nullptr;
    }

    // The samples of one blocking reading of the text.
    std::vector<uint8_t> read(const Text& text) {
        samples.clear();
        const bool fromTop = std::string(text.firstModule) == "TOP";
        if (!fromTop) {
            const std::string file = dir.write("input.stage", text.input);
            EXPECT_EQ(ttsSetModularStructure(instance, text.firstModule, "ACU", file.c_str()), TTS_OK)
                << ttsGetError(instance);
        }
        ttsRead(instance, fromTop ? text.input.c_str() : " ", TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT,
                TTS_PROCESSING_BLOCKING);
        if (!fromTop) {
            EXPECT_EQ(ttsSetModularStructure(instance, "TOP", "ACU", nullptr), TTS_OK);
        }
        return std::move(samples);
    }

    testsupport::TempDir dir;
    ttsHandleType session = nullptr;
    ttsHandleType instance = nullptr;
    ttsHandleType voice = nullptr;
    std::vector<uint8_t> samples;
};

double milliseconds(const std::vector<uint8_t>& samples) { return samples.size() / 32.0; }  // 16 kHz, 16 bits

TEST_F(LaterReadingsTest, AnAlgorithmTagEndsWithItsText) {
    const struct Case {
        const char* name;
        Text tagged;
        Text plain;
    } cases[] = {
        {"the stage texts that showed it: FON words with \\Cs, then CAT phonemes",
         {"FON", stageText("slow-later-readings-1-fon-text")},
         {"CAT", stageText("slow-later-readings-2-cat-text")}},
        {"\\Cs on a CAT phoneme",
         {"CAT", std::string("#\t100\t100\t13107\tD P\t\\Cs\n") + kLongVowel},
         {"CAT", kLongVowel}},
        {"\\Cs in a plain text", {"TOP", std::string("\\Cs ") + kHola}, {"TOP", kHola}},
        {"\\Cq in a plain text", {"TOP", std::string("\\Cq ") + kHola}, {"TOP", kHola}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openInstance();
        const std::vector<uint8_t> before = read(c.plain);
        ASSERT_GT(before.size(), 0u) << ttsGetError(instance);
        EXPECT_FALSE(read(c.tagged) == before) << "the tag changes how its own text is spoken";
        const std::vector<uint8_t> after = read(c.plain);
        EXPECT_EQ(milliseconds(after), milliseconds(before));
        EXPECT_TRUE(after == before) << "the same length, other samples";
        closeInstance();
    }
}

}  // namespace
}  // namespace later_readings_test
