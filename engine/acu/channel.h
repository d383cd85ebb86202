// ACU's own channel record: the audio blocks it cuts from SIG's samples, the
// speed change, the voice's prerecorded items and the mixer it plays through.
// ACU hands nothing on to another stage: its blocks go to the application as
// TTSEVT_DATA events (and, once bound, to the audio destination).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "acu/destination.h"
#include "acu/item_list.h"
#include "acu/mixer_seam.h"
#include "acu/notifier.h"
#include "core/stage/channel_records.h"
#include "core/stage/stage.h"

constexpr uint32_t ACU_BLOCK_MS = 250;
constexpr int32_t ACU_SPEED_NORMAL = 100;

// Where the copy from SIG's output stands, kept between two calls when the
// destination stopped taking blocks in the middle of an output (the bytes
// already in the block are the block's own count).
struct AcuCopyPosition {
    uint32_t input = 0;   // items of SIG's output already copied
    uint32_t marker = 0;  // markers of SIG's output already applied
};

// The session-wide part: the prerecorded item lists, shared per base name.
struct AcuSession {
    SNVCache itemLists = {};
};

struct AcuChannelType {
    SNVStageShared* shared = nullptr;
    SNVLogContext* log = nullptr;
    AcuSession* session = nullptr;
    uint32_t sampleRate = 0;
    char coding = 'l';               // 'l', 'a', 'u', or the first letter of a decoder's coding name
    uint32_t blockSize = 0;          // bytes of 250 ms
    std::vector<uint8_t> samples;    // the current block's bytes: 4 block sizes
    std::vector<uint8_t> speedWork;  // the speed change's output: 8 block sizes
    AcuBlockType block = {};
    uint32_t pitch = 0;  // of the phoneme in the block, for the speed change's period
    int32_t speedFast = ACU_SPEED_NORMAL;
    acu::Mixer* mixer = nullptr;    // made by the first audio tag or prerecorded item
    SNVUrlSettings* url = nullptr;  // the instance's, for the mixer's track files given as addresses
    bool keepMixer = false;         // the mixer lives on from one text to the next
    bool blockWaits = false;        // the full block waits: the mixer plays a source, or no room
    bool endPending = false;        // the end of the text waits for what the mixer plays out
    AcuItemList* items = nullptr;   // the voice's prerecorded items, null when it has none
    char itemsBase[SNV_PATH_SIZE] = {};
    bool ready = true;  // the destination took the last block
    // A block the destination had no room for waits (the voice block, or the
    // mixer's) for roomWaitMs, which the runtime waits outside the drive
    // lock; noRoomCalls counts the offers it had.
    uint32_t roomWaitMs = 0;
    uint32_t noRoomCalls = 0;
    bool audioStarted = false;
    AcuCopyPosition saved;
    bool light = false;  // a preloaded voice's record: no block buffers
    AcuDestination destination;
    const char* libraryPath = nullptr;   // the session's, for destinations named
    const char* realTimeMode = nullptr;  // the session's list of real-time destinations
    uint32_t queueSlots = 0;             // the session's AcuQueueSize; 0 for the default
    // The Notifier of a real-time destination, null for any other. One that
    // did not end in time when its binding was released waits here until
    // the channel closes (or it has ended), since its thread may still be in
    // an event callback.
    std::unique_ptr<acu::Notifier> notifier;
    std::vector<std::unique_ptr<acu::Notifier>> retiredNotifiers;
};

inline bool AcuHasDestination(const AcuChannelType& ch) { return ch.destination.putData != nullptr; }
inline bool AcuWaitsForRoom(const AcuChannelType& ch) { return ch.roomWaitMs != 0; }
// The utterance in progress, which an end of speech the Notifier raises
// later names (0 in a channel outside an instance).
inline uint32_t AcuGeneration(const AcuChannelType& ch) { return ch.shared ? AcuSharedGeneration(ch.shared->acu) : 0; }

// Session set-up: the cache of item lists.
SNVResult AcuIniGlob(void** moduleData);
SNVResult AcuCloseGlob(void** moduleData);

// Clears the channel and sets the audio up for 16000 Hz, linear, no destination.
SNVResult AcuIniChan(AcuChannelType& ch, const SNVChannelSetup& setup);
// Block size, buffers and coding for rate and coding, and the destination:
// the library named, else the application's table, else none (blocks then
// go out as events only).
SNVResult AcuSetAudio(AcuChannelType& ch, const char* destination, const char* parameters, uint32_t rate, char coding,
                      intptr_t user);
// A stop: the destination drops what it holds; the block, its tags and the
// copy position are dropped. A real-time destination's Notifier ends the
// utterance with the end of speech, after the stop has returned; for any
// other the end of speech is left to the runtime.
SNVResult AcuResetChan(AcuChannelType& ch);
// Pause and resume of a real-time destination (SNV_ERR_NOT_REAL_TIME for
// another, or one without the operation): the destination holds its
// playing, the Notifier its events.
SNVResult AcuPauseChan(AcuChannelType& ch);
SNVResult AcuResumeChan(AcuChannelType& ch);
SNVResult AcuCloseChan(AcuChannelType& ch);

// The voice's prerecorded items, on every voice switch.
SNVResult AcuLoadItemList(AcuChannelType& ch, const SNVVoiceSwitch& voice);

// Bytes a sample takes in a coding.
inline uint32_t AcuBytesPerSample(char coding) { return coding == 'l' ? 2 : 1; }
