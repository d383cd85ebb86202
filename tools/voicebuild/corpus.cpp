// The coverage corpus, in UTF-8: carrier words that put every consonant
// before and after every vowel (stressed and unstressed, at word start after
// a pause and inside words), clusters, codas, glides and diphthongs, nasal
// and lateral assimilations, stress on the last syllable, and a few whole
// common words and phrases.
#include <array>
#include "voicebuild.h"

namespace voicebuild {

namespace {

constexpr std::array<char, 5> kVowels = {'a', 'e', 'i', 'o', 'u'};

// A consonant's spelling before each vowel, in the order of kVowels, and
// what a word starts with instead when Spanish spells no word with it
// (nullptr: the consonant itself).
struct Consonant {
    std::array<const char*, 5> before;
    const char* wordStart = nullptr;
};

constexpr Consonant kConsonants[] = {
    {{"p", "p", "p", "p", "p"}},
    {{"t", "t", "t", "t", "t"}},
    {{"c", "qu", "qu", "c", "c"}},
    {{"b", "b", "b", "b", "b"}},
    {{"v", "v", "v", "v", "v"}},
    {{"d", "d", "d", "d", "d"}},
    {{"g", "gu", "gu", "g", "g"}},
    {{"f", "f", "f", "f", "f"}},
    {{"z", "c", "c", "z", "z"}},
    {{"s", "s", "s", "s", "s"}},
    {{"j", "j", "j", "j", "j"}},
    {{"ch", "ch", "ch", "ch", "ch"}},
    {{"m", "m", "m", "m", "m"}},
    {{"n", "n", "n", "n", "n"}},
    {{"\xC3\xB1", "\xC3\xB1", "\xC3\xB1", "\xC3\xB1", "\xC3\xB1"}},
    {{"l", "l", "l", "l", "l"}},
    {{"ll", "ll", "ll", "ll", "ll"}},
    {{"y", "y", "y", "y", "y"}},
    {{"r", "r", "r", "r", "r"}},
    {{"rr", "rr", "rr", "rr", "rr"}, "r"},
};

// Clusters before each vowel, and a word ending after them.
constexpr const char* kClusters[] = {"pr", "pl", "br", "bl", "tr", "dr", "cr", "cl", "gr", "gl", "fr", "fl"};

constexpr const char* kWholeItems[] = {
    "Hola.",
    "Buenos d\xC3\xAD"
    "as.",
    "Buenas tardes, \xC2\xBF"
    "c\xC3\xB3mo est\xC3\xA1s?",
    "Muchas gracias.",
    "S\xC3\xAD, muy bien.",
    "No, nunca.",
    "Uno, dos, tres, cuatro, cinco, seis, siete, ocho, nueve, diez.",
    "Lunes, martes, mi\xC3\xA9rcoles, jueves, viernes, s\xC3\xA1"
    "bado y domingo.",
    "El perro de San Roque no tiene rabo.",
    "Mi casa est\xC3\xA1 en la calle Mayor.",
    "\xC2\xBF"
    "D\xC3\xB3nde est\xC3\xA1 la estaci\xC3\xB3n?",
    "El tren sale a las ocho y media.",
    "Hoy hace un d\xC3\xAD"
    "a muy bonito.",
    "Caf\xC3\xA9, pap\xC3\xA1, mam\xC3\xA1, sof\xC3\xA1, aqu\xC3\xAD, all\xC3\xAD, jam\xC3\xA1s, tom\xC3\xB3, "
    "Per\xC3\xBA.",
    "Piano, tienda, radio, ciudad, agua, bueno, cuidar, cuota, viuda.",
    "Aire, peine, hoy, auto, deuda, causa, reina, oigo.",
    "Un beso, un gato, enfermo, tango, ancho, conyuge, envidia, inmenso.",
    "El lunes, el yate, alto, algo, colcha, salsa, el hielo.",
    "Cantar, comer, vivir, papel, feliz, verdad, reloj, tambi\xC3\xA9n, despu\xC3\xA9s.",
    "Los ni\xC3\xB1os, las mesas, unos libros, tres perros, mis amigos.",
    "Examen, taxi, acci\xC3\xB3n, obstante, adscrito, \xC3\xA1tomo, ap\xC3\xB3strofo.",
    "Espa\xC3\xB1"
    "a, Madrid, Barcelona, Sevilla, Valencia, Zaragoza.",
    // s before d, said as s but written as its voiced sound
    "Desde aqu\xC3\xAD, desde ayer.",
};

}  // namespace

std::vector<std::string> coverageCorpus() {
    std::vector<std::string> items;
    // Per consonant, five words C V1 C V2 C V3: every vowel before and after
    // it, stressed and unstressed, the first at a word start.
    for (const Consonant& c : kConsonants) {
        std::string item;
        for (size_t i = 0; i < kVowels.size(); ++i) {
            std::string word;
            for (size_t k = 0; k < 3; ++k) {
                const size_t v = (i + 2 * k) % kVowels.size();
                word += k == 0 && c.wordStart ? c.wordStart : c.before[v];
                word += kVowels[v];
            }
            item += (item.empty() ? "" : ", ") + word;
        }
        items.push_back(item + ".");
    }
    // Clusters and codas: "pra plas", ... one word a vowel.
    for (const char* cluster : kClusters) {
        std::string item;
        for (size_t i = 0; i < kVowels.size(); ++i) {
            static constexpr const char* kCodas[] = {"n", "s", "l", "r", "d"};
            item += (item.empty() ? "" : " ") + std::string(cluster) + kVowels[i] + "ta" + kCodas[i];
        }
        items.push_back(item + ".");
    }
    items.insert(items.end(), std::begin(kWholeItems), std::end(kWholeItems));
    return items;
}

}  // namespace voicebuild
