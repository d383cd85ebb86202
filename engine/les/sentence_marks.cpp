/*
 * Adjusts the words of a built sentence in place: part of speech from tags, lower case and names,
 * and the accent and boundary classes that pause modes and tags ask for; it also works out the
 * sentence kind. Most loops here stop at the first word without text, but LesApplyPauseTags stops
 * at the FIN boundary, so the end record must be written before it runs.
 */
#include "les/sentence_marks.h"
#include <cstring>
#include "core/text/labels.h"
#include "les/tags.h"

namespace {

bool isOpeningDoubleQuote(uint8_t c) { return c == 0x94 || c == 0x93 || c == '"' || c == 0xAB || c == 0xBB; }

bool isPause(const LesWordType& word) { return word.class1 == SNV_POS_PAUSA || word.class1 == SNV_POS_TRATTINO; }

// The class named by the value's first three characters.
template <class Lookup>
uint8_t classNamed(const char* value, Lookup lookup) {
    // Four zeroed bytes keep the name terminated after a copy of three: "ABCxyz" is looked up as
    // "ABC".
    char name[4] = {};
    std::strncpy(name, value, 3);
    return lookup(name);
}

void applyPauseMode(LesWordType& word, char mode) {
    if (mode == SNV_PAUSES_MARK) {
        if (word.boundary == SNV_BOUNDARY_SOS || word.boundary == SNV_BOUNDARY_PAU) word.boundary = SNV_BOUNDARY_GCL;
        return;
    }
    if (mode != SNV_PAUSES_WORD) return;
    if (word.accent == SNV_ACCENT_DEA && word.boundary != SNV_BOUNDARY_CL0) word.accent = SNV_ACCENT_ACC;
    // Each boundary moves one step at most, since the switch looks at the old value: CLI becomes
    // NEB and goes no further.
    switch (word.boundary) {
        case SNV_BOUNDARY_CLI: word.boundary = SNV_BOUNDARY_NEB; break;
        case SNV_BOUNDARY_PAB: word.boundary = SNV_BOUNDARY_GCL; break;
        case SNV_BOUNDARY_PAU: word.boundary = SNV_BOUNDARY_SEP; break;
        case SNV_BOUNDARY_SOS: word.boundary = SNV_BOUNDARY_NEU; break;
        case SNV_BOUNDARY_PA0: word.boundary = SNV_BOUNDARY_NE0; break;
        default: break;
    }
}

// The "a" and "c" tags of a word, except those that name FIN or no class.
void applyClassTags(LesWordType& word) {
    les::forEachTag(word.tags, [&](uint32_t code, const char* value) {
        const int32_t named = LesTagClass(code, value);
        if (code == SNV_TAG_ACCENT && named != SNV_ACCENT_FIN) word.accent = static_cast<uint8_t>(named);
        if (code == SNV_TAG_BOUNDARY && named != SNV_BOUNDARY_FIN && named != SNV_BOUNDARY_UNKNOWN)
            word.boundary = static_cast<uint8_t>(named);
    });
}

}  // namespace

void LesApplyPosTags(LesSentenceType& sentence) {
    for (int i = 0; i < LES_SENTENCE_WORDS && sentence.words[i].text; ++i) {
        LesWordType& word = sentence.words[i];
        les::forEachTag(word.tags, [&](uint32_t code, const char* value) {
            const uint8_t pos = SNVPosCode(value);
            if (code == SNV_TAG_POS && pos != SNV_POS_UNKNOWN) word.class1 = pos;
        });
    }
}

