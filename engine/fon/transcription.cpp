// Transcribing one phrase: each word's tags, its codes from the text or from
// the language, the units with their pauses, the phoneme records, and the
// prosody of a complete phrase.
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include "core/text/labels.h"
#include "fon/channel.h"
#include "fon/durations.h"
#include "fon/phoneme_mapping.h"
#include "fon/phrase_view.h"
#include "fon/pitch.h"
#include "fon/sampa.h"
#include "fon/syllables.h"
#include "fon/tag_walk.h"
#include "fon/volume.h"
#include "phonetics/prosodic_labels.h"
#include "snv/textconv.h"
#include "stts.h"

namespace {

constexpr char kTooLong[] = "too long...";

// Three numbers, minimum, default and maximum, separated by ",", ":" or ";".
bool parseScale(const char* text, SNVProsodyScale& scale) {
    uint32_t numbers[3];
    const char* p = text;
    for (int n = 0; n < 3; ++n) {
        while (*p == ' ' || *p == '\t') ++p;
        if (n > 0) {
            if (*p != ',' && *p != ':' && *p != ';') return false;
            ++p;
            while (*p == ' ' || *p == '\t') ++p;
        }
        // strtoul would itself accept a sign and wrap a negative number round to a huge one, so a
        // digit is required first.
        if (*p < '0' || *p > '9') return false;
        char* end = nullptr;
        numbers[n] = static_cast<uint32_t>(std::strtoul(p, &end, 10));
        p = end;
    }
    // The text gives the default second but the structure holds it last: "50,100,200" becomes {50,
    // 200, 100}. Text after the third number is ignored.
    scale = {numbers[0], numbers[2], numbers[1]};
    return true;
}

// An empty value gives the voice's range as the scale; fewer than three
// numbers change nothing.
void setScale(SNVProsodyScale& scale, const SNVProsodyRange& range, const char* value) {
    if (!value[0]) {
        scale = {range.minimum, range.maximum, range.defaultValue};
        return;
    }
    // Parsed into a local, so a value that breaks off after one or two numbers leaves the old
    // scale whole.
    SNVProsodyScale read;
    if (parseScale(value, read)) scale = read;
}

// "word=names", or "word=too long..." with the word cut to fit.
std::string transcriptionText(const TabellaFonemi* table, const char* word, const uint8_t* codes) {
    std::string text = std::string(word) + "=";
    for (const uint8_t* c = codes; *c; ++c) {
        if (c != codes) text += ' ';
        text += SNVPhonemeName(table, *c);
    }
    if (text.size() <= fon::kMaxEventText) return text;
    // Room is kept for the 11 characters of the notice and for the "=", so the result never
    // exceeds kMaxEventText: with a limit of 100, at most 88 bytes of the word stay.
    std::string cut(word, std::min(std::strlen(word), fon::kMaxEventText - (sizeof kTooLong - 1) - 1));
    return cut + "=" + kTooLong;
}

// A phonetic tag's value: the phoneme names, and after the last "=" the text
// the markup reader took them for (blanks as "%20", "=" as "%3D"), which
// events show.
struct PhoneticValue {
    std::string names;
    std::string shown;
};

// Splitting at the last "=" works because an "=" inside the shown text arrives coded: "a b=x%3Dy"
// gives the names "a b" and the shown text "x=y". Without "=", the whole value is names and shown
// stays empty, which readTags takes as a sign to show the value itself.
PhoneticValue splitPhoneticValue(const char* value) {
    const char* equals = std::strrchr(value, '=');
    if (!equals) return {value, {}};
    PhoneticValue split{std::string(value, equals), equals + 1};
    for (const auto& [coded, character] : {std::pair{"%20", " "}, std::pair{"%3D", "="}}) {
        for (size_t at; (at = split.shown.find(coded)) != std::string::npos;) split.shown.replace(at, 3, character);
    }
    while (!split.shown.empty() && split.shown.back() == ' ') split.shown.pop_back();
    return split;
}

// The word as events show it: a word that is a control tag (its phonemes
// given) shows what the tag was given for, never the engine's tag itself.
std::string shownWord(const char* text, const std::string& given) {
    if (text && text[0] != '\\') return text;
    return given;
}

// A word's own transcription ("f") or a foreign one ("SAMPA=").
enum class GivenBy { kLanguage, kPhoneticTag, kSampaTag };

// While a second language transcribes, the sentence carries its descriptor
// and channel; they are put back however the word loop ends.
class LanguageSwap {
public:
    // The old descriptor and channel are saved before anything is overwritten; a null second
    // language makes both constructor and destructor do nothing to the sentence.
    LanguageSwap(FonSentenceType& s, const FonSecondLanguage* second)
        : s_(s), descriptor_(s.language), channel_(s.languageChannel), active_(second != nullptr) {
        if (!active_) return;
        s.language = second->descriptor;
        s.languageChannel = second->languageChannel;
    }
    ~LanguageSwap() {
        if (!active_) return;
        s_.language = descriptor_;
        s_.languageChannel = channel_;
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    LanguageSwap(const LanguageSwap&) = delete;
    LanguageSwap& operator=(const LanguageSwap&) = delete;

private:
    FonSentenceType& s_;
    const SNVDescriptorType* descriptor_;
    void* channel_;
    bool active_;
};

// Carries one phrase from words to phoneme records. word() appends units for each word in turn,
// FonBuildPhonemes turns them into records, and then either completePhrase computes the prosody or
// keepPhonemes holds the records for the next phrase to extend. An object serves one run, since
// units_ and continued_ are not reset.
class PhraseTranscription {
public:
    // The current phrase is dereferenced here, so the caller must have checked that there is one,
    // as FonTranscribePhrase does.
    explicit PhraseTranscription(FonChannelType& channel)
        : channel_(channel),
          s_(channel.sentence),
          phrase_(*fon::currentPhrase(channel.sentence)),
          foreign_(channel.second.descriptor && channel.phonemes != channel.sentence.voicePhonemes) {}

