// The stress lists as data: every everyday word of
// testdata/spanish/everyday_stress.txt, typed as a reader may type it, gets
// the accents its second column gives when the bound module's procedure 6
// stresses it among other words of a sentence.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "sentence_builders.h"
#include "snv/textconv.h"

namespace {

using spanishtest::BoundModule;
using spanishtest::Descriptor;
using spanishtest::LesSentence;
using spanishtest::LesWord;

std::string Latin1(const std::string& utf8) {
    std::vector<char> buffer(utf8.size() + 1);
    char* out = buffer.data();
    SNVDecodeText(utf8.c_str(), &out, static_cast<uint32_t>(utf8.size()), "UTF-8");
    return buffer.data();
}

struct EverydayWord {
    int line;
    std::string typed;     // Latin-1
    std::string stressed;  // Latin-1
};

std::vector<EverydayWord> ReadEverydayWords() {
    const char* testdata = std::getenv("STTS_TESTDATA");
    const std::string path = std::string(testdata ? testdata : "testdata") + "/spanish/everyday_stress.txt";
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::vector<EverydayWord> words;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string typed, stressed;
        EXPECT_TRUE(fields >> typed >> stressed) << path << ":" << number;
        words.push_back({number, Latin1(typed), Latin1(stressed)});
    }
    return words;
}

TEST(StressData, EverydayWordsGetTheirStressedVowels) {
    BoundModule module(Descriptor::WithSubLanguage("castilian"));
    ASSERT_EQ(module.loadResult(), SNV_OK);
    auto accenta = module.procedure<SNVSentenceProcedure>(SNV_LANG_ACCENTA);
    ASSERT_NE(accenta, nullptr);

    const std::vector<EverydayWord> words = ReadEverydayWords();
    ASSERT_GT(words.size(), 100u);
    // Sentences of as many words as LES hands on at most.
    for (size_t first = 0; first < words.size(); first += LES_SENTENCE_WORDS - 1) {
        const size_t count = std::min<size_t>(LES_SENTENCE_WORDS - 1, words.size() - first);
        std::vector<LesWord> lesWords;
        for (size_t i = 0; i < count; ++i) lesWords.push_back({.text = words[first + i].typed.c_str()});
        LesSentence sentence(lesWords);
        ASSERT_EQ(accenta(sentence.get()), SNV_OK);
        for (size_t i = 0; i < count; ++i) {
            const EverydayWord& word = words[first + i];
            EXPECT_EQ(sentence.text(i), word.stressed) << "line " << word.line << ": " << word.typed;
        }
    }
}

}  // namespace
