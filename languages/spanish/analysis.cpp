// Function-word classes and accent degrees of the words of a LES sentence.
#include "analysis.h"
#include <algorithm>
#include <cstring>
#include <iterator>
#include "snv/engine_text.h"
#include "tables.h"
#include "word_classes.h"

namespace spanish {

namespace {

// Byte order, as strcmp compares: another order would misplace the words
// with letters above 0x7F.
constexpr bool wordBefore(const char* a, const char* b) {
    while (*a != 0 && *a == *b) ++a, ++b;
    return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
}

}  // namespace

// Articles, prepositions, conjunctions, clitic pronouns, possessives and
// relatives, with the classes they take when LES could not class them.
// "cuando", "donde", "sino" and "sobre" written without an accent are
// relatives, conjunctions and prepositions too, and as unstressed as "como"
// and "quien"; written with it ("cuándo", "dónde") they are other words.
constexpr FunctionWordRow FunctionWordTable[kFunctionWords] = {
    {"a", kPosPrepS, kClassX, kGenderIndef, 0},
    {"al", kPosPrepA, kClassX, kGenderMaSi, 0},
    {"ante", kPosPrepS, kClassX, kGenderIndef, 0},
    {"aun", kPosCong, kClassX, kGenderIndef, 0},
    {"aunque", kPosCong, kClassX, kGenderIndef, 0},
    {"como", kPosCong, kClassInterr, kGenderIndef, 0},
    {"con", kPosPrepS, kClassX, kGenderIndef, 0},
    {"conque", kPosCong, kClassX, kGenderIndef, 0},
    {"contra", kPosPrepS, kClassX, kGenderIndef, 0},
    {"cuando", kPosCong, kClassInterr, kGenderIndef, 0},
    {"cuya", kPosPronR, kClassX, kGenderFeSi, 0},
    {"cuyas", kPosPronR, kClassX, kGenderFePl, 0},
    {"cuyo", kPosPronR, kClassX, kGenderMaSi, 0},
    {"cuyos", kPosPronR, kClassX, kGenderMaPl, 0},
    {"de", kPosPrepS, kClassX, kGenderIndef, 0},
    {"del", kPosPrepA, kClassX, kGenderMaSi, 0},
    {"desde", kPosPrepS, kClassX, kGenderIndef, 0},
    {"don", kPosArt, kClassX, kGenderMaSi, 0},
    {"donde", kPosCong, kClassInterr, kGenderIndef, 0},
    {"doña"_et, kPosArt, kClassX, kGenderFeSi, 0},
    {"e", kPosCong, kClassECong, kGenderIndef, 0},
    {"el", kPosArtPron, kClassX, kGenderMaSi, 0},
    {"en", kPosPrepS, kClassX, kGenderIndef, 0},
    {"entre", kPosPrepS, kClassX, kGenderIndef, 0},
    {"fray", kPosArt, kClassX, kGenderMaSi, 0},
    {"hacia", kPosPrepS, kClassX, kGenderIndef, 0},
    {"hasta", kPosPrepS, kClassX, kGenderIndef, 0},
    {"la", kPosArtPron, kClassX, kGenderFeSi, 0},
    {"las", kPosArtPron, kClassX, kGenderFePl, 0},
    {"le", kPosPronCli, kClassX, kGenderXSin, 0},
    {"les", kPosPronCli, kClassX, kGenderXPlu, 0},
    {"lo", kPosPronCli, kClassX, kGenderMaSi, 0},
    {"los", kPosArtPron, kClassX, kGenderMaPl, 0},
    {"mas", kPosCong, kClassX, kGenderIndef, 0},
    {"me", kPosPronCli, kClassX, kGenderXSin, 0},
    {"mi", kPosCong, kClassX, kGenderXSin, 0},
    {"mis", kPosCong, kClassX, kGenderXPlu, 0},
    {"ni", kPosCong, kClassX, kGenderIndef, 0},
    {"nos", kPosPronCli, kClassX, kGenderXPlu, 0},
    {"o", kPosCong, kClassX, kGenderIndef, 0},
    {"os", kPosPronCli, kClassX, kGenderXPlu, 0},
    {"para", kPosPrepS, kClassX, kGenderIndef, 0},
    {"pero", kPosCong, kClassX, kGenderIndef, 0},
    {"por", kPosPrepS, kClassX, kGenderIndef, 0},
    {"porque", kPosCong, kClassX, kGenderIndef, 0},
    {"pro", kPosPrepS, kClassX, kGenderIndef, 0},
    {"que", kPosCong, kClassInterr, kGenderIndef, 0},
    {"quien", kPosPronR, kClassInterr, kGenderXSin, 0},
    {"quienes", kPosPronR, kClassInterr, kGenderXPlu, 0},
    {"san", kPosArt, kClassX, kGenderMaSi, 0},
    {"se", kPosPronCli, kClassX, kGenderIndef, 0},
    {"si", kPosCong, kClassX, kGenderIndef, 0},
    {"sin", kPosPrepS, kClassX, kGenderIndef, 0},
    {"sino", kPosCong, kClassX, kGenderIndef, 0},
    {"so", kPosPrepS, kClassX, kGenderIndef, 0},
    {"sobre", kPosPrepS, kClassX, kGenderIndef, 0},
    {"sor", kPosArt, kClassX, kGenderFeSi, 0},
    {"su", kPosCong, kClassX, kGenderXSin, 0},
    {"sus", kPosCong, kClassX, kGenderXPlu, 0},
    {"tan", kPosCong, kClassX, kGenderIndef, 0},
    {"te", kPosPronCli, kClassX, kGenderIndef, 0},
    {"tras", kPosPrepS, kClassX, kGenderIndef, 0},
    {"tu", kPosCong, kClassX, kGenderXSin, 0},
    {"tus", kPosCong, kClassX, kGenderXPlu, 0},
    {"u", kPosCong, kClassECong, kGenderIndef, 0},
    {"un", kPosArt, kClassX, kGenderMaSi, 0},
    {"una", kPosArt, kClassX, kGenderFeSi, 0},
    {"unas", kPosArt, kClassX, kGenderFePl, 0},
    {"unos", kPosArt, kClassX, kGenderMaPl, 0},
    {"y", kPosCong, kClassECong, kGenderIndef, 0},
};

namespace {

constexpr size_t kInterrogativeLength = 8;  // the longest, "cuántas" and "quiénes", and one more

constexpr bool isSortedByBytes() {
    for (int i = 1; i < kFunctionWords; ++i) {
        if (!wordBefore(FunctionWordTable[i - 1].word, FunctionWordTable[i].word)) return false;
    }
    return true;
}
static_assert(isSortedByBytes(), "the binary search needs the words in byte order");

// The interrogatives as a question writes them, with their accent: they
// make the sentence a question with an interrogative word ("¿Dónde vives?"),
// which ends falling.
constexpr const char* kInterrogatives[] = {"qué"_et,    "quién"_et,   "quiénes"_et, "cómo"_et,   "dónde"_et,
                                           "adónde"_et, "cuándo"_et,  "cuál"_et,    "cuáles"_et, "cuánto"_et,
                                           "cuánta"_et, "cuántos"_et, "cuántas"_et};

bool isInterrogative(const char* text) {
    char lower[kInterrogativeLength + 1] = {};
    for (size_t i = 0; text[i] != 0; ++i) {
        if (i == kInterrogativeLength) return false;
        lower[i] = static_cast<char>(SpanishGraphemes()[static_cast<uint8_t>(text[i])].lower);
    }
    return std::any_of(std::begin(kInterrogatives), std::end(kInterrogatives),
                       [&](const char* word) { return std::strcmp(word, lower) == 0; });
}

// Words that LES classes as numbers but that are also function words.
bool isNumberFunctionWord(const char* text) {
    for (const char* word : {"e", "un", "y", "de"}) {
        if (std::strcmp(text, word) == 0) return true;
    }
    return false;
}

bool mayBeFunctionWord(const LesWordType& word) {
    if (word.class1 == kPosNonTro) return true;
    if (word.class1 == kPosSost && word.class2 == kClassX) return true;
    return word.class2 == kClassNumM && isNumberFunctionWord(word.text);
}

// Boundaries across which a word leans on its neighbour.
bool isWeakBoundary(uint8_t boundary) {
    switch (boundary) {
        case kBoundaryCl0:
        case kBoundaryCli:
        case kBoundaryLia:
        case kBoundaryGcl:
        case kBoundaryPa0:
        case kBoundaryPab:
        case kBoundarySkp: return true;
        default: return false;
    }
}

bool isFunctionClass(uint8_t class1) {
    switch (class1) {
        case kPosPrepS:
        case kPosPrepA:
        case kPosArt:
        case kPosPron:
        case kPosPronCli:
        case kPosArtPron:
        case kPosPronR:
        case kPosCong:
        case kPosNeg: return true;
        default: return false;
    }
}

// Longer function words keep a stress of their own.
constexpr size_t kMaxUnstressedLength = 7;

bool endsInApostrophe(const char* text) {
    size_t length = std::strlen(text);
    return length > 0 && text[length - 1] == '\'';
}

// The words of a sentence, or null (reported) when there are none to read.
LesWordType* sentenceWords(LesSentenceType* sentence, const char* procedure) {
    if (sentence != nullptr && sentence->words != nullptr) return sentence->words;
    SNVReport(SNV_LOG_RESERVED, sentence ? sentence->log : nullptr, "%s: no sentence words\n", procedure);
    return nullptr;
}

}  // namespace

const FunctionWordRow* findFunctionWord(const char* text) {
    if (text == nullptr) return nullptr;
    const FunctionWordRow* end = std::end(FunctionWordTable);
    const FunctionWordRow* row =
        std::lower_bound(std::begin(FunctionWordTable), end, text,
                         [](const FunctionWordRow& r, const char* t) { return wordBefore(r.word, t); });
    if (row == end || std::strcmp(row->word, text) != 0) return nullptr;
    return row;
}

uint8_t accentDegree(const LesWordType& word) {
    if (word.class1 == kPosPausa || word.class1 == kPosTrattino) return kAccentSkp;
    if (word.accent != kAccentUnset) return word.accent;
    if (isWeakBoundary(word.boundary) && isFunctionClass(word.class1) &&
        std::strlen(word.text) <= kMaxUnstressedLength) {
        return kAccentDea;
    }
    if (endsInApostrophe(word.text) || word.class2 == kClassUnstressed) return kAccentDea;
    return kAccentAcc;
}

}  // namespace spanish

