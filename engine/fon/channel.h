// The FON channel of an engine instance: the sentence it splits into phrases
// and transcribes, the prosody of its phrases, the procedures of the language
// in force and, for a foreign language, the second language that transcribes
// for the voice.
//
// Every operation runs on the thread that drives the instance's pipeline; the
// channel takes no lock of its own. The session record is shared by the
// instances of a session: its data directory is written at voice switches
// under the record's lock.
#pragma once

#include <cstdint>
#include <mutex>
#include "core/config/settings.h"
#include "core/stage/channel_records.h"
#include "core/stage/language_module.h"
#include "core/stage/stage_records.h"
#include "fon/prosody_channel.h"
#include "snv/containers.h"
#include "snv/library.h"
#include "snv/log.h"

namespace fon {
// Units of a phrase before the end unit.
inline constexpr uint32_t kMaxUnits = FON_SENTENCE_UNITS - 1;
// Phonemes of a list, the kept ones included, before the end record.
inline constexpr uint32_t kMaxPhonemes = FON_SENTENCE_PHONEMES - 2;
// Codes of one word before the ending 0.
inline constexpr uint32_t kMaxWordCodes = FON_WORD_CODES - 1;
// Words and characters of a phrase, words a sentence walks.
inline constexpr uint32_t kMaxPhraseWords = 99;
inline constexpr uint32_t kMaxPhraseCharacters = 1024;
inline constexpr uint32_t kMaxSentenceWords = LES_SENTENCE_WORDS;
// The longest text of the word-transcription event, its ending 0 excluded.
inline constexpr size_t kMaxEventText = 1022;
// Prosodic label that marks a word's last phoneme until CalcProsLab.
inline constexpr uint8_t kWordEndLabel = 6;
}  // namespace fon

// FON's session-wide record: the object cache its instances share and the
// data directory of the voice switched to last.
struct FonSessionRecord {
    SNVCache cache{};
    std::mutex lock;  // guards dataDirectory
    char dataDirectory[SNV_DIRECTORY_SIZE] = {};
};

// The language procedures FON calls; null when not bound and without a
// default.
struct FonProcedures {
    SNVTrasParolaProcedure trasParola = nullptr;                    // 18
    SNVFonemaLargo2StrettoProcedure fonemaLargo2Stretto = nullptr;  // 21
    SNVTrasConfiniProcedure trasConfini = nullptr;                  // 19
    SNVSamplesProcedure getSamples = nullptr;                       // 28
    SNVFonSentenceProcedure stretta2Larga = nullptr;                // 17
    SNVFonSentenceProcedure setStile = nullptr;                     // 20
    SNVCalcProsLabProcedure calcProsLab = nullptr;                  // 29
};

// A foreign language transcribing for the voice.
struct FonSecondLanguage {
    const SNVDescriptorType* descriptor = nullptr;
    const SNVLanguageChannelTable* languageChannels = nullptr;  // null while its channel is not open
    void* languageChannel = nullptr;
    SNVTrasParolaProcedure trasParola = nullptr;
    SNVTrasConfiniProcedure trasConfini = nullptr;
};

struct FonChannelType {
    FonSentenceType sentence{};
    fon::ProsodyChannel prosody;
    FonSessionRecord* session = nullptr;
    SNVLogContext* log = nullptr;
    // Events, the new-text and hold flags: the runtime's, or ownShared.
    SNVStageShared* shared = nullptr;
    SNVStageShared ownShared{};
    // Joined tag texts; the runtime's work space, emptied by the scheduler
    // unless shared->fon.hold is set.
    SNVSpace* space = nullptr;
    SNVInstanceParams* params = nullptr;
    SNVInstanceParams ownParams{};
    SNVLibrary** library = nullptr;  // the language library in force

    // Phonemes of a continued phrase waiting at the head of the list.
    uint32_t keptPhonemes = 0;
    uint32_t pitch = 100;  // Hz
    // The first unknown phoneme of a text is reported as an error, the rest
    // as traces.
    bool firstError = true;

    // The transcribing language's table; the voice's is sentence.voicePhonemes.
    const TabellaFonemi* phonemes = nullptr;
    // The voice language's channel table while its FON channel is open.
    const SNVLanguageChannelTable* languageChannels = nullptr;
    FonProcedures procedures;
    FonSecondLanguage second;

    // The instance's FON prosody (params->fonProsody, Articulation and
    // Monotonic) as FON last read or wrote it.
    SNVStageProsody seenProsody{};
    int32_t seenArticulation = 0;
    int32_t seenMonotonic = 0;
};

// ---- channel (stage.cpp) ------------------------------------------------------

