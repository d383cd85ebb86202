// Unit symbols after a number, read as their words: "250 g" doscientos
// cincuenta gramos, "1 km" un kilómetro, "25 ºC" veinticinco grados. A
// symbol counts as SI writes it (case counts: "m" is the metre, "M" is
// none), right after the number or after a blank, with or without a final
// dot. The chunks that wrote it are consumed, so that LES does not read them
// again; a dot that ends the sentence ("Mide 1,80 m. Luego ...") is left to
// end it.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include "numeric_tokens.h"
#include "snv/engine_text.h"
#include "tables.h"

namespace spanish {

namespace {

// Degrees Celsius, whichever degree sign is written ("ºC", "°C").
constexpr char kCelsius[] = {snv::engineChar(u'º'), 'C', '\0'};

// The number is read in the gender of the unit's name.
constexpr UnitRow kUnits[] = {
    {"g", "gramo", "gramos", NumberGender::kMasculine},
    {"kg", "kilo", "kilos", NumberGender::kMasculine},
    {"mg", "miligramo", "miligramos", NumberGender::kMasculine},
    {"t", "tonelada", "toneladas", NumberGender::kFeminine},
    {"m", "metro", "metros", NumberGender::kMasculine},
    {"km", "kilómetro"_et, "kilómetros"_et, NumberGender::kMasculine},
    {"cm", "centímetro"_et, "centímetros"_et, NumberGender::kMasculine},
    {"mm", "milímetro"_et, "milímetros"_et, NumberGender::kMasculine},
    {"l", "litro", "litros", NumberGender::kMasculine},
    {"ml", "mililitro", "mililitros", NumberGender::kMasculine},
    {"cl", "centilitro", "centilitros", NumberGender::kMasculine},
    {"h", "hora", "horas", NumberGender::kFeminine},
    {"min", "minuto", "minutos", NumberGender::kMasculine},
    {"s", "segundo", "segundos", NumberGender::kMasculine},
    {"ms", "milisegundo", "milisegundos", NumberGender::kMasculine},
    {"km/h", "kilómetro por hora"_et, "kilómetros por hora"_et, NumberGender::kMasculine},
    {"m²"_et, "metro cuadrado", "metros cuadrados", NumberGender::kMasculine},
    {"m³"_et, "metro cúbico"_et, "metros cúbicos"_et, NumberGender::kMasculine},
    {kCelsius, "grado", "grados", NumberGender::kMasculine},
};

constexpr const char* kDegreeSigns[] = {"º"_et, "°"_et};  // the ordinal indicator stands for it too
constexpr char kDot = '.';
constexpr uint8_t kOpeningQuestion = 0xBF;
constexpr uint8_t kOpeningExclamation = 0xA1;

const UnitRow* findUnit(const std::string& symbol) {
    const UnitRow* row =
        std::find_if(std::begin(kUnits), std::end(kUnits), [&](const UnitRow& unit) { return symbol == unit.symbol; });
    return row == std::end(kUnits) ? nullptr : row;
}

bool textIs(const TokenContext& context, int32_t offset, const char* text) {
    const char* chunk = context.neighbourText(offset);
    return chunk != nullptr && std::strcmp(chunk, text) == 0;
}

bool isDegreeSign(const char* text) {
    return std::any_of(std::begin(kDegreeSigns), std::end(kDegreeSigns),
                       [text](const char* sign) { return std::strcmp(text, sign) == 0; });
}

// A dot ends the sentence when nothing follows it or what follows begins
// one: a capital, a digit, an opening question or exclamation mark.
bool dotEndsSentence(const TokenContext& context, int32_t offset) {
    const LesChunkType* chunk = context.neighbour(offset);
    while (chunk != nullptr && chunk->kind == LesChunkKind::TAG) chunk = context.neighbour(++offset);
    if (chunk == nullptr) return true;
    const auto first = static_cast<uint8_t>(chunk->text[0]);
    return (SpanishGraphemes()[first].flags & SNV_GRAPHEME_UPPER) || (first >= '0' && first <= '9') ||
           first == kOpeningQuestion || first == kOpeningExclamation;
}

// The symbol the chunks after the number write, and how many chunks write
// it: "km", then "km" "/" "h", "m" "²", "º" "C"; a letter with its dot is
// one chunk ("g.").
struct WrittenSymbol {
    std::string text;
    int32_t chunks = 1;
    bool dotted = false;
};

WrittenSymbol writtenSymbol(const TokenContext& context) {
    const LesChunkType* first = context.neighbour(1);
    if (first == nullptr) return {};
    const std::string text = first->text;
    switch (first->kind) {
        case LesChunkKind::PAROLA:
            if (text == "km" && textIs(context, 2, "/") && textIs(context, 3, "h")) return {"km/h", 3};
            if (text == "m" && (textIs(context, 2, "²"_et) || textIs(context, 2, "³"_et))) {
                return {text + context.neighbourText(2), 2};
            }
            return {text};
        case LesChunkKind::SIGLA:
            if (text.size() == 2 && text[1] == kDot) return {text.substr(0, 1), 1, true};
            return {};
        case LesChunkKind::SPECIALE:
            if (isDegreeSign(first->text) && (textIs(context, 2, "C") || textIs(context, 2, "c"))) return {kCelsius, 2};
            return {};
        default: return {};
    }
}

}  // namespace

UnitAfterNumber findUnitAfter(const TokenContext& context) {
    const WrittenSymbol symbol = writtenSymbol(context);
    const UnitRow* row = findUnit(symbol.text);
    if (row == nullptr) return {};
    UnitAfterNumber unit{row, symbol.chunks, false};
    if (symbol.dotted) {
        unit.keepsSentenceEnd = dotEndsSentence(context, symbol.chunks + 1);
    } else if (textIs(context, symbol.chunks + 1, ".") && !dotEndsSentence(context, symbol.chunks + 2)) {
        ++unit.chunks;
    }
    return unit;
}

void takeUnit(const TokenContext& context, const UnitAfterNumber& unit) {
    if (!unit.keepsSentenceEnd) {
        consumeChunks(context, unit.chunks);
        return;
    }
    LesChunkType* chunk = context.neighbour(1);
    std::strcpy(chunk->text, ".");
    chunk->kind = LesChunkKind::PUNTEGGIATURA;
}

void appendUnitName(char* out, const UnitRow& unit, bool singular) {
    SNVAppendWord(out, " ");
    std::strcat(out, singular ? unit.singular : unit.plural);
}

}  // namespace spanish
