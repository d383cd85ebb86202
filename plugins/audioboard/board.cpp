// The sound board's ring of buffers and its message thread.
#include "board.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "plat/window.h"
#include "stts_audio_destination.h"

namespace audioboard {

namespace {

// How long closing waits for the message thread to end.
constexpr int32_t kCloseWaitMs = 5000;

uint32_t openFailureCode(plat::WaveOutResult r) {
    switch (r) {
        case plat::WaveOutResult::BadFormat: return kUnknownCoding;
        case plat::WaveOutResult::NoMemory: return kMallocError;
        case plat::WaveOutResult::NoDevice: return kNoDevice;
        default: return kDeviceBusy;
    }
}

std::mutex openFailureLock;
std::string openFailure;

}  // namespace

void noteOpenFailure(const std::string& soundLibraryWords) {
    std::lock_guard<std::mutex> guard(openFailureLock);
    openFailure = soundLibraryWords;
}

std::string lastOpenFailure() {
    std::lock_guard<std::mutex> guard(openFailureLock);
    return openFailure;
}

void MessageQueue::post(Message m) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        messages_.push_back(m);
    }
    posted_.notify_one();
}

MessageQueue::Message MessageQueue::get() {
    std::unique_lock<std::mutex> held(lock_);
    posted_.wait(held, [this] { return !messages_.empty(); });
    Message m = messages_.front();
    messages_.pop_front();
    return m;
}

Board::Board(plat::WaveFormatTag tag, uint32_t rate, int device) : tag_(tag), rate_(rate), device_(device) {}

Board::~Board() {
    stop();
    if (messageThread_ && messageThread_->started()) {
        messages_.post({kQuitMessage, 0});
        plat::waitPumping(*messageThread_, kCloseWaitMs);
    }
    std::lock_guard<std::mutex> guard(lock_);
    closeDevice();
}

bool Board::startMessageThread() {
    messageThread_ = std::make_unique<plat::Thread>("AudioBoard", [this] { runMessages(); });
    return messageThread_->started();
}

void Board::runMessages() {
    for (;;) {
        MessageQueue::Message m = messages_.get();
        if (m.id == kQuitMessage) return;
        if (m.id == kBufferDoneMessage) bufferDone(m.param);
    }
}

void Board::bufferDone(uint64_t device) {
    std::lock_guard<std::mutex> guard(lock_);
    if (device != deviceNumber_ || !wave_) return;
    ++free_;
    if (ended_ && free_ == kBufferCount) closeDevice();
}

uint32_t Board::putData(const void* samples, uint32_t bytes) {
    std::lock_guard<std::mutex> guard(lock_);
    if (bytes == 0) {
        ended_ = true;
        // Every buffer may have come back before the end mark: nothing else
        // would close the device then.
        if (wave_ && free_ == kBufferCount) closeDevice();
        return 0;
    }
    if (!samples) return kInvalidParameter;
    if (uint64_t{static_cast<uint32_t>(free_)} * kBufferBytes < bytes) return AUDIO_DESTINATION_NO_ROOM;
    // Data after an end mark whose buffers are still playing starts the next
    // utterance on the same device, which must not be closed under it.
    ended_ = false;
    const auto* bytesIn = static_cast<const uint8_t*>(samples);
    for (uint32_t offset = 0; offset < bytes; offset += kBufferBytes)
        if (uint32_t r = queueChunk(bytesIn + offset, std::min(kBufferBytes, bytes - offset))) return r;
    return 0;
}

// Under lock_.
uint32_t Board::queueChunk(const uint8_t* samples, uint32_t bytes) {
    if (!wave_)
        if (uint32_t r = openDevice()) return r;
    std::memcpy(buffers_.data() + size_t{kBufferBytes} * next_, samples, bytes);
    plat::WaveHeader& header = headers_[next_];
    header.length = bytes;
    if (wave_->write(header) != plat::WaveOutResult::Ok) {
        forgetDevice();
        return kWriteFailed;
    }
    next_ = (next_ + 1) % kBufferCount;
    --free_;
    return 0;
}

// Under lock_.
uint32_t Board::openDevice() {
    uint64_t number = deviceNumber_ + 1;
    auto done = [this, number](plat::WaveHeader&) { messages_.post({kBufferDoneMessage, number}); };
    plat::WaveOutResult r;
    std::unique_ptr<plat::WaveOut> wave = plat::openWaveOut(device_, plat::monoWaveFormat(tag_, rate_), done, r);
    if (!wave) return openFailureCode(r);
    ended_ = false;
    try {
        buffers_.assign(size_t{kBufferCount} * kBufferBytes, 0);
    } catch (const std::bad_alloc&) {
        return kMallocError;
    }
    for (int i = 0; i < kBufferCount; ++i) headers_[i] = {buffers_.data() + size_t{kBufferBytes} * i, 0, uintptr_t(i)};
    wave_ = std::move(wave);
    deviceNumber_ = number;
    next_ = 0;
    free_ = kBufferCount;
    return 0;
}

uint32_t Board::probeDevice() {
    plat::WaveOutResult r;
    std::unique_ptr<plat::WaveOut> wave = plat::openWaveOut(
        device_, plat::monoWaveFormat(tag_, rate_), [](plat::WaveHeader&) {}, r);
    if (wave) return 0;
    noteOpenFailure(plat::soundLibraryMessages());
    return openFailureCode(r);
}

// Under lock_. The device's late returns carry an old number and are ignored.
void Board::closeDevice() {
    wave_.reset();
    buffers_.clear();
    buffers_.shrink_to_fit();
    ++deviceNumber_;
    free_ = kBufferCount;
    next_ = 0;
}

// Under lock_: after a failing write the device is in no known state.
void Board::forgetDevice() {
    wave_->reset();
    closeDevice();
}

uint32_t Board::stop() {
    std::lock_guard<std::mutex> guard(lock_);
    ended_ = true;
    if (!wave_) return 0;
    if (free_ == kBufferCount) {
        closeDevice();
        return 0;
    }
    // The returns come through the message thread, which closes the device
    // once the last is back.
    return wave_->reset() == plat::WaveOutResult::Ok ? 0 : kStopFailed;
}

uint32_t Board::pause() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!wave_) return 0;
    return wave_->pause() == plat::WaveOutResult::Ok ? 0 : kPauseFailed;
}

uint32_t Board::resume() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!wave_) return 0;
    return wave_->restart() == plat::WaveOutResult::Ok ? 0 : kResumeFailed;
}

}  // namespace audioboard
