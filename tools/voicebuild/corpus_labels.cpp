// The synthesizer says some phonemes of the castilian transcription as
// another sound of the same kind: y before a vowel as one palatal fricative
// (where the transcription writes the affricate "J" after a pause or a
// nasal, and "Y" elsewhere; after n it says "dʒ"), n before f as m, n and l
// before ch as alveolars, s before d as s. Named by their sound alone, such phonemes would have no unit, and
// every word that asks for one ("yo", "triunfo", "desde") would be read
// with a substitute. Word by word, where the synthesizer's phonemes and the
// transcription's codes pair off one to one, such a phoneme takes the
// transcription's row.
#include <string>
#include <string_view>
#include <vector>
#include "snv/textconv.h"
#include "tables.h"
#include "transcription.h"
#include "voicebuild.h"

namespace voicebuild {

namespace {

// A row named by sound, and the row the transcription may write in its
// place.
struct Allophone {
    std::string_view spoken;
    std::string_view written;
};

constexpr Allophone kAllophones[] = {
    {"Y", "J"},   // y after a pause or a nasal
    {"Dg", "J"},  // y after n, said as an affricate
    {"m", "M"},   // n before f
    {"n", "GN"},  // n before ch, ll, y, ñ
    {"l", "GL"},  // l before ch, ñ
    {"s", "z"},   // s before d
};

bool isAllophone(std::string_view spoken, std::string_view written) {
    for (const Allophone& a : kAllophones)
        if (a.spoken == spoken && a.written == written) return true;
    return false;
}

// The words of a UTF-8 text in lower-case Latin-1, as the transcription
// reads them.
std::vector<std::string> textWords(const std::string& utf8) {
    std::string latin1(utf8.size() + 1, '\0');
    char* out = latin1.data();
    SNVDecodeText(utf8.c_str(), &out, static_cast<uint32_t>(utf8.size()), "UTF-8");
    latin1.resize(std::char_traits<char>::length(latin1.c_str()));
    std::vector<std::string> words(1);
    for (char c : latin1) {
        const SNVGraphemeRow& row = SpanishGraphemes()[static_cast<uint8_t>(c)];
        if (row.flags & SNV_GRAPHEME_LETTER) {
            words.back() += static_cast<char>(row.lower);
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

std::vector<std::string> transcribedNames(const TabellaFonemi& castilian, const std::string& word) {
    uint8_t codes[spanish::kMaxWordCodes + 1];
    spanish::transcribeWord(word.c_str(), {}, codes);
    std::vector<std::string> names;
    for (const uint8_t* code = codes; *code; ++code) names.push_back(SNVPhonemeName(&castilian, *code));
    return names;
}

// The phones of one spoken word (no pause among them) take the rows of its
// transcription where the two differ only by an allophone.
void labelWord(const TabellaFonemi& castilian, std::vector<SpokenPhone*>& phones, const std::string& word) {
    const std::vector<std::string> written = transcribedNames(castilian, word);
    if (written.size() != phones.size()) return;
    for (size_t k = 0; k < phones.size(); ++k) {
        const std::vector<std::string> spoken = castilianNames(castilian, *phones[k]);
        if (spoken.size() == 1 && isAllophone(spoken[0], written[k])) phones[k]->row = written[k];
    }
}

}  // namespace

void labelAsTranscribed(Recording& recording, const TabellaFonemi& castilian) {
    const std::vector<std::string> words = textWords(recording.text);
    std::vector<std::vector<SpokenPhone*>> spokenWords(1);
    for (SpokenPhone& phone : recording.phones) {
        if (phone.ipa.empty()) continue;
        spokenWords.back().push_back(&phone);
        if (phone.wordEnd) spokenWords.emplace_back();
    }
    if (spokenWords.back().empty()) spokenWords.pop_back();
    // Words that the synthesizer joins or parts leave the text's words and
    // its own out of step: such a recording keeps the names of its sounds.
    if (spokenWords.size() != words.size()) return;
    for (size_t i = 0; i < words.size(); ++i) labelWord(castilian, spokenWords[i], words[i]);
}

}  // namespace voicebuild