    SNVResult run() {
        clearRecords();
        {
            // The inner block ends the swap before the units are mapped and the phonemes built, so
            // those steps see the sentence's own descriptor and channel again, and so does the
            // caller when a word fails.
            LanguageSwap swap(s_, foreign_ ? &channel_.second : nullptr);
            for (uint32_t w = 0; w < phrase_.wordCount && units_ < fon::kMaxUnits; ++w)
                if (SNVResult r = word(w)) return r;
        }
        // The end mark carries the word number one past the last word. It is written here too
        // because a phrase without words never reaches FonAppendWordUnits.
        s_.units[units_] = {phrase_.wordCount, FON_CODE_END};
        if (foreign_)
            if (SNVResult r = mapUnits()) return r;
        // Units of a foreign language are already in the voice's set by now; passing foreign_
        // makes the builder copy them instead of calling the language's fonemaLargo2Stretto. The
        // count includes phonemes kept from earlier phrases.
        const uint32_t count = FonBuildPhonemes(channel_, foreign_);
        phrase_.phonemeCount = count;
        if (continued_) {
            keepPhonemes(count);
            return SNV_OK;
        }
        if (count) completePhrase(count);
        // With the phrase complete nothing is carried over: the next one clears every record and
        // builds from index 0.
        channel_.keptPhonemes = 0;
        channel_.shared->fon.hold = 0;
        return SNV_OK;
    }

private:
    void clearRecords() {
        // Records below kept belong to a phrase that is still being continued, and the builder
        // appends after them: with 12 kept, clearing starts at record 12. Words and syllable ends
        // are cleared whole, because word numbers start again at 0 in each phrase.
        const uint32_t kept = channel_.keptPhonemes;
        std::memset(s_.phonemes + kept, 0, (FON_SENTENCE_PHONEMES - kept) * sizeof(FonPhonemeType));
        std::memset(s_.syllableEnds, 0, FON_SYLLABLE_ENDS * sizeof(uint32_t));
        std::memset(s_.words, 0, FON_SENTENCE_WORDS * sizeof(FonWordType));
        s_.units[0] = {0, FON_CODE_END};
    }

    const TabellaFonemi* table() const { return channel_.phonemes ? channel_.phonemes : s_.voicePhonemes; }

