// The records the stages hand on and the language procedures receive: the
// sentence of word records that LES builds, its chunk records, and the
// sentence that FON turns into phonemes, with its phrases, units, words and
// intonation templates. A language module includes this header, so it names
// nothing of the engine beyond these records.
#pragma once

#include <cstdint>
#include "phoneme_table.h"
#include "snv/log.h"
#include "snv/numbers.h"

struct SNVDescriptorType;  // a voice or language descriptor (core/descriptors/descriptors.h)
struct LesSessionRecord;   // LES's session-wide data
struct FonSessionRecord;   // FON's session-wide data

// ---- LES --------------------------------------------------------------------

// Word records of a sentence: up to 199 words and the end record.
constexpr int LES_SENTENCE_WORDS = 200;

// One word of a sentence. The texts live in the LES channel's string space
// until the next sentence.
struct LesWordType {
    char* tags;      // control-tag text before the word, null when none
    char* text;      // null in the end record
    int32_t offset;  // position in the input text
    int16_t stress;  // stressed position, -1 not placed
    uint8_t class1;  // part of speech
    uint8_t class2;  // word class
    uint8_t class3;
    uint8_t boundary;  // prosodic boundary class (21 not yet set)
    uint8_t accent;    // accent class (12 not yet set)
};

// The sentence LES hands to FON and to the language procedures.
struct LesSentenceType {
    LesSessionRecord* session;
    LesWordType* words;  // LES_SENTENCE_WORDS records
    int32_t kind;        // 0 statement, 2 question, 3 question with an interrogative
                         // word, 5 colon, semicolon or pause sign, 6 exclamation, 7 other
    uint16_t count;      // words built in the current step; 0 once it ends
    SNVLogContext* log;
    LesNumberOpsType* numbers;          // filled by the language's IniNumeri
    int32_t skip;                       // following chunks already consumed by an earlier one
    const SNVDescriptorType* language;  // descriptor of the current language
    void* languageChannel;              // what the language's LES channel-open returned, null when none
};

// What the chunk scanner makes of a run of characters.
enum class LesChunkKind : int32_t {
    SKIP = 0,
    NUMERO = 1,
    SPECIALE = 2,
    PAROLA = 3,
    SIGLA = 4,
    TAG = 5,
    PUNTEGGIATURA = 6,
    FINE = 7,
    INTERNET = 8,
};

constexpr int LES_CHUNK_TEXT_SIZE = 1024;

// One record of LES's chunk window.
struct LesChunkType {
    char text[LES_CHUNK_TEXT_SIZE];
    LesChunkKind kind;
    uint32_t offset;  // position in the paragraph
    uint8_t carried;  // 1 when it came from pending text or a lexicon, not the paragraph
};

// ---- FON --------------------------------------------------------------------

constexpr int FON_SENTENCE_PHONEMES = 1024;
constexpr int FON_SENTENCE_UNITS = 1024;
constexpr int FON_SENTENCE_PHRASES = 100;
constexpr int FON_SENTENCE_WORDS = 100;
constexpr int FON_SYLLABLE_ENDS = 1024;
// Room for the codes TrasParola writes for one word, the ending 0 included.
constexpr int FON_WORD_CODES = 256;

// One phoneme as FON hands it to CAT; a list ends with code 0.
struct FonPhonemeType {
    uint16_t duration;  // ms
    uint16_t pitch;     // Hz
    uint16_t volume;    // 13107 nominal
    uint8_t code;
    uint8_t label;  // FonProsodicLabel
    char* tags;     // control-tag text of the phoneme, null when none
    int32_t word;   // the offset of its LES word
};

struct FonPhraseType {
    uint8_t kind;  // 0, 1, or 3 the final kind
    uint32_t wordCount;
    uint32_t characterCount;
    uint32_t phonemeCount;
    int16_t startPitch;  // the Baseline default
    int16_t reserved;
    uint16_t pitchPercent;  // scales every template pitch; 100 at the start
    uint32_t firstWord;     // index of its first LES word
};

// A unit list ends with code 0 and a word index one past the last word's.
struct FonUnitType {
    uint32_t word;  // index of the word within the phrase
    uint8_t code;
};

struct FonWordType {
    uint32_t syllable;  // the syllable that holds the word's last phoneme
    uint32_t lastPhoneme;
};

// The FON sentence record that every FON language procedure receives.
// Its first three fields are also the record of the phoneme event
// (TTSEVT_PHONEMES), which applications read: keep them first, in this order.
struct FonSentenceType {
    FonPhonemeType* phonemes;            // FON_SENTENCE_PHONEMES records
    char modality;                       // 'D' declarative, 'I' interrogative, 'E' exclamative,
                                         // 'F' exclamative with "!!", 'X' question and exclamation
    const TabellaFonemi* voicePhonemes;  // the voice's phoneme table
    FonSessionRecord* session;
    FonUnitType* units;  // FON_SENTENCE_UNITS records
    SNVLogContext* log;
    int32_t kind;  // sentence kind
    uint32_t phraseCount;
    uint32_t wordCount;
    uint32_t characterCount;
    FonPhraseType* phrases;  // FON_SENTENCE_PHRASES records
    LesWordType* lesWords;   // the words of the LES sentence
    FonWordType* words;      // FON_SENTENCE_WORDS records
    uint32_t* syllableEnds;  // FON_SYLLABLE_ENDS entries
    uint32_t currentPhrase;
    const SNVDescriptorType* language;  // descriptor of the transcribing language
    void* languageChannel;              // what the language's FON channel-open returned
};

// An intonation template: anchors ended by one of kind FON_ANCHOR_END.
constexpr int FON_TEMPLATE_ITEMS = 8;
constexpr uint32_t FON_ANCHOR_END = 16;

struct FonToneAnchor {
    uint32_t kind;  // 0 to 15, FON_ANCHOR_END ends the template
    int8_t offset;  // phonemes added to the anchor's index
    uint8_t reserved;
    int16_t pitch;  // tenths of a semitone above the Baseline default
};

struct FonToneTemplate {
    FonToneAnchor items[FON_TEMPLATE_ITEMS];
};
