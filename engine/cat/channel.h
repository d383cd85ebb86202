// The CAT stage's channel: the unit databases of the voice in force, the
// phrase being selected and the selected demiphones, and the unit record
// handed to SIG. One per engine record; the databases and the similarity
// matrices are shared through the session's two CAT caches.
#pragma once

#include <cstdint>
#include <vector>
#include "cat/selection.h"
#include "cat/similarity.h"
#include "core/config/settings.h"
#include "core/stage/channel_records.h"
#include "core/stage/language_module.h"
#include "core/stage/stage_records.h"
#include "core/stage/unit_database.h"
#include "snv/containers.h"
#include "snv/library.h"
#include "snv/portable.h"

// The session-wide data of CAT: unit databases by expanded path, similarity
// matrices by phoneme table.
struct CatSessionData {
    SNVCache databases;
    SNVCache similarities;
};

// A database of the voice: from the session cache (its key is the record's
// path), or handed out whole by an sde library that stays loaded with it.
struct CatDatabaseSlot {
    dbunita* database;
    uint8_t fromCache;
    SNVLibrary library;
};

// One unit item of a phrase (the unit list built from the selected items).
struct CatItemType {
    const char* name;
    uint32_t firstDemiphone;
    uint32_t lastDemiphone;
    uint32_t duration;
    uint16_t target;
    uint16_t startPitch;
    uint16_t endPitch;
    uint8_t database;
    uint8_t algorithm;
};

// Selection trace levels (the instance keyword TraceSelection).
enum CatTraceLevel : uint8_t {
    CAT_TRACE_NONE = 0,
    CAT_TRACE_STANDARD = 1,  // half letters and the unit's phonemes
    CAT_TRACE_UNITS = 2,     // the unit number only
    CAT_TRACE_DETAILED = 3,  // and the score's parts
};

// Where a phrase is: 0 needs input, 1 selecting, 2 list built, 3 a unit
// record is ready.
enum CatState : uint8_t { CAT_NEEDS_INPUT = 0, CAT_SELECTING = 1, CAT_LIST_BUILT = 2, CAT_UNIT_READY = 3 };

constexpr uint32_t CAT_ITEM_BUFFER = 2048;
constexpr uint32_t CAT_MAX_ITEMS = CAT_ITEM_BUFFER - 1;
constexpr size_t CAT_INSERT_NAME_SIZE = 255;  // names of inserted sounds, at most 254 characters

struct CatChannelType {
    CatSessionData* session;
    SNVSpace* strings;
    SNVLogContext* log;
    SNVStageShared* shared;
    // The instance keywords: the instance's baseline, speed and gain
    // (catProsody, which the API setters write); TraceSelection.
    SNVInstanceParams* params;
    uint8_t light;  // a preloaded voice's record: no buffers, no sde version check

    CatDatabaseSlot slots[CAT_MAX_DATABASES];
    uint32_t databaseCount;
    CatSimilarityMatrix* similarity;
    char similarityKey[64];
    char speaker[SNV_VOICE_NAME_SIZE];
    char descriptorPath[SNV_PATH_SIZE];
    const TabellaFonemi* phonemes;  // the voice language's table
    // During a voice switch only: the voice's language library and where
    // sde libraries are loaded from.
    const SNVLibrary* language;
    const char* libraryDirectory;
    SNVResult indexFailure;       // what the unit index reader answered
    const char* indexDescriptor;  // the descriptor whose unit index is being read

    uint8_t state;
    uint32_t phraseLength;  // phonemes of the phrase before its end record
    uint32_t position;      // target demiphone: 2 per phoneme, odd for a right half
    cat::PreviousChoice previous;
    const dbunita* databases[CAT_MAX_DATABASES];  // the slots' records, for selection
    std::vector<cat::SelectedItem> selected;
    uint32_t selectedCount;
    std::vector<CatItemType> items;
    uint32_t itemCount;
    uint32_t nextItem;
    int32_t takenItem;        // the item whose inserted audio was taken, -1 none
    const char* pendingTags;  // tags whose x and w inserts are still to be handed over
    char insertName[CAT_INSERT_NAME_SIZE];

    // The text's prosody: the instance's (params->catProsody) as a text
    // starts, then what the text's tags ask for. The instance's values
    // change only through the interface and a voice's ranges; a text being
    // read takes such a change from its next phrase on.
    SNVStageProsody textProsody;
    SNVStageProsody seenProsody;  // the instance's, as CAT last took them

    cat::SelectionRules rules;
    uint8_t algorithm;  // current
    uint8_t voiceAlgorithm;
    uint8_t pitchMarking;  // run-time pitch marks
    int64_t lastLabelPart;
    const char* tracedFile;  // the file the last trace line named
    CatUnitType unit;        // handed to SIG
};

// Session data: the two caches and their creators.
SNVResult CatIniGlob(void** moduleData);
SNVResult CatCloseGlob(void** moduleData);

// Sets the channel up from what the runtime gives it; a light channel (a
// preloaded voice's record) gets no work buffers.
SNVResult CatIniChan(CatChannelType& channel, const SNVChannelSetup& setup);
SNVResult CatResetChan(CatChannelType& channel);
SNVResult CatSetDefaults(CatChannelType& channel);
// As a phrase starts: the instance's prosody and the voice's algorithm for
// the first phrase of a text, else the controls the instance changed since
// CAT last looked.
void CatFollowInstanceProsody(CatChannelType& channel);
SNVResult CatCloseChan(CatChannelType& channel);
// Releases every database (last first) and the similarity matrix.
void CatReleaseVoice(CatChannelType& channel);

// The algorithm a descriptor names: prefixes, case-sensitive; COPIA for any
// other text.
uint8_t CatAlgorithm(const char* text);

// The voice becoming current; speaker "*" or empty: none.
SNVResult CatSetVoice(CatChannelType& channel, const SNVVoiceSwitch& voice);
// The cache creator of unit databases (user: the channel).
SNVResult CatReadUnitIndex(void** database, const char* path, void* channel);
SNVResult CatBindSdeLibrary(CatChannelType& channel, uint32_t slot, const char* name);

// One step of a phrase (FON's sentence record: its phonemes and modality).
SNVResult CatProcess(CatChannelType& channel, FonSentenceType* phrase);

namespace cat {
// The trace level TraceSelection asks for: S standard, U units only, D
// detailed (either case), anything else none.
uint8_t traceLevelOf(char traceSelection);
}  // namespace cat
