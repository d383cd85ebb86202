// The toy language as a bound library, for driving the LES stage: procedures
// 6 to 16, 30 and 31 (any of them can be left out), a LES channel pair that
// is null, fails or opens, and a number record of fixed words. One module is
// in force at a time: the table function reads toy::module().
#pragma once

#include <cstring>
#include <set>
#include <string>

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
};

inline Module& module() {
    static Module m;
    return m;
}

// Every word can be read as a word.
inline SNVResult pronunciabile(uint8_t* pronounceable, const char*, uint32_t) {
    *pronounceable = 1;
    return SNV_OK;
}

inline const char* numberWord(int32_t) { return "number"; }
inline char* numberChunk(LesSentenceType*, int32_t, int32_t, const char*, LesChunkType*, char* out, const char*) {
    std::strcpy(out, "fifteen");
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

// A symbol's name is "sym" and the character.
inline SNVResult getSymbolName(char* name, int8_t character, uint32_t) {
    name[0] = 0;
    std::strcat(name, "sym");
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

inline SNVResult scomponiParola(LesSentenceType*, LesChunkType*, int32_t* parts, int32_t*) {
    *parts = 1;
    return SNV_OK;
}
inline SNVResult espandiAbbreviazioni(const LesChunkType*, const LesChunkType*, const char** expansion) {
    *expansion = nullptr;
    return SNV_OK;
}
inline SNVResult dateOrder(char order[LES_DATE_ORDER_SIZE]) {
    std::strcpy(order, "ymd");
    return SNV_OK;
}
inline char* elabora(LesSentenceType*, LesChunkType*, int32_t, char*, LesChunkType*, int32_t) { return nullptr; }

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
        case SNV_LANG_ELABORA_PAROLA: return procedure(elabora);
        case SNV_LANG_ELABORA_SPECIALE: return procedure(elabora);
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
