// Sentence records built in a test as the engine hands them to the module:
// a LES sentence of words with its end record, a FON sentence of one phrase
// over those words, and the module's FON channel opened into that sentence
// through the initialisation table.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "language_module.h"
#include "spanish_fixture.h"

namespace spanishtest::transcription {

// Accent and boundary classes the builders write.
constexpr uint8_t kAccentACC = 0;
constexpr uint8_t kAccentDEA = 3;
constexpr uint8_t kAccentFIN = 14;
constexpr uint8_t kBoundaryGCL = 3;
constexpr uint8_t kBoundaryFIN = 23;

struct WordSpec {
    std::string text;
    uint8_t accent = kAccentACC;
    uint8_t boundary = kBoundaryGCL;
};

// The words in order, then the end record: no text, class 1 INDEF, class 2 X,
// accent and boundary FIN.
class LesSentence {
public:
    explicit LesSentence(std::vector<WordSpec> words) : specs_(std::move(words))
    {
        int32_t offset = 0;
        for (size_t i = 0; i < specs_.size() && i + 1 < words_.size(); ++i) {
            LesWordType& word = words_[i];
            word.text = specs_[i].text.data();
            word.offset = offset;
            word.stress = -1;
            word.accent = specs_[i].accent;
            word.boundary = specs_[i].boundary;
            offset += static_cast<int32_t>(specs_[i].text.size()) + 1;
        }
        LesWordType& end = words_[std::min(specs_.size(), words_.size() - 1)];
        end = {};
        end.class1 = 9;
        end.class2 = 200;
        end.boundary = kBoundaryFIN;
        end.accent = kAccentFIN;
        sentence_.words = words_.data();
    }
    LesSentence(const LesSentence&) = delete;
    LesSentence& operator=(const LesSentence&) = delete;

    LesSentenceType* get() { return &sentence_; }
    LesWordType* words() { return words_.data(); }
    uint32_t wordCount() const { return static_cast<uint32_t>(std::min(specs_.size(), words_.size() - 1)); }

private:
    std::vector<WordSpec> specs_;
    std::vector<LesWordType> words_ = std::vector<LesWordType>(LES_SENTENCE_WORDS);
    LesSentenceType sentence_{};
};

// One phrase of kind 3 over every word of les, current; its phonemes carry
// codes (0-ended, as FON hands a phrase on).
class FonSentence {
public:
    explicit FonSentence(LesSentence& les, const std::vector<uint8_t>& codes = {}, SNVLogContext* log = nullptr)
    {
        size_t count = std::min(codes.size(), phonemes_.size() - 1);
        for (size_t i = 0; i < count; ++i) phonemes_[i].code = codes[i];
        FonPhraseType& phrase = phrases_[0];
        phrase.kind = 3;
        phrase.wordCount = les.wordCount();
        phrase.phonemeCount = static_cast<uint32_t>(count);
        phrase.pitchPercent = 100;
        sentence_.phonemes = phonemes_.data();
        sentence_.modality = 'D';
        sentence_.log = log;
        sentence_.phraseCount = 1;
        sentence_.wordCount = les.wordCount();
        sentence_.phrases = phrases_.data();
        sentence_.lesWords = les.words();
    }
    FonSentence(const FonSentence&) = delete;
    FonSentence& operator=(const FonSentence&) = delete;

    FonSentenceType* get() { return &sentence_; }

private:
    std::vector<FonPhonemeType> phonemes_ = std::vector<FonPhonemeType>(FON_SENTENCE_PHONEMES);
    std::vector<FonPhraseType> phrases_ = std::vector<FonPhraseType>(FON_SENTENCE_PHRASES);
    FonSentenceType sentence_{};
};

// The module's FON channel for a language descriptor, opened as the engine
// opens it (the sentence carrying the descriptor) and kept in the sentence
// until closed. The module and the descriptor must outlive it.
class SpanishFonChannel {
public:
    SpanishFonChannel(BoundModule& module, FonSentenceType& sentence, const Descriptor& language)
        : sentence_(sentence)
    {
        const SNVLanguageChannelTable* table = module.channels();
        if (table != nullptr) pair_ = table->modules[SNV_MODULE_FON];
        sentence_.language = language.get();
        if (sentence_.log == nullptr) sentence_.log = module.log();
        if (pair_.open != nullptr) result_ = pair_.open(&sentence_, &sentence_.languageChannel);
    }
    ~SpanishFonChannel()
    {
        if (pair_.close != nullptr) pair_.close(&sentence_, sentence_.languageChannel);
        sentence_.languageChannel = nullptr;
    }
    SpanishFonChannel(const SpanishFonChannel&) = delete;
    SpanishFonChannel& operator=(const SpanishFonChannel&) = delete;

    SNVResult openResult() const { return result_; }

private:
    FonSentenceType& sentence_;
    SNVLanguageChannelPair pair_{};
    SNVResult result_ = SNV_ERR_NO_PROCEDURE;
};

}  // namespace spanishtest::transcription
