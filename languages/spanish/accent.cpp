// Accenta and NormalizzaAccento: stress and accent marks written into word
// texts, in place.
#include <algorithm>
#include <cstring>
#include <string_view>
#include "snv/engine_text.h"
#include "snv/portable.h"
#include "snv/textconv.h"
#include "stress.h"
#include "tables.h"

namespace {

constexpr int16_t kStressNotPlaced = -1;
// Longer words are not stressed; the chunk scanner never makes one.
constexpr size_t kMaxStressedLength = 63;

constexpr std::string_view kMente = "mente";
constexpr std::string_view kMenteReversed = "etnem";
constexpr char kEAcute = snv::engineChar(u'é');

struct AccentPair {
    char grave;
    char acute;
};
constexpr AccentPair kSmallGraves[] = {
    {snv::engineChar(u'à'), snv::engineChar(u'á')}, {snv::engineChar(u'è'), snv::engineChar(u'é')},
    {snv::engineChar(u'ì'), snv::engineChar(u'í')}, {snv::engineChar(u'ò'), snv::engineChar(u'ó')},
    {snv::engineChar(u'ù'), snv::engineChar(u'ú')},
};
constexpr AccentPair kCapitalGraves[] = {
    {snv::engineChar(u'À'), snv::engineChar(u'Á')}, {snv::engineChar(u'È'), snv::engineChar(u'É')},
    {snv::engineChar(u'Ì'), snv::engineChar(u'Í')}, {snv::engineChar(u'Ò'), snv::engineChar(u'Ó')},
    {snv::engineChar(u'Ù'), snv::engineChar(u'Ú')},
};

// The ways of typing an accent after a vowel: the grave accent character,
// the apostrophe, the right single quotation mark and the acute accent sign.
constexpr char kGraveMark = '`';
constexpr std::string_view kAccentMarks = "`'\x92\xB4";

const SNVGraphemeRow& Grapheme(char c) { return SpanishGraphemes()[static_cast<uint8_t>(c)]; }

bool IsVowel(char c) { return Grapheme(c).flags & SNV_GRAPHEME_VOWEL; }

// A vowel without a diacritic, in either case.
bool IsPlainVowel(char c) {
    return c != '\0' && std::string_view("aeiouy").find(static_cast<char>(Grapheme(c).lower)) != std::string_view::npos;
}

template <size_t N>
void AcuteForGrave(char* text, const AccentPair (&pairs)[N]) {
    for (char* c = text; *c; ++c) {
        for (const AccentPair& pair : pairs) {
            if (*c == pair.grave) *c = pair.acute;
        }
    }
}

int32_t CountVowels(const char* text) {
    int32_t count = 0;
    for (const char* c = text; *c; ++c) count += IsVowel(*c) ? 1 : 0;
    return count;
}

// Stresses one word; false when the word is too long to be stressed, which
// ends the sentence's stressing.
bool StressWord(LesWordType& word) {
    char* text = word.text;
    const std::string_view view = text;
    if (word.stress != kStressNotPlaced || SNVHasClassChar(nullptr, text, SpanishGraphemes())) {
        // The stress is known; an adverb in "-mente" still takes its second one.
        if (view.size() > kMente.size() && view.ends_with(kMente)) text[view.size() - kMente.size() + 1] = kEAcute;
        return true;
    }
    if (CountVowels(text) <= 1) {
        SpanishPlaceAccent(text, 1);
        return true;
    }
    if (view.size() > kMaxStressedLength) return false;
    char reversed[kMaxStressedLength + 1];
    std::memcpy(reversed, text, view.size() + 1);
    SNVStrReverse(reversed);
    if (view.size() > kMente.size() && std::string_view(reversed).starts_with(kMenteReversed)) {
        // The stem keeps its own stress, two vowels before "-mente"'s.
        SpanishPlaceAccent(text, SpanishStressPosition(reversed + kMente.size()) + 2);
        SpanishPlaceAccent(text, 2);
    } else {
        SpanishPlaceAccent(text, SpanishStressPosition(reversed));
    }
    return true;
}

}  // namespace

void SpanishPlaceAccent(char* word, int32_t position) {
    if (position <= 0) return;
    char* marked = nullptr;
    for (char* c = word + std::strlen(word); c-- > word;) {
        if (!IsVowel(*c)) continue;
        marked = c;
        if (--position == 0) break;
    }
    if (marked) *marked = static_cast<char>(SNVAcuteAccent(static_cast<uint8_t>(*marked)));
}

SNVResult Accenta(LesSentenceType* sentence) {
    if (!sentence || !sentence->words) return SNV_ERR_ARGUMENT;
    for (uint16_t i = 0; i < sentence->count; ++i) {
        LesWordType& word = sentence->words[i];
        if (!word.text) break;
        if (!StressWord(word)) break;
        AcuteForGrave(word.text, kSmallGraves);
    }
    return SNV_OK;
}

// An apostrophe or a right single quotation mark that ends a word of
// several vowels closes a quotation ("dijo 'se ha muerto'"): it is no
// accent on the last vowel, unless the word's other accents were typed as
// marks too. written is the word up to the mark.
bool ClosesQuotation(std::string_view written, char mark, char next, bool typedAccents) {
    if (typedAccents || next != '\0' || (mark != '\'' && mark != '\x92')) return false;
    return std::count_if(written.begin(), written.end(), IsVowel) >= 2;
}

// The text is rewritten where it stands: every character read writes at
// most one, so writing never overtakes reading, whatever the word's length.
SNVResult NormalizzaAccento(char* word) {
    if (!word) return SNV_ERR_ARGUMENT;
    size_t out = 0;
    char previous = '\0';
    bool typedAccents = false;
    for (size_t in = 0; word[in]; ++in) {
        const char c = word[in];
        if (kAccentMarks.find(c) == std::string_view::npos) {
            word[out++] = c;
        } else if (ClosesQuotation(std::string_view(word, out), c, word[in + 1], typedAccents)) {
            // dropped: the quotation mark is not read
        } else if (IsPlainVowel(previous)) {
            // previous was written last: the mark becomes its accent.
            typedAccents = true;
            const uint8_t vowel = static_cast<uint8_t>(previous);
            word[out - 1] = static_cast<char>(c == kGraveMark ? SNVGraveAccent(vowel) : SNVAcuteAccent(vowel));
        } else if (word[in + 1] == '\0' || IsPlainVowel(word[in + 1])) {
            word[out++] = '\'';
        }
        previous = c;
    }
    word[out] = '\0';
    AcuteForGrave(word, kSmallGraves);
    AcuteForGrave(word, kCapitalGraves);
    return SNV_OK;
}
