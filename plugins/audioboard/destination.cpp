// The sound-board destination: plays the engine's samples on a wave-out
// device as they come. A real-time destination: the engine times its events
// to the playing, and pause, resume and stop act on the device.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include "audio_board.h"
#include "board.h"
#include "common/live_handles.h"
#include "common/operation_table.h"
#include "stts_audio_destination.h"

namespace audioboard {

namespace {

// Never destroyed: a board still open at process exit would be closed from a
// static destructor, after the exiting thread's message queue is gone, and
// closing a board waits for its message thread while serving that queue.
plugins::LiveHandles<Board>& liveHandles() { return plugins::lastingLiveHandles<Board>(); }

// The parameter is a device number in decimal; none or empty means the
// process's chosen device (-1).
bool parseDevice(const char* parameter, int& device) {
    device = -1;
    if (!parameter || !*parameter) return true;
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(parameter, &end, 10);
    if (errno != 0 || *end != '\0' || n < -1 || n > 0xFFFF) return false;
    device = static_cast<int>(n);
    return true;
}

plat::WaveFormatTag formatTagOf(const char* coding) {
    char first = coding ? coding[0] : '\0';
    if (first == 'A' || first == 'a') return plat::WaveFormatTag::ALaw;
    if (first == 'U' || first == 'u') return plat::WaveFormatTag::MuLaw;
    return plat::WaveFormatTag::Pcm;
}

uint32_t audioVersion(char* version) {
    if (!version) return kInvalidParameter;
    std::memcpy(version, "6", 2);
    return 0;
}

uint32_t audioOpen(void** handle, const char* parameter, uint32_t rate, const char* coding, uint8_t* realTime) {
    if (realTime) *realTime = 1;
    if (!handle) return kInvalidParameter;
    *handle = nullptr;
    int device = -1;
    if (!parseDevice(parameter, device)) return kInvalidParameter;
    try {
        auto board = std::make_unique<Board>(formatTagOf(coding), rate, device);
        // A device that cannot play is the opener's error, not a silent
        // failure at the first data.
        if (uint32_t r = board->probeDevice()) return r;
        if (!board->startMessageThread()) return kMallocError;
        *handle = liveHandles().add(std::move(board));
        return 0;
    } catch (const std::bad_alloc&) {
        return kMallocError;
    }
}

uint32_t audioClose(void* handle) {
    std::unique_ptr<Board> board = liveHandles().take(handle);
    if (!board) return kInvalidParameter;
    uint32_t r = board->stop();
    board.reset();
    return r;
}

uint32_t audioPutData(void* handle, const void* samples, uint32_t bytes, uint32_t* accepted) {
    if (accepted) *accepted = 0;
    Board* board = liveHandles().find(handle);
    if (!board) return kInvalidParameter;
    uint32_t r = board->putData(samples, bytes);
    if (r == 0 && accepted) *accepted = bytes;
    return r;
}

template <uint32_t (Board::*control)()>
uint32_t audioControl(void* handle) {
    Board* board = liveHandles().find(handle);
    return board ? (board->*control)() : kInvalidParameter;
}

const char* errorText(uint32_t code) {
    switch (code) {
        case kMallocError: return "Malloc error";
        case kStopFailed: return "STOP command did not perform correctly";
        case kUnknownCoding: return "Unknown or invalid audio coding";
        case kDeviceBusy: return "Error opening device audio: audio board busy";
        case kPrepareFailed: return "Error in WinMmeOutPrepareHeader (internal error)";
        case kWriteFailed: return "Error writing to device audio. Driver may not work correctly";
        case kPauseFailed: return "PAUSE command did not perform correctly";
        case kResumeFailed: return "RESUME command did not perform correctly";
        case kInvalidParameter: return "Invalid parameter";
        case kNoDevice: return "Error opening device audio: no sound device";
        default: return "Undefined error";
    }
}

// The buffer-less answer.
constexpr uint32_t kNoBuffer = 2;

uint32_t audioGetErrorMessage(uint32_t code, char* buffer, uint32_t length) {
    // Without room for the terminating zero there is no buffer to write.
    if (!buffer || length == 0) return kNoBuffer;
    if (code == kNoDevice) {
        // The sound library's own words say why and which device: its first
        // message (the cause) and its last (the device), on one line.
        const std::string said = lastOpenFailure();
        const size_t firstEnd = said.find('\n'), lastStart = said.rfind('\n');
        std::string why = said.substr(0, firstEnd);
        if (lastStart != std::string::npos) why += "; " + said.substr(lastStart + 1);
        std::snprintf(buffer, length, "%s%s%s%s", errorText(code), why.empty() ? "" : " (", why.c_str(),
                      why.empty() ? "" : ")");
        return 0;
    }
    std::snprintf(buffer, length, "%s", errorText(code));
    return 0;
}

const plugins::Operation kOperations[] = {
    {AUDIO_DESTINATION_VERSION, plugins::asProcedure<AudioVersionProcedure>(audioVersion)},
    {AUDIO_DESTINATION_OPEN, plugins::asProcedure<AudioOpenProcedure>(audioOpen)},
    {AUDIO_DESTINATION_CLOSE, plugins::asProcedure<AudioCloseProcedure>(audioClose)},
    {AUDIO_DESTINATION_PUT_DATA, plugins::asProcedure<AudioPutDataProcedure>(audioPutData)},
    {AUDIO_DESTINATION_STOP, plugins::asProcedure<AudioControlProcedure>(audioControl<&Board::stop>)},
    {AUDIO_DESTINATION_PAUSE, plugins::asProcedure<AudioControlProcedure>(audioControl<&Board::pause>)},
    {AUDIO_DESTINATION_RESUME, plugins::asProcedure<AudioControlProcedure>(audioControl<&Board::resume>)},
    {AUDIO_DESTINATION_ERROR_MESSAGE, plugins::asProcedure<AudioGetErrorMessageProcedure>(audioGetErrorMessage)},
};

}  // namespace

}  // namespace audioboard

extern "C" __attribute__((visibility("default"))) SNVProcedure SonAudioBoard(uint32_t id, void* reserved) {
    return plugins::findOperation(audioboard::kOperations, id, reserved);
}

extern "C" __attribute__((visibility("default"))) const SNVTableFunction SonAudioBoardVirtualTable = SonAudioBoard;
