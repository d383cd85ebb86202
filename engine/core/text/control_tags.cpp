// The control-tag table and the parser that finds tags in a text.
#include "core/text/control_tags.h"
#include <array>
#include <cstring>

const SNVControlTag SNVControlTagTable[SNV_CONTROL_TAG_COUNT] = {
    {39, "CC", 3},
    {40, "Cc", 3},
    {41, "CX", 3},
    {42, "Cx", 3},
    {43, "CE", 3},
    {44, "Ce", 3},
    {34, "Cs", 3},
    {35, "Cq", 3},
    {36, "Cn", 3},
    {37, "Cr", 3},
    {38, "Cp", 3},
    {27, "Pp", 3},
    {28, "Pw", 3},
    {29, "Pm", 3},
    {30, "in", 3},
    {31, "is", 3},
    {32, "im", 3},
    {19, "z", 3},
    {20, "Nm", 2},
    {21, "Nf", 2},
    {22, "Nt", 2},
    {23, "Nh", 3},
    {24, "Nd", 2},
    {25, "Nx", 2},
    {26, "Nr", 2},
    {16, "G", 3},
    {17, "g", 3},
    {2, "v", 3},
    {4, "V", 3},
    {5, "Rt", 3},
    {6, "Rv", 3},
    {3, "t", 3},
    {7, "x", 1},
    {8, "w", 3},
    {9, "m", 3},
    {10, "a", 2},
    {11, "f", 1},
    {46, "F", 2},
    {12, "p", 2},
    {13, "u", 2},
    {14, "n", 3},
    {47, "sp", 2},
    {15, "s", 2},
    {18, "k", 3},
    {45, "oem", 3},
    {33, "c", 3},
    {48, "!", 2},
    {49, "voice=", 2},
    {50, "POS", 3},
    {51, "lang=", 2},
    {52, "@", 3},
    {53, "ipa=", 1},
    {54, "lexicon=", 3},
    {55, "speed", 3},
    {56, "pitch", 3},
    {57, "volume", 3},
    {58, "PitchRange=", 3},
    {59, "SpeedRange=", 3},
    {60, "VolumeRange=", 3},
    {61, "emphasis", 2},
    {62, "dur=", 3},
    {63, "durEnd", 3},
    {64, "PitchDelta", 3},
    {65, "PitchContour=", 3},
    {66, "EndPitchContour", 3},
    {67, "SpeedFast=", 3},
    {68, "audio", 1},
    {69, "$", 3},
    {70, "_", 1},
    {71, "plugin=", 3},
    {72, "SAMPA=", 1},
};

namespace {

constexpr uint32_t kHighestCode = 72;
constexpr uint8_t kNoRow = 0xFF;
constexpr size_t kFormatLimit = 20;

// Row of each code (the first row that carries it), so that a code never
// reads the row of the same number.
const std::array<uint8_t, kHighestCode + 1>& rowsByCode() {
    static const std::array<uint8_t, kHighestCode + 1> rows = [] {
        std::array<uint8_t, kHighestCode + 1> r;
        r.fill(kNoRow);
        for (size_t i = SNV_CONTROL_TAG_COUNT; i-- > 0;) r[SNVControlTagTable[i].code] = static_cast<uint8_t>(i);
        return r;
    }();
    return rows;
}

// The longest table name that text starts with; the earlier entry among
// names of equal length.
const SNVControlTag* longestNameAt(const char* text) {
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
    if (!format || strnlen(format, kFormatLimit) >= kFormatLimit) return {};
    const char* mark = std::strstr(format, "%t");
    if (!mark || mark == format) return {};
    return {format, static_cast<size_t>(mark - format)};
}

const char* findPrefix(const char* text, const Prefix& prefix) {
    for (const char* p = std::strchr(text, prefix.text[0]); p; p = std::strchr(p + 1, prefix.text[0])) {
        if (std::strncmp(p, prefix.text, prefix.length) == 0) return p;
    }
    return nullptr;
}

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
    tag.next = findPrefix(p, prefix);
    if (tag.value) tag.valueLength = tag.next ? static_cast<size_t>(tag.next - p) : std::strlen(p);
    return tag;
}

}  // namespace

const char* SNVParseControlTag(const char* format, const char* text, int* code, char* value, size_t valueSize,
                               bool* brace) {
    if (!code || !value || valueSize == 0 || !brace) {
        if (code) *code = SNV_TAG_NONE;
        if (value && valueSize) *value = '\0';
        if (brace) *brace = false;
        return nullptr;
    }
    const ParsedTag tag = parseTag(prefixOf(format), text);
    const size_t length = tag.valueLength < valueSize - 1 ? tag.valueLength : valueSize - 1;
    if (length) std::memcpy(value, tag.value, length);
    value[length] = '\0';
    *code = tag.code;
    *brace = tag.brace;
    return tag.next;
}

const SNVControlTag* SNVFindControlTag(uint32_t code) {
    if (code > kHighestCode) return nullptr;
    const uint8_t row = rowsByCode()[code];
    return row == kNoRow ? nullptr : &SNVControlTagTable[row];
}

const char* SNVControlTagName(uint32_t code) {
    const SNVControlTag* tag = SNVFindControlTag(code);
    return tag ? tag->name : nullptr;
}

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

bool SNVIsUnknownControlTag(const char* text) {
    if (!text || *text != '\\') return false;
    const char* p = text + 1;
    if (*p == '{') ++p;
    const SNVControlTag* tag = longestNameAt(p);
    return !tag || tag->kind == SNV_TAG_KIND_SET_ASIDE;
}
