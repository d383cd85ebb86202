// The stub destination of the SAPI bridge: it takes every block at once and
// keeps nothing, because the bridge takes the audio from the engine's data
// events and writes it to the speech API's output site itself. It opens as
// a batch destination, so that the engine raises every event on the thread
// that reads (with a real-time destination the Notifier would raise them on
// its own thread, and drop blocks once its queue is full).
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include "common/live_handles.h"
#include "common/operation_table.h"
#include "snv/library.h"
#include "stts_audio_destination.h"

namespace audiostub {

namespace {

constexpr uint32_t kMemoryError = 1;
constexpr uint32_t kInvalidParameter = 2;

// What a handle knows: only how much it was given, for the curious.
struct Destination {
    uint64_t bytes = 0;
};

plugins::LiveHandles<Destination>& liveHandles() {
    static plugins::LiveHandles<Destination> handles;
    return handles;
}

uint32_t audioVersion(char* version) {
    if (!version) return kInvalidParameter;
    std::memcpy(version, "6", 2);
    return 0;
}

uint32_t audioOpen(void** handle, const char*, uint32_t, const char*, uint8_t* realTime) {
    if (realTime) *realTime = 0;
    if (!handle) return kInvalidParameter;
    *handle = nullptr;
    try {
        *handle = liveHandles().add(std::make_unique<Destination>());
    } catch (const std::bad_alloc&) {
        return kMemoryError;
    }
    return 0;
}

uint32_t audioClose(void* handle) { return liveHandles().take(handle) ? 0 : kInvalidParameter; }

uint32_t audioPutData(void* handle, const void* samples, uint32_t bytes, uint32_t* accepted) {
    if (accepted) *accepted = 0;
    Destination* d = liveHandles().find(handle);
    if (!d || (bytes && !samples)) return kInvalidParameter;
    d->bytes += bytes;
    if (accepted) *accepted = bytes;
    return 0;
}

// Nothing is queued, so stop, pause and resume have nothing to do.
uint32_t audioControl(void* handle) { return liveHandles().find(handle) ? 0 : kInvalidParameter; }

uint32_t audioGetErrorMessage(uint32_t code, char* buffer, uint32_t length) {
    if (!buffer || length == 0) return kInvalidParameter;
    const char* text = code == kMemoryError        ? "Malloc error"
                       : code == kInvalidParameter ? "Invalid parameter"
                                                   : "Undefined error";
    std::snprintf(buffer, length, "%s", text);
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
};

}  // namespace

}  // namespace audiostub

extern "C" __attribute__((visibility("default"))) SNVProcedure SonAudioStub(uint32_t id, void* reserved) {
    return plugins::findOperation(audiostub::kOperations, id, reserved);
}

extern "C" __attribute__((visibility("default"))) const SNVTableFunction SonAudioStubVirtualTable = SonAudioStub;
