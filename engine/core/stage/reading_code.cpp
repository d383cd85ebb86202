// Reading codes: from the reading parameters, and from a file's first bytes.
#include "core/stage/reading_code.h"
#include "snv/portable.h"

namespace {

// The coding a file's first bytes show, 0 when they show none (a UTF-16 mark
// of the other byte order is not taken for one).
int32_t fileCoding(const uint8_t* data, size_t size, uint8_t* bomLength) {
    if (size < 2) return SNV_CODING_ANSI;
    if (size > 2 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        *bomLength = 3;
        return SNV_CODING_UTF8;
    }
    const bool littleFirst = data[0] == 0xFF && data[1] == 0xFE;
    const bool bigFirst = data[0] == 0xFE && data[1] == 0xFF;
    if (SNVHostIsLittleEndian() ? littleFirst : bigFirst) {
        *bomLength = 2;
        return SNV_CODING_UTF16;
    }
    if (littleFirst || bigFirst) return 0;
    return SNVLooksLikeUtf8(data, size) ? SNV_CODING_UTF8 : SNV_CODING_ANSI;
}

uint32_t blockOf(int32_t coding) {
    switch (coding) {
        case SNV_CODING_ISO: return SNV_BLOCK_ISO;
        case SNV_CODING_UTF16: return SNV_BLOCK_UTF16;
        case SNV_CODING_UTF8: return SNV_BLOCK_UTF8;
        default: return SNV_BLOCK_ANSI;
    }
}

// The code with its block changed to the coding found; ANSI found keeps an
// ISO code ISO.
uint32_t withCoding(uint32_t code, int32_t found) {
    const uint32_t kind = code % 3;
    uint32_t block = blockOf(found);
    if (found == SNV_CODING_ANSI && SNVReadingBlockOf(code) == SNV_BLOCK_ISO) block = SNV_BLOCK_ISO;
    return block + kind;
}

// The length of the UTF-8 sequence a lead byte starts; 0 for any other byte.
size_t sequenceLength(uint8_t lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    if ((lead & 0xFC) == 0xF8) return 5;
    if ((lead & 0xFE) == 0xFC) return 6;
    return 0;
}

}  // namespace

uint32_t SNVReadingCode(int32_t readingMode, int32_t coding) {
    uint32_t kind = SNV_KIND_PARAGRAPHS;
    if (readingMode == SNV_READING_PARAGRAPH) kind = SNV_KIND_LINES;
    if (readingMode == SNV_READING_SSML || readingMode == SNV_READING_XML) kind = SNV_KIND_MARKUP;
    return blockOf(coding) + kind;
}

bool SNVLooksLikeUtf8(const uint8_t* data, size_t size) {
    bool sequence = false;
    for (size_t i = 0; i < size;) {
        if (data[i] <= 126) {
            ++i;
            continue;
        }
        const size_t length = sequenceLength(data[i]);
        if (length == 0 || size - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80) return false;
        }
        sequence = true;
        i += length;
    }
    return sequence;
}

SNVDetectedInput SNVDetectInput(int32_t readingMode, int32_t coding, const uint8_t* data, size_t size, bool file) {
    SNVDetectedInput detected{};
    const int32_t found = file ? fileCoding(data, size, &detected.bomLength) : 0;
    if (readingMode == SNV_READING_DETECT) {
        const uint32_t block = blockOf(found ? found : coding);
        detected.code =
            (block == SNV_BLOCK_UTF16 || block == SNV_BLOCK_UTF8 ? block : SNV_BLOCK_ANSI) + SNV_KIND_MARKUP;
        detected.checkMarkup = true;
        return detected;
    }
    detected.code = SNVReadingCode(readingMode, coding);
    if (found) detected.code = withCoding(detected.code, found);
    return detected;
}
