// The module's one export: the table function Spanish, which hands out the
// procedures of the sub-language that the language descriptor chooses.
#include <cstring>
#include <span>
#include <type_traits>
#include "analysis.h"
#include "channel.h"
#include "cross_word.h"
#include "dialects.h"
#include "intonation.h"
#include "number_reading.h"
#include "stress.h"
#include "symbols.h"
#include "tables.h"
#include "transcription.h"

namespace {

// The version text is kept as the tail of the module's version marker.
constexpr char kVersionMarker[] = "STTSDLLVERSION6.2.0";
constexpr size_t kVersionPrefix = 14;

SNVResult GetLanguageVersion(char* version) {
    if (version == nullptr) return SNV_ERR_ARGUMENT;
    std::strcpy(version, kVersionMarker + kVersionPrefix);
    return SNV_OK;
}

template <typename T>
SNVResult StoreTable(const T** where, const T* table) {
    if (where == nullptr) return SNV_ERR_ARGUMENT;
    *where = table;
    return SNV_OK;
}

SNVResult GetInitializationTable(const SNVLanguageChannelTable** table) {
    return StoreTable(table, SpanishChannelTable());
}

SNVResult GetGraphemeTable(const SNVGraphemeRow** table) { return StoreTable(table, SpanishGraphemes()); }

template <SpanishDialect D>
SNVResult GetPhonemeTable(const TabellaFonemi** table) {
    return StoreTable(table, SpanishDialectPhonemes(D));
}

template <SpanishDialect D>
SNVResult GetSamples(const FonSamplesType** samples) {
    return StoreTable(samples, SpanishDialectSamples(D));
}

struct SpanishProcedure {
    uint32_t number;
    SNVProcedure procedure;
};

// The engine calls a procedure through the type of its number; converting
// to that type first makes the compiler check each signature.
template <typename Type>
SNVProcedure AsProcedure(Type procedure) {
    return reinterpret_cast<SNVProcedure>(procedure);
}

// The procedures of one sub-language.
template <SpanishDialect D>
const SpanishProcedure kProcedureSet[] = {
    {SNV_LANG_VERSION, AsProcedure<SNVVersionProcedure>(GetLanguageVersion)},
    {SNV_LANG_INITIALIZATION_TABLE, AsProcedure<SNVInitializationTableProcedure>(GetInitializationTable)},
    {SNV_LANG_PHONEME_TABLE, AsProcedure<SNVPhonemeTableProcedure>(GetPhonemeTable<D>)},
    {SNV_LANG_GRAPHEME_TABLE, AsProcedure<SNVGraphemeTableProcedure>(GetGraphemeTable)},
    {SNV_LANG_ACCENTA, AsProcedure<SNVSentenceProcedure>(Accenta)},
    {SNV_LANG_NORMALIZZA_ACCENTO, AsProcedure<SNVNormalizzaAccentoProcedure>(NormalizzaAccento)},
    {SNV_LANG_TRAS_PAROLA, AsProcedure<SNVTrasParolaProcedure>(TrasParola)},
    {SNV_LANG_TRAS_CONFINI, AsProcedure<SNVTrasConfiniProcedure>(TrasConfini)},
    {SNV_LANG_STRETTA2LARGA, AsProcedure<SNVFonSentenceProcedure>(Stretta2Larga)},
    {SNV_LANG_GET_SAMPLES, AsProcedure<SNVSamplesProcedure>(GetSamples<D>)},
    {SNV_LANG_PRONUNCIABILE, AsProcedure<SNVPronunciabileProcedure>(Pronunciabile)},
    {SNV_LANG_INI_NUMERI, AsProcedure<SNVIniNumeriProcedure>(IniNumeri)},
    {SNV_LANG_ANALIZZA, AsProcedure<SNVSentenceProcedure>(Analizza)},
    {SNV_LANG_GET_SYMBOL_NAME,
     AsProcedure<SNVGetSymbolNameProcedure>(D == SPANISH_CASTILIAN ? GetSymbolNameCastilian : GetSymbolNameCommon)},
    {SNV_LANG_GRADI_ACCENTUALI, AsProcedure<SNVSentenceProcedure>(GradiAccentuali)},
    {SNV_LANG_CONFIG_TONO_INT, AsProcedure<SNVConfigTonoProcedure>(ConfigTonoInt)},
};

// Indexed by SpanishDialect.
const std::span<const SpanishProcedure> kProcedureSets[SPANISH_DIALECTS] = {
    kProcedureSet<SPANISH_CASTILIAN>, kProcedureSet<SPANISH_MEXICAN>,  kProcedureSet<SPANISH_ARGENTINE>,
    kProcedureSet<SPANISH_CHILEAN>,   kProcedureSet<SPANISH_AMERICAN>, kProcedureSet<SPANISH_SPANISH>,
};

}  // namespace

// user: the language descriptor that bound the module. Nothing is kept
// between calls: every call chooses the sub-language again.
SNV_LANGUAGE_EXPORT SNVProcedure Spanish(uint32_t number, void* user) {
    if (number == 0) return nullptr;
    int32_t dialect = SpanishSubLanguage(static_cast<const SNVDescriptorType*>(user));
    if (dialect < 0) return nullptr;
    for (const SpanishProcedure& entry : kProcedureSets[dialect]) {
        if (entry.number == number) return entry.procedure;
    }
    return nullptr;
}
static_assert(std::is_same_v<decltype(&Spanish), SNVTableFunction>);
