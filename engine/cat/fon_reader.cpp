/*
 * Builds one phrase from text lines: each line is split at white space, its name is looked up in
 * the channel's phoneme table, and its other fields fill the record or fall back to defaults. Tags
 * go through the channel's string space because the split fields die with each pass of the loop.
 * An end record closes the phrase, whatever stopped the reading, and later stages count phonemes
 * up to it.
 */
#include "cat/fon_reader.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "core/text/labels.h"
#include "core/text/stage_lines.h"
#include "snv/portable.h"
#include "snv/textconv.h"

namespace {

constexpr int kLineSize = 512;  // 511 characters and the zero
constexpr int kFields = 7;
constexpr const char* kWhiteSpace = " \t\n\r\v\b\f";
constexpr uint16_t kDefaultDuration = 100;
constexpr uint16_t kDefaultPitch = 100;
constexpr uint16_t kNominalVolume = 13107;

bool isWhite(char c) { return c && std::strchr(kWhiteSpace, c); }

// The fields of a line; a field counts only when white space follows it.
std::vector<std::string> fieldsOf(const char* line) {
    std::vector<std::string> fields;
    const char* at = line;
    while (static_cast<int>(fields.size()) < kFields) {
        while (isWhite(*at)) ++at;
        const size_t length = std::strcspn(at, kWhiteSpace);
        // A last word with nothing after it is dropped: when the text stops right after "a 80
        // 120", the fields are a and 80, and the pitch becomes 100.
        if (length == 0 || !isWhite(at[length])) break;
        fields.emplace_back(at, length);
        at += length;
    }
    return fields;
}

uint16_t number(const std::vector<std::string>& fields, size_t n, uint16_t otherwise) {
    // The default stands in only for an absent field; one without leading digits gives 0.
    return n < fields.size() ? static_cast<uint16_t>(std::strtoul(fields[n].c_str(), nullptr, 10)) : otherwise;
}

// A line that names no phoneme of the voice is no FON output: the first of
// a phrase is reported, so that a file of another kind is not read as
// silence without a word.
void reportUnknown(CatChannelType& ch, const std::string& name) {
    SNVReport(SNV_LOG_ERROR, ch.log,
              "Unknown phoneme \"%.40s\" in the input of CAT: a line is a phoneme name, then "
              "its duration, pitch, volume, modality, label and tags\n",
              name.c_str());
}

void endRecord(FonPhonemeType* p) { *p = {0, kDefaultPitch, kNominalVolume, FON_CODE_END, FON_LABEL_NONE, nullptr, 0}; }

}  // namespace

SNVResult SNVReadFonPhonemes(FILE* file, FonSentenceType* phrase, CatChannelType& ch, uint8_t* end) {
    SNVResult result = SNV_OK;
    bool reported = false;
    uint32_t n = 0;
    char line[kLineSize];
    phrase->modality = 'D';
    phrase->voicePhonemes = ch.phonemes;
    // One slot is kept for the end record. The count is tested before reading, so a full phrase
    // leaves the next line in the file.
    while (n < FON_SENTENCE_PHONEMES - 1 && SNVReadStageLine(line, sizeof line, file)) {
        const std::vector<std::string> fields = fieldsOf(line);
        if (line[std::strspn(line, kWhiteSpace)] == 0) continue;
        FonPhonemeType& p = phrase->phonemes[n];
        p.code = fields.empty() ? uint8_t{FON_CODE_UNKNOWN} : SNVPhonemeCode(ch.phonemes, fields[0].c_str());
        if (p.code == FON_CODE_UNKNOWN && !reported) {
            reportUnknown(ch, fields.empty() ? std::string(line, std::strcspn(line, "\r\n")) : fields[0]);
            reported = true;
        }
        p.duration = number(fields, 1, kDefaultDuration);
        p.pitch = number(fields, 2, kDefaultPitch);
        p.volume = number(fields, 3, kNominalVolume);
        // Each line that has the field overwrites the modality, so the last one decides for the
        // phrase.
        if (fields.size() > 4) phrase->modality = fields[4][0];
        p.label = fields.size() > 5 ? static_cast<uint8_t>(SNVLabelCode(fields[5][0])) : uint8_t{FON_LABEL_NONE};
        p.tags = nullptr;
        p.word = 0;
        if (fields.size() > 6) {
            p.tags = SNVSpaceAdd(fields[6].c_str(), ch.strings);
            if (!p.tags) {
                result = SNV_WARN_CAT_TAGS_FULL;
                // Leaving before the count goes up lets the end record overwrite this half-filled
                // phoneme.
                break;
            }
        }
        ++n;
    }
    endRecord(&phrase->phonemes[n]);
    *end = n == 0;
    return result;
}
