/*
 * Builds the trace text for one chosen item, from a bare unit number up to the phonemes, score
 * parts and source file, depending on the level. The channel remembers the file of the last full
 * line, so the output depends on the order of calls: a file is named when it differs from the one
 * before.
 */
#include "cat/selection_trace.h"
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include "core/text/labels.h"
#include "snv/textconv.h"

namespace cat {

namespace {

constexpr size_t kFileNameTail = 255;

std::string targetName(const CatChannelType& ch, uint8_t code) {
    char name[16];
    std::snprintf(name, sizeof name, "%-4s", SNVPhonemeName(ch.phonemes, code));
    return name;
}

bool endsWord(uint8_t label) {
    return label == FON_LABEL_Y || label == FON_LABEL_A || label == FON_LABEL_B || label == FON_LABEL_E;
}

// The unit's phonemes with the chosen ones in braces.
std::string unitPhonemes(const CatChannelType& ch, const dbunita* db, const SelectedItem& item) {
    const CatUnitRecord& unit = db->units[item.unit];
    // Halving a demiphone index gives the phoneme in the database. With firstPhoneme 10,
    // firstDemiphone 23 and length 2, the braces enclose phonemes 1 to 2 of the unit.
    const uint32_t first = item.firstDemiphone / 2 - unit.firstPhoneme;
    const uint32_t last = (item.firstDemiphone + item.length - 1) / 2 - unit.firstPhoneme;
    std::string text = " <";
    for (uint32_t k = 0; k < unit.phonemeCount; ++k) {
        if (k == first) text += "{ ";
        const CatUnitPhoneme& p = db->phonemes[unit.firstPhoneme + k];
        text += SNVPhonemeName(ch.phonemes, p.code);
        text += endsWord(p.label) ? "- " : " ";
        if (k == last) text += "} ";
    }
    return text + ">";
}

// Falls back to the database's name when the unit has none of its own.
const char* fileOf(const dbunita* db, uint32_t unit) {
    return db->unitNames && db->unitNames[unit] ? db->unitNames[unit] : db->name;
}

}  // namespace

std::string selectionTraceLine(CatChannelType& ch, uint8_t level, uint8_t code, const SelectedItem& item,
                               const ScoreParts& parts) {
    // item.database must index the same list that the selection searched.
    const dbunita* db = ch.databases[item.database];
    std::string line = targetName(ch, code);
    char text[160];
    if (level == CAT_TRACE_UNITS) {
        std::snprintf(text, sizeof text, "%u\n", item.unit);
        return line + text;
    }
    // D stands for an odd index and S for an even one, first for ch.position, then for the unit's
    // demiphone.
    line += ch.position & 1 ? 'D' : 'S';
    line += item.firstDemiphone & 1 ? 'D' : 'S';
    line += unitPhonemes(ch, db, item);
    std::snprintf(text, sizeof text, " %c", db->units[item.unit].classLetter);
    line += text;
    if (level == CAT_TRACE_DETAILED) {
        std::snprintf(text, sizeof text, " %" PRId64 " (%" PRId64 "+%" PRId64 "+%" PRId64 ")*%" PRId64, parts.score,
                      parts.similarity, parts.label, parts.join, parts.multiplier);
        line += text;
    }
    const char* file = fileOf(db, item.unit);
    // A name starting with an asterisk is not printed, yet it is remembered below, so the file
    // before it is named again on its return.
    if (file[0] != '*' && !(ch.tracedFile && std::strcmp(ch.tracedFile, file) == 0)) {
        const size_t length = std::strlen(file);
        line += " (file:/";
        // Keeps the end of a long name: 300 characters lose the first 45.
        line += file + (length > kFileNameTail ? length - kFileNameTail : 0);
        line += ")";
    }
    // Only the pointer is kept, so the name must stay valid until the next full line.
    ch.tracedFile = file;
    return line + "\n";
}

std::string missingTraceLine(const CatChannelType& ch, uint8_t code) { return targetName(ch, code) + "<BUCO>\n"; }

}  // namespace cat