void LesMarkNames(LesSentenceType& sentence, const SNVGraphemeRow* graphemes) {
    for (int i = 0; i < LES_SENTENCE_WORDS && sentence.words[i].text; ++i) {
        LesWordType& word = sentence.words[i];
        // A capital after an opening quote may merely start the quoted sentence, so it does not
        // count as a sign of a name.
        const bool quoted = i > 0 && isOpeningDoubleQuote(static_cast<uint8_t>(sentence.words[i - 1].text[0]));
        bool name = false;
        for (char* c = word.text; *c; ++c) {
            const SNVGraphemeRow& row = graphemes[static_cast<uint8_t>(*c)];
            if (!(row.flags & SNV_GRAPHEME_UPPER)) continue;
            *c = static_cast<char>(row.lower);
            // "Rome" as the first word is no name, as the third it is; "eBook" is one anywhere,
            // because its capital is not the first character.
            name = name || c != word.text || (i > 0 && !quoted);
        }
        // Overwrites class 1 whatever it held, so between this and LesApplyPosTags the one that
        // runs later wins.
        if (name) word.class1 = SNV_POS_SOST;
    }
}

int32_t LesSentenceKind(const LesSentenceType& sentence) {
    const LesWordType* strong = nullptr;
    for (int i = 0; i < LES_SENTENCE_WORDS && sentence.words[i].text && !strong; ++i)
        if (sentence.words[i].class2 == SNV_CLASS_FORTE) strong = &sentence.words[i];
    if (!strong) return 0;
    const char* text = strong->text;
    // The first mark decides: "?!" counts as a question and "!?" as an exclamation. A text with
    // none of the marks ends in the default, 7.
    const size_t mark = std::strcspn(text, ".!?:;\xB6");
    const char c = text[mark] ? text[mark] : (*text ? text[std::strlen(text) - 1] : 0);
    switch (c) {
        case '!': return 6;
        case '.': return 0;
        case ':':
        case ';':
        case '\xB6': return 5;
        case '?':
            // Only the first four words are searched for a question word (INTERR), so one further
            // on leaves the kind at 2.
            for (int i = 0; i < 4 && sentence.words[i].text; ++i)
                if (sentence.words[i].class2 == SNV_CLASS_INTERR) return 3;
            return 2;
        default: return 7;
    }
}

// The value is read for accent and boundary tags only, which lets LesApplyPauseTags pass null for
// the Pauses tags.
int32_t LesTagClass(uint32_t code, const char* value) {
    switch (code) {
        case SNV_TAG_ACCENT: return classNamed(value, SNVAccentCode);
        case SNV_TAG_PAUSES_PHRASE: return SNV_PAUSES_PHRASE;
        case SNV_TAG_PAUSES_WORD: return SNV_PAUSES_WORD;
        case SNV_TAG_PAUSES_MARK: return SNV_PAUSES_MARK;
        case SNV_TAG_BOUNDARY: return classNamed(value, SNVBoundaryCode);
        default: return 0;
    }
}

SNVResult LesApplyPauseTags(LesChannelType& channel) {
    LesWordType* words = channel.sentence.words;
    // A reference into the channel's parameters: what a tag sets here is still in force for the
    // next sentence.
    char& mode = channel.params->pauses;
    for (int i = 0; i < LES_SENTENCE_WORDS && words[i].boundary != SNV_BOUNDARY_FIN; ++i) {
        LesWordType& word = words[i];
        les::forEachTag(word.tags, [&](uint32_t code, const char*) {
            if (code != SNV_TAG_PAUSES_PHRASE && code != SNV_TAG_PAUSES_WORD && code != SNV_TAG_PAUSES_MARK) return;
            const char next = static_cast<char>(LesTagClass(code, nullptr));
            // The word before was handled under the old mode, so on entering word mode its accent
            // and boundary are corrected here, unless either word is a pause.
            if (next == SNV_PAUSES_WORD && mode != SNV_PAUSES_WORD && i > 0 && !isPause(word) &&
                !isPause(words[i - 1])) {
                if (words[i - 1].accent == SNV_ACCENT_DEA) words[i - 1].accent = SNV_ACCENT_ACC;
                words[i - 1].boundary = SNV_BOUNDARY_NEU;
            }
            mode = next;
        });
        // The mode goes first and the word's own tags second, so a class asked for by a tag is not
        // remapped by the mode.
        applyPauseMode(word, mode);
        applyClassTags(word);
    }
    return SNV_OK;
}