SNVResult Analizza(LesSentenceType* sentence) {
    LesWordType* words = spanish::sentenceWords(sentence, "Analizza");
    if (words == nullptr) return SNV_ERR_ARGUMENT;
    int count = std::min<int>(sentence->count, LES_SENTENCE_WORDS);
    for (int i = 0; i < count; ++i) {
        LesWordType& word = words[i];
        if (word.text == nullptr || !spanish::mayBeFunctionWord(word)) continue;
        if (const spanish::FunctionWordRow* row = spanish::findFunctionWord(word.text)) {
            word.class1 = row->class1;
            word.class2 = row->class2;
            word.class3 = row->class3;
        } else if (spanish::isInterrogative(word.text)) {
            word.class2 = spanish::kClassInterr;
        }
    }
    return SNV_OK;
}

// The pass stops at the word before an end record or at the first record
// without text, and never reads or writes beyond the sentence's records,
// even when every record holds a word.
SNVResult GradiAccentuali(LesSentenceType* sentence) {
    LesWordType* words = spanish::sentenceWords(sentence, "GradiAccentuali");
    if (words == nullptr) return SNV_ERR_ARGUMENT;
    int stop = 0;
    if (words[0].boundary != spanish::kBoundaryFin) {
        for (; stop < LES_SENTENCE_WORDS && words[stop].text != nullptr; ++stop) {
            words[stop].accent = spanish::accentDegree(words[stop]);
            if (stop + 1 < LES_SENTENCE_WORDS && words[stop + 1].boundary == spanish::kBoundaryFin) {
                ++stop;
                break;
            }
        }
    }
    if (stop < LES_SENTENCE_WORDS) {
        words[stop].accent = spanish::kAccentFin;
        words[stop].boundary = spanish::kBoundaryFin;
    }
    return SNV_OK;
}
