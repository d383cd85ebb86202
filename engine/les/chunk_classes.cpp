/*
 * Turns the chunk at one window position into words of the sentence being built. Control tags
 * arrive as chunks of their own and mostly just wait in channel.waitingTags; the next chunk of
 * another kind reads them for spelling, number kind and date order before the classifier for its
 * kind runs. Afterwards the last new word gets its noun and stress marks, overlong quotations
 * close and the sentence limits are checked. Open quotations, date order and spell-all mode live
 * in the channel and outlast the chunk that set them, while the number kind starts again from the
 * instance's default.
 */
#include "les/chunk_classes.h"
#include <cstdio>
#include <cstring>
#include "core/text/labels.h"
#include "les/chunk_kinds.h"
#include "les/language.h"
#include "les/sentence_words.h"
#include "les/tags.h"

namespace {

using les::ChunkInHand;

// Quotations close by themselves after this many words.
constexpr int32_t kSingleQuoteWords = 3;
constexpr int32_t kDoubleQuoteWords = 6;

// Takes uint8_t because bytes such as 0x93 are negative in a signed char and would equal none of
// these constants.
bool isDoubleQuote(uint8_t c) { return c == '"' || c == 0x93 || c == 0x94 || c == 0xAB || c == 0xBB; }
bool isSingleQuote(uint8_t c) { return c == '\'' || c == 0x91 || c == 0x92 || c == '`'; }

// What the waiting tags ask of the last word of the chunk.
struct WordMarks {
    bool noun = false;
    bool unstressed = false;
};

WordMarks marksOf(const char* tags) { return {les::hasTag(tags, SNV_TAG_NAME), les::hasTag(tags, SNV_TAG_UNSTRESSED)}; }

// An opening or closing quote; the quotation records where it opened.
void trackQuote(LesChannelType& channel, uint8_t first) {
    // A toggle: the first quote of a kind stores the index the next word will get, the second sets
    // -1 again. Single and double quotations are tracked apart, so one may be open inside the
    // other.
    int32_t* open = isSingleQuote(first) ? &channel.singleQuote : isDoubleQuote(first) ? &channel.doubleQuote : nullptr;
    if (open) *open = *open < 0 ? channel.sentence.count : -1;
}

bool isQuotedPair(const char* text) {
    int quotes = 0;
    for (const char* c = text; *c; ++c) quotes += isDoubleQuote(static_cast<uint8_t>(*c));
    return std::strlen(text) >= 2 && quotes == 2;
}

void classifyPunctuation(const ChunkInHand& hand) {
    const char* text = hand.channel.chunkText;
    if (hand.spelling) {
        for (const char* c = text; *c; ++c)
            if (!isDoubleQuote(static_cast<uint8_t>(*c)) && !isSingleQuote(static_cast<uint8_t>(*c)))
                hand.addSymbolName(*c, 1);
    }
    // A chunk with exactly two double quotes returns before trackQuote, so it opens no quotation
    // and adds no pause: a hyphen between two quotes gives just the name of the hyphen. A spelled
    // chunk already got its names from the loop above, hence the second test of hand.spelling.
    if (isQuotedPair(text)) {
        for (const char* c = text; *c && !hand.spelling; ++c)
            if (!isDoubleQuote(static_cast<uint8_t>(*c))) hand.addSymbolName(*c, 0);
        return;
    }
    // Has to come before the pause is added: count is still the index the pause itself will get,
    // and closeLongQuotations measures from there.
    trackQuote(hand.channel, static_cast<uint8_t>(text[0]));
    // A lone period gives a strong pause; three in a row are read as a comma and give a weak one.
    const uint8_t strength = LesHasSentenceEnd(text) ? SNV_CLASS_FORTE : SNV_CLASS_DEBOLE;
    hand.add(text, {SNV_POS_PAUSA, strength, SNV_POS_INDEF, 0});
}

bool holdsPhonetic(const char* tags) { return les::hasTag(tags, SNV_TAG_PHONETIC) || les::hasTag(tags, SNV_TAG_SAMPA); }

// A backslash, with or without its brace, and no name after it. A name the
// tag table does not know is no null tag: it is someone else's marker (an
// application's, the SAPI bridge's "\#wd") and travels on to the audio blocks.
bool isNullTag(const char* text) {
    const char* name = text[0] == '\\' ? text + 1 : text;
    if (*name == '{') ++name;
    return *name == '\0';
}

void classifyTag(const ChunkInHand& hand) {
    const char* text = hand.channel.chunkText;
    int code = SNV_TAG_NONE;
    char value[les::kTagValueSize];
    bool brace = false;
    SNVParseControlTag(SNV_TAG_FORMAT, text, &code, value, sizeof value, &brace);
    // A null tag is spoken as the name of the backslash and returns here, so it never joins the
    // waiting tags.
    if (isNullTag(text)) {
        SNVReport(SNV_LOG_TRACE, hand.channel.log, "* SYSTEM: Null control tag\n");
        hand.addSymbolName('\\', 0);
        return;
    }
    // Any value but "1" turns the mode off. hand.spelling was settled before this tag was
    // classified, so the change starts with the next chunk.
    if (code == static_cast<int>(SNV_TAG_SPELL_ALL)) hand.channel.spellAll = std::strcmp(value, "1") == 0;
    les::addTagText(hand, text, les::kPhoneticWord);
}

// Quotations left open close by themselves after a few words.
void closeLongQuotations(LesChannelType& channel) {
    const int32_t count = channel.sentence.count;
    // A single quote opened at index 4 closes once count reaches 8, that is, after the word at 4
    // and three more; a double quote opened there closes at 11. The test runs once a chunk is
    // finished, so a chunk of many words can overshoot.
    if (channel.singleQuote >= 0 && count - channel.singleQuote > kSingleQuoteWords) channel.singleQuote = -1;
    if (channel.doubleQuote >= 0 && count - channel.doubleQuote > kDoubleQuoteWords) channel.doubleQuote = -1;
}

SNVResult afterChunk(LesChannelType& channel, WordMarks marks, uint16_t countBefore) {
    closeLongQuotations(channel);
    LesWordType* last = les::lastWord(channel);
    // Without the count test, a chunk that added no word would put its marks on the last word of
    // an earlier chunk.
    if (last && channel.sentence.count > countBefore) {
        if (marks.noun) last->class1 = SNV_POS_SOST;
        if (marks.unstressed) last->stress = 0;
    }
    if (channel.spaceFull) {
        SNVReport(SNV_LOG_RESERVED, channel.log, "Too many characters in this sentence\n");
        return LES_WARN_TOO_MANY_CHARACTERS;
    }
    if (channel.sentence.count >= les::kMaxWords) {
        SNVReport(SNV_LOG_RESERVED, channel.log, "%s\n", "Too many words in this sentence");
        return LES_WARN_TOO_MANY_WORDS;
    }
    return SNV_OK;
}

void setNumberKind(LesChannelType& channel, uint32_t code, const char* value) {
    switch (code) {
        case SNV_TAG_NUMBER_TELEPHONE: channel.numberKind = 1; break;
        case SNV_TAG_NUMBER_CODE: channel.numberKind = 2; break;
        case SNV_TAG_NUMBER_MASCULINE: channel.numberKind = 5; break;
        case SNV_TAG_NUMBER_FEMININE: channel.numberKind = 6; break;
        case SNV_TAG_NUMBER_HOUR: channel.numberKind = 7; break;
        case SNV_TAG_NUMBER_ROMAN: channel.numberKind = 10; break;
        case SNV_TAG_NUMBER_DATE:
            // An empty value restores the language's own date order, or the default one, and
            // leaves the number kind as it was.
            if (!*value) {
                (channel.procedures.dateOrder ? channel.procedures.dateOrder : LesDefaultOrdineData)(channel.dateOrder);
                break;
            }
            // A longer order cannot be a date order of the field's size: its
            // first characters are kept.
            std::snprintf(channel.dateOrder, sizeof channel.dateOrder, "%s", value);
            channel.numberKind = 8;
            break;
        default: break;
    }
}

}  // namespace

