// Narrow to broad: the variants that only the rules need (vocalised glides,
// the narrow copies 69 to 75, castilian softened stops) and the phonemes a
// dialect does not say are folded onto the phonemes its voices were
// recorded with.
#include <algorithm>
#include <span>
#include "channel.h"
#include "cross_word.h"
#include "dialects.h"
#include "snv/log.h"

namespace spanish {
namespace {

constexpr int kNoIdiolect = 0;

struct Folding {
    uint8_t from;
    uint8_t to;
    int32_t keptBy = kNoIdiolect;  // the idiolect that keeps from as it is
};

constexpr Folding kEveryDialect[] = {
    {14, 9}, {15, 13}, {69, 19}, {70, 21}, {71, 23}, {72, 28}, {73, 32}, {74, 67}, {75, 33},
};
constexpr Folding kCastilianNarrow[] = {
    {24, 23}, {25, 19}, {26, 21}, {31, 30}, {33, 32}, {35, 34},
};

constexpr Folding kCastilian[] = {
    {18, 7, 3}, {20, 68}, {22, 67}, {40, 36, 1}, {46, 45}, {47, 36, 3}, {49, 48}, {50, 48}, {51, 48}, {52, 48, 1},
};
constexpr Folding kMexican[] = {
    {20, 68}, {40, 36}, {47, 36}, {55, 36}, {63, 36}, {46, 45}, {48, 42}, {49, 42}, {50, 42}, {51, 42}, {52, 23},
};
constexpr Folding kArgentine[] = {
    {20, 68}, {22, 67}, {40, 47}, {55, 47}, {63, 47}, {46, 45}, {48, 42}, {49, 42}, {50, 42}, {51, 42}, {52, 23},
};
constexpr Folding kChilean[] = {
    {20, 67}, {22, 67}, {40, 36}, {47, 55}, {63, 55}, {48, 42}, {49, 42}, {50, 42}, {51, 42}, {52, 23},
};

// Indexed by SpanishDialect; AmericanSpanish and Spanish keep every phoneme.
constexpr std::span<const Folding> kDialectFoldings[SPANISH_DIALECTS] = {
    kCastilian, kMexican, kArgentine, kChilean, {}, {},
};

uint8_t fold(uint8_t code, std::span<const Folding> foldings, int32_t idiolect) {
    for (const Folding& f : foldings) {
        if (f.from == code) return f.keptBy != kNoIdiolect && f.keptBy == idiolect ? code : f.to;
    }
    return code;
}

// Castilian "Dz" is said "dd" then "s".
constexpr uint8_t kDz = 39;
constexpr uint8_t kDd = 32;
constexpr uint8_t kS = 42;

// The phoneme records of the list: codes up to the first 0, never beyond
// the sentence's records.
class PhonemeCodes {
public:
    explicit PhonemeCodes(FonPhonemeType* phonemes) : phonemes_(phonemes) {
        while (end_ < kRecords && phonemes_[end_].code != 0) ++end_;
    }
    uint32_t count() const { return end_; }
    uint8_t& at(uint32_t i) { return phonemes_[i].code; }

    // Moves the codes after i, the terminating 0 included, one record on
    // and writes code after i; false when the 0 would leave the records.
    bool insertAfter(uint32_t i, uint8_t code) {
        if (end_ + 1 >= kRecords) return false;
        for (uint32_t j = end_ + 1; j > i + 1; --j) phonemes_[j].code = phonemes_[j - 1].code;
        phonemes_[i + 1].code = code;
        ++end_;
        return true;
    }

private:
    static constexpr uint32_t kRecords = FON_SENTENCE_PHONEMES;
    FonPhonemeType* phonemes_;
    uint32_t end_ = 0;
};

uint8_t broadCode(uint8_t code, int32_t dialect, int32_t idiolect) {
    code = fold(code, kEveryDialect, idiolect);
    if (dialect == SPANISH_CASTILIAN) code = fold(code, kCastilianNarrow, idiolect);
    return fold(code, kDialectFoldings[dialect], idiolect);
}

void broaden(PhonemeCodes& codes, const FonSpanishChannelType& channel) {
    for (uint32_t i = 0; i < codes.count(); ++i) {
        uint8_t code = broadCode(codes.at(i), channel.dialect, channel.idiolect);
        bool split = channel.dialect == SPANISH_CASTILIAN && code == kDz && channel.idiolect != 3;
        codes.at(i) = split ? kDd : code;
        // Without room for the s, "dd" alone stands for "Dz".
        if (split && codes.insertAfter(i, kS)) ++i;
    }
}

}  // namespace
}  // namespace spanish

SNVResult Stretta2Larga(FonSentenceType* sentence) {
    if (sentence == nullptr || sentence->phonemes == nullptr) {
        SNVReport(SNV_LOG_RESERVED, sentence != nullptr ? sentence->log : nullptr, "Stretta2Larga: no phoneme list.\n");
        return SNV_ERR_ARGUMENT;
    }
    spanish::PhonemeCodes codes(sentence->phonemes);
    spanish::broaden(codes, SpanishSentenceChannel(sentence));
    return SNV_OK;
}
