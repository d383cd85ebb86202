// The AutoGuess directive words.
#include "core/config/autoguess.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include "snv/portable.h"

namespace {

// One accepted word and the settings it stands for. The words are spelled as format puts them
// together, mode first and then the unit names, so a new row must follow that pattern to survive
// being written and parsed again.
struct DirectiveWord {
    const char* word;
    bool voiceOn;
    bool languageOn;
    SNVGuessUnit voiceUnit;
    SNVGuessUnit languageUnit;
};

// Units a mode that is off keeps are those of the default directive.
constexpr DirectiveWord kWords[] = {
    {"VoiceParagraph", true, false, SNV_UNIT_PARAGRAPH, SNV_UNIT_PHRASE},
    {"VoiceSentence", true, false, SNV_UNIT_SENTENCE, SNV_UNIT_PHRASE},
    {"VoicePhrase", true, false, SNV_UNIT_PHRASE, SNV_UNIT_PHRASE},
    {"LanguageParagraph", false, true, SNV_UNIT_SENTENCE, SNV_UNIT_PARAGRAPH},
    {"LanguageSentence", false, true, SNV_UNIT_SENTENCE, SNV_UNIT_SENTENCE},
    {"LanguagePhrase", false, true, SNV_UNIT_SENTENCE, SNV_UNIT_PHRASE},
    {"LanguageWord", false, true, SNV_UNIT_SENTENCE, SNV_UNIT_WORD},
    {"BothParagraphSentence", true, true, SNV_UNIT_PARAGRAPH, SNV_UNIT_SENTENCE},
    {"BothParagraphPhrase", true, true, SNV_UNIT_PARAGRAPH, SNV_UNIT_PHRASE},
    {"BothParagraphWord", true, true, SNV_UNIT_PARAGRAPH, SNV_UNIT_WORD},
    {"BothSentencePhrase", true, true, SNV_UNIT_SENTENCE, SNV_UNIT_PHRASE},
    {"BothSentenceWord", true, true, SNV_UNIT_SENTENCE, SNV_UNIT_WORD},
    {"BothPhraseWord", true, true, SNV_UNIT_PHRASE, SNV_UNIT_WORD},
};

// These names are the parts from which format builds a directive word, so they must match the
// spelling in kWords.
const char* unitName(uint8_t unit) {
    switch (unit) {
        case SNV_UNIT_PARAGRAPH: return "Paragraph";
        case SNV_UNIT_PHRASE: return "Phrase";
        case SNV_UNIT_CHUNK: return "Chunk";
        case SNV_UNIT_SENTENCE: return "Sentence";
        case SNV_UNIT_WORD: return "Word";
        default: return "";
    }
}

// Keeps at most size - 1 characters and always terminates them; with size 0 nothing is written.
void copyText(char* to, size_t size, std::string_view text) {
    if (size == 0) return;
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(to, text.data(), n);
    to[n] = 0;
}

void parse(SNVAutoGuess* d, const char* text) {
    *d = SNVDefaultAutoGuess();
    // Splits at the first colon followed by a space: "LanguageWord: en,it" gives the word
    // "LanguageWord" and the list "en,it". In "LanguageWord:en" there is no split, and the whole
    // text counts as an unknown word.
    const char* separator = std::strstr(text, ": ");
    std::string word = separator ? std::string(text, separator) : std::string(text);
    // Copied before the word is looked up, so the list is kept for "no" and for unknown words too.
    if (separator) copyText(d->list, sizeof d->list, separator + 2);
    if (SNVStrCmpNoCase(word.c_str(), "no") == 0) return;
    for (const DirectiveWord& w : kWords) {
        if (SNVStrCmpNoCase(word.c_str(), w.word) != 0) continue;
        d->voiceOn = w.voiceOn;
        d->languageOn = w.languageOn;
        d->voiceUnit = w.voiceUnit;
        d->languageUnit = w.languageUnit;
        return;
    }
    // Both modes are still off from the defaults at this point.
    copyText(d->unknown, sizeof d->unknown, word);
}

// The reverse of parse. An unknown word is written only while both modes are off. With a single
// mode on, just its own unit is written, and parse fills in the other from the table.
std::string format(const SNVAutoGuess& d) {
    std::string text;
    if (d.voiceOn && d.languageOn) text = std::string("Both") + unitName(d.voiceUnit) + unitName(d.languageUnit);
    else if (d.languageOn) text = std::string("Language") + unitName(d.languageUnit);
    else if (d.voiceOn) text = std::string("Voice") + unitName(d.voiceUnit);
    else if (d.unknown[0]) text = d.unknown;
    else text = "no";
    if (d.list[0]) text = text + ": " + d.list;
    return text;
}

}  // namespace

SNVAutoGuess SNVDefaultAutoGuess() {
    // Zero initialisation turns both modes off and empties both texts.
    SNVAutoGuess d{};
    d.voiceUnit = SNV_UNIT_SENTENCE;
    d.languageUnit = SNV_UNIT_PHRASE;
    return d;
}

void SNVAutoGuessDirective(SNVAutoGuess* directive, const char* text) {
    if (directive) parse(directive, text ? text : "");
}

void SNVAutoGuessDirective(const SNVAutoGuess* directive, char* text, size_t size) {
    if (directive && text) copyText(text, size, format(*directive));
}
