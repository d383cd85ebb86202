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
#include "tables.h"

namespace spanish {

namespace {

// Engine text, lower case (octal escapes where a letter follows an accented
// one: "d\355a" is "día").
constexpr std::string_view kMasculineNouns[] = {
    "d\355a", "mapa",     "problema",  "tema",      "sistema",  "programa",   "idioma", "clima",  "planeta",
    "poema",  "esquema",  "drama",     "telegrama", "diploma",  "s\xEDntoma", "enigma", "dilema", "tranv\355a",
    "pijama", "avi\xF3n", "cami\xF3n", "guion",     "gui\xF3n", "pez",        "juez",   "ajedrez"};
constexpr std::string_view kFeminineNouns[] = {
    "mano",   "foto",  "moto",      "radio",       "flor",     "ley",    "noche",    "parte",      "gente",
    "calle",  "leche", "carne",     "clase",       "suerte",   "muerte", "nieve",    "sal",        "piel",
    "fe",     "vez",   "luz",       "voz",         "paz",      "cruz",   "mujer",    "tarde",      "llave",
    "fuente", "mente", "torre",     "sangre",      "fiebre",   "nube",   "base",     "frase",      "fase",
    "red",    "pared", "imagen",    "im\xE1genes", "raz\xF3n", "miel",   "se\361al", "c\xE1rcel",  "tos",
    "crisis", "tesis", "dosis",     "catedral",    "madre",    "serie",  "especie",  "superficie", "sede",
    "nave",   "clave", "sart\xE9n", "labor",       "salud"};
constexpr std::string_view kNotNouns[] = {
    "es",        "son",      "era",       "eran",    "fue",        "fueron",  "ser\xE1",    "ser\xE1n", "ser\355a",
    "ser\355an", "sea",      "sean",      "est\xE1", "est\xE1n",   "estaba",  "estaban",    "estuvo",   "ha",
    "han",       "hab\355a", "hab\355an", "hubo",    "habr\xE1",   "hay",     "tiene",      "tienen",   "ten\355a",
    "ten\355an", "tuvo",     "va",        "van",     "iba",        "iban",    "dice",       "dicen",    "dijo",
    "m\xE1s",    "menos",    "no",        "ya",      "tambi\xE9n", "tampoco", "solo",       "s\xF3lo",  "muy",
    "casi",      "aqu\xED",  "all\xED",   "ah\xED",  "hoy",        "ayer",    "despu\xE9s", "antes",    "entonces",
    "adem\xE1s", "apenas",   "pues",      "bien",    "as\xED",     "x"};
constexpr std::string_view kGenderlessAdjectives[] = {
    "gran",         "grande",        "grandes",     "mejor",      "mejores",      "peor",        "peores",
    "mayor",        "mayores",       "menor",       "menores",    "principal",    "principales", "enorme",
    "enormes",      "importante",    "importantes", "excelente",  "excelentes",   "diferente",   "diferentes",
    "posible",      "posibles",      "breve",       "breves",     "simple",       "simples",     "joven",
    "j\xF3venes",   "f\341cil",      "f\341ciles",  "dif\355cil", "dif\355ciles", "interesante", "interesantes",
    "incre\355ble", "incre\355bles", "feliz",       "felices",    "\xFAtil",      "\xFAtiles"};
constexpr std::string_view kFeminineEndings[] = {"a",     "as",  "i\xF3n", "iones", "dad",    "dades", "tad",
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
    replaceEnd("ones", "\xF3n");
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