namespace les {

const LesChunkType* ChunkInHand::nextWordChunk() const {
    for (int32_t i = position + 1; i < channel.windowRecords; ++i)
        if (window[i].kind != LesChunkKind::TAG) return &window[i];
    return nullptr;
}

bool ChunkInHand::add(const char* text, WordClasses classes) const {
    return addWord(channel, paragraph, chunk().offset, text, classes);
}

std::string ChunkInHand::symbolName(char c, uint32_t reading) const {
    if (!channel.procedures.getSymbolName) return {};
    char name[LES_SYMBOL_NAME_SIZE] = {};
    channel.procedures.getSymbolName(name, static_cast<int8_t>(c), reading);
    // Ends the name inside the buffer before normalizzaAccento reads it, even if the procedure
    // filled every byte.
    name[LES_SYMBOL_NAME_SIZE - 1] = 0;
    if (channel.procedures.normalizzaAccento) channel.procedures.normalizzaAccento(name);
    return name;
}

bool ChunkInHand::addSymbolName(char c, uint32_t reading, WordClasses classes) const {
    const std::string name = symbolName(c, reading);
    return !name.empty() && add(name.c_str(), classes);
}

void addTagText(const ChunkInHand& hand, const char* text, WordClasses phonetic) {
    if (!addWaitingTag(hand.channel, text)) return;
    // The tag is the word: its phonemes replace what the text would say.
    if (holdsPhonetic(hand.channel.waitingTags)) hand.add(text, phonetic);
}

LesWordType* lastWordSince(LesChannelType& channel, uint16_t count) {
    return channel.sentence.count > count ? lastWord(channel) : nullptr;
}

// An unknown letter falls back to asking the language, the level that spellingLetterOf writes as
// SNV_SPELL_NORMAL.
SpellingLevel spellingLevelOf(char letter) {
    switch (letter) {
        case SNV_SPELL_PRONOUNCE: return kNeverSpell;
        case SNV_SPELL_SPELL: return kSpellEvery;
        default: return kAskLanguage;
    }
}

char spellingLetterOf(SpellingLevel level) {
    switch (level) {
        case kNeverSpell: return SNV_SPELL_PRONOUNCE;
        case kSpellEvery: return SNV_SPELL_SPELL;
        default: return SNV_SPELL_NORMAL;
    }
}

}  // namespace les

