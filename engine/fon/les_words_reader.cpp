#include "fon/les_words_reader.h"
#include <cstring>
#include "core/text/labels.h"
#include "core/text/oem_code_page.h"
#include "core/text/stage_lines.h"

namespace {

// A line is read up to this many characters.
constexpr int kLineSize = 512;
constexpr const char* kFieldSeparators = " \t\n";
constexpr const char* kNoText = "(DUMMY)";

void endRecord(LesWordType& word) {
    word = LesWordType{};
    word.stress = -1;
    word.class1 = SNV_POS_INDEF;
    word.class2 = SNV_CLASS_X;
    word.accent = SNV_ACCENT_FIN;
    word.boundary = SNV_BOUNDARY_FIN;
}

void clearOffsets(LesWordType* words, int from) {
    for (int i = from; i < LES_SENTENCE_WORDS; ++i) words[i].offset = 0;
}

bool skipped(const char* line) { return line[0] == '\n' || line[0] == ';' || std::strncmp(line, "//", 2) == 0; }

// Only a line end that is there goes: a last line without one keeps its
// last character.
void cutLineEnd(char* line) {
    size_t n = std::strlen(line);
    if (n && line[n - 1] == '\n') line[--n] = 0;
    if (n && line[n - 1] == '\r') line[--n] = 0;
}

// Fills the word from the line's fields; false when space could not hold it.
// A word typed on the console comes in its OEM code page.
bool readWord(char* line, LesWordType& word, SNVSpace* space, bool console) {
    char* rest = nullptr;
    char* text = strtok_r(line, kFieldSeparators, &rest);
    const char* accent = strtok_r(nullptr, kFieldSeparators, &rest);
    const char* boundary = strtok_r(nullptr, kFieldSeparators, &rest);
    const char* tags = strtok_r(nullptr, kFieldSeparators, &rest);
    word = LesWordType{};
    word.stress = -1;
    word.class1 = SNV_POS_NONTRO;
    word.class2 = SNV_CLASS_X;
    word.class3 = SNV_POS_NONTRO;
    word.accent = SNVAccentCode(accent);
    word.boundary = SNVBoundaryCode(boundary);
    if (text && std::strcmp(text, kNoText) != 0) {
        if (console) SNVOemToAnsi(text);
        if (!(word.text = SNVSpaceAdd(text, space))) return false;
    }
    if (tags && !(word.tags = SNVSpaceAdd(tags, space))) return false;
    return true;
}

}  // namespace

SNVResult SNVReadLesWords(FILE* file, LesWordType* words, SNVSpace* space, uint8_t* end) {
    char line[kLineSize];
    int n = 0;
    const bool console = file == stdin;
    while (n < LES_SENTENCE_WORDS - 1 && SNVReadStageLine(line, sizeof line, file)) {
        words[n].offset = 0;
        if (skipped(line)) continue;
        cutLineEnd(line);
        if (!readWord(line, words[n], space, console)) {
            words[n] = LesWordType{};
            words[n].accent = SNV_ACCENT_NO_TEXT;
            words[n].boundary = SNV_BOUNDARY_ABO;
            endRecord(words[n + 1]);
            *end = 1;
            return SNV_OK;
        }
        const uint8_t boundary = words[n++].boundary;
        if (boundary >= SNV_BOUNDARY_DIC && boundary <= SNV_BOUNDARY_ABO) break;
    }
    // Records of an earlier sentence must not be read on after this one.
    endRecord(words[n]);
    clearOffsets(words, n);
    *end = words[0].boundary == SNV_BOUNDARY_FIN;
    return SNV_OK;
}
