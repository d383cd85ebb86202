// Reading codes: from the reading parameters, and from a file's first bytes.
#include "core/stage/reading_code.h"
#include <algorithm>
#include "snv/portable.h"

namespace {

// UTF-16 text that carries no byte-order mark: at least half of its 16-bit
// units have a zero byte on the same side, and more units on that side than
// on the other (8-bit text holds no zero byte; Latin text in UTF-16 has one
// in nearly every unit). Answers whether it is so and in which byte order.
bool unmarkedUtf16(const uint8_t* data, size_t size, bool* littleEndian) {
    const size_t units = size / 2;
    size_t zeroFirst = 0, zeroSecond = 0;
    for (size_t u = 0; u < units; ++u) {
        zeroFirst += data[2 * u] == 0;
        zeroSecond += data[2 * u + 1] == 0;
    }
    const size_t zeros = std::max(zeroFirst, zeroSecond);
    if (units == 0 || zeroFirst == zeroSecond || 2 * zeros < units) return false;
    *littleEndian = zeroSecond > zeroFirst;  // the high byte comes second
    return true;
}

// The coding a file's first bytes show: a byte-order mark (UTF-8, or UTF-16
// of either order), else UTF-16 without a mark, else the UTF-8 test. UTF-16
// in the other byte order than the host's is marked to be swapped.
int32_t fileCoding(const uint8_t* data, size_t size, SNVDetectedInput* detected) {
    if (size < 2) return SNV_CODING_ANSI;
    if (size > 2 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        detected->bomLength = 3;
        return SNV_CODING_UTF8;
    }
    bool littleEndian = data[0] == 0xFF && data[1] == 0xFE;
    const bool marked = littleEndian || (data[0] == 0xFE && data[1] == 0xFF);
    if (marked || unmarkedUtf16(data, size, &littleEndian)) {
        detected->bomLength = marked ? 2 : 0;
        detected->swapBytes = littleEndian != static_cast<bool>(SNVHostIsLittleEndian());
        return SNV_CODING_UTF16;
    }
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
    const int32_t found = file ? fileCoding(data, size, &detected) : 0;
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
