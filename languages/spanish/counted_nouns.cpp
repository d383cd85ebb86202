// The gender of the noun a number counts, which decides how the number
// ends and how its hundreds read: "un hombre", "una hija", "veintiún días",
// "veintiuna semanas", "doscientas mujeres". The noun is the word after the
// number; a number before anything else ("la página 21", "el 1 de mayo",
// "21 de ellas") counts nothing and keeps "uno".
//
// Whether a word is a noun the module cannot know, and a listener hears a
// wrong "un" before a verb more than a missing one: so a word counts as the
// noun only when it is no function word, none of the verbs and adverbs that
// often follow a number ("el 1 es", "1 más 1"), no name (a capital and then
// small letters: "en 1991 España"), and, after a number other than one, in
// the plural ("en 2001 hubo" reads "dos mil uno"). One adjective that has no
// gender of its own may stand between ("21 grandes casas" veintiuna); one
// that has takes the noun's ("21 nuevas casas").
//
// Its gender comes from its ending: -a, -ión, -dad, -tad, -tud, -umbre and
// -ez, with their plurals, are feminine, the rest masculine, except for the
// common nouns listed below.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>
#include "analysis.h"
#include "numeric_tokens.h"
#include "snv/engine_text.h"
#include "tables.h"

namespace spanish {

namespace {

// Engine text, lower case (octal escapes where a letter follows an accented
// one: "d\355a" is "día").
constexpr std::string_view kMasculineNouns[] = {
    "día"_et, "mapa",     "problema",  "tema",      "sistema",  "programa",   "idioma", "clima",  "planeta",
    "poema",  "esquema",  "drama",     "telegrama", "diploma",  "síntoma"_et, "enigma", "dilema", "tranvía"_et,
    "pijama", "avión"_et, "camión"_et, "guion",     "guión"_et, "pez",        "juez",   "ajedrez"};
constexpr std::string_view kFeminineNouns[] = {
    "mano",   "foto",  "moto",      "radio",       "flor",     "ley",    "noche",    "parte",      "gente",
    "calle",  "leche", "carne",     "clase",       "suerte",   "muerte", "nieve",    "sal",        "piel",
    "fe",     "vez",   "luz",       "voz",         "paz",      "cruz",   "mujer",    "tarde",      "llave",
    "fuente", "mente", "torre",     "sangre",      "fiebre",   "nube",   "base",     "frase",      "fase",
    "red",    "pared", "imagen",    "imágenes"_et, "razón"_et, "miel",   "señal"_et, "cárcel"_et,  "tos",
    "crisis", "tesis", "dosis",     "catedral",    "madre",    "serie",  "especie",  "superficie", "sede",
    "nave",   "clave", "sartén"_et, "labor",       "salud"};
constexpr std::string_view kNotNouns[] = {
    "es",        "son",      "era",       "eran",    "fue",        "fueron",  "será"_et,    "serán"_et, "sería"_et,
    "serían"_et, "sea",      "sean",      "está"_et, "están"_et,   "estaba",  "estaban",    "estuvo",   "ha",
    "han",       "había"_et, "habían"_et, "hubo",    "habrá"_et,   "hay",     "tiene",      "tienen",   "tenía"_et,
    "tenían"_et, "tuvo",     "va",        "van",     "iba",        "iban",    "dice",       "dicen",    "dijo",
    "más"_et,    "menos",    "no",        "ya",      "también"_et, "tampoco", "solo",       "sólo"_et,  "muy",
    "casi",      "aquí"_et,  "allí"_et,   "ahí"_et,  "hoy",        "ayer",    "después"_et, "antes",    "entonces",
    "además"_et, "apenas",   "pues",      "bien",    "así"_et,     "x"};
constexpr std::string_view kGenderlessAdjectives[] = {
    "gran",         "grande",        "grandes",     "mejor",      "mejores",      "peor",        "peores",
    "mayor",        "mayores",       "menor",       "menores",    "principal",    "principales", "enorme",
    "enormes",      "importante",    "importantes", "excelente",  "excelentes",   "diferente",   "diferentes",
    "posible",      "posibles",      "breve",       "breves",     "simple",       "simples",     "joven",
    "jóvenes"_et,   "fácil"_et,      "fáciles"_et,  "difícil"_et, "difíciles"_et, "interesante", "interesantes",
    "increíble"_et, "increíbles"_et, "feliz",       "felices",    "útil"_et,      "útiles"_et};
constexpr std::string_view kFeminineEndings[] = {"a",     "as",  "ión"_et, "iones", "dad",    "dades", "tad",
                                                 "tades", "tud", "tudes",  "umbre", "umbres", "ez",    "eces"};
// The one noun counted after a plural number that is not in the plural.
constexpr std::string_view kThousand = "mil";

template <size_t N>
bool listed(const std::string_view (&list)[N], std::string_view word) {
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

template <size_t N>
bool endsWithOneOf(const std::string_view (&endings)[N], std::string_view word) {
    return std::any_of(std::begin(endings), std::end(endings), [word](std::string_view ending) {
        return word.size() > ending.size() && word.substr(word.size() - ending.size()) == ending;
    });
}

const SNVGraphemeRow& grapheme(char c) { return SpanishGraphemes()[static_cast<uint8_t>(c)]; }

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(grapheme(c).lower);
    return lower;
}

// A capital and then small letters: "España", "Juan".
bool isName(std::string_view text) {
    return !text.empty() && (grapheme(text[0]).flags & SNV_GRAPHEME_UPPER) &&
           std::any_of(text.begin() + 1, text.end(), [](char c) { return grapheme(c).flags & SNV_GRAPHEME_LOWER; });
}

// The singular forms a plural may come from, the word itself first:
// "días" día, "flores" flor, "veces" vez, "aviones" avión, "razones" razón.
std::vector<std::string> singularForms(const std::string& word) {
    std::vector<std::string> forms{word};
    auto replaceEnd = [&](std::string_view ending, std::string_view by) {
        if (word.size() > ending.size() && word.compare(word.size() - ending.size(), ending.size(), ending) == 0)
            forms.push_back(word.substr(0, word.size() - ending.size()) + std::string(by));
    };
    replaceEnd("s", "");
    replaceEnd("es", "");
    replaceEnd("ces", "z");
    replaceEnd("ones", "ón"_et);
    return forms;
}

// The word chunk offset places after the number or beyond, past control
// tags; null when a chunk of another kind or the window's end comes first.
const LesChunkType* wordAfter(const TokenContext& context, int32_t& offset) {
    for (const LesChunkType* chunk = context.neighbour(offset); chunk != nullptr; chunk = context.neighbour(++offset)) {
        if (chunk->kind == LesChunkKind::PAROLA) return chunk;
        if (chunk->kind != LesChunkKind::TAG) return nullptr;
    }
    return nullptr;
}

}  // namespace

NumberGender nounGender(std::string_view word) {
    const std::string lower = lowerCase(word);
    for (const std::string& form : singularForms(lower)) {
        if (listed(kMasculineNouns, form)) return NumberGender::kMasculine;
        if (listed(kFeminineNouns, form)) return NumberGender::kFeminine;
    }
    return endsWithOneOf(kFeminineEndings, lower) ? NumberGender::kFeminine : NumberGender::kMasculine;
}

NumberGender countedNounGender(const TokenContext& context, bool countsOne) {
    int32_t offset = 1;
    const LesChunkType* chunk = wordAfter(context, offset);
    if (chunk != nullptr && listed(kGenderlessAdjectives, lowerCase(chunk->text))) chunk = wordAfter(context, ++offset);
    if (chunk == nullptr || isName(chunk->text)) return NumberGender::kNone;
    const std::string lower = lowerCase(chunk->text);
    if (findFunctionWord(lower.c_str()) != nullptr || listed(kNotNouns, lower)) return NumberGender::kNone;
    if (!countsOne && !lower.empty() && lower.back() != 's' && lower != kThousand) return NumberGender::kNone;
    return nounGender(lower);
}

}  // namespace spanish
