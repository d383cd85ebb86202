/*
 * Turns input in one of the reading codes 0 to 11 into 8-bit text and marks its sentences.
 * XMLParser checks the code and the input, then convert() hands markup to the markup reader or
 * chooses a decoder for plain text by the code's block, and MarkSentences writes the final output
 * from that. The intermediate text is a buffer of its own, freed once the sentences are marked.
 * TopConvertAside runs the same path while the channel's sentence table is set aside.
 */
#include "top/text_decoding.h"
#include <cstring>
#include <utility>
#include "core/stage/reading_code.h"
#include "snv/textconv.h"
#include "top/xml_reader.h"

namespace top {
namespace {

// Returns null when memory runs out and leaves the report to the caller, who also owns the copy.
char* copyText(const char* input) {
    const size_t size = std::strlen(input) + 1;
    char* out = static_cast<char*>(SNVMalloc(size));
    if (out) std::memcpy(out, input, size);
    return out;
}

// One zero byte does not end UTF-16 text: a big-endian 'A' is 00 41. Both bytes of the first unit
// must be zero.
bool isEmptyInput(const char* input, uint32_t readingCode) {
    return !input[0] && (!SNVIsUtf16ReadingCode(readingCode) || !input[1]);
}

// Bytes of the well-formed UTF-8 sequence at text[0], 0 when none starts
// there (a stray, overlong or cut sequence, a surrogate, beyond U+10FFFF).
size_t utf8SequenceLength(const unsigned char* text) {
    const unsigned char lead = text[0];
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong sequences, and F5 and above would pass U+10FFFF.
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    // Only the second byte needs a narrower range. After ED, for instance, A0 80 would make the
    // surrogate U+D800, so the range ends at 9F.
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead == 0xE0) low = 0xA0;
    else if (lead == 0xED) high = 0x9F;
    else if (lead == 0xF0) low = 0x90;
    else if (lead == 0xF4) high = 0x8F;
    // In a sequence cut off by the end of the text, the terminating zero falls outside the range,
    // so the loop returns there and reads nothing beyond it.
    for (size_t i = 1; i < length; ++i) {
        if (text[i] < (i == 1 ? low : 0x80) || text[i] > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

// The decoders leave out what is not UTF-8: the first such byte and the
// count are reported, so that a cut in the text is never silent.
void reportInvalidUtf8(TopChannelType& channel, const char* input, size_t length) {
    const auto* text = reinterpret_cast<const unsigned char*>(input);
    size_t invalid = 0, first = 0;
    // After a bad byte it moves on by one, so each byte of a broken sequence counts. In 'a', E2,
    // 82, 'b' two bytes are invalid and the first is at byte 1, counted from 0.
    for (size_t i = 0; i < length;) {
        const size_t sequence = utf8SequenceLength(text + i);
        if (sequence) {
            i += sequence;
            continue;
        }
        if (!invalid++) first = i;
        ++i;
    }
    if (invalid) {
        SNVReport(SNV_LOG_RESERVED, channel.log,
                  "%u bytes of the text are not UTF-8 (the first at byte %u): not read\n",
                  static_cast<unsigned>(invalid), static_cast<unsigned>(first));
    }
}

// UTF-16 or UTF-8 to 8-bit text: the language's procedure when bound, else
// the runtime's decoder.
SNVResult decodeUnicode(TopChannelType& channel, const char* input, char** out, bool utf16) {
    const char* encoding = utf16 ? "UTF-16" : "UTF-8";
    // Counted in two-byte units for UTF-16 and in bytes for UTF-8, and passed to the language's
    // procedure in that measure.
    const size_t length = utf16 ? TopUtf16Length(input) : std::strlen(input);
    if (!utf16) reportInvalidUtf8(channel, input, length);
    // As many bytes as the input takes with its terminator: five UTF-16 units give 12.
    const size_t size = utf16 ? 2 * length + 2 : length + 1;
    *out = static_cast<char*>(SNVMalloc(size));
    if (!*out) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory for OutText\n");
        return SNV_ERR_NO_MEMORY;
    }
    SNVResult r;
    if (channel.unicode2Byte) {
        int32_t count = static_cast<int32_t>(length);
        r = channel.unicode2Byte(&count, input, out, encoding, channel.common.languageChannel);
        if (r) SNVReport(SNV_LOG_ERROR, channel.log, "Error in Tokenizer function\n");
    } else {
        r = SNVDecodeText(input, out, static_cast<uint32_t>(size - 1), encoding);
        if (r) SNVReport(SNV_LOG_ERROR, channel.log, "Error in unicode to ansi conversion\n");
    }
    // A failed conversion may have written part of the text, so the buffer is freed and the caller
    // gets null.
    if (r) {
        SNVFree(*out);
        *out = nullptr;
    }
    return r;
}

SNVResult remapIso(TopChannelType& channel, const char* input, char** out) {
    *out = copyText(input);
    if (!*out) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory for OutText\n");
        return SNV_ERR_NO_MEMORY;
    }
    // Without a remapping the plain copy is already the result.
    if (!channel.textRemapChars) return SNV_OK;
    // Includes the terminating zero and is given for both input and output, so the remapped text
    // has to fit the length of the original.
    const auto size = static_cast<uint32_t>(std::strlen(input) + 1);
    if (channel.textRemapChars(input, size, *out, size, channel.common.languageChannel) == 0) return SNV_OK;
    SNVFree(*out);
    *out = nullptr;
    return SNV_ERR_REFUSED;
}

SNVResult convert(TopChannelType& channel, const char* input, char** out, uint32_t readingCode, bool quiet) {
    // Tested before the block, so that markup in any encoding goes to the reader, which is also
    // given the place for the shown text.
    if (SNVIsMarkupReadingCode(readingCode))
        return TopReadMarkup(channel, input, out, readingCode, quiet, &channel.shownText);
    switch (SNVReadingBlockOf(readingCode)) {
        case SNV_BLOCK_ANSI:
            *out = copyText(input);
            if (*out) return SNV_OK;
            SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory for OutText\n");
            return SNV_ERR_NO_MEMORY;
        case SNV_BLOCK_UTF16: return decodeUnicode(channel, input, out, true);
        case SNV_BLOCK_UTF8: return decodeUnicode(channel, input, out, false);
        // Takes the ISO codes; XMLParser has already refused numbers above 11.
        default: return remapIso(channel, input, out);
    }
}

}  // namespace
}  // namespace top

