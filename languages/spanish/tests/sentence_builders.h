// Records that the engine hands to the module's procedures, built in memory
// as LES and FON build them: a LES sentence of words with its end record, a
// FON sentence with one phrase (over the words of a LES sentence, or of
// phoneme codes alone), and the module's FON channel opened as the engine
// opens it at a voice switch. Every array has exactly the engine's size, so
// that a procedure reading past it shows under AddressSanitizer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "language_module.h"
#include "spanish_fixture.h"
#include "word_classes.h"

namespace spanishtest {

// One word as a test writes it; the defaults are what LES leaves in a word
// it could not class further.
struct LesWord {
    const char* text;  // Latin-1
    uint8_t class1 = spanish::kPosSost;
    uint8_t class2 = spanish::kClassX;
    uint8_t class3 = spanish::kGenderIndef;
    uint8_t boundary = spanish::kBoundaryUnset;
    uint8_t accent = spanish::kAccentUnset;
    int16_t stress = -1;
};

// The words of one LES step followed by the end record (when the words leave
// room for it); count is the number of words. A word's offset is where it
// starts in a text of the words joined by blanks.
class LesSentence {
public:
    explicit LesSentence(const std::vector<LesWord>& words)
        : wordCount_(static_cast<uint32_t>(std::min(words.size(), static_cast<size_t>(LES_SENTENCE_WORDS)))) {
        sentence_.words = words_.get();
        sentence_.count = static_cast<uint16_t>(words.size());
        int32_t offset = 0;
        for (uint32_t i = 0; i < wordCount_; ++i) {
            set(i, words[i], offset);
            offset += static_cast<int32_t>(std::strlen(words[i].text)) + 1;
        }
        if (wordCount_ < static_cast<uint32_t>(LES_SENTENCE_WORDS)) words_[wordCount_] = kEndRecord;
    }
    LesSentence(const LesSentence&) = delete;
    LesSentence& operator=(const LesSentence&) = delete;

    LesSentenceType* get() { return &sentence_; }
    LesWordType& word(size_t i) { return words_[i]; }
    // The text of word i as it is now (empty for the end record).
    std::string text(size_t i) const { return words_[i].text != nullptr ? words_[i].text : ""; }
    // The word records written (all of them when no end record fits).
    uint32_t wordCount() const { return wordCount_; }

    // The record the LES stage ends every step with: no text, class 1 INDEF,
    // class 2 X, boundary and accent FIN.
    static constexpr LesWordType kEndRecord = {
        nullptr, nullptr, 0, 0, spanish::kGenderIndef, spanish::kClassX, 0, spanish::kBoundaryFin, spanish::kAccentFin};

private:
    void set(size_t i, const LesWord& w, int32_t offset) {
        // Each text in a buffer of its own size: the procedures write into
        // the texts in place and must not grow them.
        texts_.push_back(std::make_unique<char[]>(std::strlen(w.text) + 1));
        std::strcpy(texts_.back().get(), w.text);
        words_[i] = {nullptr,  texts_.back().get(), offset,  w.stress, w.class1, w.class2,
                     w.class3, w.boundary,          w.accent};
    }

    std::unique_ptr<LesWordType[]> words_ = std::make_unique<LesWordType[]>(LES_SENTENCE_WORDS);
    std::vector<std::unique_ptr<char[]>> texts_;
    uint32_t wordCount_;
    LesSentenceType sentence_{};
};

// One chunk of LES's chunk window as a test writes it.
struct Chunk {
    const char* text;  // Latin-1
    LesChunkKind kind = LesChunkKind::NUMERO;
};

// LES's chunk window: the given chunks, then FINE records up to the window's
// 15 records (and at least one), as LES ends every window.
class ChunkWindow {
public:
    static constexpr size_t kRecords = 15;

    explicit ChunkWindow(const std::vector<Chunk>& chunks)
        : size_(std::max(kRecords, chunks.size() + 1)), records_(std::make_unique<LesChunkType[]>(size_)) {
        for (size_t i = 0; i < size_; ++i) {
            const Chunk chunk = i < chunks.size() ? chunks[i] : Chunk{"", LesChunkKind::FINE};
            std::strncpy(records_[i].text, chunk.text, LES_CHUNK_TEXT_SIZE - 1);
            records_[i].kind = chunk.kind;
            records_[i].offset = static_cast<uint32_t>(i);
        }
    }
    ChunkWindow(const ChunkWindow&) = delete;
    ChunkWindow& operator=(const ChunkWindow&) = delete;

