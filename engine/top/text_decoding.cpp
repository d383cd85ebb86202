#include "top/text_decoding.h"
#include <cstring>
#include <utility>
#include "core/stage/reading_code.h"
#include "snv/textconv.h"
#include "top/xml_reader.h"

namespace top {
namespace {

char* copyText(const char* input) {
    const size_t size = std::strlen(input) + 1;
    char* out = static_cast<char*>(SNVMalloc(size));
    if (out) std::memcpy(out, input, size);
    return out;
}

bool isEmptyInput(const char* input, uint32_t readingCode) {
    return !input[0] && (!SNVIsUtf16ReadingCode(readingCode) || !input[1]);
}

// UTF-16 or UTF-8 to 8-bit text: the language's procedure when bound, else
// the runtime's decoder.
SNVResult decodeUnicode(TopChannel& channel, const char* input, char** out, bool utf16) {
    const char* encoding = utf16 ? "UTF-16" : "UTF-8";
    const size_t length = utf16 ? TopUtf16Length(input) : std::strlen(input);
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
    if (r) {
        SNVFree(*out);
        *out = nullptr;
    }
    return r;
}

SNVResult remapIso(TopChannel& channel, const char* input, char** out) {
    *out = copyText(input);
    if (!*out) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory for OutText\n");
        return SNV_ERR_NO_MEMORY;
    }
    if (!channel.textRemapChars) return SNV_OK;
    const auto size = static_cast<uint32_t>(std::strlen(input) + 1);
    if (channel.textRemapChars(input, size, *out, size, channel.common.languageChannel) == 0) return SNV_OK;
    SNVFree(*out);
    *out = nullptr;
    return SNV_ERR_REFUSED;
}

SNVResult convert(TopChannel& channel, const char* input, char** out, uint32_t readingCode, bool quiet) {
    if (SNVIsMarkupReadingCode(readingCode)) return TopReadMarkup(channel, input, out, readingCode, quiet);
    switch (SNVReadingBlockOf(readingCode)) {
        case SNV_BLOCK_ANSI:
            *out = copyText(input);
            if (*out) return SNV_OK;
            SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory for OutText\n");
            return SNV_ERR_NO_MEMORY;
        case SNV_BLOCK_UTF16: return decodeUnicode(channel, input, out, true);
        case SNV_BLOCK_UTF8: return decodeUnicode(channel, input, out, false);
        default: return remapIso(channel, input, out);
    }
}

}  // namespace
}  // namespace top

size_t TopUtf16Length(const char* input) {
    size_t units = 0;
    while (input[2 * units] || input[2 * units + 1]) ++units;
    return units;
}

SNVResult XMLParser(TopChannel& channel, const char* input, char** output, uint32_t readingCode, bool quiet) {
    *output = nullptr;
    if (readingCode > 11) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Illegal or uninplemented reading mode: %u\n", readingCode);
        return SNV_ERR_REFUSED;
    }
    if (!input || top::isEmptyInput(input, readingCode)) return SNV_OK;
    char* converted = nullptr;
    if (SNVResult r = top::convert(channel, input, &converted, readingCode, quiet)) return r;
    const SNVResult r = MarkSentences(channel.log, converted, output, &channel.sentences);
    SNVFree(converted);
    return r;
}

SNVResult TopConvertAside(TopChannel& channel, const char* input, char** output, uint32_t readingCode, bool quiet) {
    *output = nullptr;
    TopSentenceTable aside;
    if (!TopSentenceTableInit(&aside)) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory in SNVSpaceAlloc\n");
        return SNV_ERR_NO_MEMORY;
    }
    std::swap(aside, channel.sentences);
    const SNVResult r = XMLParser(channel, input, output, readingCode, quiet);
    std::swap(aside, channel.sentences);
    TopSentenceTableFree(&aside);
    return r;
}
