/*
 * Gives a sentence's words the prosodic boundaries and accents that nothing before has set. Both
 * passes work in place on the word array, up to the first word without text or the last slot, and
 * mark the slot where they stop as final. Boundaries come from a word's class, its punctuation and
 * its place in a number. Accents depend on those boundaries, so the boundary pass has to run
 * first; otherwise the accent pass would find unset boundaries where it looks for weak ones.
 */
#include "les/prosody_defaults.h"
#include <cstring>
#include "core/text/labels.h"

namespace {

bool endsInApostrophe(const char* text) {
    // The length test also keeps an empty text from being read before its start.
    const size_t n = std::strlen(text);
    return n && text[n - 1] == '\'';
}

bool isWeakBoundary(uint8_t b) {
    switch (b) {
        case SNV_BOUNDARY_CL0:
        case SNV_BOUNDARY_CLI:
        case SNV_BOUNDARY_LIA:
        case SNV_BOUNDARY_GCL:
        case SNV_BOUNDARY_PA0:
        case SNV_BOUNDARY_PAB:
        case SNV_BOUNDARY_SKP: return true;
        default: return false;
    }
}

bool isFunctionWord(uint8_t pos) {
    switch (pos) {
        case SNV_POS_ARTPRON:
        case SNV_POS_ART:
        case SNV_POS_PREPS:
        case SNV_POS_PREPA:
        case SNV_POS_CONG:
        case SNV_POS_PRON:
        case SNV_POS_PRONCLI:
        case SNV_POS_PRONR:
        case SNV_POS_NEG: return true;
        default: return false;
    }
}

// The order of the tests matters: pauses and hyphens leave first. A function word of up to 5 bytes
// at a weak boundary is deaccented, while one of 6 goes on to the apostrophe test. For that test a
// weak boundary on the word before is enough.
uint8_t defaultAccent(const LesWordType* words, int i) {
    const LesWordType& word = words[i];
    if (word.class1 == SNV_POS_PAUSA || word.class1 == SNV_POS_TRATTINO) return SNV_ACCENT_SKP;
    const bool weak = isWeakBoundary(word.boundary);
    if (weak && isFunctionWord(word.class1) && std::strlen(word.text) < 6) return SNV_ACCENT_DEA;
    const bool weakNear = weak || (i > 0 && isWeakBoundary(words[i - 1].boundary));
    if ((endsInApostrophe(word.text) || word.class2 == SNV_CLASS_WEAK_ENDING) && weakNear) return SNV_ACCENT_DEA;
    return SNV_ACCENT_ACC;
}

// The boundary a sentence kind gives its strong punctuation; SKP for none.
uint8_t kindBoundary(int32_t kind) {
    // Kinds not listed, such as 1 and 4, have no boundary of their own, and pauseBoundary then
    // leaves the closed word as it was.
    switch (kind) {
        case 0: return SNV_BOUNDARY_DIC;
        case 2: return SNV_BOUNDARY_IYN;
        case 3: return SNV_BOUNDARY_IWH;
        case 5: return SNV_BOUNDARY_DDE;
        case 6: return SNV_BOUNDARY_ESC;
        default: return SNV_BOUNDARY_SKP;
    }
}

// The word a pause closes: back from the previous word over skipped ones,
// or the pause itself at the sentence's start or after another pause.
LesWordType& pauseTarget(LesWordType* words, int i) {
    if (i == 0) return words[0];
    // If the previous word is SKP and the one before it is not, the earlier one is the target. The
    // walk stops at word 0 even if that is skipped.
    int j = i - 1;
    while (j > 0 && words[j].boundary == SNV_BOUNDARY_SKP) --j;
    return words[j].class1 == SNV_POS_PAUSA ? words[i] : words[j];
}

void pauseBoundary(const LesSentenceType& sentence, int i) {
    LesWordType* words = sentence.words;
    LesWordType& word = words[i];
    LesWordType& target = pauseTarget(words, i);
    if (word.class2 == SNV_CLASS_FORTE) {
        const uint8_t b = kindBoundary(sentence.kind);
        if (b != SNV_BOUNDARY_SKP) target.boundary = b;
        // The pause takes the boundary even when it is SKP, so that a later pause can look back
        // past it.
        word.boundary = b;
        return;
    }
    // The first of these marks decides, else the last character: "..." gives '.', which counts as
    // a comma, while ";" gives itself and ends as SKP.
    const size_t at = std::strcspn(word.text, ",)(-.");
    const size_t n = std::strlen(word.text);
    char c = word.text[at] ? word.text[at] : (n ? word.text[n - 1] : 0);
    if (c == '.') c = ',';
    if (c == '(' || c == ')') {
        // Reading the word after is within the array, because the caller's loop stops one short of
        // the last slot.
        const bool pauseNear = (i > 0 && words[i - 1].class1 == SNV_POS_PAUSA) ||
                               (words[i + 1].text && words[i + 1].class1 == SNV_POS_PAUSA);
        // A bracket acts as a comma only between words; at the start or beside another pause it
        // adds no break.
        c = (i == 0 || pauseNear) ? 0 : ',';
    }
    if (c == ',' || c == '-') {
        target.boundary = word.boundary = SNV_BOUNDARY_CNT;
    } else {
        word.boundary = SNV_BOUNDARY_SKP;
    }
}

// Refines only the general boundaries GCL and SEP by the word's place in a number or abbreviation.
// The apostrophe test comes last and overrides any boundary, even one set before this pass.
void numberBoundary(LesWordType& word) {
    if (word.boundary == SNV_BOUNDARY_GCL || word.boundary == SNV_BOUNDARY_SEP) {
        switch (word.class2) {
            case SNV_CLASS_NUMU:
            case SNV_CLASS_SIGLAU: word.boundary = SNV_BOUNDARY_PAB; break;
            case SNV_CLASS_NUMM:
            case SNV_CLASS_SIGLAM: word.boundary = SNV_BOUNDARY_PA0; break;
            case SNV_CLASS_NUMP: word.boundary = SNV_BOUNDARY_PAU; break;
            default: break;
        }
    }
    if (endsInApostrophe(word.text)) word.boundary = SNV_BOUNDARY_CL0;
}

}  // namespace