    LesChunkType* get() { return records_.get(); }
    LesChunkType& operator[](size_t i) { return records_[i]; }
    size_t size() const { return size_; }

private:
    size_t size_;
    std::unique_ptr<LesChunkType[]> records_;
};

// A FON sentence of one phrase of the final kind, the current one, whose
// phonemes carry the given codes (ended by code 0 when they leave room for
// it). Built over a LES sentence, the phrase holds all its words.
class FonSentence {
public:
    explicit FonSentence(const std::vector<uint8_t>& codes = {}) {
        record_.phonemes = phonemes_.get();
        record_.units = units_.get();
        record_.phrases = phrases_.get();
        record_.words = words_.get();
        record_.syllableEnds = syllableEnds_.get();
        record_.kind = kSentenceKind;
        record_.phraseCount = 1;
        record_.currentPhrase = 0;
        record_.modality = 'D';
        setCodes(codes);
        phrases_[0].kind = kFinalPhrase;
        phrases_[0].pitchPercent = 100;
    }
    FonSentence(LesSentence& les, const std::vector<uint8_t>& codes = {}) : FonSentence(codes) {
        record_.lesWords = les.get()->words;
        record_.wordCount = les.wordCount();
        phrases_[0].wordCount = les.wordCount();
    }
    FonSentence(const FonSentence&) = delete;
    FonSentence& operator=(const FonSentence&) = delete;

    // Replaces the phrase's phonemes; the count says how many the phrase has.
    void setCodes(const std::vector<uint8_t>& codes) {
        size_t n = std::min(codes.size(), static_cast<size_t>(FON_SENTENCE_PHONEMES));
        for (size_t i = 0; i < static_cast<size_t>(FON_SENTENCE_PHONEMES); ++i) {
            phonemes_[i] = {};
            if (i < n) phonemes_[i].code = codes[i];
        }
        phrases_[0].phonemeCount = static_cast<uint32_t>(n);
    }

    FonSentenceType* get() { return &record_; }
    FonPhraseType& phrase() { return phrases_[0]; }

    static constexpr uint8_t kFinalPhrase = 3;
    static constexpr int32_t kSentenceKind = 7;  // a question ended by '?'

private:
    std::unique_ptr<FonPhonemeType[]> phonemes_ = std::make_unique<FonPhonemeType[]>(FON_SENTENCE_PHONEMES);
    std::unique_ptr<FonUnitType[]> units_ = std::make_unique<FonUnitType[]>(FON_SENTENCE_UNITS);
    std::unique_ptr<FonPhraseType[]> phrases_ = std::make_unique<FonPhraseType[]>(FON_SENTENCE_PHRASES);
    std::unique_ptr<FonWordType[]> words_ = std::make_unique<FonWordType[]>(FON_SENTENCE_WORDS);
    std::unique_ptr<uint32_t[]> syllableEnds_ = std::make_unique<uint32_t[]>(FON_SYLLABLE_ENDS);
    FonSentenceType record_{};
};

// The module's FON channel, opened through its initialisation table with
// the sentence record as the engine does at a voice switch: the record
// carries the language descriptor (the one given, else the bound module's)
// and a log context (the module's when it has none), and keeps the channel
// until it closes. The module and the descriptor must outlive it.
class FonChannel {
public:
    FonChannel(BoundModule& module, FonSentence& sentence, const Descriptor* language = nullptr)
        : record_(sentence.get()) {
        record_->language = language != nullptr ? language->get() : module.descriptor();
        if (record_->log == nullptr) record_->log = module.log();
        const SNVLanguageChannelTable* table = module.channels();
        if (table == nullptr) return;
        pair_ = table->modules[SNV_MODULE_FON];
        if (pair_.open == nullptr) return;
        result_ = pair_.open(record_, &record_->languageChannel);
        opened_ = true;
    }
    ~FonChannel() {
        if (opened_ && pair_.close != nullptr) pair_.close(record_, record_->languageChannel);
        record_->languageChannel = nullptr;
    }
    FonChannel(const FonChannel&) = delete;
    FonChannel& operator=(const FonChannel&) = delete;

    // False when the module offers no FON channel.
    bool opened() const { return opened_; }
    SNVResult openResult() const { return result_; }

private:
    FonSentenceType* record_;
    SNVLanguageChannelPair pair_{};
    bool opened_ = false;
    SNVResult result_ = SNV_ERR_NO_PROCEDURE;
};

}  // namespace spanishtest
