// The control-tag table and the parser that finds tags in a text.
#include "core/text/control_tags.h"
#include <array>
#include <cstring>

// Finds backslash tags in text by matching names against one table. parseTag splits a text into
// one tag, its value and the place where the next begins; SNVParseControlTag copies that out for
// callers, and SNVSkipToControlTag repeats it until a code turns up. Lookups by code go through an
// index built from the table on first use. The table needs as many rows as its declared size,
// since a missing one would hold a null name that the name search hands to strlen.
const SNVControlTag SNVControlTagTable[SNV_CONTROL_TAG_COUNT] = {
    {SNV_TAG_JOIN_COST_ON, "CC", 3},
    {SNV_TAG_JOIN_COST_OFF, "Cc", 3},
    {SNV_TAG_CONTINUATION_ON, "CX", 3},
    {SNV_TAG_CONTINUATION_OFF, "Cx", 3},
    {SNV_TAG_PARITY_EXTENSION_ON, "CE", 3},
    {SNV_TAG_PARITY_EXTENSION_OFF, "Ce", 3},
    {SNV_TAG_ALGORITHM_SEQUENS, "Cs", 3},
    {SNV_TAG_ALGORITHM_SEQUENS_TONE, "Cq", 3},
    {SNV_TAG_ALGORITHM_CONCATENATE, "Cn", 3},
    {SNV_TAG_ALGORITHM_READJUST, "Cr", 3},
    {SNV_TAG_ALGORITHM_COPY, "Cp", 3},
    {SNV_TAG_PAUSES_PHRASE, "Pp", 3},
    {SNV_TAG_PAUSES_WORD, "Pw", 3},
    {SNV_TAG_PAUSES_MARK, "Pm", 3},
    {SNV_TAG_ARTICULATION_IN, "in", 3},
    {SNV_TAG_ARTICULATION_IS, "is", 3},
    {SNV_TAG_ARTICULATION_IM, "im", 3},
    {SNV_TAG_Z, "z", 3},
    {SNV_TAG_NUMBER_MASCULINE, "Nm", 2},
    {SNV_TAG_NUMBER_FEMININE, "Nf", 2},
    {SNV_TAG_NUMBER_TELEPHONE, "Nt", 2},
    {SNV_TAG_NUMBER_HOUR, "Nh", 3},
    {SNV_TAG_NUMBER_DATE, "Nd", 2},
    {SNV_TAG_NUMBER_CODE, "Nx", 2},
    {SNV_TAG_NUMBER_ROMAN, "Nr", 2},
    {SNV_TAG_ANALYSIS_ON, "G", 3},
    {SNV_TAG_ANALYSIS_OFF, "g", 3},
    {SNV_TAG_SPEED_SHORT, "v", 3},
    {SNV_TAG_VOLUME_SHORT, "V", 3},
    {SNV_TAG_PITCH_RANGE_SHORT, "Rt", 3},
    {SNV_TAG_SPEED_RANGE_SHORT, "Rv", 3},
    {SNV_TAG_PITCH_SHORT, "t", 3},
    {SNV_TAG_INSERT_PRELOADED, "x", 1},
    {SNV_TAG_INSERT_FILE, "w", 3},
    {SNV_TAG_MONOTONIC, "m", 3},
    {SNV_TAG_ACCENT, "a", 2},
    {SNV_TAG_PHONETIC, "f", 1},
    {SNV_TAG_PHONETIC_GROUP, "F", 2},
    {SNV_TAG_PAUSE, "p", 2},
    {SNV_TAG_UNSTRESSED, "u", 2},
    {SNV_TAG_NAME, "n", 3},
    {SNV_TAG_SPELL_ALL, "sp", 2},
    {SNV_TAG_SPELL, "s", 2},
    {SNV_TAG_BOOKMARK, "k", 3},
    {SNV_TAG_OEM, "oem", 3},
    {SNV_TAG_BOUNDARY, "c", 3},
    {SNV_TAG_VOICE_SHORT, "!", 2},
    {SNV_TAG_VOICE, "voice=", 2},
    {SNV_TAG_POS, "POS", 3},
    {SNV_TAG_LANGUAGE, "lang=", 2},
    {SNV_TAG_CONFIGURATION, "@", 3},
    {SNV_TAG_IPA, "ipa=", 1},
    {SNV_TAG_LEXICON, "lexicon=", 3},
    {SNV_TAG_SPEED, "speed", 3},
    {SNV_TAG_PITCH, "pitch", 3},
    {SNV_TAG_VOLUME, "volume", 3},
    {SNV_TAG_PITCH_RANGE, "PitchRange=", 3},
    {SNV_TAG_SPEED_RANGE, "SpeedRange=", 3},
    {SNV_TAG_VOLUME_RANGE, "VolumeRange=", 3},
    {SNV_TAG_EMPHASIS, "emphasis", 2},
    {SNV_TAG_DURATION, "dur=", 3},
    {SNV_TAG_DURATION_END, "durEnd", 3},
    {SNV_TAG_PITCH_DELTA, "PitchDelta", 3},
    {SNV_TAG_PITCH_CONTOUR, "PitchContour=", 3},
    {SNV_TAG_END_PITCH_CONTOUR, "EndPitchContour", 3},
    {SNV_TAG_SPEEDFAST, "SpeedFast=", 3},
    {SNV_TAG_AUDIO, "audio", 1},
    {SNV_TAG_SENTENCE, "$", 3},
    {SNV_TAG_SILENCE, "_", 1},
    {SNV_TAG_PLUGIN, "plugin=", 3},
    {SNV_TAG_SAMPA, "SAMPA=", 1},
};

