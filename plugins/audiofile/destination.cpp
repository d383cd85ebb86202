// The audio-file destination: the engine's samples go into a WAV file when the
// name ends with ".wav", into a file of raw samples otherwise. A batch
// destination: it writes what it gets at once and never plays anything.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include "audio_file.h"
#include "common/file_name.h"
#include "common/live_handles.h"
#include "common/operation_table.h"
#include "snv/library.h"
#include "sound_file.h"
#include "stts_audio_destination.h"

namespace audiofile {

namespace {

using plugins::canWrite;
using plugins::FileNamePattern;
using plugins::isWavName;
using plugins::makeFileNamePattern;
using plugins::nextFreeNumber;

constexpr size_t kMaxCodingChars = 11;

struct Destination {
    bool raw = true;
    FileNamePattern pattern;
    uint32_t lastNumber = 0;  // of the last numbered file opened
    uint32_t rate = 0;
    std::string coding;
    SoundFile file;
};

// Never destroyed: a reading may still write into one at process exit.
plugins::LiveHandles<Destination>& liveHandles() { return plugins::lastingLiveHandles<Destination>(); }

// At the open, a numbered destination only proves that its next file can be
// made; the number itself is taken by the first utterance.
uint32_t proveNumberedFile(const Destination& d) {
    if (d.pattern.width == 0) return canWrite(d.pattern.name(0)) ? 0 : kCannotOpenFile;
    std::optional<uint32_t> number = nextFreeNumber(d.pattern, d.lastNumber);
    return number && canWrite(d.pattern.name(*number)) ? 0 : kCannotOpenFile;
}

uint32_t openUtteranceFile(Destination& d) {
    uint32_t number = 0;
    if (d.pattern.width > 0) {
        std::optional<uint32_t> next = nextFreeNumber(d.pattern, d.lastNumber);
        if (!next) return kCannotOpenFile;
        number = *next;
    }
    if (d.file.open(d.pattern.name(number), d.raw, d.coding, d.rate) != 0) return kCannotWrite;
    d.lastNumber = number;
    return 0;
}

uint32_t closeFile(Destination& d) { return d.file.close() ? 0 : kCannotWrite; }

uint32_t audioVersion(char* version) {
    if (!version) return kInvalidParameter;
    std::memcpy(version, "6", 2);
    return 0;
}

uint32_t openDestination(void** handle, const char* name, uint32_t rate, const char* coding) {
    auto d = std::make_unique<Destination>();
    d->raw = !isWavName(name);
    d->pattern = makeFileNamePattern(name);
    d->rate = rate;
    d->coding = coding && *coding ? std::string(coding).substr(0, kMaxCodingChars) : "l";
    // A WAV file cannot hold samples of a coding it has no tag for; say so
    // now rather than at the first utterance.
    if (!d->raw && !waveFormatOf(d->coding, rate)) return kUnknownCoding;
    uint32_t r = d->pattern.numbered ? proveNumberedFile(*d) : d->file.open(name, d->raw, d->coding, rate);
    if (r != 0) return r;
    *handle = liveHandles().add(std::move(d));
    return 0;
}

uint32_t audioOpen(void** handle, const char* name, uint32_t rate, const char* coding, uint8_t* realTime) {
    if (realTime) *realTime = 0;
    if (!handle) return kInvalidParameter;
    *handle = nullptr;
    if (!name || !*name) return kMissingFileName;
    try {
        return openDestination(handle, name, rate, coding);
    } catch (const std::bad_alloc&) {
        return kMemoryError;
    }
}

uint32_t audioClose(void* handle) {
    std::unique_ptr<Destination> d = liveHandles().take(handle);
    return d ? closeFile(*d) : kInvalidParameter;
}

uint32_t audioPutData(void* handle, const void* samples, uint32_t bytes, uint32_t* accepted) {
    if (accepted) *accepted = 0;
    Destination* d = liveHandles().find(handle);
    if (!d) return kInvalidParameter;
    // The end of an utterance leaves a file that reads whole as it is,
    // whatever comes later.
    if (bytes == 0) return d->pattern.numbered ? closeFile(*d) : (d->file.sync() ? 0 : kCannotWrite);
    if (!samples) return kInvalidParameter;
    try {
        if (!d->file.isOpen())
            if (uint32_t r = openUtteranceFile(*d)) return r;
    } catch (const std::bad_alloc&) {
        return kMemoryError;
    }
    if (uint32_t r = d->file.write(samples, bytes)) return r;
    if (accepted) *accepted = bytes;
    return 0;
}

// A stop ends the utterance as its end would: what was said so far reads whole.
uint32_t audioStop(void* handle) {
    Destination* d = liveHandles().find(handle);
    if (!d) return kInvalidParameter;
    return d->pattern.numbered ? closeFile(*d) : (d->file.sync() ? 0 : kCannotWrite);
}

const char* errorText(uint32_t code) {
    switch (code) {
        case kMemoryError: return "Memory error";
        case kInvalidParameter: return "Invalid parameter";
        case kMissingFileName: return "Missing file name";
        case kUnknownFileFormat: return "Unknown file format";
        case kCannotOpenFile: return "Unable to open file";
        case kUnknownCoding: return "Unknown PCM coding";
        case kCannotWrite: return "Unable to write to signal file";
        case kFileTooLarge: return "file too large for WAV; use a raw file or numbered files";
        default: return "Unknown error";
    }
}

uint32_t audioGetErrorMessage(uint32_t code, char* buffer, uint32_t length) {
    // A buffer without room even for the terminating zero is no buffer.
    if (!buffer || length == 0) return kInvalidParameter;
    std::snprintf(buffer, length, "%s", errorText(code));
    return 0;
}

const plugins::Operation kOperations[] = {
    {AUDIO_DESTINATION_VERSION, plugins::asProcedure<AudioVersionProcedure>(audioVersion)},
    {AUDIO_DESTINATION_OPEN, plugins::asProcedure<AudioOpenProcedure>(audioOpen)},
    {AUDIO_DESTINATION_CLOSE, plugins::asProcedure<AudioCloseProcedure>(audioClose)},
    {AUDIO_DESTINATION_PUT_DATA, plugins::asProcedure<AudioPutDataProcedure>(audioPutData)},
    {AUDIO_DESTINATION_STOP, plugins::asProcedure<AudioControlProcedure>(audioStop)},
    {AUDIO_DESTINATION_ERROR_MESSAGE, plugins::asProcedure<AudioGetErrorMessageProcedure>(audioGetErrorMessage)},
};

}  // namespace

}  // namespace audiofile

extern "C" __attribute__((visibility("default"))) SNVProcedure SonAudioFile(uint32_t id, void* reserved) {
    return plugins::findOperation(audiofile::kOperations, id, reserved);
}

extern "C" __attribute__((visibility("default"))) const SNVTableFunction SonAudioFileVirtualTable = SonAudioFile;
