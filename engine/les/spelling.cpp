// Words read whole or spelled: word chunks through the language's word
// procedure, compound splitting and pronounceability, and spelling letter by
// letter.
#include <cstring>
#include <string>
#include "les/chunk_classes.h"
#include "les/chunk_kinds.h"
#include "les/chunk_reading.h"
#include "les/tags.h"

namespace {

using les::ChunkInHand;

bool endsInApostrophe(const std::string& text) { return !text.empty() && text.back() == '\''; }

les::WordClasses wholeWordClasses(const std::string& text) {
    les::WordClasses classes = les::kWholeWord;
    if (endsInApostrophe(text)) classes.stress = 0;
    return classes;
}

// The words ElaboraParola makes of the chunk; false when it made none.
bool addLanguageWords(const ChunkInHand& hand) {
    if (!hand.channel.procedures.elaboraParola) return false;
    les::ChunkReading reading;
    std::string word;
    bool any = false;
    while (LesExpandWord(hand.channel, hand.window, hand.position, reading, word)) {
        any = true;
        hand.add(word.c_str(), wholeWordClasses(word));
    }
    return any;
}

// The parts ScomponiParola finds, each ending a compound (CMP), the last
// ending the group (GCL); false when the language cannot split it.
bool addCompoundParts(const ChunkInHand& hand, const char* text) {
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    int32_t parts = 0;
    int32_t ends[LES_WORD_PARTS];
    for (int32_t& end : ends) end = length;
    if (hand.channel.procedures.scomponiParola(&hand.channel.sentence, &hand.chunk(), &parts, ends) || parts < 1)
        return false;
    parts = std::min(parts, LES_WORD_PARTS);
    int32_t start = 0;
    for (int32_t i = 0; i < parts; ++i) {
        // Parts the language placed outside the word or backwards are empty.
        const int32_t end = i + 1 == parts ? length : std::clamp(ends[i], start, length);
        if (end == start) continue;
        const std::string part(text + start, static_cast<size_t>(end - start));
        start = end;
        if (!hand.add(part.c_str(), wholeWordClasses(part))) continue;
        les::lastWord(hand.channel)->boundary = end == length ? SNV_BOUNDARY_GCL : SNV_BOUNDARY_CMP;
    }
    return true;
}

void addWholeWord(const ChunkInHand& hand, const char* text) {
    if (hand.channel.procedures.scomponiParola && !les::hasTag(hand.channel.waitingTags, SNV_TAG_PHONETIC_GROUP) &&
        addCompoundParts(hand, text))
        return;
    hand.add(text, wholeWordClasses(text));
}

}  // namespace

bool LesIsPronounceable(const LesChannelType& channel, const char* text, bool dotted) {
    switch (les::spellingLevelOf(channel.params->spellingLevel)) {
        case les::kNeverSpell: return true;
        case les::kSpellEvery: return false;
        default: break;
    }
    uint8_t pronounceable = 1;
    if (channel.procedures.pronunciabile) channel.procedures.pronunciabile(&pronounceable, text, dotted ? 1 : 0);
    return pronounceable != 0;
}

namespace les {

int spellCharacters(const ChunkInHand& hand, const char* text, WordClasses classes, bool lastSiglau) {
    const uint16_t before = hand.channel.sentence.count;
    int added = 0;
    for (const char* c = text; *c; ++c) added += hand.addSymbolName(*c, 1, classes);
    if (LesWordType* last = lastWordSince(hand.channel, before); last && lastSiglau) last->class2 = SNV_CLASS_SIGLAU;
    return added;
}

namespace {

// A word spelled: apostrophes are passed over, except that a final "'s"
// stays with the letter before it ("C's").
void spellWord(const ChunkInHand& hand, const char* text) {
    const uint16_t before = hand.channel.sentence.count;
    for (const char* c = text; *c; ++c) {
        if (*c == '\'') continue;
        std::string name = hand.symbolName(*c, 1);
        if (!std::strcmp(c + 1, "'s")) {
            if (!name.empty()) name += "'s";
            c += 2;
        }
        if (!name.empty()) hand.add(name.c_str(), kSpelledLetter);
    }
    if (LesWordType* last = lastWordSince(hand.channel, before)) last->class2 = SNV_CLASS_SIGLAU;
}

}  // namespace

void classifyWord(const ChunkInHand& hand) {
    LesChannelType& channel = hand.channel;
    char* text = channel.chunkText;
    if (channel.procedures.normalizzaAccento) channel.procedures.normalizzaAccento(text);
    if (!hand.spelling) {
        if (addLanguageWords(hand)) return;
        if (LesIsPronounceable(channel, text, false)) {
            addWholeWord(hand, text);
            return;
        }
    }
    spellWord(hand, text);
}

}  // namespace les
