// The example words of each dialect, as the engine's example text shows
// them (Latin-1; a few keep a trailing blank).
#include <iterator>
#include "dialects.h"
#include "snv/engine_text.h"
#include "tables.h"

namespace {

// 41 words, handed out for two dialects, so an edit here changes both. The blanks at the end of
// "cuatro " and "tarde " are part of the strings and would count in a comparison or a length.
constexpr const char* kSpanishWords[] = {
    "Educador",  "pídenos"_et, "retorica",  "comprar", "capítulo"_et, "rabia",   "cuatro ",     "capa",  "tarde ",
    "loco",      "caja",       "giro",      "hasta",   "isla",        "bueno",   "amaba",       "toldo", "escudo",
    "guerra",    "llegada",    "caballo",   "yemas",   "fácil"_et,    "consejo", "desdeñar"_et, "show",  "chocolate",
    "Genova",    "pizza",      "kama",      "noche",   "mancha",      "víña"_et, "infierno",    "cinco", "coro",
    "rápido"_et, "comer",      "alrededor", "cola",    "colcha",
};

// Entries are kept as listed and nothing removes repeats: "caballo" stands twice and counts twice
// among the 41.
constexpr const char* kArgentineWords[] = {
    "educador", "pídenos"_et, "retorica",    "comprar", "capítulo"_et, "rey",      "causa",   "capa",      "tarde",
    "loco",     "caja",       "bueno",       "amaba",   "toldo",       "escudo",   "guerra",  "llegada",   "cónyuge"_et,
    "fácil"_et, "consejo",    "desdeñar"_et, "desde",   "hasta",       "caballo",  "caballo", "chocolate", "Genova",
    "pizza",    "kama",       "noche",       "mancha",  "víña"_et,     "infierno", "cinco",   "coro",      "rápido"_et,
    "cola",     "calle",      "colcha",      "rabia",   "cuatro",
};

// Also the list given for a dialect number out of range, so it must not become empty.
constexpr const char* kCastilianWords[] = {
    "caro",      "llamó"_et,    "pesca",   "pídenos"_et,  "silla",   "retorica",  "coche",  "soldado",
    "cura",      "capítulo"_et, "rey",     "causa",       "capa",    "tarde",     "loco",   "caja",
    "bueno",     "amaba",       "toldo",   "escudo",      "guerra",  "llegada",   "ayuda",  "conyuge",
    "facil",     "juzgar",      "consejo", "desdeñar"_et, "show",    "chocolate", "Genova", "cocido",
    "pizza",     "kama",        "noche",   "mancha",      "víña"_et, "infierno",  "cinco",  "coro",
    "rápido"_et, "cola",        "calle",   "colcha",      "rabia",   "cuatro",
};

// The longest list, with 47 words. The lists differ in length and order, so an index into one does
// not find the same word in another.
constexpr const char* kChileanWords[] = {
    "caro",    "comer",       "discutible", "compro",   "cura",    "educador",    "pídenos"_et, "retorica",
    "comprar", "capítulo"_et, "rey",        "causa",    "capa",    "tarde",       "loco",       "caja",
    "gente",   "hasta",       "isla",       "bueno",    "amaba",   "toldo",       "escudo",     "guerra",
    "llegada", "caballo",     "yemas",      "fácil"_et, "consejo", "desdeñar"_et, "show",       "chocolate",
    "Genova",  "pizza",       "kama",       "noche",    "mancha",  "víña"_et,     "infierno",   "cinco",
    "coro",    "rápido"_et,   "cola",       "calle",    "colcha",  "rabia",       "cuatro",
};

// 45 entries, with "comer" in two places.
constexpr const char* kMexicanWords[] = {
    "caro",        "comer",     "discutible", "compro",  "cura",  "educador", "pídenos"_et, "retorica", "comprar",
    "capítulo"_et, "rey",       "causa",      "capa",    "tarde", "loco",     "caja",       "bueno",    "amaba",
    "toldo",       "escudo",    "guerra",     "llegada", "alyar", "caballo",  "fácil"_et,   "consejo",  "desdeñar"_et,
    "show",        "chocolate", "Genova",     "pizza",   "kama",  "noche",    "mancha",     "víña"_et,  "infierno",
    "cinco",       "coro",      "rápido"_et,  "comer",   "cola",  "calle",    "colcha",     "rabia",    "cuatro",
};

// Takes the array by reference so that N is deduced from it: adding a word to a list corrects its
// count by itself, as with kSpanishWords, where N is 41. A plain pointer would not compile here,
// since its length is lost.
template <size_t N>
constexpr FonSamplesType Samples(const char* const (&words)[N]) {
    // Stores the address of the array, not the words, so it must be given an array that outlives
    // the result, as the namespace-level lists do.
    return {words, static_cast<uint32_t>(N)};
}

// One constant descriptor for each list; callers receive its address, so it has to live at
// namespace level rather than be made inside the lookup.
constexpr FonSamplesType kCastilianSamples = Samples(kCastilianWords);
constexpr FonSamplesType kMexicanSamples = Samples(kMexicanWords);
constexpr FonSamplesType kArgentineSamples = Samples(kArgentineWords);
constexpr FonSamplesType kChileanSamples = Samples(kChileanWords);
constexpr FonSamplesType kSpanishSamples = Samples(kSpanishWords);

// Indexed by SpanishDialect.
constexpr const FonSamplesType* kDialectSamples[SPANISH_DIALECTS] = {
    &kCastilianSamples, &kMexicanSamples, &kArgentineSamples, &kChileanSamples, &kSpanishSamples, &kSpanishSamples,
};

}  // namespace

// Gives a pointer to constant data that the caller must not free. GetSamples<D> in the module's
// table function passes a dialect fixed at compile time.
const FonSamplesType* SpanishDialectSamples(int32_t dialect) {
    // The range test must come before the lookup, because the array is indexed without a check.
    // With the six dialects here, 6 or -1 becomes castilian, so the result is never null.
    if (dialect < 0 || dialect >= SPANISH_DIALECTS) dialect = SPANISH_CASTILIAN;
    return kDialectSamples[dialect];
}
