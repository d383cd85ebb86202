// The ASF destination's operations and table: the engine's 16-bit linear
// samples encoded as Windows Media audio, into ASF files (numbered as the
// audio-file destination numbers them) or as an HTTP stream on a port.
#include <cstdio>
#include <cstring>
#include <memory>
#include "asf_destination.h"
#include "audio_asf.h"
#include "common/live_handles.h"
#include "common/operation_table.h"
#include "plat/media_writer_factory.h"
#include "snv/library.h"
#include "stts_audio_destination.h"

namespace audioasf {

namespace {

// Never destroyed: a reading may still write into one at process exit.
plugins::LiveHandles<AsfDestination>& liveHandles() { return plugins::lastingLiveHandles<AsfDestination>(); }

uint32_t audioVersion(char* version) {
    if (!version) return kInvalidParameter;
    std::memcpy(version, "6", 2);
    return 0;
}

uint32_t customAudioOpen(void** handle, const char* parameter, uint32_t rate, const char* coding, uint8_t* realTime,
                         intptr_t user) {
    if (!handle) return kInvalidParameter;
    *handle = nullptr;
    std::unique_ptr<AsfDestination> d;
    if (uint32_t r = AsfDestination::open(parameter, rate, coding, realTime, user, plat::media::createMediaWriter, &d))
        return r;
    *handle = liveHandles().add(std::move(d));
    return 0;
}

uint32_t audioOpen(void** handle, const char* parameter, uint32_t rate, const char* coding, uint8_t* realTime) {
    return customAudioOpen(handle, parameter, rate, coding, realTime, 0);
}

uint32_t audioClose(void* handle) { return liveHandles().take(handle) ? 0 : kInvalidParameter; }

uint32_t audioPutData(void* handle, const void* samples, uint32_t bytes, uint32_t* accepted) {
    // The engine passes no count: it is written only where there is one.
    if (accepted) *accepted = 0;
    AsfDestination* d = liveHandles().find(handle);
    if (!d) return kInvalidParameter;
    uint32_t r = d->putData(samples, bytes);
    if (r == 0 && accepted) *accepted = bytes;
    return r;
}

// Stop, pause and resume change nothing: what was given is encoded already.
uint32_t audioControl(void* handle) { return liveHandles().find(handle) ? 0 : kInvalidParameter; }

const char* errorText(uint32_t code) {
    switch (code) {
        case kMemoryError: return "Memory error";
        case kInvalidParameter: return "Invalid parameter";
        case kMissingFileName: return "Missing file name";
        case kCannotOpenOutput: return "Unable to open output file";
        case kInvalidCoding: return "Invalid coding";
        case kWriteError: return "Write error";
        case kInternalError: return "Windows internal error";
        case kUnsupportedFormat: return "Unsupported format";
        case kNetworkError: return "Generic network error";
        default: return "Unknown error";
    }
}

uint32_t audioGetErrorMessage(uint32_t code, char* buffer, uint32_t length) {
    if (!buffer || length == 0) return kInvalidParameter;
    std::snprintf(buffer, length, "%s", errorText(code));
    return 0;
}

const plugins::Operation kOperations[] = {
    {AUDIO_DESTINATION_VERSION, plugins::asProcedure<AudioVersionProcedure>(audioVersion)},
    {AUDIO_DESTINATION_OPEN, plugins::asProcedure<AudioOpenProcedure>(audioOpen)},
    {AUDIO_DESTINATION_CLOSE, plugins::asProcedure<AudioCloseProcedure>(audioClose)},
    {AUDIO_DESTINATION_PUT_DATA, plugins::asProcedure<AudioPutDataProcedure>(audioPutData)},
    {AUDIO_DESTINATION_STOP, plugins::asProcedure<AudioControlProcedure>(audioControl)},
    {AUDIO_DESTINATION_PAUSE, plugins::asProcedure<AudioControlProcedure>(audioControl)},
    {AUDIO_DESTINATION_RESUME, plugins::asProcedure<AudioControlProcedure>(audioControl)},
    {AUDIO_DESTINATION_ERROR_MESSAGE, plugins::asProcedure<AudioGetErrorMessageProcedure>(audioGetErrorMessage)},
    {AUDIO_DESTINATION_CUSTOM_OPEN, plugins::asProcedure<CustomAudioOpenProcedure>(customAudioOpen)},
};

}  // namespace

}  // namespace audioasf

// The table function reads only the id.
extern "C" __attribute__((visibility("default"))) SNVProcedure SonAudioAsf(uint32_t id, void*) {
    return plugins::findOperationById(audioasf::kOperations, id);
}

extern "C" __attribute__((visibility("default"))) const SNVTableFunction SonAudioAsfVirtualTable = SonAudioAsf;