void LesParseSentenceTags(LesChannelType& channel, bool* spellChunk) {
    SNVInstanceParams& params = *channel.params;
    // Set afresh for each chunk that is not a tag, so a tag's number kind lasts no longer than the
    // tag stays in waitingTags. The date order is not reset here.
    channel.numberKind = params.defaultNumberType;
    *spellChunk = false;
    les::forEachTag(channel.waitingTags, [&](uint32_t code, const char* value) {
        if (code == SNV_TAG_SPELL) {
            // A lone digit 0 to 2 changes the instance's level for later chunks too: "2" stores
            // the letter of kSpellEvery. Anything else, such as an empty value or "12", spells
            // this chunk and leaves the level alone.
            if (value[0] >= '0' && value[0] <= '2' && !value[1])
                params.spellingLevel = les::spellingLetterOf(static_cast<les::SpellingLevel>(value[0] - '0'));
            else *spellChunk = true;
        } else if (code == SNV_TAG_ANALYSIS_ON || code == SNV_TAG_ANALYSIS_OFF) {
            params.grammaticalAnalysis = code == SNV_TAG_ANALYSIS_ON;
        } else {
            setNumberKind(channel, code, value);
        }
    });
}

void LesPunctuationReading(const char* chunk, char* output) {
    const size_t length = std::strlen(chunk);
    // A longer chunk shrinks to one mark that LesHasSentenceEnd counts as an end: six periods read
    // as a comma, seven end the sentence. The limit also bounds the output, at two characters for
    // each one read: 12 and the zero.
    if (length > static_cast<size_t>(les::kMaxPunctuationChars)) {
        std::strcpy(output, ";");
        return;
    }
    char* out = output;
    for (size_t i = 0; i < length; ++i) {
        const char c = chunk[i];
        if (c == '.') {
            size_t run = 1;
            while (i + run < length && chunk[i + run] == '.') ++run;
            *out++ = run < 3 ? '.' : ',';
            *out++ = ' ';
            i += run - 1;
        } else if (c == ')' && i + 1 < length && chunk[i + 1] == '.') {
            // Drops the bracket before a period, so that ")." reads as one period and not as a
            // comma and a period.
            continue;
        } else {
            *out++ = c == '(' || c == ')' ? ',' : c;
            *out++ = ' ';
        }
    }
    *out = 0;
}

bool LesHasSentenceEnd(const char* chunk) {
    char reading[2 * les::kMaxPunctuationChars + 2];
    LesPunctuationReading(chunk, reading);
    return std::strpbrk(reading, ".!?:;\xB6") != nullptr;
}

SNVResult LesClassifyChunk(LesChannelType& channel, const TopCommonInstanceType* paragraph, LesChunkType* window,
                           int32_t position) {
    LesSentenceType& sentence = channel.sentence;
    // Returns before the tags are touched, so tags already waiting stay for the next chunk that is
    // classified.
    if (sentence.skip > 0) {
        --sentence.skip;
        return SNV_OK;
    }
    const LesChunkKind kind = window[position].kind;
    bool spellChunk = false;
    if (kind != LesChunkKind::TAG) LesParseSentenceTags(channel, &spellChunk);
    const les::ChunkInHand hand = {channel, paragraph, window, position, spellChunk || channel.spellAll};
    // Marks and count are taken before the classifiers run, because those add words and waiting
    // tags.
    const WordMarks marks = marksOf(channel.waitingTags);
    const uint16_t countBefore = sentence.count;
    les::readRomanNumeral(hand);
    // Reads the kind again instead of using the copy above: readRomanNumeral may just have turned
    // the chunk into a number.
    switch (window[position].kind) {
        case LesChunkKind::NUMERO: les::classifyNumber(hand); break;
        case LesChunkKind::SPECIALE: les::classifySpecial(hand); break;
        case LesChunkKind::PAROLA: les::classifyWord(hand); break;
        case LesChunkKind::SIGLA: les::classifyInitialism(hand); break;
        case LesChunkKind::TAG: classifyTag(hand); break;
        case LesChunkKind::PUNTEGGIATURA: classifyPunctuation(hand); break;
        case LesChunkKind::INTERNET: les::classifyAddress(hand); break;
        default: break;
    }
    return afterChunk(channel, marks, countBefore);
}
