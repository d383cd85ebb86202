// The SIG stage's channel: the voice's sample coding and rate, its sample
// files (shared by the session's instances through a cache), an optional
// decoder library for samples stored in a coding of their own, and the
// synthesis buffer. One per engine record.
//
// The waveform step (Sequens) works on the fields below "the unit in hand"
// and "the output"; the set-up here leaves them empty.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "core/stage/channel_records.h"
#include "core/stage/sample_decoder.h"
#include "snv/bin.h"
#include "snv/containers.h"
#include "snv/library.h"

namespace sig {
class PitchMarkCache;
}

// The session-wide data of SIG: sample files by their two keys, the mode
// letter followed by the expanded path, and the mode letter alone; the pitch
// marks of the units its instances rebuilt period by period.
struct SigSessionData {
    SNVCache bins;
    const char* prerecordedPath = "";
    std::unique_ptr<sig::PitchMarkCache> pitchMarks;
};

constexpr uint32_t SIG_MAX_SAMPLE_FILES = 8;  // as many as a voice has unit databases
constexpr uint32_t SIG_DEFAULT_BUFFER_BYTES = 2048;
constexpr uint32_t SIG_MIN_BUFFER_SAMPLES = 640;
constexpr uint32_t SIG_WORK_BUFFER_DIVISOR = 40;  // rate / 40 samples: 25 ms
constexpr char SIG_NOT_LOADED = 'v';              // the mode letter of a file kept by name only

// One entry of the sample database list ("NUCLEO"): the signal descriptor's
// name and its sample file. An entry whose file is not loaded has neither.
struct SigSampleFile {
    std::string name;
    SNVBin* file = nullptr;
    std::string key;  // the mode letter and the expanded path
};

// A bound decoder library and the decoder it opened for the voice.
struct SigDecoder {
    SNVLibrary library{};
    SigDecodeProcedure decode = nullptr;
    SigDecodedSizeProcedure decodedSize = nullptr;
    void* handle = nullptr;
};

constexpr uint32_t SIG_MAX_PITCH_MARKS = 256;
constexpr uint32_t SIG_MAX_PENDING_TAGS = 511;
constexpr uint32_t SIG_HEADROOM_SAMPLES = 200;

// The steps of Sequens.
enum SigState : uint8_t { SIG_UNIT_DONE = 0, SIG_TAKE_UNIT = 1, SIG_PERIOD_LOOP = 2, SIG_DIRECT_JOIN = 3 };

// Pitch marks of one unit, as sample indexes from the unit's start, with the
// unit they were computed for.
struct SigPitchMarks {
    std::array<uint32_t, SIG_MAX_PITCH_MARKS> at{};
    uint32_t count = 0;
    std::string name;
    uint32_t start = 0;
    uint32_t end = 0;
};

// How a unit is rebuilt period by period: periods output periods made from
// sourcePeriods periods of the recording (between consecutive marks). After
// the last mark the source periods go on in tailPieces pieces of tailStep
// samples, the last one ending where the unit ends: a SCALING unit's always
// (it is rebuilt whole), a SEQUENS unit's where that stretch holds a whole
// period or more.
struct SigPeriodPlan {
    bool on = false;
    uint32_t periods = 0;
    uint32_t sourcePeriods = 0;
    uint32_t firstSource = 0;  // 1 when the unit starts with a piece of a period
    uint32_t tailPieces = 0;
    uint32_t tailStep = 0;
    uint32_t head = 0;     // samples before a mark that each period fades in
    uint32_t length = 0;   // the unit's samples
    uint64_t asked = 0;    // the samples its duration asks for
    uint64_t planned = 0;  // the samples its periods make
};

// The unit's samples as 16-bit values: those of the file from first on, so
// that a join can reach back before the unit's start.
struct SigUnitSamples {
    std::vector<int16_t> values;
    uint32_t first = 0;  // file sample index of values[0]
    uint32_t start = 0;  // the unit's range in file sample indexes
    uint32_t end = 0;
};

// The weights of a fade of length samples of a table, arriving or leaving:
// the periods of a unit fade over the same lengths again and again.
struct SigFadeWeights {
    const void* table = nullptr;
    uint32_t length = 0;
    bool arriving = false;
    std::vector<int32_t> weights;
};

// The direct join of a unit without a period plan, between calls.
struct SigDirectJoin {
    uint32_t next = 0;     // file sample index of the next sample to copy
    uint32_t overlap = 0;  // samples faded in at its start and out at its end
};

