// What the Spanish module reads of a text: number chunks in their window and
// dates; and phoneme and IPA texts read with its phoneme table.
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "core/stage/stage_records.h"
#include "fuzz_support.h"
#include "fuzz_target.h"
#include "phonetics/ipa.h"
#include "phonetics/ipa_text.h"
#include "phonetics/phonemes.h"

namespace fuzz {

namespace {

constexpr const char* kDateOrders[] = {"dmy", "mdy", "ymd", "ydm", "dym", "myd"};
constexpr size_t kWindowRecords = 15;

LesChunkKind kindOf(const std::string& text) {
    const auto c = static_cast<unsigned char>(text.empty() ? 0 : text[0]);
    if ((c >= '0' && c <= '9') || c == '-' || c == '+') return LesChunkKind::NUMERO;
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return LesChunkKind::PAROLA;
    if (c >= 0xC0) return LesChunkKind::PAROLA;
    return c == 0 ? LesChunkKind::FINE : LesChunkKind::SPECIALE;
}

// The lines of the text (at most a window's worth), each cut to a chunk.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size() && lines.size() < kWindowRecords - 1) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, std::min(end - start, static_cast<size_t>(LES_CHUNK_TEXT_SIZE - 1))));
        start = end + 1;
    }
    return lines;
}

}  // namespace

// First byte: the reading kind; second: the date order and which line is the
// number; the rest: the chunks of the window, one a line.
int spanishNumbers(const uint8_t* data, size_t size) {
    LesNumberOpsType* ops = spanish().numbers;
    if (ops == nullptr || size < 2) return 0;
    const int32_t readingKind = data[0] % 14;
    const char* order = kDateOrders[data[1] % std::size(kDateOrders)];
    const std::vector<std::string> lines = linesOf(textOf(data + 2, size - 2));
    const size_t index = (data[1] / std::size(kDateOrders)) % lines.size();

    auto window = std::make_unique<LesChunkType[]>(kWindowRecords);
    for (size_t i = 0; i < kWindowRecords; ++i) {
        const std::string text = i < lines.size() ? lines[i] : std::string();
        std::memcpy(window[i].text, text.c_str(), text.size() + 1);
        window[i].kind = i < lines.size() ? kindOf(text) : LesChunkKind::FINE;
        window[i].offset = static_cast<uint32_t>(i);
    }
    window[index].kind = LesChunkKind::NUMERO;
    auto words = std::make_unique<LesWordType[]>(LES_SENTENCE_WORDS);
    LesSentenceType sentence{};
    sentence.words = words.get();
    sentence.log = quietLog();
    sentence.numbers = ops;
    std::vector<char> out(SNV_NUMBER_READING_SIZE, 0);
    const std::string chunk = lines[index];
    if (ops->numberChunk)
        ops->numberChunk(&sentence, readingKind, static_cast<int32_t>(index), order, window.get(), out.data(),
                         chunk.c_str());
    uint32_t day = 0, month = 0, year = 0;
    if (ops->dateCheck) ops->dateCheck(order, chunk.c_str(), &day, &month, &year);
    return 0;
}

// First byte: IPA text, phoneme names, or IPA code units.
int phonemeText(const uint8_t* data, size_t size) {
    const TabellaFonemi* table = spanish().phonemes;
    if (table == nullptr || size < 1) return 0;
    const std::string text = textOf(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: FonIpaTextToPhonemes(text.c_str(), table); break;
        case 1: {
            std::vector<uint8_t> codes;
            FonParsePhoneticString(table, text.c_str(), &codes);
            FonParsePhoneticString(table, text.c_str(), nullptr);
            FonCheckPhoneticString(quietLog(), table, text.c_str());
            break;
        }
        default: {
            std::u16string units((size - 1) / 2, u'\0');
            std::memcpy(units.data(), data + 1, units.size() * 2);
            units.resize(std::char_traits<char16_t>::length(units.c_str()));
            const IpaCode code = IpaTextToCode(units.c_str());
            char16_t back[IPA_TEXT_UNITS] = {};
            IpaCodeToText(code, back);
            break;
        }
    }
    return 0;
}

}  // namespace fuzz
