// The reading code of a text (0 to 11): the coding TOP decodes it from (a
// block of three codes: ANSI 0, UTF-16 3, UTF-8 6, ISO 9) plus how TOP cuts
// it (0 each line is a paragraph, 1 paragraphs of several lines, 2 markup).
#pragma once
#include <cstddef>
#include <cstdint>

// The numbers of the four reading parameters, as ttsRead takes them.
enum SNVInputType : int32_t { SNV_INPUT_BUFFER = 1, SNV_INPUT_FILE = 2 };
enum SNVTextCoding : int32_t {
    SNV_CODING_ANSI = 1,
    SNV_CODING_ISO = 2,
    SNV_CODING_UTF16 = 3,
    SNV_CODING_UTF8 = 4,
    SNV_CODING_DETECT = 10,
};
enum SNVReadingMode : int32_t {
    SNV_READING_MULTILINE = 1,  // paragraphs of several lines
    SNV_READING_PARAGRAPH = 2,  // each line is a paragraph
    SNV_READING_SSML = 3,
    SNV_READING_XML = 4,
    SNV_READING_DETECT = 10,
};
enum SNVProcessingMode : int32_t {
    SNV_PROCESSING_NONBLOCKING = 1,
    SNV_PROCESSING_BLOCKING = 2,
    SNV_PROCESSING_SLICE = 3,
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
    uint8_t bomLength;   // bytes of a byte-order mark to skip
    bool checkMarkup;    // reading mode 10: the code is a markup code, to be
                         // lowered to the block's paragraph code when the
                         // text does not convert as markup
};

// The reading code of a text. A file's first bytes decide its coding, over
// the one given: a byte-order mark (UTF-8, or UTF-16 in the host's order),
// else the UTF-8 test. Coding 10 (detect) is for files only.
SNVDetectedInput SNVDetectInput(int32_t readingMode, int32_t coding, const uint8_t* data, size_t size, bool file);
