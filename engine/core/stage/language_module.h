// What a language module offers the engine. A module is a library with one
// exported table function (SNVTableFunction, snv/library.h), which the engine
// asks for each procedure by number; the user value of the binding is the
// language descriptor that named the library. A number the module does not
// offer is answered with null, and the engine then uses its default or goes
// without. The procedures' types below are the ones the engine calls them
// through, so a module declares its procedures with exactly these.
#pragma once

#include <cstdint>
#include "phoneme_table.h"
#include "snv/langtables.h"
#include "snv/library.h"
#include "stage_records.h"

// The table function of a language module, exported under the name that the
// descriptor's "Language" key gives.
#define SNV_LANGUAGE_EXPORT extern "C" __attribute__((visibility("default")))

// Procedure numbers. 1 to 4 and 8 to 11 are required; 22, 23 and 26 are not
// used.
enum SNVLanguageProcedure : uint32_t {
    SNV_LANG_VERSION = SNV_VERSION_PROCEDURE,  // SNVVersionProcedure
    SNV_LANG_INITIALIZATION_TABLE = 2,
    SNV_LANG_PHONEME_TABLE = 3,
    SNV_LANG_GRAPHEME_TABLE = 4,
    SNV_LANG_UNICODE2BYTE = 5,
    SNV_LANG_ACCENTA = 6,
    SNV_LANG_NORMALIZZA_ACCENTO = 7,
    SNV_LANG_PRONUNCIABILE = 8,
    SNV_LANG_INI_NUMERI = 9,
    SNV_LANG_ANALIZZA = 10,
    SNV_LANG_GET_SYMBOL_NAME = 11,
    SNV_LANG_GRADI_ACCENTUALI = 12,
    SNV_LANG_CONFINI_PROSODICI = 13,
    SNV_LANG_SCOMPONI_PAROLA = 14,
    SNV_LANG_ESPANDI_ABBREVIAZIONI = 15,
    SNV_LANG_DATE_ORDER = 16,
    SNV_LANG_STRETTA2LARGA = 17,
    SNV_LANG_TRAS_PAROLA = 18,
    SNV_LANG_TRAS_CONFINI = 19,
    SNV_LANG_SET_STILE = 20,
    SNV_LANG_FONEMA_LARGO2STRETTO = 21,
    SNV_LANG_CONFIG_TONO_DIC = 24,
    SNV_LANG_CONFIG_TONO_INT = 25,
    SNV_LANG_TEXT_REMAP_CHARS = 27,
    SNV_LANG_GET_SAMPLES = 28,
    SNV_LANG_CALC_PROS_LAB = 29,
    SNV_LANG_ELABORA_PAROLA = 30,
    SNV_LANG_ELABORA_SPECIALE = 31,
};

// ---- initialisation table (procedure 2) ------------------------------------

// Opens the language's channel of one engine module: record is that module's
// record (FON: the FonSentenceType of the instance), *channel receives the
// language's own channel data.
typedef SNVResult (*SNVLanguageChannelOpen)(void* record, void** channel);
// Closes it again with what the open stored.
typedef SNVResult (*SNVLanguageChannelClose)(void* record, void* channel);

struct SNVLanguageChannelPair {
    SNVLanguageChannelOpen open;    // null: nothing to open for this module
    SNVLanguageChannelClose close;  // null: nothing to close
};

// One pair per engine module, indexed by the module numbers of snvdefs.h
// (SNV_MODULE_TOP 0 to SNV_MODULE_ACU 5).
constexpr int SNV_LANGUAGE_CHANNEL_MODULES = 6;

struct SNVLanguageChannelTable {
    SNVLanguageChannelPair modules[SNV_LANGUAGE_CHANNEL_MODULES];
};

// The example words of a language (procedure 28).
struct FonSamplesType {
    const char* const* words;
    uint32_t count;
};

// ---- procedure types ----------------------------------------------------------
// Table getters store the address of a constant table of the module, which
// stays valid while the module is loaded.
typedef SNVResult (*SNVInitializationTableProcedure)(const SNVLanguageChannelTable** table);
typedef SNVResult (*SNVPhonemeTableProcedure)(const TabellaFonemi** table);
typedef SNVResult (*SNVGraphemeTableProcedure)(const SNVGraphemeRow** table);
typedef SNVResult (*SNVSamplesProcedure)(const FonSamplesType** samples);

