// What the CAT tests share: a small phoneme table, a log that keeps its
// messages, unit databases built by hand, and a channel set up around them.
#pragma once

#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "cat/candidate_lists.h"
#include "cat/channel.h"
#include "core/record/prosody_controls.h"
#include "core/text/labels.h"
#include "snv/textconv.h"
#include "testsupport/log_capture.h"

namespace cattest {

// Weight classes: vowels 7 and 8, voiced consonants 5, the rest below.
inline constexpr FonPhonemeInfoType kRows[] = {
    {"", 0, 0, {}, 0, IPA_CODE_NONE, {}},
    {"^", 1, 0, {}, 0, IPA_CODE_NONE, {}},
    {"#", 2, 0, {}, 0, IPA_CODE_NONE, {}},
    {"@", 3, 0, {}, 0, IPA_CODE_NONE, {}},
    {"`a", 4, 8, {}, 0x00080821, IPA_CODE_NONE, {}},  // stressed low central
    {"a", 5, 7, {}, 0x00080811, IPA_CODE_NONE, {}},
    {"o", 6, 7, {}, 0x00109011, IPA_CODE_NONE, {}},   // mid-high back rounded
    {"l", 7, 5, {}, 0x01010804, IPA_CODE_NONE, {}},   // voiced alveolar lateral
    {"s", 8, 2, {}, 0x40010104, IPA_CODE_NONE, {}},   // voiceless alveolar fricative
    {"n", 9, 5, {}, 0x01010024, IPA_CODE_NONE, {}},   // voiced alveolar nasal
    {"p", 10, 1, {}, 0x40002014, IPA_CODE_NONE, {}},  // voiceless bilabial plosive
    {"`o", 11, 8, {}, 0x00109021, IPA_CODE_NONE, {}},
    {"w", 12, 6, {}, 0x81102404, IPA_CODE_NONE, {}},  // labio-velar semi-consonant
};
inline constexpr TabellaFonemi kTable = {kRows, std::size(kRows)};

inline uint8_t code(const std::string& name) { return SNVPhonemeCode(&kTable, name.c_str()); }

using Log = testsupport::LogCapture;

// One phoneme of a unit built by hand: name, label, and the pitch of both
// halves (each half lasts 1000, the halves follow each other).
struct Phone {
    std::string name;
    uint8_t label = FON_LABEL_U;
    uint32_t pitch = 100;
};

struct UnitSpec {
    std::vector<Phone> phones;
    char classLetter = 'D';
};

// A database whose units lie one after the other in its samples.
class Database {
public:
    explicit Database(const std::vector<UnitSpec>& units) {
        uint32_t position = 0;
        for (const UnitSpec& u : units) {
            units_.push_back({static_cast<uint32_t>(phonemes_.size()), static_cast<uint16_t>(u.phones.size()),
                              static_cast<uint8_t>(u.classLetter)});
            for (const Phone& p : u.phones) {
                phonemes_.push_back({code(p.name), p.label});
                for (int half = 0; half < 2; ++half, position += kHalf)
                    demiphones_.push_back({position + 1, CatPackDemiphone(kHalf, p.pitch)});
            }
        }
        demiphones_.push_back({0, 0});
        db_.units = units_.data();
        db_.unitCount = static_cast<uint32_t>(units_.size());
        db_.phonemes = phonemes_.data();
        db_.phonemeTotal = static_cast<uint32_t>(phonemes_.size());
        db_.demiphones = demiphones_.data();
        std::strcpy(db_.name, "*test");
        cat::buildCandidateLists(&db_, kTable.count, nullptr);
    }
    ~Database() { cat::freeCandidateLists(&db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    dbunita* get() { return &db_; }

    static constexpr uint32_t kHalf = 1000;

private:
    std::vector<CatUnitRecord> units_;
    std::vector<CatUnitPhoneme> phonemes_;
    std::vector<CatDemiphone> demiphones_;
    dbunita db_{};
};

// A phrase of FON phoneme records: "name" or "name/label letter".
class Phrase {
public:
    Phrase(const std::vector<std::string>& names, char modality = 'D') : phonemes_(names.size() + 1) {
        for (size_t n = 0; n < names.size(); ++n) {
            const size_t slash = names[n].find('/');
            phonemes_[n].code = code(names[n].substr(0, slash));
            phonemes_[n].label = slash == std::string::npos ? uint8_t{FON_LABEL_U}
                                                            : static_cast<uint8_t>(SNVLabelCode(names[n][slash + 1]));
            phonemes_[n].pitch = 100;
            phonemes_[n].duration = 100;
        }
        phonemes_.back() = {0, 100, 13107, FON_CODE_END, FON_LABEL_NONE, nullptr, 0};
        phonemes_.resize(FON_SENTENCE_PHONEMES);
        record_.phonemes = phonemes_.data();
        record_.modality = modality;
        record_.voicePhonemes = &kTable;
        count_ = static_cast<uint32_t>(names.size());
    }
    FonSentenceType* get() { return &record_; }
    FonPhonemeType& operator[](size_t n) { return phonemes_[n]; }
    uint32_t count() const { return count_; }

private:
    std::vector<FonPhonemeType> phonemes_;
    FonSentenceType record_{};
    uint32_t count_;
};

// A CAT channel over hand-built databases, with the table above.
class Channel {
public:
    Channel() {
        params.catProsody = SNVDefaultStageProsody(false);
        strings = SNVSpaceAlloc(2048);
        SNVChannelSetup setup{};
        setup.workSpace = strings;
        setup.log = &log.ctx;
        setup.shared = &shared;
        setup.params = &params;
        CatIniChan(ch, setup);
        void* matrix = nullptr;
        CatBuildSimilarity(&matrix, "test", const_cast<TabellaFonemi*>(&kTable));
        ch.similarity = static_cast<CatSimilarityMatrix*>(matrix);
        ch.phonemes = &kTable;
        std::strcpy(ch.speaker, "test");
        shared.events.user = this;
        shared.events.raise = [](uint32_t event, uintptr_t, void* user) {
            static_cast<Channel*>(user)->events.push_back(event);
            return 0;
        };
    }
    ~Channel() {
        CatFreeSimilarity(ch.similarity, nullptr);
        SNVSpaceFree(strings);
    }
    void use(std::vector<dbunita*> databases) {
        for (size_t n = 0; n < databases.size(); ++n) ch.databases[n] = databases[n];
        ch.databaseCount = static_cast<uint32_t>(databases.size());
    }

    Log log;
    SNVInstanceParams params{};
    SNVStageShared shared{};
    SNVSpace* strings;
    CatChannelType ch{};
    std::vector<uint32_t> events;
};

}  // namespace cattest
