// One open sound-board destination: a ring of buffers written to a wave-out
// device, opened at the first data of an utterance and closed when the end
// mark has come and the device has handed every buffer back.
#pragma once
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "audio_board.h"
#include "plat/thread.h"
#include "plat/waveout.h"

namespace audioboard {

// What the sound library said when a device last failed to open (in any
// board of the process): the text of kNoDevice ends with it.
void noteOpenFailure(const std::string& soundLibraryWords);
std::string lastOpenFailure();

// The board's own thread takes the device's returns from this queue, so the
// device's callback never waits for the board's lock.
class MessageQueue {
public:
    struct Message {
        uint32_t id;
        uint64_t param;
    };
    void post(Message m);
    Message get();

private:
    std::mutex lock_;
    std::condition_variable posted_;
    std::deque<Message> messages_;
};

// Threads: putData on the engine's synthesis thread; stop, pause and resume
// on the engine's Notifier or the application's thread; the returns on the
// board's message thread. Lock order: lock_, then the device's own lock.
class Board {
public:
    Board(plat::WaveFormatTag tag, uint32_t rate, int device);
    // Closes: stops, ends the message thread (waiting a bounded time) and
    // closes the device if it is still open.
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    bool startMessageThread();
    // Opens the device once and closes it again, so that a device that
    // cannot play this format is known before the first data: 0 or a code.
    uint32_t probeDevice();
    // 0 when all bytes are queued, AUDIO_DESTINATION_NO_ROOM when they do not
    // fit now, else a code; 0 bytes marks the end of the utterance.
    uint32_t putData(const void* samples, uint32_t bytes);
    uint32_t stop();
    uint32_t pause();
    uint32_t resume();

private:
    static constexpr uint32_t kQuitMessage = 10001;
    static constexpr uint32_t kBufferDoneMessage = 10002;

    uint32_t queueChunk(const uint8_t* samples, uint32_t bytes);
    uint32_t openDevice();
    void closeDevice();
    void forgetDevice();
    void runMessages();
    void bufferDone(uint64_t device);

    const plat::WaveFormatTag tag_;
    const uint32_t rate_;
    const int device_;  // -1: the process's chosen device
    MessageQueue messages_;

    std::mutex lock_;  // guards what follows
    std::unique_ptr<plat::WaveOut> wave_;
    std::vector<uint8_t> buffers_;  // kBufferCount x kBufferBytes while a device is open
    std::array<plat::WaveHeader, kBufferCount> headers_{};
    int next_ = 0;
    int free_ = kBufferCount;
    bool ended_ = false;
    // Counts the devices opened, so that the returns of a device already
    // closed are told apart from those of the open one.
    uint64_t deviceNumber_ = 0;

    std::unique_ptr<plat::Thread> messageThread_;  // last: it runs over everything above
};

}  // namespace audioboard
