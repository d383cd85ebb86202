// The control tags that applications, markup handlers, lexicons and the
// stages write into the text: a backslash, an optional "{", a tag name and a
// value. One table names them all; the stage that reads a tag decides what it
// does.
#pragma once

#include <cstddef>
#include <cstdint>

struct SNVControlTag {
    uint32_t code;
    const char* name;  // compared case-sensitively
    uint32_t kind;     // 1 to 3; see SNV_TAG_KIND_SET_ASIDE
};

constexpr size_t SNV_CONTROL_TAG_COUNT = 71;

// Regular-expression lexicons set tags of this kind aside while their
// expressions match; tags of kinds 1 and 2 stay in the text they see.
constexpr uint32_t SNV_TAG_KIND_SET_ASIDE = 3;

// Codes outside the table that the parser answers.
constexpr int SNV_TAG_NONE = 0;            // no tag recognised
constexpr int SNV_TAG_LONE_BACKSLASH = 1;  // a backslash at the very end of the text

// Every code of the table, by name; the table and every stage use these, so
// that a code is written once. The name each stands for is in the comment.
constexpr uint32_t SNV_TAG_SPEED_SHORT = 2;              // "v": speed in the instance's scale
constexpr uint32_t SNV_TAG_PITCH_SHORT = 3;              // "t": pitch in the instance's scale
constexpr uint32_t SNV_TAG_VOLUME_SHORT = 4;             // "V": volume in the instance's scale
constexpr uint32_t SNV_TAG_PITCH_RANGE_SHORT = 5;        // "Rt": the pitch range
constexpr uint32_t SNV_TAG_SPEED_RANGE_SHORT = 6;        // "Rv": the speed range
constexpr uint32_t SNV_TAG_INSERT_PRELOADED = 7;         // "x": a preloaded sound
constexpr uint32_t SNV_TAG_INSERT_FILE = 8;              // "w": a sound file
constexpr uint32_t SNV_TAG_MONOTONIC = 9;                // "m": a flat pitch
constexpr uint32_t SNV_TAG_ACCENT = 10;                  // "a": the accent class of the next word
constexpr uint32_t SNV_TAG_PHONETIC = 11;                // "f": phoneme names that replace a word's transcription
constexpr uint32_t SNV_TAG_PAUSE = 12;                   // "p": a pause of the value's length
constexpr uint32_t SNV_TAG_UNSTRESSED = 13;              // "u": the word gets no stress
constexpr uint32_t SNV_TAG_NAME = 14;                    // "n": the word is a noun
constexpr uint32_t SNV_TAG_SPELL = 15;                   // "s": spelling level, or spell the next chunk
constexpr uint32_t SNV_TAG_ANALYSIS_ON = 16;             // "G"
constexpr uint32_t SNV_TAG_ANALYSIS_OFF = 17;            // "g"
constexpr uint32_t SNV_TAG_BOOKMARK = 18;                // "k"
constexpr uint32_t SNV_TAG_Z = 19;                       // "z": read by no stage
constexpr uint32_t SNV_TAG_NUMBER_MASCULINE = 20;        // "Nm"
constexpr uint32_t SNV_TAG_NUMBER_FEMININE = 21;         // "Nf"
constexpr uint32_t SNV_TAG_NUMBER_TELEPHONE = 22;        // "Nt"
constexpr uint32_t SNV_TAG_NUMBER_HOUR = 23;             // "Nh"
constexpr uint32_t SNV_TAG_NUMBER_DATE = 24;             // "Nd"
constexpr uint32_t SNV_TAG_NUMBER_CODE = 25;             // "Nx"
constexpr uint32_t SNV_TAG_NUMBER_ROMAN = 26;            // "Nr"
constexpr uint32_t SNV_TAG_PAUSES_PHRASE = 27;           // "Pp"
constexpr uint32_t SNV_TAG_PAUSES_WORD = 28;             // "Pw"
constexpr uint32_t SNV_TAG_PAUSES_MARK = 29;             // "Pm"
constexpr uint32_t SNV_TAG_ARTICULATION_IN = 30;         // "in"
constexpr uint32_t SNV_TAG_ARTICULATION_IS = 31;         // "is"
constexpr uint32_t SNV_TAG_ARTICULATION_IM = 32;         // "im"
constexpr uint32_t SNV_TAG_BOUNDARY = 33;                // "c": the boundary class of the next word
constexpr uint32_t SNV_TAG_ALGORITHM_SEQUENS = 34;       // "Cs": the units that follow are joined by CAT_SEQUENS
constexpr uint32_t SNV_TAG_ALGORITHM_SEQUENS_TONE = 35;  // "Cq": ... by CAT_SEQUENSSOLOTONO
constexpr uint32_t SNV_TAG_ALGORITHM_CONCATENATE = 36;   // "Cn": ... by CAT_CONCATENAZIONE
constexpr uint32_t SNV_TAG_ALGORITHM_READJUST = 37;      // "Cr": ... by CAT_RIAGGIUSTA
constexpr uint32_t SNV_TAG_ALGORITHM_COPY = 38;          // "Cp": ... by CAT_COPIA
constexpr uint32_t SNV_TAG_JOIN_COST_ON = 39;            // "CC"
constexpr uint32_t SNV_TAG_JOIN_COST_OFF = 40;           // "Cc"
constexpr uint32_t SNV_TAG_CONTINUATION_ON = 41;         // "CX"
constexpr uint32_t SNV_TAG_CONTINUATION_OFF = 42;        // "Cx"
constexpr uint32_t SNV_TAG_PARITY_EXTENSION_ON = 43;     // "CE"
constexpr uint32_t SNV_TAG_PARITY_EXTENSION_OFF = 44;    // "Ce"
constexpr uint32_t SNV_TAG_OEM = 45;                     // "oem"
constexpr uint32_t SNV_TAG_PHONETIC_GROUP = 46;          // "F": phoneme names that replace a whole group
constexpr uint32_t SNV_TAG_SPELL_ALL = 47;               // "sp"
constexpr uint32_t SNV_TAG_VOICE_SHORT = 48;             // "!"
constexpr uint32_t SNV_TAG_VOICE = 49;                   // "voice="
constexpr uint32_t SNV_TAG_POS = 50;                     // "POS": the part of speech of the next word
constexpr uint32_t SNV_TAG_LANGUAGE = 51;                // "lang=": empty value: back to the voice's language
constexpr uint32_t SNV_TAG_CONFIGURATION = 52;           // "@": instance keywords
constexpr uint32_t SNV_TAG_IPA = 53;                     // "ipa="
constexpr uint32_t SNV_TAG_LEXICON = 54;                 // "lexicon=": empty value: remove the last lexicon
constexpr uint32_t SNV_TAG_SPEED = 55;                   // "speed"
constexpr uint32_t SNV_TAG_PITCH = 56;                   // "pitch"
constexpr uint32_t SNV_TAG_VOLUME = 57;                  // "volume"
constexpr uint32_t SNV_TAG_PITCH_RANGE = 58;             // "PitchRange="
constexpr uint32_t SNV_TAG_SPEED_RANGE = 59;             // "SpeedRange="
constexpr uint32_t SNV_TAG_VOLUME_RANGE = 60;            // "VolumeRange="
constexpr uint32_t SNV_TAG_EMPHASIS = 61;                // "emphasis"
constexpr uint32_t SNV_TAG_DURATION = 62;                // "dur="
constexpr uint32_t SNV_TAG_DURATION_END = 63;            // "durEnd"
constexpr uint32_t SNV_TAG_PITCH_DELTA = 64;             // "PitchDelta"
constexpr uint32_t SNV_TAG_PITCH_CONTOUR = 65;           // "PitchContour="
constexpr uint32_t SNV_TAG_END_PITCH_CONTOUR = 66;       // "EndPitchContour"
constexpr uint32_t SNV_TAG_SPEEDFAST = 67;               // "SpeedFast=": the time-scale change of the audio, in percent
constexpr uint32_t SNV_TAG_AUDIO = 68;                   // "audio"
constexpr uint32_t SNV_TAG_SENTENCE = 69;                // "$": written by the text front end at sentence ends
constexpr uint32_t SNV_TAG_SILENCE = 70;                 // "_"
constexpr uint32_t SNV_TAG_PLUGIN = 71;                  // "plugin="
constexpr uint32_t SNV_TAG_SAMPA = 72;                   // "SAMPA="