namespace {

// Sizes the index by code, so it must stay the largest code in the table: a row with a higher one
// would be written past the array's end.
constexpr uint32_t kHighestCode = SNV_TAG_SAMPA;
// Rows run from 0 to 70, so 0xFF can't be mistaken for one while the table has at most 255 rows.
constexpr uint8_t kNoRow = 0xFF;
constexpr size_t kFormatLimit = 20;

// Row of each code (the first row that carries it), so that a code never
// reads the row of the same number.
const std::array<uint8_t, kHighestCode + 1>& rowsByCode() {
    // A local static is built once, on the first call, even when several threads arrive together.
    static const std::array<uint8_t, kHighestCode + 1> rows = [] {
        std::array<uint8_t, kHighestCode + 1> r;
        r.fill(kNoRow);
        // Walking backwards lets the lowest row write last and so win a repeated code. Row 0
        // carries code 39, hence r[39] = 0; codes 0 and 1 have no row and keep kNoRow.
        for (size_t i = SNV_CONTROL_TAG_COUNT; i-- > 0;) r[SNVControlTagTable[i].code] = static_cast<uint8_t>(i);
        return r;
    }();
    return rows;
}

// The longest table name that text starts with; the earlier entry among
// names of equal length.
const SNVControlTag* longestNameAt(const char* text) {
    // Every row is tried because short names begin longer ones: "speed50" matches "s", "sp" and
    // "speed", and the last wins. No word end is required after the name, so an unlisted word
    // starting with "v" still reads as "v" with the rest as its value.
    const SNVControlTag* best = nullptr;
    size_t bestLength = 0;
    for (const SNVControlTag& tag : SNVControlTagTable) {
        const size_t length = std::strlen(tag.name);
        if (length > bestLength && std::strncmp(text, tag.name, length) == 0) {
            best = &tag;
            bestLength = length;
        }
    }
    return best;
}

// One parsed tag: where its value lies in the text and where the next tag
// starts.
struct ParsedTag {
    int code = SNV_TAG_NONE;
    bool brace = false;
    // Stays null when no name matched, which also keeps valueLength at 0.
    const char* value = nullptr;
    size_t valueLength = 0;
    const char* next = nullptr;
};

// The prefix of a format: the part before "%t". Empty when the format is
// too long or has no "%t" after at least one character.
struct Prefix {
    const char* text = nullptr;
    size_t length = 0;
};

Prefix prefixOf(const char* format) {
    // strnlen reads at most 20 bytes, so an overlong format is rejected without looking for its
    // end; 19 characters still pass.
    if (!format || strnlen(format, kFormatLimit) >= kFormatLimit) return {};
    const char* mark = std::strstr(format, "%t");
    if (!mark || mark == format) return {};
    // Points into the caller's format, which must outlive the prefix. For SNV_TAG_FORMAT the
    // length is 1, the backslash alone.
    return {format, static_cast<size_t>(mark - format)};
}

// Jumps between occurrences of the first prefix character and compares the whole prefix only
// there. The prefix must not be empty, as its first character is read unchecked.
const char* findPrefix(const char* text, const Prefix& prefix) {
    for (const char* p = std::strchr(text, prefix.text[0]); p; p = std::strchr(p + 1, prefix.text[0])) {
        if (std::strncmp(p, prefix.text, prefix.length) == 0) return p;
    }
    return nullptr;
}

// Takes "\{voice=x}\p300" as brace set, name "voice=", value "x}" and next at "\p300". The closing
// brace is not stripped: a value runs up to the next prefix or the end of the text.
ParsedTag parseTag(const Prefix& prefix, const char* text) {
    ParsedTag tag;
    if (!prefix.text || !text || !*text) return tag;
    if (std::strncmp(text, prefix.text, prefix.length) != 0) {
        tag.next = findPrefix(text, prefix);
        return tag;
    }
    const char* p = text + prefix.length;
    if (!*p) {
        tag.code = SNV_TAG_LONE_BACKSLASH;
        // Points at the terminator rather than null; parsing from there meets an empty text and
        // ends the walk.
        tag.next = p;
        return tag;
    }
    if (*p == '{') {
        tag.brace = true;
        ++p;
    }
    // Without a name the walk still moves on to the next tag.
    if (const SNVControlTag* found = longestNameAt(p)) {
        tag.code = static_cast<int>(found->code);
        p += std::strlen(found->name);
        tag.value = p;
    }
    // The search starts behind this tag's own prefix, so next always lies further on and a walk
    // can't stall on an unknown name.
    tag.next = findPrefix(p, prefix);
    if (tag.value) tag.valueLength = tag.next ? static_cast<size_t>(tag.next - p) : std::strlen(p);
    return tag;
}

}  // namespace

