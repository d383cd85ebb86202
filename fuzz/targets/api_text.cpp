// Texts through the C interface: plain text in each coding, read from TOP
// to the LES tap; markup in either dialect, validated, converted and read
// to the FON tap or on through ACU.
#include <cstring>
#include <string>
#include <vector>
#include "core/stage/reading_code.h"
#include "fuzz_support.h"
#include "fuzz_target.h"

namespace fuzz {

namespace {

constexpr uint32_t kBlocking = 2;
constexpr uint32_t kCodings[] = {SNV_CODING_ANSI, SNV_CODING_ISO, SNV_CODING_UTF16, SNV_CODING_UTF8, SNV_CODING_DETECT};

// The text as a caller hands it over: a buffer ended by a nul of the coding's
// width, or (to detect the coding) a file.
struct CallerText {
    uint32_t inputType;
    std::vector<char> buffer;
    std::string path;
    const void* text() const { return inputType == SNV_INPUT_FILE ? path.c_str() : buffer.data(); }
};

CallerText callerText(const uint8_t* data, size_t size, uint32_t coding, const char* extension) {
    CallerText t{SNV_INPUT_BUFFER, {}, {}};
    if (coding == SNV_CODING_DETECT) {
        t.inputType = SNV_INPUT_FILE;
        t.path = writeInput(data, size, extension);
        return t;
    }
    t.buffer.assign(data, data + size);
    t.buffer.resize(size + 4, 0);  // a nul of either width
    return t;
}

}  // namespace

// First byte: the coding and the reading mode (multi-line or paragraph).
int plainText(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint32_t coding = kCodings[data[0] % std::size(kCodings)];
    const uint32_t readingMode = (data[0] / std::size(kCodings)) % 2 ? SNV_READING_PARAGRAPH : SNV_READING_MULTILINE;
    const CallerText text = callerText(data + 1, size - 1, coding, ".txt");
    ttsRead(engineInstance(), text.text(), text.inputType, coding, readingMode, kBlocking);
    return 0;
}

// First byte: the coding, the call (validate, convert, read as SSML, read as
// the other dialect) and where a reading ends: at the FON tap, or through
// CAT, SIG and ACU into audio blocks, so that prosody, units and waveforms
// meet the markup too.
int markup(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint32_t coding = kCodings[data[0] % std::size(kCodings)];
    constexpr size_t kCalls = 4;
    const uint32_t call = (data[0] / std::size(kCodings)) % kCalls;
    const ReadingEnd end = (data[0] / std::size(kCodings) / kCalls) % 2 ? ReadingEnd::acu : ReadingEnd::fon;
    const CallerText text = callerText(data + 1, size - 1, coding, ".xml");
    ttsHandleType instance = engine(end).instance;
    switch (call) {
        case 0: ttsValidateXML(instance, text.text(), text.inputType, coding); break;
        case 1: {
            char* converted = nullptr;
            if (ttsSSMLConvert(instance, text.text(), &converted, text.inputType, coding) == TTS_OK && converted)
                ttsSSMLConvert(instance, nullptr, &converted, text.inputType, coding);
            break;
        }
        case 2: ttsRead(instance, text.text(), text.inputType, coding, SNV_READING_SSML, kBlocking); break;
        default: ttsRead(instance, text.text(), text.inputType, coding, SNV_READING_XML, kBlocking); break;
    }
    return 0;
}

}  // namespace fuzz
