// The SIG stage's channel: the voice's sample coding and rate, its sample
// files (shared by the session's instances through a cache), an optional
// decoder library for samples stored in a coding of their own, and the
// synthesis buffer. One per engine record.
//
// The waveform step that turns units into samples works on the fields below
// "the unit in hand"; the set-up here leaves them empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "core/stage/channel_records.h"
#include "core/stage/sample_decoder.h"
#include "snv/bin.h"
#include "snv/containers.h"
#include "snv/library.h"

// The session-wide data of SIG: sample files by their two keys, the mode
// letter followed by the expanded path, and the mode letter alone.
struct SigSessionData {
    SNVCache bins;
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

struct SigChannelType {
    SigSessionData* session = nullptr;
    SNVSpace* strings = nullptr;
    SNVLogContext* log = nullptr;
    SNVStageShared* shared = nullptr;
    uint8_t light = 0;  // a preloaded voice's record: no buffers

    char speaker[SNV_VOICE_NAME_SIZE] = "*";
    uint32_t sampleRate = 0;
    char coding = 'l';        // of the voice's samples as SIG reads them
    char outputCoding = 'l';  // of the audio destination
    SigDecoder decoder;
    char loadingMode = 'd';             // of the sample files: 'd', 'm' or 'r'
    std::vector<SigSampleFile> nucleo;  // at most SIG_MAX_SAMPLE_FILES
    bool fileReported = false;          // SigAddBin said why a file failed

    std::vector<uint8_t> buffer;  // the synthesis buffer, in the output coding
    uint32_t bufferLength = 0;    // bytes of it filled
    std::vector<int16_t> work;    // 25 ms at the voice's rate

    // The unit in hand.
    SNVBin* cursor = nullptr;  // the channel's own reader of the unit's sample file
    const SigSampleFile* unitFile = nullptr;
    const char* unitName = nullptr;
};

// Session data: the sample-file cache, with SigAddBin as its creator.
SNVResult SigIniGlob(void** moduleData);
SNVResult SigCloseGlob(void** moduleData);

// Sets the channel up; a light channel gets no buffers.
SNVResult SigIniChan(SigChannelType* channel, const SNVChannelSetup* setup);
// Forgets the unit in hand and empties the synthesis buffer.
SNVResult SigResetChan(SigChannelType* channel);
// The synthesis buffer of that many bytes; it must hold 640 samples of the
// output coding.
SNVResult SigSetBuffer(SigChannelType* channel, uint32_t bytes);
// The voice becoming current: its coding (a decoder library for any coding
// other than a, l and u) and its sample files.
SNVResult SigSetVoice(SigChannelType* channel, const SNVVoiceSwitch* voice);
SNVResult SigCloseChan(SigChannelType* channel);

// The cache creator: the file the key names, opened in the access mode of
// its first letter; a key beginning with 'v' gives a record that keeps the
// path and no data.
SNVResult SigAddBin(void** bin, const char* key, void* channel);

namespace sig {
// Binds the decoder library of a coding from directory. With a library that
// opens no decoder the channel is left without one and the result is 0.
SNVResult bindDecoder(SigChannelType* channel, const char* coding, const char* directory);
// Closes the decoder and unloads its library.
void unbindDecoder(SigChannelType* channel);
// Releases every sample file, the last first.
void releaseSampleFiles(SigChannelType* channel);
}  // namespace sig