struct SigChannelType {
    SigSessionData* session = nullptr;
    SNVSpace* strings = nullptr;
    SNVLogContext* log = nullptr;
    SNVStageShared* shared = nullptr;
    const SNVInstanceParams* params = nullptr;
    uint8_t light = 0;  // a preloaded voice's record: no buffers

    char speaker[SNV_VOICE_NAME_SIZE] = "*";
    uint32_t sampleRate = 0;
    char coding = 'l';        // of the voice's samples as SIG reads them
    char outputCoding = 'l';  // of the audio destination
    SigDecoder decoder;
    char loadingMode = 'd';             // of the sample files: 'd', 'm' or 'r'
    std::vector<SigSampleFile> nucleo;  // at most SIG_MAX_SAMPLE_FILES
    bool fileReported = false;          // SigAddBin said why a file failed

    std::vector<int16_t> work;            // 25 ms at the voice's rate
    std::array<SigFadeWeights, 4> fades;  // the fades used last, round and round
    uint32_t nextFade = 0;

    // The unit in hand.
    SNVBin* cursor = nullptr;  // the channel's own reader of the unit's sample file
    const SigSampleFile* unitFile = nullptr;
    const char* unitName = nullptr;
    std::string heldName;           // the name whose file unitBin holds
    SNVBin* prerecorded = nullptr;  // an inserted audio unit's file, owned
    SNVBin* unitBin = nullptr;      // cursor or prerecorded
    SigUnitSamples unit;
    SigPitchMarks marks;
    SigPeriodPlan plan;
    int64_t carried = 0;  // samples the units rebuilt in a row made beyond what they asked
    uint32_t periodCounter = 0;
    bool firstPeriod = false;  // the output ends with overlap-added periods
    SigDirectJoin join;

    // The output.
    SigState state = SIG_TAKE_UNIT;
    uint8_t needsInput = 1;
    uint8_t hasOutput = 0;
    SigSampleBlock output;                                 // samples in the output coding; length is what ACU takes
    uint32_t outputLength = 0;                             // samples in the buffer, the tail included
    uint32_t joinPosition = 0;                             // where the next join starts; the tail follows it
    uint64_t total = 0;                                    // samples handed over since the reset
    std::string pendingTags;                               // control tags waiting for the next marker
    std::array<std::string, SIG_MARKER_SLOTS> markerTags;  // the text each marker slot points to
    std::vector<SigMarker> straddling;                     // markers past a hand-over, for the next block
    std::vector<std::string> straddlingTags;
    uint32_t phonemeHalves = 0;  // demiphone units of the phoneme in hand
};

// Session data: the sample-file cache, with SigAddBin as its creator.
SNVResult SigIniGlob(void** moduleData);
SNVResult SigCloseGlob(void** moduleData);

// Sets the channel up; a light channel gets no buffers.
SNVResult SigIniChan(SigChannelType& channel, const SNVChannelSetup& setup);
// Forgets the unit in hand and empties the synthesis buffer.
SNVResult SigResetChan(SigChannelType& channel);
// The synthesis buffer of that many bytes; it must hold 640 samples of the
// output coding.
SNVResult SigSetBuffer(SigChannelType& channel, uint32_t bytes);
// The voice becoming current: its coding (a decoder library for any coding
// other than a, l and u) and its sample files.
SNVResult SigSetVoice(SigChannelType& channel, const SNVVoiceSwitch& voice);
SNVResult SigCloseChan(SigChannelType& channel);

// The cache creator: the file the key names, opened in the access mode of
// its first letter; a key beginning with 'v' gives a record that keeps the
// path and no data.
SNVResult SigAddBin(void** bin, const char* key, void* channel);

// The session's PrerecordedPath, where inserted audio units lie.
void SigAttachSession(void* moduleData, const SNVSessionParts* parts);

namespace sig {
// Binds the decoder library of a coding from directory. With a library that
// opens no decoder the channel is left without one and the result is 0.
SNVResult bindDecoder(SigChannelType& channel, const char* coding, const char* directory);
// Closes the decoder and unloads its library.
void unbindDecoder(SigChannelType& channel);
// Releases every sample file, the last first.
void releaseSampleFiles(SigChannelType& channel);
// Takes the instance's output coding when it is one SIG can write; called
// with no output pending (channel reset, voice switched).
void followOutputCoding(SigChannelType& channel);
// Output samples per buffer.
uint32_t outputCapacity(const SigChannelType& channel);
// Whether samples, markers or tags wait to be handed over: what a unit of
// kind 0 (the end of a phrase) would hand over.
bool holdsUnhandedOutput(const SigChannelType& channel);
}  // namespace sig
