// The reading code of a text (0 to 11): the coding TOP decodes it from (a
// block of three codes: ANSI 0, UTF-16 3, UTF-8 6, ISO 9) plus how TOP cuts
// it (0 each line is a paragraph, 1 paragraphs of several lines, 2 markup).
#pragma once
#include <cstddef>
#include <cstdint>
#include "stts.h"

// The numbers of the four reading parameters, as ttsRead takes them.
enum SNVInputType : int32_t { SNV_INPUT_BUFFER = TTS_INPUT_BUFFER, SNV_INPUT_FILE = TTS_INPUT_FILE };
enum SNVTextCoding : int32_t {
    SNV_CODING_ANSI = TTS_CODING_ANSI,
    SNV_CODING_ISO = TTS_CODING_ISO,
    SNV_CODING_UTF16 = TTS_CODING_UTF16,
    SNV_CODING_UTF8 = TTS_CODING_UTF8,
    SNV_CODING_DETECT = TTS_CODING_DETECT,
};
enum SNVReadingMode : int32_t {
    SNV_READING_MULTILINE = TTS_READING_MULTILINE,
    SNV_READING_PARAGRAPH = TTS_READING_PARAGRAPH,
    SNV_READING_SSML = TTS_READING_SSML,
    SNV_READING_XML = TTS_READING_XML,
    SNV_READING_DETECT = TTS_READING_DETECT,
};
enum SNVProcessingMode : int32_t {
    SNV_PROCESSING_NONBLOCKING = TTS_PROCESSING_NONBLOCKING,
    SNV_PROCESSING_BLOCKING = TTS_PROCESSING_BLOCKING,
    SNV_PROCESSING_SLICE = TTS_PROCESSING_SLICE,
};

enum SNVReadingBlock : uint32_t {
    SNV_BLOCK_ANSI = 0,
    SNV_BLOCK_UTF16 = 3,
    SNV_BLOCK_UTF8 = 6,
    SNV_BLOCK_ISO = 9,
};

enum SNVReadingKind : uint32_t {
    SNV_KIND_LINES = 0,
    SNV_KIND_PARAGRAPHS = 1,
    SNV_KIND_MARKUP = 2,
};

inline uint32_t SNVReadingBlockOf(uint32_t code) { return code - code % 3; }
inline bool SNVIsMarkupReadingCode(uint32_t code) { return code % 3 == SNV_KIND_MARKUP; }
inline bool SNVIsUtf16ReadingCode(uint32_t code) { return SNVReadingBlockOf(code) == SNV_BLOCK_UTF16; }

// The code for the reading parameters of ttsRead (reading mode 1 to 4,
// coding 1 to 4; other values read as several-line paragraphs and ANSI).
uint32_t SNVReadingCode(int32_t readingMode, int32_t coding);

// True when every byte above 126 starts a well-formed sequence of 2 to 6
// bytes within the buffer and at least one such sequence occurs.
bool SNVLooksLikeUtf8(const uint8_t* data, size_t size);

struct SNVDetectedInput {
    uint32_t code;
    uint8_t bomLength;  // bytes of a byte-order mark to skip
    bool checkMarkup;   // reading mode 10: the code is a markup code, to be
                        // lowered to the block's paragraph code when the
                        // text does not convert as markup
    bool swapBytes;     // UTF-16 in the other byte order than the host's: the
                        // text is read with the bytes of each unit swapped
};

// The reading code of a text. A file's first bytes decide its coding, over
// the one given: a byte-order mark (UTF-8, or UTF-16 of either order), else
// the zero bytes of UTF-16 without a mark, else the UTF-8 test. Coding 10
// (detect) is for files only.
SNVDetectedInput SNVDetectInput(int32_t readingMode, int32_t coding, const uint8_t* data, size_t size, bool file);