const char* SNVParseControlTag(const char* format, const char* text, int* code, char* value, size_t valueSize,
                               bool* brace) {
    // Whichever outputs do exist are still reset, so a caller that ignores the null answer reads
    // no stale values.
    if (!code || !value || valueSize == 0 || !brace) {
        if (code) *code = SNV_TAG_NONE;
        if (value && valueSize) *value = '\0';
        if (brace) *brace = false;
        return nullptr;
    }
    const ParsedTag tag = parseTag(prefixOf(format), text);
    // One byte is kept for the terminator: a value of 10 characters with valueSize 8 keeps 7. The
    // cut doesn't move the returned position, so the remainder is skipped, not parsed as text.
    const size_t length = tag.valueLength < valueSize - 1 ? tag.valueLength : valueSize - 1;
    // Without a name tag.value is null, which memcpy must not receive even for zero bytes.
    if (length) std::memcpy(value, tag.value, length);
    value[length] = '\0';
    *code = tag.code;
    *brace = tag.brace;
    return tag.next;
}

const SNVControlTag* SNVFindControlTag(uint32_t code) {
    // Must come before the index is read, which ends at kHighestCode.
    if (code > kHighestCode) return nullptr;
    const uint8_t row = rowsByCode()[code];
    return row == kNoRow ? nullptr : &SNVControlTagTable[row];
}

const char* SNVControlTagName(uint32_t code) {
    const SNVControlTag* tag = SNVFindControlTag(code);
    return tag ? tag->name : nullptr;
}

// Leaves *brace untouched when it answers false, so callers should set it beforehand if they read
// it regardless. A null text never enters the loop.
bool SNVSkipToControlTag(int code, const char* text, bool* brace) {
    const Prefix prefix = prefixOf(SNV_TAG_FORMAT);
    for (const char* p = text; p;) {
        const ParsedTag tag = parseTag(prefix, p);
        if (tag.code == code) {
            if (brace) *brace = tag.brace;
            return true;
        }
        p = tag.next;
    }
    return false;
}

// Judges only the opening of the text. A backslash with nothing after it matches no name and so
// answers true.
bool SNVIsUnknownControlTag(const char* text) {
    if (!text || *text != '\\') return false;
    const char* p = text + 1;
    if (*p == '{') ++p;
    const SNVControlTag* tag = longestNameAt(p);
    return !tag || tag->kind == SNV_TAG_KIND_SET_ASIDE;
}