SNVResult LesDefaultGradiAccentuali(LesSentenceType* sentence) {
    LesWordType* words = sentence->words;
    int i = 0;
    // Stopping one short of the array's end leaves i on a valid slot for the closing marks, even
    // in a full sentence.
    for (; i < LES_SENTENCE_WORDS - 1 && words[i].text && words[i].boundary != SNV_BOUNDARY_FIN; ++i)
        if (words[i].accent == SNV_ACCENT_UNSET) words[i].accent = defaultAccent(words, i);
    words[i].accent = SNV_ACCENT_FIN;
    words[i].boundary = SNV_BOUNDARY_FIN;
    return SNV_OK;
}

SNVResult LesDefaultConfiniProsodici(LesSentenceType* sentence) {
    LesWordType* words = sentence->words;
    int i = 0;
    // Goes from left to right because a pause looks back at words that already have their
    // boundary, and may overwrite it: a number's PAB becomes CNT when a comma follows.
    for (; i < LES_SENTENCE_WORDS - 1 && words[i].text; ++i) {
        LesWordType& word = words[i];
        if (word.boundary == SNV_BOUNDARY_UNSET) {
            if (word.class1 == SNV_POS_PAUSA) pauseBoundary(*sentence, i);
            else word.boundary = word.class1 == SNV_POS_TRATTINO ? SNV_BOUNDARY_SKP : SNV_BOUNDARY_GCL;
        }
        // Has to follow the default above, since the GCL just given is what it refines; it also
        // runs on words whose boundary was already set.
        numberBoundary(word);
    }
    words[i].boundary = SNV_BOUNDARY_FIN;
    return SNV_OK;
}
