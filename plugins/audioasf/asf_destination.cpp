/*
 * Turns blocks of 16-bit samples into ASF files or a network stream, with each writer call made on
 * one worker thread. Opening checks the parameter, starts the worker and has it prepare the
 * writer; after that, sample blocks are copied into a shared buffer and posted as write commands.
 * The caller waits for each answer, so the two threads take turns with the shared fields, and only
 * the command slot and its result need the lock. There is a single slot, so calls on one
 * destination must not overlap. Destruction posts the last command, then waits for the thread to
 * finish.
 */
#include "asf_destination.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include "audio_asf.h"
#include "plat/sink.h"
#include "plat/window.h"
#include "stts_audio_destination.h"

namespace audioasf {

namespace {

constexpr char kPortKey[] = "port=";
// A stream listens on every interface unless "address=" names the one.
constexpr char kAddressKey[] = "address=";
constexpr int64_t kTicksPerSecond = 10000000;  // 100-ns units
// How far a stream may run ahead of the clock: the engine's blocks are paced
// as a sound board paces them.
constexpr int64_t kMaxTicksAhead = kTicksPerSecond;

// Only the first letter counts, and a null or empty coding passes as linear.
bool isLinear(const char* coding) { return !coding || !*coding || *coding == 'l' || *coding == 'L'; }

// The port after "port="; none when it is no port number.
std::optional<uint16_t> portOf(const char* text) {
    char* end = nullptr;
    long port = std::strtol(text, &end, 10);
    // strtol stops at the first non-digit, so "8080 address=host" gives 8080, while "abc", "0" and
    // "70000" give none.
    if (end == text || port <= 0 || port > 65535) return std::nullopt;
    return static_cast<uint16_t>(port);
}

// The value after "address=" up to the next blank; empty without one.
std::string addressOf(const char* parameter) {
    const char* address = std::strstr(parameter, kAddressKey);
    if (!address) return {};
    address += std::strlen(kAddressKey);
    return std::string(address, std::strcspn(address, " \t"));
}

}  // namespace

AsfDestination::AsfDestination(plat::MediaWriterFactory writerFactory) : writerFactory_(writerFactory) {}

uint32_t AsfDestination::open(const char* parameter, uint32_t rate, const char* coding, uint8_t* realTime,
                              intptr_t user, plat::MediaWriterFactory writerFactory,
                              std::unique_ptr<AsfDestination>* opened) {
    // Each early return below destroys d; until the worker exists, its destructor has nothing to
    // stop.
    std::unique_ptr<AsfDestination> d(new (std::nothrow) AsfDestination(writerFactory));
    if (!d) return kMemoryError;
    d->rate_ = rate;
    d->coding_ = coding && *coding ? coding : "l";
    d->user_ = user;
    const char* port = parameter ? std::strstr(parameter, kPortKey) : nullptr;
    if (port) {
        port += std::strlen(kPortKey);
        plat::debugOutput(std::string("ASF Net streaming selected: port # ") + port + "\n");
        std::optional<uint16_t> number = portOf(port);
        if (!number) return kInvalidParameter;
        d->port_ = *number;
        d->address_ = addressOf(parameter);
    }
    // Set before the remaining checks, so the caller's flag is written even when opening fails
    // later, though not when the port number is invalid.
    if (realTime) *realTime = port ? 1 : 0;
    if (!isLinear(coding)) return kInvalidCoding;
    if (!port) {
        if (!parameter || !*parameter) return kMissingFileName;
        d->pattern_ = plugins::makeFileNamePattern(parameter);
        d->fileName_ = parameter;
    }
    if (uint32_t r = d->startWorker()) return r;
    // From here on a failure ends the worker too, as the destination goes.
    if (uint32_t r = d->openOutput()) return r;
    *opened = std::move(d);
    return 0;
}

uint32_t AsfDestination::startWorker() {
    try {
        worker_ = std::make_unique<plat::Thread>("asf worker", [this] { work(); });
    } catch (const std::bad_alloc&) {
        return kMemoryError;
    }
    if (!worker_->started()) {
        // Dropping the thread object tells the destructor that nobody is there to answer a
        // command.
        worker_.reset();
        return kMemoryError;
    }
    // The worker signals once as it starts. That signal must be used up here, or it could arrive
    // after the first post has reset the event and pass for that command's answer.
    plat::waitPumping(answered_);
    return 0;
}

// A numbered destination only proves that its next file can be made; the
// number itself is taken by the first utterance. Any other one begins writing.
uint32_t AsfDestination::openOutput() {
    if (uint32_t r = post(kPrepareWriter)) return r;
    if (port_ < 0 && pattern_.numbered) {
        // With width 0 there is no search and the number is 0. lastNumber_ stays as it is, so the
        // first utterance does its own search.
        std::optional<uint32_t> next = pattern_.width ? plugins::nextFreeNumber(pattern_, lastNumber_) : 0u;
        return next && plugins::canWrite(pattern_.name(*next)) ? 0 : kCannotOpenOutput;
    }
    return post(kBeginWriting);
}

AsfDestination::~AsfDestination() {
    if (!worker_) return;
    post(kUnprepareAndEnd);
    // The last answer is signalled while the thread is still running, so the members must outlive
    // the thread itself and not just the command.
    plat::waitPumping(*worker_);
}

uint32_t AsfDestination::putData(const void* samples, uint32_t bytes) {
    if (bytes == 0) {
        // Unnumbered file mode keeps every utterance in its one file.
        bool endsStream = port_ >= 0 || pattern_.numbered;
        // Ending when nothing was begun is a successful no-op.
        return writing_ && endsStream ? post(kEndWriting) : 0;
    }
    if (!samples) return kInvalidParameter;
    // Checked before anything is copied or begun, so a refused block leaves no trace and can be
    // offered again.
    if (port_ >= 0 && aheadOfClock()) return AUDIO_DESTINATION_NO_ROOM;
    // After an utterance has ended, the next samples land here and begin a new file or stream.
    if (!writing_) {
        if (port_ < 0 && pattern_.numbered) {
            std::optional<uint32_t> next = pattern_.width ? plugins::nextFreeNumber(pattern_, lastNumber_) : 0u;
            if (!next) return kCannotOpenOutput;
            lastNumber_ = *next;
            fileName_ = pattern_.name(*next);
        }
        if (uint32_t r = post(kBeginWriting)) return r;
    }
    try {
        // The worker is idle between commands, so the buffer is filled without the lock. An odd
        // last byte is dropped: 5 bytes give 2 samples.
        pending_.assign(static_cast<const int16_t*>(samples), static_cast<const int16_t*>(samples) + bytes / 2);
    } catch (const std::bad_alloc&) {
        return kMemoryError;
    }
    return post(kWriteSignal);
}

bool AsfDestination::aheadOfClock() const {
    if (!writing_ || !firstWrite_) return false;
    auto elapsed = std::chrono::steady_clock::now() - *firstWrite_;
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 100;
    // With 3 s of audio written 1.5 s after the first block, 30000000 - 15000000 = 15000000
    // exceeds 10000000 and the stream is ahead. Exactly one second ahead is still accepted.
    return sampleTime_ - ticks > kMaxTicksAhead;
}

// Posts a command to the worker and waits for its result.
uint32_t AsfDestination::post(Command command) {
    {
        std::lock_guard<std::mutex> guard(commandLock_);
        result_ = 0;
        // Reset before the command becomes visible; done later, it could wipe out a quick answer
        // and leave the caller waiting for good.
        answered_.reset();
        command_ = command;
    }
    commandPosted_.notify_one();
    plat::waitPumping(answered_);
    std::lock_guard<std::mutex> guard(commandLock_);
    return result_;
}

void AsfDestination::work() {
    plat::debugOutput("ASF Auxiliary thread started\n");
    answered_.set();
    for (bool ending = false; !ending;) {
        Command command;
        {
            std::unique_lock<std::mutex> guard(commandLock_);
            // The predicate catches a command posted before this wait began and ignores spurious
            // wakeups.
            commandPosted_.wait(guard, [this] { return command_.has_value(); });
            command = *command_;
            // Emptying the slot keeps the next round from running the same command again.
            command_.reset();
        }
        uint32_t result = run(command);
        ending = command == kUnprepareAndEnd;
        {
            std::lock_guard<std::mutex> guard(commandLock_);
            // Stored before the event is set, so the woken caller reads this command's result.
            result_ = result;
        }
        answered_.set();
    }
    plat::debugOutput("ASF Auxiliary thread ended\n");
}

uint32_t AsfDestination::run(Command command) {
    switch (command) {
        case kUnprepareAndEnd: unprepareWriter(); return 0;
        case kPrepareWriter: return prepareWriter();
        case kBeginWriting: return beginWriting();
        case kEndWriting: endWriting(); return 0;
        case kWriteSignal: return writeSignal();
    }
    plat::debugOutput("Unexpected message " + std::to_string(command) + "\n");
    return kInternalError;
}

uint32_t AsfDestination::prepareWriter() {
    plat::debugOutput("PrepareWriter\n");
    // The sink is opened on the writer, so the writer comes first. If a later step fails, it stays
    // until kUnprepareAndEnd releases it.
    writer_ = writerFactory_();
    if (!writer_) return kMemoryError;
    if (port_ >= 0)
        if (uint32_t r = prepareNetworkConnection()) return r;
    return writer_->prepare(rate_) ? 0 : kUnsupportedFormat;
}

uint32_t AsfDestination::prepareNetworkConnection() {
    plat::debugOutput("PrepareNetworkConnection\n");
    std::string url;
    if (!writer_->openNetworkSink(address_, static_cast<uint16_t>(port_), kMaxClients, &url)) {
        plat::debugOutput("Network sink failed to open port\n");
        return kNetworkError;
    }
    // Noted at once, so the sink is closed even if preparing the writer fails next.
    sinkOpen_ = true;
    plat::debugOutput("Connected\n");
    plat::debugOutput(url + "\n");
    return 0;
}

uint32_t AsfDestination::beginWriting() {
    plat::debugOutput("BeginWriting\n");
    if (port_ < 0) {
        plat::debugOutput("SetOutputFilename " + fileName_ + "\n");
        if (!writer_->setOutputFile(fileName_)) return kCannotOpenOutput;
    }
    // Each file or stream has its own timeline from zero, and its pacing clock starts with its
    // first block.
    sampleTime_ = 0;
    firstWrite_.reset();
    if (!writer_->beginWriting()) return port_ < 0 ? kCannotOpenOutput : kWriteError;
    writing_ = true;
    return 0;
}

void AsfDestination::endWriting() {
    plat::debugOutput("EndWriting\n");
    if (!writer_->endWriting()) plat::debugOutput("EndWriting failed!\n");
    // Cleared even on failure, so the writer is not ended twice and later samples begin afresh.
    writing_ = false;
}

uint32_t AsfDestination::writeSignal() {
    if (!firstWrite_) firstWrite_ = std::chrono::steady_clock::now();
    if (!writer_->writeSamples(pending_.data(), pending_.size(), sampleTime_)) return kWriteError;
    // The block just written began at the old value; this moves to its end. 1600 samples at 8000
    // Hz add 1600 * 2 * 10000000 / 16000 = 2000000 units, or 0.2 s. Fractions of a unit are cut
    // off per block.
    sampleTime_ += static_cast<int64_t>(pending_.size()) * 2 * kTicksPerSecond / (int64_t{rate_} * 2);
    return 0;
}

// Takes down whatever was reached, in reverse order: writing ends before the sink closes, and both
// need the writer, which goes last.
void AsfDestination::unprepareWriter() {
    plat::debugOutput("UnprepareWriter\n");
    if (!writer_) return;
    if (writing_) endWriting();
    if (sinkOpen_) {
        plat::debugOutput("UnprepareNetworkConnection\n");
        writer_->closeNetworkSink();
        sinkOpen_ = false;
    }
    writer_.reset();
}

}  // namespace audioasf
