// A number chunk in its sentence and chunk window as LES hands it to the
// number readers, and the two records the tests read through: the one
// IniNumeri fills inside the module and the one procedure 9 of the bound
// module fills. Readings are compared as their blank-separated words.
#pragma once
#include <cctype>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "number_reading.h"
#include "numeric_tokens.h"
#include "sentence_builders.h"
#include "snv/engine_text.h"

namespace spanishtest {

using spanish::Classifier;

inline constexpr const char* kEuro = "€"_et;

// The words of a reading, parted by single blanks.
inline std::string words(const char* reading) {
    std::istringstream in(reading);
    std::string word, text;
    while (in >> word) text += (text.empty() ? "" : " ") + word;
    return text;
}

// The kind LES gives a neighbouring chunk of these tests: a letter with its
// dot is an initialism, a dot punctuation, a backslash begins a tag.
inline LesChunkKind kindOf(const char* text) {
    const auto c = static_cast<unsigned char>(text[0]);
    if (std::isdigit(c) || c == '-' || c == '+') return LesChunkKind::NUMERO;
    if (std::isalpha(c) && std::strcmp(text + 1, ".") == 0) return LesChunkKind::SIGLA;
    if (std::isalpha(c) || c >= 0xC0) return LesChunkKind::PAROLA;
    if (std::strcmp(text, ".") == 0) return LesChunkKind::PUNTEGGIATURA;
    if (c == '\\') return LesChunkKind::TAG;
    return LesChunkKind::SPECIALE;
}

inline std::vector<Chunk> chunks(const char* before, const char* number, const std::vector<const char*>& after) {
    std::vector<Chunk> list;
    if (before != nullptr) list.push_back({before, kindOf(before)});
    list.push_back({number, LesChunkKind::NUMERO});
    for (const char* text : after) list.push_back({text, kindOf(text)});
    return list;
}

// A number chunk in its window, after an optional chunk and before others,
// in a sentence whose number-reading record is ops.
class TokenSite {
public:
    TokenSite(LesNumberOpsType* ops, const char* before, const char* number, const std::vector<const char*>& after,
              const char* order = "dmy")
        : window_(chunks(before, number, after)), index_(before ? 1 : 0), order_(order) {
        sentence_.get()->numbers = ops;
    }

    // Slot 9 as LES calls it: the chunk text a copy, the buffer of LES's
    // size and holding an earlier reading.
    std::string read(int32_t readingKind) {
        std::vector<char> out(SNV_NUMBER_READING_SIZE);
        std::strcpy(out.data(), "stale");
        const std::string text = window_[index_].text;
        LesNumberOpsType* ops = sentence_.get()->numbers;
        EXPECT_EQ(ops->numberChunk(sentence_.get(), readingKind, static_cast<int32_t>(index_), order_, window_.get(),
                                   out.data(), text.c_str()),
                  out.data());
        EXPECT_LT(std::strlen(out.data()), SNV_NUMBER_READING_SIZE);
        return words(out.data());
    }

    // The token as a classifier leaves it, handed to it as ReadNumericToken
    // hands it over.
    NumberTokenType classify(Classifier classifier, int32_t readingKind, bool* taken) {
        NumberTokenType token{};
        SNVNumReaderInit(&token, window_[index_].text);
        token.readingKind = readingKind;
        *taken = classifier(context(), &token) != 0;
        return token;
    }

    spanish::TokenContext context() {
        return {sentence_.get(), static_cast<int32_t>(index_), order_, window_.get(), window_[index_].text};
    }
    ChunkWindow& window() { return window_; }
    LesSentenceType* sentence() { return sentence_.get(); }

private:
    ChunkWindow window_;
    size_t index_;
    const char* order_;
    LesSentence sentence_{{}};
};

// The Spanish record as IniNumeri fills it inside the module.
class InternalRecord : public testing::Test {
protected:
    InternalRecord() { IniNumeri(&ops); }
    LesNumberOpsType ops{};
};

// The record as the engine gets it from procedure 9 of the bound module.
class NumericTokens : public testing::Test {
protected:
    NumericTokens() {
        auto iniNumeri = module.procedure<SNVIniNumeriProcedure>(SNV_LANG_INI_NUMERI);
        EXPECT_NE(iniNumeri, nullptr);
        if (iniNumeri) {
            EXPECT_EQ(iniNumeri(&ops), SNV_OK);
        }
    }

    std::string read(const char* number, int32_t readingKind = NUMBER_READ_NONE,
                     const std::vector<const char*>& after = {}, const char* order = "dmy") {
        TokenSite site(&ops, nullptr, number, after, order);
        return site.read(readingKind);
    }

    BoundModule module{Descriptor::WithSubLanguage("castilian")};
    LesNumberOpsType ops{};
};

// ---- classifiers ------------------------------------------------------------------

}  // namespace spanishtest
