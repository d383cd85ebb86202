// From a word's codes to the phrase's units, and from the units to phoneme
// records: one group of units a word, its tags on its first phoneme, its
// last phoneme marked as the word's end.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>
#include "core/text/labels.h"
#include "fon/channel.h"
#include "fon/phrase_view.h"
#include "fon/tag_walk.h"
#include "phonetics/phonemes.h"

namespace {

const LesWordType& phraseWord(const FonSentenceType& s, uint32_t w) {
    return s.lesWords[fon::currentPhrase(s)->firstWord + w];
}

// The tag text of the group of word w. Words between the previous group and
// this one made no units: their tags travel with this group, joined in the
// string space (the word's own tags when the joined text finds no room).
const char* groupTags(FonChannelType& channel, int32_t previous, uint32_t w) {
    const FonSentenceType& s = channel.sentence;
    char* own = phraseWord(s, w).tags;
    if (static_cast<int64_t>(w) == previous + 1) return own;
    std::string joined;
    int sources = 0;
    const char* only = nullptr;
    for (uint32_t k = static_cast<uint32_t>(previous + 1); k <= w; ++k) {
        const char* tags = phraseWord(s, k).tags;
        if (!tags || !tags[0]) continue;
        joined += tags;
        only = tags;
        ++sources;
    }
    if (sources <= 1) return only;
    if (char* kept = channel.space ? SNVSpaceAdd(joined.c_str(), channel.space) : nullptr) return kept;
    SNVReport(SNV_LOG_RESERVED, channel.log, "No room for the joined tags of words without phonemes\n");
    return own;
}

// The value of an "F" tag of the text, if it has one.
std::optional<std::string> phoneticGroup(const char* tags) {
    std::optional<std::string> value;
    fon::forEachTag(tags, [&](uint32_t code, const char* v) {
        if (code == SNV_TAG_PHONETIC_GROUP && !value) value = v;
    });
    return value;
}

class PhonemeBuilder {
public:
    explicit PhonemeBuilder(FonChannelType& channel)
        : channel_(channel), s_(channel.sentence), j_(channel.keptPhonemes) {}

    uint32_t build(bool mapped) {
        const uint32_t words = fon::wordCount(s_);
        uint32_t u = 0;
        while (u < fon::kMaxUnits && s_.units[u].code != FON_CODE_END && j_ < fon::kMaxPhonemes) {
            const uint32_t w = s_.units[u].word;
            if (w >= words) break;
            uint32_t end = u;
            while (end < fon::kMaxUnits && s_.units[end].code != FON_CODE_END && s_.units[end].word == w) ++end;
            markSkippedWords(w);
            const char* tags = groupTags(channel_, previous_, w);
            const uint32_t first = j_;
            if (std::optional<std::string> names = phoneticGroup(tags)) writeCodes(names->c_str());
            else if (mapped || !channel_.procedures.fonemaLargo2Stretto) copyUnits(u, end);
            else expandUnits(w, u, end);
            u = std::max(u, end);
            finishGroup(w, first, tags);
        }
        markSkippedWords(words);
        s_.phonemes[j_] = FonPhonemeType{};
        return j_;
    }

private:
    uint32_t lastIndex() const { return j_ ? j_ - 1 : 0; }

    // Words that made no phonemes end where the word before them ended.
    void markSkippedWords(uint32_t upTo) {
        for (uint32_t k = static_cast<uint32_t>(previous_ + 1); k < upTo && k < FON_SENTENCE_WORDS; ++k)
            s_.words[k].lastPhoneme = lastIndex();
    }

    void writeCodes(const char* names) {
        uint8_t codes[FON_WORD_CODES];
        FonPhoneticCodes(channel_, s_.voicePhonemes, names, codes);
        for (const uint8_t* c = codes; *c && j_ < fon::kMaxPhonemes; ++c) {
            s_.phonemes[j_] = FonPhonemeType{};
            s_.phonemes[j_++].code = *c;
        }
    }

    void copyUnits(uint32_t& u, uint32_t end) {
        while (u < end && j_ < fon::kMaxPhonemes) s_.phonemes[j_++].code = s_.units[u++].code;
    }

    // The language's procedure takes as many units and writes as many
    // phonemes as it likes; one that takes none is moved on by one unit.
    void expandUnits(uint32_t w, uint32_t& u, uint32_t end) {
        while (u < end && j_ < fon::kMaxPhonemes) {
            const uint32_t before = u;
            channel_.procedures.fonemaLargo2Stretto(&s_, w, &u, &j_);
            if (u <= before) ++u;
        }
        j_ = std::min(j_, fon::kMaxPhonemes);
    }

    void finishGroup(uint32_t w, uint32_t first, const char* tags) {
        const LesWordType& word = phraseWord(s_, w);
        for (uint32_t p = first; p < j_; ++p) s_.phonemes[p].word = word.offset;
        if (j_ > first) {
            s_.phonemes[first].tags = const_cast<char*>(tags);
            if (word.boundary != SNV_BOUNDARY_CL0) s_.phonemes[j_ - 1].label = fon::kWordEndLabel;
        }
        if (w < FON_SENTENCE_WORDS) s_.words[w].lastPhoneme = lastIndex();
        previous_ = static_cast<int32_t>(w);
    }

    FonChannelType& channel_;
    FonSentenceType& s_;
    uint32_t j_;
    int32_t previous_ = -1;
};

}  // namespace

void FonAppendWordUnits(FonChannelType& channel, SNVTrasConfiniProcedure trasConfini, uint8_t* codes,
                        uint32_t* unitCount, uint32_t word) {
    FonSentenceType& s = channel.sentence;
    if (trasConfini) {
        trasConfini(&s, codes, unitCount, word);
        codes[fon::kMaxWordCodes] = FON_CODE_END;
        *unitCount = std::min(*unitCount, fon::kMaxUnits);
    }
    for (const uint8_t* c = codes; *c && *unitCount < fon::kMaxUnits; ++c) s.units[(*unitCount)++] = {word, *c};
    s.units[*unitCount] = {word + 1, FON_CODE_END};
}

uint32_t FonBuildPhonemes(FonChannelType& channel, bool mapped) { return PhonemeBuilder(channel).build(mapped); }

SNVResult FonDefaultFonemaLargo2Stretto(FonSentenceType* sentence, uint32_t, uint32_t* unitIndex,
                                        uint32_t* phonemeIndex) {
    sentence->phonemes[(*phonemeIndex)++].code = sentence->units[(*unitIndex)++].code;
    return SNV_OK;
}

void FonPhoneticCodes(FonChannelType& channel, const TabellaFonemi* table, const char* text, uint8_t* codes) {
    std::vector<uint8_t> parsed;
    if (!FonParsePhoneticString(table, text, &parsed)) {
        SNVReport(channel.firstError ? SNV_LOG_ERROR : SNV_LOG_RESERVED, channel.log,
                  "Unknown phoneme in phonetic string \"%s\"\n", text);
        channel.firstError = false;
    }
    uint32_t n = 0;
    for (uint8_t code : parsed) {
        if (code == FON_CODE_END || n >= fon::kMaxWordCodes) break;
        codes[n++] = code;
    }
    codes[n] = FON_CODE_END;
}