    SNVResult word(uint32_t w) {
        const LesWordType& les = s_.lesWords[phrase_.firstWord + w];
        uint8_t codes[FON_WORD_CODES] = {};
        const GivenBy given = readTags(les, codes);
        // Leaves before the word adds any units; run() passes the failure on without building
        // phonemes.
        if (failed_) return failed_;
        const auto trasParola = foreign_ ? channel_.second.trasParola : channel_.procedures.trasParola;
        // The language transcribes only when no tag has given the phonemes. The end code forced at
        // the last place bounds what the procedure wrote, as later loops read codes up to a zero.
        if (given == GivenBy::kLanguage && les.accent != SNV_ACCENT_SKP && trasParola && les.text) {
            trasParola(&s_, codes, les.text, units_, w);
            codes[fon::kMaxWordCodes] = FON_CODE_END;
            sendTranscription(les.text, codes);
        }
        // A skipped word loses even phonemes given by a tag, though its range tags have taken
        // effect. It still goes through FonAppendWordUnits, so trasConfini is called for it.
        if (les.accent == SNV_ACCENT_SKP) codes[0] = FON_CODE_END;
        const auto trasConfini = foreign_ ? channel_.second.trasConfini : channel_.procedures.trasConfini;
        FonAppendWordUnits(channel_, trasConfini, codes, &units_, w);
        // units_ already counts this word's own units. With none in the phrase so far there is
        // nothing to continue, so such a boundary is treated like the others and may get a pause.
        const bool abo = les.boundary == SNV_BOUNDARY_ABO && units_ > 0;
        if (FonClosesPhrase(les.boundary, les.accent) && !abo) {
            uint8_t pause[FON_WORD_CODES] = {};
            // The pause goes in as a second set of units of the same word, so it falls in that
            // word's group and passes through trasConfini as well.
            pause[0] = phrase_.kind == fon::kFinalPhraseKind ? FON_CODE_FINAL_PAUSE : FON_CODE_PAUSE;
            FonAppendWordUnits(channel_, trasConfini, pause, &units_, w);
        }
        if (abo) continued_ = true;
        return SNV_OK;
    }

    // Tags are taken in text order and each phonetic one writes codes from the start, so the last
    // one given decides the phonemes, while each sends its own event.
    GivenBy readTags(const LesWordType& les, uint8_t* codes) {
        GivenBy given = GivenBy::kLanguage;
        fon::ProsodyChannel& p = channel_.prosody;
        fon::forEachTag(les.tags, [&](uint32_t code, const char* value) {
            switch (code) {
                case SNV_TAG_PITCH_RANGE_SHORT:
                case SNV_TAG_PITCH_RANGE: setScale(p.pitchScale, p.baselineRange, value); break;
                case SNV_TAG_SPEED_RANGE_SHORT:
                case SNV_TAG_SPEED_RANGE: setScale(p.speedScale, p.speedRange, value); break;
                case SNV_TAG_PHONETIC: {
                    const PhoneticValue phonetic = splitPhoneticValue(value);
                    FonPhoneticCodes(channel_, table(), phonetic.names.c_str(), codes);
                    sendTranscription(shownWord(les.text, phonetic.shown.empty() ? value : phonetic.shown), codes);
                    given = GivenBy::kPhoneticTag;
                    break;
                }
                case SNV_TAG_SAMPA:
                    // Unknown symbols are reported and dropped there; only
                    // running out of memory fails.
                    if (!failed_) failed_ = FonParseSampaTag(table(), channel_.log, value, codes);
                    // After a failure no event is sent, and later SAMPA tags are not parsed, so
                    // the first failure is the one reported.
                    if (!failed_) sendTranscription(shownWord(les.text, value), codes);
                    given = GivenBy::kSampaTag;
                    break;
                default: break;
            }
        });
        return given;
    }

    // The event carries a pointer into a local string, which is gone once this method returns.
    void sendTranscription(const std::string& text, const uint8_t* codes) {
        const std::string event = transcriptionText(table(), text.c_str(), codes);
        SNVRaiseEvent(channel_.shared, TTSEVT_WORDTRANSCRIPTION, reinterpret_cast<uintptr_t>(event.c_str()));
        if (channel_.params->traceWordTranscription) SNVReport(SNV_LOG_RESERVED, channel_.log, "%s\n", event.c_str());
    }