// Counts units before the terminator. Testing bytes in pairs works in either byte order and needs
// no alignment.
size_t TopUtf16Length(const char* input) {
    size_t units = 0;
    while (input[2 * units] || input[2 * units + 1]) ++units;
    return units;
}

SNVResult XMLParser(TopChannelType& channel, const char* input, char** output, uint32_t readingCode, bool quiet) {
    *output = nullptr;
    if (readingCode > 11) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Illegal or uninplemented reading mode: %u\n", readingCode);
        return SNV_ERR_REFUSED;
    }
    // No input is a success with a null output, so callers must check the pointer as well as the
    // result.
    if (!input || top::isEmptyInput(input, readingCode)) return SNV_OK;
    char* converted = nullptr;
    // Cleared first, so that a failed conversion does not leave the previous text on show.
    channel.shownText.clear();
    if (SNVResult r = top::convert(channel, input, &converted, readingCode, quiet)) return r;
    // A plain text is shown as it was decoded, without the sentence tags.
    if (!SNVIsMarkupReadingCode(readingCode)) channel.shownText = converted;
    // Writes to a separate output, so the converted text can be freed whatever the result.
    const SNVResult r = MarkSentences(channel.log, converted, output, &channel.sentences);
    SNVFree(converted);
    return r;
}

SNVResult TopConvertAside(TopChannelType& channel, const char* input, char** output, uint32_t readingCode, bool quiet) {
    *output = nullptr;
    TopSentenceTable aside;
    // A failure here returns before the swap, with the channel's own table untouched.
    if (!TopSentenceTableInit(&aside)) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory in SNVSpaceAlloc\n");
        return SNV_ERR_NO_MEMORY;
    }
    // During the call the channel works on the temporary table. The second swap runs on failure
    // too and must come before the free, which would otherwise release the channel's own table.
    std::swap(aside, channel.sentences);
    const SNVResult r = XMLParser(channel, input, output, readingCode, quiet);
    std::swap(aside, channel.sentences);
    TopSentenceTableFree(&aside);
    return r;
}