SNVResult FonIniGlob(void** session);
SNVResult FonCloseGlob(void** session);
// Sets a new channel up: 0, or SNV_ERR_NO_MEMORY ("Out of memory in
// FonIniChan\n"). A quiet channel gets no buffers. The operations table's
// maker makes and frees the record around it and FonCloseChan.
SNVResult FonIniChan(FonChannelType& channel, const SNVChannelSetup& setup);
SNVResult FonCloseChan(FonChannelType& channel);
// No phrase pending, no kept phonemes, the string space emptied.
SNVResult FonResetChan(FonChannelType& channel);
// Pitch, speed and volume at the voice's defaults; Monotonic and Articulation off.
SNVResult FonResetProsody(FonChannelType& channel);
uint8_t FonNeedsInput(FonChannelType& channel);
uint8_t FonHasOutput(FonChannelType& channel);
// One phrase of the sentence (splitting it first when it is new).
SNVResult FonProcess(FonChannelType& channel, LesSentenceType* input);

// ---- the instance's prosody (instance_prosody.cpp) -------------------------------

// The instance keywords and the API setters keep the instance's prosody in
// its parameters. FON takes all of it as a text starts, and what changed
// there at every new sentence; it writes back what it changes for the
// instance (voice ranges, resets), never what a text's tags change, so that
// a value set from outside is neither overwritten nor turned into a tag's.
void FonLoadProsody(FonChannelType& channel);
void FonTakeInstanceProsody(FonChannelType& channel);
void FonStoreProsody(FonChannelType& channel);

// ---- phrases (phrases.cpp) ------------------------------------------------------

// Splits the LES words of the sentence into phrases and sets the sentence kind.
void FonSplitPhrases(FonChannelType& channel);
// True when a pause closes the phrase after a word of these classes.
bool FonClosesPhrase(uint8_t boundary, uint8_t accent);

// ---- transcription (transcription.cpp) -----------------------------------------

// Transcribes the current phrase into phoneme records with their prosody;
// a phrase ended by ABO keeps its phonemes for the next one.
SNVResult FonTranscribePhrase(FonChannelType& channel);

// ---- units (units.cpp) ------------------------------------------------------------

// Appends a word's codes (0-ended, changed by TrasConfini first) as units
// of word index word; *unitCount stays within fon::kMaxUnits and the end
// unit follows.
void FonAppendWordUnits(FonChannelType& channel, SNVTrasConfiniProcedure trasConfini, uint8_t* codes,
                        uint32_t* unitCount, uint32_t word);
// Turns the units into phoneme records after the kept ones; mapped: the
// units are already in the voice's phoneme set and are copied one to one.
// Returns the phoneme count (the end record is written at it).
uint32_t FonBuildPhonemes(FonChannelType& channel, bool mapped);
// Copies unit *unitIndex's code into phoneme *phonemeIndex; both advance.
SNVResult FonDefaultFonemaLargo2Stretto(FonSentenceType* sentence, uint32_t word, uint32_t* unitIndex,
                                        uint32_t* phonemeIndex);
// Codes of a phonetic string (names in table) into codes, 0-ended, at most
// fon::kMaxWordCodes; an unknown name is reported at the first-error levels.
void FonPhoneticCodes(FonChannelType& channel, const TabellaFonemi* table, const char* text, uint8_t* codes);

// ---- binding (binding.cpp) ----------------------------------------------------------

// Binds procedures 18, 21, 19, 28, 17, 20, 29, 24 and 25 from library;
// missing ones are left unbound or get the engine's default.
SNVResult FonBindProcedures(FonChannelType& channel, const SNVLibrary* library);
// The FON part of a voice switch and of a foreign-language switch.
SNVResult FonSetVoice(FonChannelType& channel, const SNVVoiceSwitch& voice);
SNVResult FonSetSecondaryLanguage(FonChannelType& channel, const SNVVoiceSwitch& language);
// Closes the foreign language's FON channel and, unless foreignOnly, the
// voice language's, and forgets their procedures.
SNVResult FonCloseLanguage(FonChannelType& channel, uint8_t foreignOnly);
// Modality from the current phrase's kind, the sentence kind and the last word.
SNVResult FonDefaultSetStile(FonSentenceType* sentence);
// The example words of the language (procedure 28): *samples null when the
// language offers none; else the procedure's result.
SNVResult FonGetSamples(FonChannelType& channel, const FonSamplesType** samples);
// The data directory of the voice switched to last.
void FonDataDirectory(FonSessionRecord& session, char* out, size_t size);

// ---- writer (phonemes_writer.cpp) ------------------------------------------------------

// The phonemes of the list, one line each, or one line for the phrase in
// the plain form (PlainFonOut).
SNVResult SNVWriteFonPhonemes(FILE* stream, FonChannelType& channel, SNVTraceProcedure trace);
