// Splitting a sentence of LES words into phrases: a phrase closes at a pause
// boundary, at a sentence end, or when it is full.
#include <cstring>
#include "core/text/labels.h"
#include "fon/channel.h"
#include "fon/phrase_view.h"

namespace {

constexpr int32_t kUnfinishedSentenceKind = 6;

bool endsSentence(uint8_t boundary) { return boundary >= SNV_BOUNDARY_DIC && boundary <= SNV_BOUNDARY_ABO; }

uint8_t phraseKindAfter(uint8_t boundary) {
    switch (boundary) {
        case SNV_BOUNDARY_PAU:
        case SNV_BOUNDARY_SOS: return 0;
        case SNV_BOUNDARY_CNT:
        case SNV_BOUNDARY_NE0:
        case SNV_BOUNDARY_NEB:
        case SNV_BOUNDARY_NEU: return 1;
        default: return fon::kFinalPhraseKind;
    }
}

int32_t sentenceKindAfter(uint8_t boundary) {
    switch (boundary) {
        case SNV_BOUNDARY_DIC: return 0;
        case SNV_BOUNDARY_DDE: return 4;
        case SNV_BOUNDARY_IYN: return 7;
        case SNV_BOUNDARY_IWH: return 10;
        case SNV_BOUNDARY_ESC: return 14;
        default: return kUnfinishedSentenceKind;
    }
}

// Phrases are closed in turn; the open one is phrases[phraseCount].
class PhraseSplit {
public:
    explicit PhraseSplit(FonSentenceType& s) : s_(s) {
        s_.phraseCount = s_.wordCount = s_.characterCount = 0;
        begin(0);
    }

    bool full() const { return s_.phraseCount >= static_cast<uint32_t>(FON_SENTENCE_PHRASES); }
    FonPhraseType& open() { return s_.phrases[s_.phraseCount]; }

    void close(uint8_t kind, uint32_t nextWord) {
        open().kind = kind;
        ++s_.phraseCount;
        if (!full()) begin(nextWord);
    }

    // Adds word w; false when the phrases ran out before it.
    bool add(uint32_t w, uint32_t length) {
        const FonPhraseType& phrase = open();
        if (phrase.wordCount &&
            (phrase.wordCount >= fon::kMaxPhraseWords || phrase.characterCount + length >= fon::kMaxPhraseCharacters)) {
            close(0, w);
            if (full()) return false;
        }
        open().characterCount += length;
        ++open().wordCount;
        s_.characterCount += length;
        ++s_.wordCount;
        return true;
    }

    // The words ended without a sentence end: the open phrase is the final
    // one, even without words; with every phrase used, the last is.
    void finish() {
        s_.kind = kUnfinishedSentenceKind;
        if (!full()) close(fon::kFinalPhraseKind, 0);
        else s_.phrases[FON_SENTENCE_PHRASES - 1].kind = fon::kFinalPhraseKind;
    }

private:
    void begin(uint32_t firstWord) { s_.phrases[s_.phraseCount] = FonPhraseType{0, 0, 0, 0, 0, 0, 100, firstWord}; }

    FonSentenceType& s_;
};

}  // namespace

bool FonClosesPhrase(uint8_t boundary, uint8_t accent) {
    switch (boundary) {
        case SNV_BOUNDARY_PAU:
        case SNV_BOUNDARY_SOS:
        case SNV_BOUNDARY_NE0:
        case SNV_BOUNDARY_NEB:
        case SNV_BOUNDARY_NEU: return true;
        default: return accent == SNV_ACCENT_SKP && (boundary == SNV_BOUNDARY_CNT || endsSentence(boundary));
    }
}

void FonSplitPhrases(FonChannelType& channel) {
    FonSentenceType& s = channel.sentence;
    PhraseSplit split(s);
    for (uint32_t w = 0; w < fon::kMaxSentenceWords && !split.full(); ++w) {
        const LesWordType& word = s.lesWords[w];
        if (word.boundary == SNV_BOUNDARY_FIN) break;
        if (!split.add(w, word.text ? static_cast<uint32_t>(std::strlen(word.text)) : 0)) break;
        if (!FonClosesPhrase(word.boundary, word.accent)) continue;
        split.close(phraseKindAfter(word.boundary), w + 1);
        if (endsSentence(word.boundary)) {
            s.kind = sentenceKindAfter(word.boundary);
            return;
        }
    }
    split.finish();
}
