// The LES channel of an engine instance: the sentence it builds, the
// paragraph it reads, its chunk window, its lexicons and the procedures of the
// language in force.
//
// Every operation runs on the thread that drives the instance's pipeline; the
// channel takes no lock of its own (the lexicon caches of the session record
// lock themselves).
#pragma once

#include <cstdint>
#include "core/config/settings.h"
#include "core/stage/language_module.h"
#include "core/stage/stage_records.h"
#include "snv/containers.h"
#include "snv/langtables.h"
#include "snv/log.h"
#include "snv/url.h"

struct LesLexiconType;

namespace les {
// Records of the chunk window before any lexicon asks for more.
inline constexpr int32_t kWindowChunks = 15;
// Window records a lexicon needs for each chunk of its longest side.
inline constexpr int32_t kWindowChunksPerLexiconChunk = 15;
// Characters of pending text read before the paragraph at the next step.
inline constexpr int32_t kPendingTextSize = SNV_INJECT_SIZE;
// Characters of the control tags that wait for the next word.
inline constexpr int32_t kMaxTagChars = 511;
// The most words of a sentence; the record after them is the end record.
inline constexpr int32_t kMaxWords = LES_SENTENCE_WORDS - 1;
// A word text longer than this is cut.
inline constexpr int32_t kMaxWordChars = 63;
// SpellingLevel as LES reads it.
enum SpellingLevel : uint8_t { kNeverSpell = 0, kAskLanguage = 1, kSpellEvery = 2 };
}  // namespace les

// The session-wide record of LES: the lexicon caches that its instances share,
// one for each lexicon slot.
struct LesSessionRecord {
    SNVCache general;
    SNVCache lexicons[2];
};

// The language procedures LES binds; null when not bound.
struct LesProcedures {
    SNVSentenceProcedure accenta = nullptr;                           // 6
    SNVNormalizzaAccentoProcedure normalizzaAccento = nullptr;        // 7
    SNVPronunciabileProcedure pronunciabile = nullptr;                // 8
    SNVIniNumeriProcedure iniNumeri = nullptr;                        // 9
    SNVSentenceProcedure analizza = nullptr;                          // 10
    SNVGetSymbolNameProcedure getSymbolName = nullptr;                // 11
    SNVSentenceProcedure gradiAccentuali = nullptr;                   // 12
    SNVSentenceProcedure confiniProsodici = nullptr;                  // 13
    SNVScomponiParolaProcedure scomponiParola = nullptr;              // 14
    SNVEspandiAbbreviazioniProcedure espandiAbbreviazioni = nullptr;  // 15
    SNVDateOrderProcedure dateOrder = nullptr;                        // 16
    SNVElaboraProcedure elaboraParola = nullptr;                      // 30
    SNVElaboraProcedure elaboraSpeciale = nullptr;                    // 31
};

struct LesChannelType {
    // The sentence handed on; its words are the channel's word block.
    LesSentenceType sentence{};
    LesNumberOpsType numbers{};

    LesSessionRecord* session = nullptr;
    SNVLogContext* log = nullptr;
    SNVUrlSettings* url = nullptr;                              // the instance's, for lexicon files given as addresses
    SNVLibrary** library = nullptr;                             // the language library in force
    const SNVGraphemeRow* graphemes = nullptr;                  // of the current language; null while none
    const TabellaFonemi* voicePhonemes = nullptr;               // checks the transcriptions of lexicons
    const SNVLanguageChannelTable* languageChannels = nullptr;  // of the language whose LES channel is open
    char languageName[SNV_LANGUAGE_NAME_SIZE] = {};
    LesProcedures procedures;

    // Lexicon slots 0 and 1, held from the session's caches by path.
    LesLexiconType* lexicons[2] = {};
    char lexiconPaths[2][SNV_PATH_SIZE] = {};
    // Where the runtime keeps the list of the active voice's lexicon-handle
    // lexicons (SNVLexiconEntryType*, oldest first); null without a runtime.
    SNVList* const* handleLexicons = nullptr;

    // The paragraph: position of the next chunk and length (0: none).
    int32_t paragraphPosition = 0;
    int32_t paragraphLength = 0;
    // The paragraph is partial (more of it is to come), and the last step
    // reached the end of what there was of it before its sentence ended: the
    // step was taken back, to be taken again with more of the paragraph.
    bool paragraphPartial = false;
    bool starved = false;
    // Injected text, or chunks carried over from the last sentence, read
    // before the paragraph at the next step: the runtime's injection buffer
    // (les::kPendingTextSize bytes), or ownPending for a channel without one.
    char* inject = nullptr;
    char ownPending[les::kPendingTextSize] = {};
    char* pendingText() { return inject ? inject : ownPending; }
    char dateOrder[LES_DATE_ORDER_SIZE] = {};

    // Word and tag texts of the current sentence; the runtime's, emptied by
    // the scheduler when LES next wants input.
    SNVSpace* space = nullptr;
    // The instance keywords LES reads and its tags change: the runtime's
    // record, or ownParams for a channel opened without one.
    SNVInstanceParams* params = nullptr;
    SNVInstanceParams ownParams{};
    bool spellAll = false;  // the "sp" tag
    bool lexiconHandlesOff = false;

    // The chunk window: windowRecords records at window, windowFilled of
    // them holding chunks. Lexicons raise windowMax; the window is then made
    // that large before the next sentence.
    LesChunkType* window = nullptr;
    int32_t windowRecords = 0;
    int32_t windowMax = les::kWindowChunks;
    int32_t windowFilled = 0;
    int32_t windowPosition = 0;
    char chunkText[LES_CHUNK_TEXT_SIZE] = {};

    // Open quotations: the word index where each opened, -1 none.
    int32_t singleQuote = -1;
    int32_t doubleQuote = -1;

    int32_t numberKind = 0;  // of the current chunk
    bool spaceFull = false;  // a word of this sentence found no room
    // Control tags waiting for the next word.
    char waitingTags[les::kMaxTagChars + 1] = {};
};