// TOP. length: characters (UTF-16) or bytes (UTF-8) in, bytes of the 8-bit
// result out; *output may be replaced.
typedef SNVResult (*SNVUnicode2ByteProcedure)(int32_t* length, const void* input, char** output, const char* encoding,
                                              void* topChannel);
// Nonzero on failure; both sizes count the terminating zero.
typedef SNVResult (*SNVTextRemapCharsProcedure)(const char* input, uint32_t inputSize, char* output,
                                                uint32_t outputSize, void* topChannel);

// LES.
typedef SNVResult (*SNVSentenceProcedure)(LesSentenceType* sentence);  // 6, 10, 12, 13
typedef SNVResult (*SNVNormalizzaAccentoProcedure)(char* word);
typedef SNVResult (*SNVPronunciabileProcedure)(uint8_t* pronounceable, const char* text, uint32_t dotted);
typedef SNVResult (*SNVIniNumeriProcedure)(LesNumberOpsType* numbers);
// name: LES_SYMBOL_NAME_SIZE bytes, provided by the caller; the module writes
// the name with its terminator within them.
constexpr int LES_SYMBOL_NAME_SIZE = 24;
typedef SNVResult (*SNVGetSymbolNameProcedure)(char* name, int8_t character, uint32_t spelling);
// ends receives the position where each part ends; nonzero is an error.
constexpr int LES_WORD_PARTS = 10;
typedef SNVResult (*SNVScomponiParolaProcedure)(LesSentenceType* sentence, LesChunkType* chunk, int32_t* partCount,
                                                int32_t ends[LES_WORD_PARTS]);
// *expansion is left null when the chunk is no abbreviation.
typedef SNVResult (*SNVEspandiAbbreviazioniProcedure)(const LesChunkType* chunk, const LesChunkType* next,
                                                      const char** expansion);
// Writes three letters such as "dmy" into the 8-byte field.
constexpr int LES_DATE_ORDER_SIZE = 8;
typedef SNVResult (*SNVDateOrderProcedure)(char order[LES_DATE_ORDER_SIZE]);
// 30 and 31: out when it wrote words for the chunk, else null. out holds
// LES_ELABORA_OUTPUT_SIZE bytes; the module writes its words and their
// terminator within them.
constexpr int LES_ELABORA_OUTPUT_SIZE = 1024;
typedef char* (*SNVElaboraProcedure)(LesSentenceType* sentence, LesChunkType* window, int32_t position, char* out,
                                     LesChunkType* chunk, int32_t reserved);

// FON.
typedef SNVResult (*SNVFonSentenceProcedure)(FonSentenceType* sentence);  // 17, 20
// codes: FON_WORD_CODES bytes, written 0-ended.
typedef SNVResult (*SNVTrasParolaProcedure)(FonSentenceType* sentence, uint8_t* codes, const char* word,
                                            uint32_t unitCount, uint32_t wordIndex);
typedef SNVResult (*SNVTrasConfiniProcedure)(FonSentenceType* sentence, uint8_t* codes, uint32_t* unitCount,
                                             uint32_t wordIndex);
typedef SNVResult (*SNVFonemaLargo2StrettoProcedure)(FonSentenceType* sentence, uint32_t wordIndex, uint32_t* unitIndex,
                                                     uint32_t* phonemeIndex);
// 24 and 25. A stressed vowel that does not exist is all bits set.
typedef SNVResult (*SNVConfigTonoProcedure)(FonSentenceType* sentence, const FonToneTemplate** chosen,
                                            uint8_t phraseKind, uint8_t sentenceKind, uint32_t position,
                                            uint32_t nextStress, uint32_t stressAfter, uint8_t accentClass,
                                            int16_t stressesFrom, int16_t stressesBefore,
                                            const TabellaFonemi* voicePhonemes);
typedef SNVResult (*SNVCalcProsLabProcedure)(const uint8_t* codes, uint8_t* labels, char modality,
                                             const TabellaFonemi* voicePhonemes);
