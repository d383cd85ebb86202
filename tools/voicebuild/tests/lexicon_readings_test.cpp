// The Spanish lexicons that Pablo names and the numbers he reads, heard
// through the engine as an application hears them: the words of the
// word-transcription events for tables of sentences (lexicon_readings.txt,
// number_readings.txt), with no message from the engine.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "pablo_session.h"
#include "snv/textconv.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace {

// What an application heard while a text was read.
struct Heard {
    std::string words;  // the words of the transcription events, separated by blanks
    std::vector<int16_t> samples;
    std::string messages;  // the texts of the error events
};

int32_t TTSAPI listen(uint32_t event, uintptr_t param, intptr_t user) {
    auto& heard = *reinterpret_cast<Heard*>(user);
    if (!param) return 0;
    if (event == TTSEVT_WORDTRANSCRIPTION) {
        const std::string text = reinterpret_cast<const char*>(param);
        heard.words += (heard.words.empty() ? "" : " ") + text.substr(0, text.find('='));
    } else if (event == TTSEVT_ERROR) {
        // Where a period that the waveform step rebuilds has no zero crossing
        // to end its straight copy at, it traces that at this level and ends
        // the period with a warning of no text: that says nothing about the
        // reading.
        const std::string text = reinterpret_cast<const char*>(param);
        if (text.rfind("Left BSA border undetected", 0) != 0 && text.find_first_not_of('\n') != std::string::npos)
            heard.messages += text;
    } else if (event == TTSEVT_DATA) {
        const auto* block = reinterpret_cast<const ttsAudioBlock*>(param);
        const auto* first = reinterpret_cast<const int16_t*>(block->samples);
        heard.samples.insert(heard.samples.end(), first, first + block->bytes / 2);
    }
    return 0;
}

// An engine text in lower case, with the vowels' accents left out: the
// engine writes an accent on every stressed vowel, which is not what these
// tests compare.
std::string plainWords(const std::string& text) {
    static const std::string kAccented = "\xE1\xE0\xE9\xE8\xED\xEC\xF3\xF2\xFA\xF9\xFD";
    static const std::string kPlain = "aaeeiioouuy";
    std::string plain;
    for (char c : text) {
        const size_t at = kAccented.find(c);
        plain += at == std::string::npos ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : kPlain[at];
    }
    return plain;
}

std::string engineText(const std::string& utf8) {
    std::vector<char> buffer(utf8.size() + 1);
    char* out = buffer.data();
    EXPECT_EQ(SNVDecodeText(utf8.c_str(), &out, static_cast<uint32_t>(utf8.size()), "UTF-8"), SNV_OK);
    return buffer.data();
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

struct Row {
    int line;
    std::string text;   // UTF-8
    std::string words;  // plain engine text
};

std::vector<Row> readingRows(const char* table) {
    std::ifstream in(table);
    std::vector<Row> rows;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const size_t bar = line.find('|');
        EXPECT_NE(bar, std::string::npos) << "line " << number << ": " << line;
        if (bar != std::string::npos)
            rows.push_back(
                {number, trimmed(line.substr(0, bar)), plainWords(engineText(trimmed(line.substr(bar + 1))))});
    }
    return rows;
}

// Pablo in a session that reports the engine's messages of every level.
class PabloReadsTest : public voicetest::PabloSessionTest {
protected:
    void SetUp() override { openPablo(listen, reinterpret_cast<intptr_t>(&heard_)); }

    // A blocking read returns once every event of the text has arrived.
    Heard read(const std::string& text) {
        heard_ = {};
        EXPECT_EQ(ttsRead(instance_, text.c_str(), TTS_INPUT_BUFFER, TTS_CODING_UTF8, TTS_READING_DEFAULT,
                          TTS_PROCESSING_BLOCKING),
                  TTS_OK)
            << text;
        return heard_;
    }

    // Every row of a table reads as a Spanish speaker reads it.
    void readTable(const char* table) {
        const std::vector<Row> rows = readingRows(table);
        ASSERT_FALSE(rows.empty()) << table;
        for (const Row& row : rows) {
            const Heard heard = read(row.text);
            EXPECT_EQ(plainWords(heard.words), row.words) << table << " line " << row.line << ": " << row.text;
            EXPECT_EQ(heard.messages, "") << table << " line " << row.line << ": " << row.text;
        }
    }

    // Each text reads as its written-out twin, pauses included.
    template <size_t N>
    void expectSameSpeech(const char* const (&pairs)[N][2]) {
        for (size_t i = 0; i < N; ++i) {
            const Heard abbreviated = read(pairs[i][0]);
            const Heard written = read(pairs[i][1]);
            EXPECT_FALSE(abbreviated.samples.empty()) << pairs[i][0];
            EXPECT_TRUE(abbreviated.samples == written.samples) << pairs[i][0] << " reads as " << pairs[i][1];
        }
    }

    Heard heard_;  // what the callback hears, until the instance is deleted
};

TEST_F(PabloReadsTest, EveryRowOfTheTableReadsAsASpanishSpeakerReadsIt) { readTable(LEXICON_READINGS); }

// "etc." that closes a sentence closes it with its dot, pause included; within
// a sentence it is a word like any other.
TEST_F(PabloReadsTest, AnAbbreviationBeforeACapitalEndsItsSentence) {
    const char* const kSame[][2] = {
        {"Compr\xC3\xA9 pan, etc. Luego volv\xC3\xAD.", "Compr\xC3\xA9 pan, etc\xC3\xA9tera. Luego volv\xC3\xAD."},
        {"Compr\xC3\xA9 pan, etc. y volv\xC3\xAD.", "Compr\xC3\xA9 pan, etc\xC3\xA9tera y volv\xC3\xAD."},
    };
    expectSameSpeech(kSame);
}

TEST_F(PabloReadsTest, EveryRowOfTheNumberTableReadsAsASpanishSpeakerReadsIt) { readTable(NUMBER_READINGS); }

// A unit's dot that closes a sentence closes it, pause included; within a
// sentence it is passed over. The symbol reads as its name written out:
// a letter with its dot ("m.") as well as a symbol and a dot ("kg", ".").
TEST_F(PabloReadsTest, AUnitBeforeACapitalEndsItsSentence) {
    const char* const kSame[][2] = {
        {"Pesa 3 kg. Luego sube.", "Pesa 3 kilos. Luego sube."},
        {"Mide 2 m. Luego baja.", "Mide 2 metros. Luego baja."},
        {"Pesa 3 kg. y sube.", "Pesa 3 kilos y sube."},
        {"Mide 2 m. y baja.", "Mide 2 metros y baja."},
    };
    expectSameSpeech(kSame);
}

}  // namespace
