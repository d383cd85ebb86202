// The stressed vowel that the stress data learns, found from the spelling.
#include "spelling_stress.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "snv/textconv.h"

namespace {

std::string Latin1(const char* utf8) {
    std::vector<char> buffer(std::strlen(utf8) + 1);
    char* out = buffer.data();
    SNVDecodeText(utf8, &out, static_cast<uint32_t>(buffer.size() - 1), "UTF-8");
    return buffer.data();
}

// The word with an acute accent on its stressed letter.
std::string Stressed(const std::string& word) {
    const int i = stressdata::stressedLetter(word);
    if (i < 0) return word;
    std::string marked = word;
    marked[i] = static_cast<char>(SNVAcuteAccent(static_cast<uint8_t>(marked[i])));
    return marked;
}

TEST(SpellingStress, FindsTheStressedVowel) {
    struct Case {
        const char* word;  // UTF-8
        const char* stressed;
    };
    const Case cases[] = {
        // a written accent decides; else the ending
        {"teléfono", "teléfono"},
        {"telefono", "telefóno"},
        {"casa", "cása"},
        {"examen", "exámen"},
        {"lunes", "lúnes"},
        {"arbol", "arból"},
        {"reloj", "relój"},
        {"robots", "robóts"},  // s after a consonant
        {"sol", "sól"},
        // i and u beside a strong vowel leave it the stress
        {"treinta", "tréinta"},
        {"aire", "áire"},
        {"causa", "cáusa"},
        {"historia", "história"},
        {"tiempo", "tiémpo"},
        {"poeta", "poéta"},  // two strong vowels: two syllables
        {"caos", "cáos"},
        // in "iu" and "ui" the second vowel
        {"ciudad", "ciudád"},
        {"cuidado", "cuidádo"},
        {"ruido", "ruído"},
        {"fui", "fuí"},
        {"viuda", "viúda"},
        {"chiita", "chiíta"},
        // the silent u of que, qui, gue, gui; ü is heard
        {"queso", "quéso"},
        {"alguien", "álguien"},
        {"seguir", "seguír"},
        {"agua", "água"},
        {"pingüino", "pingüíno"},
        {"cigüeña", "cigüéña"},
        // y: a glide after a vowel, a consonant before one, else a vowel
        {"muy", "múy"},
        {"hoy", "hóy"},
        {"estoy", "estóy"},
        {"uruguay", "uruguáy"},
        {"yo", "yó"},
        {"mayo", "máyo"},
        {"y", "ý"},
        // an h between vowels: silent, unless a glide follows it
        {"desahucio", "desáhucio"},
        {"cacahuete", "cacahuéte"},
        {"cañahierla", "cañahiérla"},
        // no vowel
        {"pfff", "pfff"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Stressed(Latin1(c.word)), Latin1(c.stressed)) << c.word;
}

TEST(SpellingStress, StripAccentsKeepsOtherLetters) {
    EXPECT_EQ(stressdata::stripAccents(Latin1("teléfono")), "telefono");
    EXPECT_EQ(stressdata::stripAccents(Latin1("pingüino niño")), Latin1("pingüino niño"));
}

}  // namespace
