// The example words of each dialect, as the engine's example text shows
// them (Latin-1; a few keep a trailing blank).
#include <iterator>
#include "dialects.h"
#include "tables.h"

namespace {

constexpr const char* kSpanishWords[] = {
    "Educador",
    "p\xED"
    "denos",
    "retorica",
    "comprar",
    "cap\xED"
    "tulo",
    "rabia",
    "cuatro ",
    "capa",
    "tarde ",
    "loco",
    "caja",
    "giro",
    "hasta",
    "isla",
    "bueno",
    "amaba",
    "toldo",
    "escudo",
    "guerra",
    "llegada",
    "caballo",
    "yemas",
    "f\xE1"
    "cil",
    "consejo",
    "desde\xF1"
    "ar",
    "show",
    "chocolate",
    "Genova",
    "pizza",
    "kama",
    "noche",
    "mancha",
    "v\xED\xF1"
    "a",
    "infierno",
    "cinco",
    "coro",
    "r\xE1"
    "pido",
    "comer",
    "alrededor",
    "cola",
    "colcha",
};

constexpr const char* kArgentineWords[] = {
    "educador",
    "p\xED"
    "denos",
    "retorica",
    "comprar",
    "cap\xED"
    "tulo",
    "rey",
    "causa",
    "capa",
    "tarde",
    "loco",
    "caja",
    "bueno",
    "amaba",
    "toldo",
    "escudo",
    "guerra",
    "llegada",
    "c\xF3"
    "nyuge",
    "f\xE1"
    "cil",
    "consejo",
    "desde\xF1"
    "ar",
    "desde",
    "hasta",
    "caballo",
    "caballo",
    "chocolate",
    "Genova",
    "pizza",
    "kama",
    "noche",
    "mancha",
    "v\xED\xF1"
    "a",
    "infierno",
    "cinco",
    "coro",
    "r\xE1"
    "pido",
    "cola",
    "calle",
    "colcha",
    "rabia",
    "cuatro",
};

constexpr const char* kCastilianWords[] = {
    "caro",
    "llam\xF3",
    "pesca",
    "p\xED"
    "denos",
    "silla",
    "retorica",
    "coche",
    "soldado",
    "cura",
    "cap\xED"
    "tulo",
    "rey",
    "causa",
    "capa",
    "tarde",
    "loco",
    "caja",
    "bueno",
    "amaba",
    "toldo",
    "escudo",
    "guerra",
    "llegada",
    "ayuda",
    "conyuge",
    "facil",
    "juzgar",
    "consejo",
    "desde\xF1"
    "ar",
    "show",
    "chocolate",
    "Genova",
    "cocido",
    "pizza",
    "kama",
    "noche",
    "mancha",
    "v\xED\xF1"
    "a",
    "infierno",
    "cinco",
    "coro",
    "r\xE1"
    "pido",
    "cola",
    "calle",
    "colcha",
    "rabia",
    "cuatro",
};

constexpr const char* kChileanWords[] = {
    "caro",
    "comer",
    "discutible",
    "compro",
    "cura",
    "educador",
    "p\xED"
    "denos",
    "retorica",
    "comprar",
    "cap\xED"
    "tulo",
    "rey",
    "causa",
    "capa",
    "tarde",
    "loco",
    "caja",
    "gente",
    "hasta",
    "isla",
    "bueno",
    "amaba",
    "toldo",
    "escudo",
    "guerra",
    "llegada",
    "caballo",
    "yemas",
    "f\xE1"
    "cil",
    "consejo",
    "desde\xF1"
    "ar",
    "show",
    "chocolate",
    "Genova",
    "pizza",
    "kama",
    "noche",
    "mancha",
    "v\xED\xF1"
    "a",
    "infierno",
    "cinco",
    "coro",
    "r\xE1"
    "pido",
    "cola",
    "calle",
    "colcha",
    "rabia",
    "cuatro",
};

constexpr const char* kMexicanWords[] = {
    "caro",
    "comer",
    "discutible",
    "compro",
    "cura",
    "educador",
    "p\xED"
    "denos",
    "retorica",
    "comprar",
    "cap\xED"
    "tulo",
    "rey",
    "causa",
    "capa",
    "tarde",
    "loco",
    "caja",
    "bueno",
    "amaba",
    "toldo",
    "escudo",
    "guerra",
    "llegada",
    "alyar",
    "caballo",
    "f\xE1"
    "cil",
    "consejo",
    "desde\xF1"
    "ar",
    "show",
    "chocolate",
    "Genova",
    "pizza",
    "kama",
    "noche",
    "mancha",
    "v\xED\xF1"
    "a",
    "infierno",
    "cinco",
    "coro",
    "r\xE1"
    "pido",
    "comer",
    "cola",
    "calle",
    "colcha",
    "rabia",
    "cuatro",
};

template <size_t N>
constexpr FonSamplesType Samples(const char* const (&words)[N]) {
    return {words, static_cast<uint32_t>(N)};
}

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

const FonSamplesType* SpanishDialectSamples(int32_t dialect) {
    if (dialect < 0 || dialect >= SPANISH_DIALECTS) dialect = SPANISH_CASTILIAN;
    return kDialectSamples[dialect];
}