// In this order: among names of equal length that a text starts with, the
// earlier entry wins. Rows and codes differ; look tags up by code with
// SNVFindControlTag.
extern const SNVControlTag SNVControlTagTable[SNV_CONTROL_TAG_COUNT];

// The format every caller passes to SNVParseControlTag.
#define SNV_TAG_FORMAT "\\%t%s"

// Parses the tag at the start of text. format (under 20 characters) holds
// "%t" after a non-empty prefix (the backslash). Sets *code to the tag's code
// (the longest table name the text starts with after the prefix and an
// optional "{", which sets *brace), SNV_TAG_LONE_BACKSLASH when the text ends
// after the prefix, SNV_TAG_NONE otherwise; the value is the text after the
// name up to the next prefix, cut to valueSize - 1 characters. Returns where
// the next tag starts (after a lone backslash: the text's end), or null when
// no prefix follows. A text that does not begin with the prefix is not
// parsed: the answer is the first prefix in it. Null outputs, a null or empty
// text and a bad format answer null with code SNV_TAG_NONE.
const char* SNVParseControlTag(const char* format, const char* text, int* code, char* value, size_t valueSize,
                               bool* brace);

// The first entry with that code, or null.
const SNVControlTag* SNVFindControlTag(uint32_t code);
// Its name, or null.
const char* SNVControlTagName(uint32_t code);

// True when one of the tags of text (walked from its start) has the code;
// *brace (may be null) tells whether that tag was written with "{".
bool SNVSkipToControlTag(int code, const char* text, bool* brace);

// Calls visit(code, value) for every tag of text, in the order of the text;
// values are cut to valueSize - 1 characters.
template <size_t valueSize, typename Visit>
void SNVForEachControlTag(const char* text, Visit visit) {
    char value[valueSize];
    for (const char* at = text; at && *at;) {
        int code = SNV_TAG_NONE;
        bool brace = false;
        const char* next = SNVParseControlTag(SNV_TAG_FORMAT, at, &code, value, sizeof value, &brace);
        if (code > SNV_TAG_LONE_BACKSLASH) visit(static_cast<uint32_t>(code), value);
        if (!next || next <= at) break;
        at = next;
    }
}

// True when text begins with a backslash whose word, after an optional "{",
// names no tag or a tag of the kind that regular-expression lexicons set
// aside.
bool SNVIsUnknownControlTag(const char* text);