    // A foreign language's units into the voice's phoneme set.
    SNVResult mapUnits() {
        // The count is passed by address, so units_ afterwards is the number of mapped units,
        // which keepPhonemes relies on.
        return FonMapPhonemeSet(s_.units, channel_.phonemes, s_.voicePhonemes, s_.lesWords + phrase_.firstWord,
                                phrase_.wordCount, &units_, channel_.log);
    }

    // The list waits for the next phrase. A last word that made no units
    // hands its tags to the last phoneme, so that they are not lost.
    void keepPhonemes(uint32_t count) {
        channel_.keptPhonemes = count;
        channel_.shared->fon.hold = 1;
        if (!count || !phrase_.wordCount) return;
        // Tags of a word without units normally travel with the next group in the phrase; only
        // words at the end have no such group. If the last word did make units, its tags are
        // already on a phoneme.
        const uint32_t last = phrase_.wordCount - 1;
        for (uint32_t u = 0; u < units_; ++u)
            if (s_.units[u].word == last) return;
        const char* tags = s_.lesWords[phrase_.firstWord + last].tags;
        if (!tags || !tags[0]) return;
        FonPhonemeType& phoneme = s_.phonemes[count - 1];
        // The phoneme's own tags come first, keeping the order of the text. The joined text goes
        // into the string space because the record keeps only a pointer.
        const std::string joined = std::string(phoneme.tags ? phoneme.tags : "") + tags;
        char* kept = channel_.space ? SNVSpaceAdd(joined.c_str(), channel_.space) : nullptr;
        if (!kept) {
            SNVReport(SNV_LOG_RESERVED, channel_.log, "No room for the joined tags of words without phonemes\n");
            return;
        }
        phoneme.tags = kept;
    }

    // Syllables are found first, and the language's own style and label procedures replace the
    // defaults where given. stretta2Larga comes last, on finished prosody, unless trascrStretta
    // asks to leave it out.
    void completePhrase(uint32_t count) {
        FonSyllabify(s_);
        (channel_.procedures.setStile ? channel_.procedures.setStile : FonDefaultSetStile)(&s_);
        if (s_.voicePhonemes) labelPhonemes(count);
        FonComputeDurations(channel_.prosody);
        FonComputePitch(channel_.prosody);
        FonApplyVolume(channel_.prosody);
        if (channel_.procedures.stretta2Larga && !channel_.params->trascrStretta)
            channel_.procedures.stretta2Larga(&s_);
    }

    // calcProsLab works on parallel arrays ended by a mark, so codes and labels are copied out of
    // the records and only the labels are copied back. The arrays need one place beyond count, so
    // count must stay below FON_SENTENCE_PHONEMES.
    void labelPhonemes(uint32_t count) {
        uint8_t codes[FON_SENTENCE_PHONEMES];
        uint8_t labels[FON_SENTENCE_PHONEMES];
        for (uint32_t j = 0; j < count; ++j) {
            codes[j] = s_.phonemes[j].code;
            labels[j] = s_.phonemes[j].label;
        }
        codes[count] = FON_CODE_END;
        labels[count] = FON_LABEL_NONE;
        const auto calcProsLab =
            channel_.procedures.calcProsLab ? channel_.procedures.calcProsLab : FonDefaultCalcProsLab;
        calcProsLab(codes, labels, s_.modality, s_.voicePhonemes);
        for (uint32_t j = 0; j < count; ++j) s_.phonemes[j].label = labels[j];
    }

    FonChannelType& channel_;
    FonSentenceType& s_;
    FonPhraseType& phrase_;
    // True when a second language is set and the channel's phoneme table is not the voice's; it
    // selects that language's procedures and the mapping step.
    const bool foreign_;
    // Units written so far, which is also the index of the end mark.
    uint32_t units_ = 0;
    bool continued_ = false;
    SNVResult failed_ = SNV_OK;  // what ends the step while the tags are read
};

}  // namespace

// A missing current phrase, or an index past the last one, is not an error: nothing is touched and
// the step succeeds.
SNVResult FonTranscribePhrase(FonChannelType& channel) {
    if (!fon::currentPhrase(channel.sentence) || channel.sentence.currentPhrase >= channel.sentence.phraseCount)
        return SNV_OK;
    return PhraseTranscription(channel).run();
}
