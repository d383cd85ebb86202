// The toy language as a bound library, for driving the LES stage: procedures
// 6 to 16, 30 and 31 of fixed behaviour (any of them can be left out), a LES
// channel pair that is null, fails or opens, and a number record whose slot
// writes fixed words with '#' boundaries. One module is in force at a time:
// the table function reads toy::module().
#pragma once

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "core/stage/descriptor_record.h"
#include "core/stage/language_module.h"
#include "toy_language.h"

namespace toy {

enum class LesPair { kNull, kFails, kOpens };

struct Module {
    std::set<uint32_t> leftOut;
    LesPair lesPair = LesPair::kNull;
    // What the procedures saw.
    int analyses = 0;
    int accentuations = 0;
    int numberSetups = 0;
    int lesOpens = 0;
    int lesCloses = 0;
    std::vector<uint32_t> dottedAsked;                     // Pronunciabile's dotted flags
    std::vector<std::pair<int32_t, std::string>> numbers;  // number kind and text of each reading
};

inline Module& module() {
    static Module m;
    return m;
}

// A word of capitals without a vowel ("XYZ") cannot be read as a word.
inline SNVResult pronunciabile(uint8_t* pronounceable, const char* text, uint32_t dotted) {
    module().dottedAsked.push_back(dotted);
    bool capitals = *text != 0;
    for (const char* c = text; *c; ++c) capitals = capitals && *c >= 'A' && *c <= 'Z' && !std::strchr("AEIOU", *c);
    *pronounceable = !capitals;
    return SNV_OK;
}

inline const char* numberWord(int32_t) { return "number"; }

// "15" is "fifteen"; any other number is read digit by digit, a "#" after
// each group of three counted from the right.
inline char* numberChunk(LesSentenceType*, int32_t kind, int32_t, const char*, LesChunkType*, char* out,
                         const char* text) {
    static const char* const kDigits[] = {"zero", "one", "two",   "three", "four",
                                          "five", "six", "seven", "eight", "nine"};
    module().numbers.push_back({kind, text});
    std::string reading;
    if (!std::strcmp(text, "15")) reading = "fifteen";
    std::string digits;
    for (const char* c = text; *c && reading.empty(); ++c)
        if (*c >= '0' && *c <= '9') digits += *c;
    for (size_t i = 0; i < digits.size(); ++i) {
        reading += std::string(kDigits[digits[i] - '0']) + " ";
        if ((digits.size() - i - 1) % 3 == 0 && i + 1 < digits.size()) reading += "# ";
    }
    if (reading.empty()) return nullptr;
    std::snprintf(out, SNV_NUMBER_READING_SIZE, "%s", reading.c_str());
    return out;
}

inline SNVResult iniNumeri(LesNumberOpsType* numbers) {
    ++module().numberSetups;
    numbers->numberWord = numberWord;
    numbers->numberChunk = numberChunk;
    return SNV_OK;
}

// "who", "what" and "why" ask.
inline SNVResult analizza(LesSentenceType* sentence) {
    ++module().analyses;
    for (LesWordType* w = sentence->words; w->text; ++w)
        if (!std::strcmp(w->text, "who") || !std::strcmp(w->text, "what") || !std::strcmp(w->text, "why"))
            w->class2 = 120;
    return SNV_OK;
}

inline SNVResult accenta(LesSentenceType* sentence) {
    ++module().accentuations;
    for (LesWordType* w = sentence->words; w->text; ++w)
        if (w->stress == -1) w->stress = 1;
    return SNV_OK;
}

// A character's name is "sym" and the character, spelled "let" and the
// character; a blank has none.
inline SNVResult getSymbolName(char* name, int8_t character, uint32_t spelling) {
    name[0] = 0;
    if (character == ' ') return SNV_OK;
    std::strcat(name, spelling ? "let" : "sym");
    const char c[2] = {static_cast<char>(character), 0};
    std::strcat(name, c);
    return SNV_OK;
}

// Every word strongly accented, every boundary a separation: recognisably
// not the engine's defaults.
inline SNVResult gradiAccentuali(LesSentenceType* sentence) {
    int i = 0;
    for (; sentence->words[i].text; ++i) sentence->words[i].accent = 1;
    sentence->words[i].accent = 14;
    return SNV_OK;
}
inline SNVResult confiniProsodici(LesSentenceType* sentence) {
    int i = 0;
    for (; sentence->words[i].text; ++i) sentence->words[i].boundary = 5;
    sentence->words[i].boundary = 23;
    return SNV_OK;
}

// A word beginning with "sun" is a compound: "sun" and the rest.
inline SNVResult scomponiParola(LesSentenceType*, LesChunkType* chunk, int32_t* parts, int32_t* ends) {
    *parts = 1;
    if (!std::strncmp(chunk->text, "sun", 3) && chunk->text[3]) {
        *parts = 2;
        ends[0] = 3;
    }
    return SNV_OK;
}
// "a.m." is "antemeridian".
inline SNVResult espandiAbbreviazioni(const LesChunkType* chunk, const LesChunkType*, const char** expansion) {
    *expansion = std::strcmp(chunk->text, "a.m.") ? nullptr : "antemeridian";
    return SNV_OK;
}
inline SNVResult dateOrder(char order[LES_DATE_ORDER_SIZE]) {
    std::strcpy(order, "ymd");
    return SNV_OK;
}
// "etc" is "et cetera"; "&" is "and".
inline char* elaboraParola(LesSentenceType*, LesChunkType*, int32_t, char* out, LesChunkType* chunk, int32_t) {
    if (std::strcmp(chunk->text, "etc")) return nullptr;
    std::snprintf(out, LES_ELABORA_OUTPUT_SIZE, "%s", "et cetera");
    return out;
}
inline char* elaboraSpeciale(LesSentenceType*, LesChunkType*, int32_t, char* out, LesChunkType* chunk, int32_t) {
    if (std::strcmp(chunk->text, "&")) return nullptr;
    std::snprintf(out, LES_ELABORA_OUTPUT_SIZE, "%s", "and");
    return out;
}

inline SNVResult openLes(void*, void** channel) {
    ++module().lesOpens;
    if (module().lesPair == LesPair::kFails) return SNV_ERROR_CODE(SNV_MODULE_LES, 0x77);
    *channel = &module();
    return SNV_OK;
}
inline SNVResult closeLes(void*, void*) {
    ++module().lesCloses;
    return SNV_OK;
}

inline const SNVLanguageChannelTable* channelTable() {
    static SNVLanguageChannelTable table;
    table = {};
    if (module().lesPair != LesPair::kNull) table.modules[SNV_MODULE_LES] = {openLes, closeLes};
    return &table;
}

template <class F>
SNVProcedure procedure(F f) {
    return reinterpret_cast<SNVProcedure>(f);
}

inline SNVProcedure table(uint32_t number, void*) {
    if (module().leftOut.count(number)) return nullptr;
    switch (number) {
        case SNV_LANG_ACCENTA: return procedure(accenta);
        case SNV_LANG_NORMALIZZA_ACCENTO: return procedure(normalizzaAccento);
        case SNV_LANG_PRONUNCIABILE: return procedure(pronunciabile);
        case SNV_LANG_INI_NUMERI: return procedure(iniNumeri);
        case SNV_LANG_ANALIZZA: return procedure(analizza);
        case SNV_LANG_GET_SYMBOL_NAME: return procedure(getSymbolName);
        case SNV_LANG_GRADI_ACCENTUALI: return procedure(gradiAccentuali);
        case SNV_LANG_CONFINI_PROSODICI: return procedure(confiniProsodici);
        case SNV_LANG_SCOMPONI_PAROLA: return procedure(scomponiParola);
        case SNV_LANG_ESPANDI_ABBREVIAZIONI: return procedure(espandiAbbreviazioni);
        case SNV_LANG_DATE_ORDER: return procedure(dateOrder);
        case SNV_LANG_ELABORA_PAROLA: return procedure(elaboraParola);
        case SNV_LANG_ELABORA_SPECIALE: return procedure(elaboraSpeciale);
        default: return nullptr;
    }
}

// A library record bound to the table above.
inline SNVLibrary library() {
    SNVLibrary lib{};
    std::strcpy(lib.name, "toy");
    lib.table = table;
    lib.tag = SNV_LIBRARY_BOUND;
    return lib;
}

inline const SNVDescriptorType* descriptor() {
    static SNVDescriptorType d{};
    std::strcpy(d.name, "toy");
    return &d;
}

}  // namespace toy
