// One open ASF destination: the samples go to the Windows Media writer, which
// only a worker thread of the destination touches. The engine's calls post a
// command to the worker and wait for its answer, serving the messages sent to
// their own thread meanwhile.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "common/file_name.h"
#include "plat/media_writer.h"
#include "plat/thread.h"

namespace audioasf {

// The worker's commands.
enum Command : uint32_t {
    kUnprepareAndEnd = 10001,
    kPrepareWriter = 10002,
    kBeginWriting = 10003,
    kEndWriting = 10004,
    kWriteSignal = 10005,
};

constexpr uint32_t kMaxClients = 50;

class AsfDestination {
public:
    // Opens a destination for parameter (a file name, or "port=" and a port
    // number); 0 and the destination in *opened, or a code.
    static uint32_t open(const char* parameter, uint32_t rate, const char* coding, uint8_t* realTime, intptr_t user,
                         plat::MediaWriterFactory writerFactory, std::unique_ptr<AsfDestination>* opened);
    // Ends the worker, whatever state it is in, and releases the writer.
    ~AsfDestination();
    AsfDestination(const AsfDestination&) = delete;
    AsfDestination& operator=(const AsfDestination&) = delete;

    // The engine's samples; 0 bytes ends the utterance. AUDIO_DESTINATION_NO_ROOM
    // in network mode while the stream is more than a second ahead of the clock.
    uint32_t putData(const void* samples, uint32_t bytes);

private:
    explicit AsfDestination(plat::MediaWriterFactory writerFactory);
    uint32_t startWorker();
    uint32_t openOutput();
    uint32_t post(Command command);
    void work();
    uint32_t run(Command command);
    uint32_t prepareWriter();
    uint32_t prepareNetworkConnection();
    uint32_t beginWriting();
    void endWriting();
    uint32_t writeSignal();
    void unprepareWriter();
    bool aheadOfClock() const;

    plat::MediaWriterFactory writerFactory_;
    uint32_t rate_ = 0;
    std::string coding_;
    intptr_t user_ = 0;
    plugins::FileNamePattern pattern_;
    uint32_t lastNumber_ = 0;
    std::string fileName_;  // of the stream being written
    int32_t port_ = -1;     // -1: file mode
    std::string address_;   // the address a stream listens on; empty: every interface
    bool writing_ = false;
    std::unique_ptr<plat::MediaWriter> writer_;
    bool sinkOpen_ = false;
    int64_t sampleTime_ = 0;  // 100-ns units since BeginWriting
    std::optional<std::chrono::steady_clock::time_point> firstWrite_;
    std::vector<int16_t> pending_;

    // The worker and its one command slot.
    std::unique_ptr<plat::Thread> worker_;
    plat::Event answered_{true, false};
    std::mutex commandLock_;
    std::condition_variable commandPosted_;
    std::optional<Command> command_;
    uint32_t result_ = 0;
};

}  // namespace audioasf
