#include "reading.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>
#include "events.h"
#include "numbered_files.h"
#include "output_file.h"
#include "plat/files.h"
#include "voices.h"

namespace sttsread {

namespace {

// How long the main thread sleeps at most between two looks at the
// instance; the end of speech and a stop signal wake it earlier.
constexpr int kWaitMilliseconds = 250;

// The size a WAV header on a stream gives for what follows: not known.
constexpr uint32_t kStreamSize = 0xFFFFFFFF;

// The text handed to ttsRead when the pipeline does not start at TOP.
constexpr const char* kStartOnly = " ";

// Where one read of the text goes: a destination library and its parameter.
struct Destination {
    const char* library;  // null: no destination, the events only
    const char* parameter;
    bool file;
    bool stream = false;
    bool wavStream = false;  // the samples of the events as a WAV stream, on standard output or into a FIFO
};

bool hasEnding(const char* name, const char* ending) {
    const size_t length = std::strlen(name), endingLength = std::strlen(ending);
    return length > endingLength && strcasecmp(name + length - endingLength, ending) == 0;
}

bool isAsfName(const char* name) { return hasEnding(name, ".asf"); }

// A FIFO named as a WAV file cannot take the sizes of what it holds at the
// end: it gets a WAV stream, as standard output does.
bool isWavFifo(const char* name) {
    struct stat about;
    return hasEnding(name, ".wav") && stat(name, &about) == 0 && S_ISFIFO(about.st_mode);
}

// The reads a request asks for, in order: into the file (the name written,
// which the output file gives), then aloud; a single read into no
// destination when it names neither.
std::vector<Destination> destinationsOf(const Request& request, const OutputFile& output) {
    std::vector<Destination> reads;
    if (speaksOnStandardOutput(request) || (request.out && isWavFifo(request.out)))
        reads.push_back({nullptr, nullptr, false, false, true});
    else if (request.out)
        reads.push_back({isAsfName(request.out) ? "SonAudioAsf" : "SonAudioFile", output.written().c_str(), true});
    if (!request.stream.empty()) reads.push_back({"SonAudioAsf", request.stream.c_str(), false, true});
    if (request.play) reads.push_back({"SonAudioBoard", "", false});
    if (reads.empty()) reads.push_back({nullptr, nullptr, false});
    return reads;
}

// A WAV header as a stream has it, before samples of unknown length: the
// RIFF and data sizes 0xFFFFFFFF. One channel at the rate, in the coding.
bool writeStreamHeader(FILE* to, uint32_t rate, const std::string& coding) {
    const bool linear = coding == TTS_AUDIO_LINEAR;
    const uint16_t tag = linear ? 1 : (coding == TTS_AUDIO_ALAW ? 6 : 7);
    const uint16_t bytesPerSample = linear ? 2 : 1;
    std::string header;
    auto put = [&header](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) header.push_back(static_cast<char>(value >> (8 * i)));
    };
    header += "RIFF";
    put(kStreamSize, 4);
    header += "WAVEfmt ";
    put(18, 4);
    put(tag, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * bytesPerSample, 4);
    put(bytesPerSample, 2);
    put(8 * bytesPerSample, 2);
    put(0, 2);
    header += "data";
    put(kStreamSize, 4);
    return std::fwrite(header.data(), 1, header.size(), to) == header.size() && std::fflush(to) == 0;
}

// What to do about a sound file that could not be written into folder: a
// device with (next to) no room left is named as full. A file system of no
// blocks at all (/proc, /sys) has no room to run out of.
std::string writingAdvice(const std::string& folder) {
    constexpr uint64_t kFullBelowBytes = 1 << 20;  // less than a few blocks of speech
    struct statvfs about;
    if (statvfs(folder.c_str(), &about) == 0 && about.f_blocks > 0 &&
        static_cast<uint64_t>(about.f_bavail) * about.f_frsize < kFullBelowBytes)
        return "no space left on the device that holds " + folder;
    return "check the disk and that " + folder + " may be written";
}

// Where a WAV stream goes: standard output for "-", else the FIFO named,
// opened as a reader comes (a stop ends the wait) and closed with this.
class WavStream {
public:
    WavStream() = default;
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;
    ~WavStream() {
        if (file_ && file_ != stdout) std::fclose(file_);
    }
    // False after saying why not.
    bool open(const char* out) {
        if (std::strcmp(out, "-") == 0) {
            file_ = stdout;
            name_ = "standard output";
            return true;
        }
        name_ = out;
        const int descriptor = plat::openOutput(out, false);
        // Written as a blocking pipe: the events' thread waits for the reader.
        if (descriptor >= 0) fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        file_ = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
        if (file_) return true;
        const int error = errno;
        if (descriptor >= 0) close(descriptor);
        if (error != EINTR)
            std::fprintf(stderr, "sttsread: cannot write the speech into %s: %s\n", out, std::strerror(error));
        return false;
    }
    FILE* file() const { return file_; }
    const std::string& name() const { return name_; }

private:
    FILE* file_ = nullptr;
    std::string name_;
};

// The getter of a control's scale and its setter.
using RangeGetter = SNVResult(TTSAPI*)(ttsHandleType, int32_t*, int32_t*, int32_t*);
using ValueSetter = SNVResult(TTSAPI*)(ttsHandleType, int32_t);

class Reader {
public:
    Reader(const Request& request, const TextInput& input, StopSignals& signals)
        : request_(request),
          input_(input),
          signals_(signals),
          events_(request.events, speaksOnStandardOutput(request) ? stderr : stdout, input.size(), &signals.waker()),
          output_(request.out && !speaksOnStandardOutput(request) ? request.out : "") {}

    int run(ttsHandleType session);

private:
    int openVoice(ttsHandleType session);
    uint32_t voiceRate(ttsHandleType session) const;
    int setKeywords();
    int setControl(const ProsodyControl& control, RangeGetter range, ValueSetter set);
    int setPipeline();
    std::string openingWhat(const Destination& to) const;
    std::string openingAdvice(const Destination& to) const;
    int readInto(const Destination& to);
    int readText(const Destination& to, uint32_t writeFailuresBefore);
    void waitForEnd();
    int failed(ttsHandleType handle, SNVResult r, const std::string& what, const std::string& advice);
    void finishOutput();

    const Request& request_;
    const TextInput& input_;
    StopSignals& signals_;
    ReadingEvents events_;
    ttsHandleType instance_ = nullptr;
    ttsHandleType voice_ = nullptr;
    std::string voiceName_;
    uint32_t rate_ = 0;  // the voice's sample rate
    uint32_t errorsBefore_ = 0;
    OutputFile output_;
    bool fileOpened_ = false;                 // the sound file's destination was opened
    std::atomic<bool> speechWritten_{false};  // it got samples (set on the engine's thread)
    bool fileRead_ = false;                   // the reading into the sound file succeeded
};

// Says what failed with the engine's result, the engine's text when no
// error event brought it, and what to do; after a stop signal, only that the
// signal ended it (what was waited for gave up).
int Reader::failed(ttsHandleType handle, SNVResult r, const std::string& what, const std::string& advice) {
    if (const int signal = signals_.requested()) {
        std::fprintf(stderr, "sttsread: %s was ended by signal %d\n", what.c_str(), signal);
        return 1;
    }
    const char* why = events_.errorCount() == errorsBefore_ ? ttsGetError(handle) : "";
    if (why[0]) std::fprintf(stderr, "%s%s", why, why[std::strlen(why) - 1] == '\n' ? "" : "\n");
    std::fprintf(stderr, "sttsread: %s failed (error 0x%08X)%s%s\n", what.c_str(), static_cast<unsigned>(r),
                 advice.empty() ? "" : ": ", advice.c_str());
    return 1;
}

int Reader::run(ttsHandleType session) {
    // The session file holds the instance keywords too (ReadingMode, ...):
    // the instance reads it as its own source.
    if (SNVResult r = ttsNewInstance(&instance_, session, request_.session)) {
        return failed(session, r, "opening an instance", "check the session's instance keywords");
    }
    events_.setInstance(instance_);
    int status = 0;
    if (SNVResult r = ttsRegisterCallback(instance_, reinterpret_cast<void*>(&ReadingEvents::callback),
                                          reinterpret_cast<intptr_t>(&events_), TTS_CALLBACK_FUNCTION)) {
        status = failed(instance_, r, "registering the event function", "");
    }
    if (!status) status = openVoice(session);
    if (!status) status = setKeywords();
    if (!status) status = setControl(request_.speed, ttsGetSpeedRange, ttsSetSpeed);
    if (!status) status = setControl(request_.pitch, ttsGetPitchRange, ttsSetPitch);
    if (!status) status = setControl(request_.volume, ttsGetVolumeRange, ttsSetVolume);
    if (!status) status = setPipeline();
    signals_.guardOutput();
    for (const Destination& to : destinationsOf(request_, output_)) {
        if (status || signals_.requested()) break;
        const NumberedFiles numbered(to.file ? request_.out : "");
        status = readInto(to);
        if (to.file) fileRead_ = status == 0 && !signals_.requested();
        for (const std::string& name : numbered.written()) std::fprintf(stderr, "sttsread: wrote %s\n", name.c_str());
    }
    // Deleting the instance deletes its voice and closes the destination,
    // which completes a sound file.
    errorsBefore_ = events_.errorCount();
    if (SNVResult r = ttsDeleteInstance(instance_)) status = failed(instance_, r, "closing the instance", "");
    finishOutput();
    signals_.releaseOutput();
    if (int signal = signals_.requested()) return 128 + signal;
    if (!status && events_.errorSeen()) {
        std::fprintf(stderr, "sttsread: the engine reported an error (above)\n");
        status = 1;
    }
    return status;
}

// The sound file takes the place of the target when its reading succeeded,
// or when a stop signal ended it after speech was written: whole as far as
// it got. A stop before any speech (while an address is fetched, say)
// leaves the target as it was.
void Reader::finishOutput() {
    if (fileRead_ || (speechWritten_ && signals_.requested())) output_.keep();
    else output_.drop(fileOpened_);
}

// Without --rate: the default rate when the voice offers it, else the first
// rate it offers, named on standard error. A voice that offers none in the
// coding is asked for the default, and its opening says what it offers.
uint32_t Reader::voiceRate(ttsHandleType session) const {
    if (request_.rate) return *request_.rate;
    const std::vector<unsigned> rates = ratesOffered(session, voiceName_, request_.coding);
    if (rates.empty() || std::find(rates.begin(), rates.end(), kDefaultRate) != rates.end()) return kDefaultRate;
    std::fprintf(stderr,
                 "sttsread: reading at %u Hz, the first rate %s offers in coding %s (--rate HZ chooses another)\n",
                 rates.front(), voiceName_.c_str(), request_.coding.c_str());
    return rates.front();
}

int Reader::openVoice(ttsHandleType session) {
    const uint32_t asked = request_.rate.value_or(kDefaultRate);
    voiceName_ = request_.voice ? request_.voice : firstVoice(session, asked, request_.coding);
    if (voiceName_.empty()) return 1;
    if (!request_.voice) {
        std::fprintf(stderr,
                     "sttsread: reading with the voice %s, the session's first for %u Hz, coding %s (--voice NAME "
                     "chooses another)\n",
                     voiceName_.c_str(), static_cast<unsigned>(asked), request_.coding.c_str());
    }
    const uint32_t rate = rate_ = voiceRate(session);
    errorsBefore_ = events_.errorCount();
    const std::string advice = "see sttsread --voices for the voices and the rates and codings each offers";
    if (SNVResult r = ttsNewVoice(&voice_, instance_, voiceName_.c_str(), rate, request_.coding.c_str())) {
        return failed(
            instance_, r,
            "opening the voice " + voiceName_ + " at " + std::to_string(rate) + " Hz, coding " + request_.coding,
            advice);
    }
    if (SNVResult r = ttsActivateVoice(voice_))
        return failed(instance_, r, "activating the voice " + voiceName_, advice);
    return 0;
}

int Reader::setKeywords() {
    for (const Keyword& keyword : request_.keywords) {
        errorsBefore_ = events_.errorCount();
        if (SNVResult r = ttsSetInstanceParam(instance_, keyword.key.c_str(), keyword.value.c_str())) {
            return failed(instance_, r, "--param " + keyword.key + "=" + keyword.value,
                          "give an instance keyword and a value it takes");
        }
    }
    return 0;
}

// A voice control in the numbers of the instance's own scale, within it.
int Reader::setControl(const ProsodyControl& control, RangeGetter range, ValueSetter set) {
    if (!control.value) return 0;
    int32_t minimum = 0, standard = 0, maximum = 0;
    errorsBefore_ = events_.errorCount();
    if (SNVResult r = range(voice_, &minimum, &standard, &maximum)) {
        return failed(instance_, r, std::string("reading the scale of ") + control.option, "");
    }
    if (*control.value < minimum || *control.value > maximum) {
        std::fprintf(stderr, "sttsread: %s %d is outside the scale of %s: give %d to %d (%d is the voice's own)\n",
                     control.option, *control.value, voiceName_.c_str(), minimum, maximum, standard);
        return 2;
    }
    if (SNVResult r = set(voice_, *control.value)) {
        return failed(instance_, r, std::string(control.option) + " " + std::to_string(*control.value), "");
    }
    return 0;
}

// The stages the reading runs through, the first reading the file, and the
// stage whose output goes to standard output.
int Reader::setPipeline() {
    const Pipeline& pipeline = request_.pipeline;
    errorsBefore_ = events_.errorCount();
    if (!pipeline.startsAtTop() || !pipeline.endsAtAcu()) {
        const char* file = pipeline.startsAtTop() ? nullptr : input_.path().c_str();
        if (SNVResult r = ttsSetModularStructure(instance_, pipeline.first.c_str(), pipeline.last.c_str(), file)) {
            return failed(instance_, r, "--modules " + pipeline.first + "," + pipeline.last,
                          "give --file a file that can be read");
        }
    }
    if (!pipeline.tap.empty()) {
        if (SNVResult r = ttsSetOutput(instance_, pipeline.tap.c_str(), nullptr, "stdout")) {
            return failed(instance_, r, "--tap " + pipeline.tap, "");
        }
    }
    return 0;
}

// What opening the destination was, in a failure's words.
std::string Reader::openingWhat(const Destination& to) const {
    if (to.file) return std::string("opening the sound file ") + request_.out;
    if (to.stream) return "serving the speech on " + request_.streamName;
    return "opening the sound device";
}

// What to do when the destination would not open. ASF takes linear samples
// only: another coding is refused whatever the file or port.
std::string Reader::openingAdvice(const Destination& to) const {
    const bool asf = to.stream || (to.file && isAsfName(request_.out));
    if (asf && request_.coding != TTS_AUDIO_LINEAR) {
        return std::string(to.stream ? "an ASF stream" : "an ASF file") +
               " takes linear samples only: give --coding l, or " +
               (to.stream ? "--out a .wav or raw file" : "--out a .wav or raw file name") + " for A-law or mu-law";
    }
    if (to.file) return "give --out a file in an existing folder that you may write";
    if (to.stream) return "give --stream a port that no other program listens on, on an address of this host";
    return "check STTS_WAVEOUT (\"null\" or an ALSA device name), or give --out FILE to write the speech instead";
}

// One read of the text into the destination, waited for. What a read that
// fails wrote never takes the target's place (finishOutput).
int Reader::readInto(const Destination& to) {
    events_.restart();
    errorsBefore_ = events_.errorCount();
    if (to.library) {
        if (to.file && !output_.showForOpening()) {
            std::fprintf(stderr, "sttsread: opening the sound file %s failed: %s\n", request_.out,
                         std::strerror(errno));
            return 1;
        }
        const SNVResult r = ttsSetAudio(instance_, to.library, to.parameter, request_.coding.c_str(), 0);
        if (to.file) output_.hideAfterOpening();
        if (r) {
            return failed(instance_, r, openingWhat(to), openingAdvice(to));
        }
        if (to.file) {
            fileOpened_ = true;
            // Only speech makes the file worth more than the one it replaces.
            events_.onFirstSpeech([this] {
                output_.opened();
                speechWritten_ = true;
            });
        }
    }
    WavStream stream;
    if (to.wavStream) {
        if (!stream.open(request_.out)) return 1;
        if (!writeStreamHeader(stream.file(), rate_, request_.coding)) {
            std::fprintf(stderr, "sttsread: writing the speech on %s failed: %s\n", stream.name().c_str(),
                         std::strerror(errno));
            return 1;
        }
        events_.sendSamplesTo(stream.file(), stream.name());
    }
    const uint32_t writeFailuresBefore = events_.writeFailures();
    const int status = readText(to, writeFailuresBefore);
    events_.sendSamplesTo(nullptr);
    events_.onFirstSpeech(nullptr);
    if (to.wavStream && events_.writeFailures() != writeFailuresBefore) return 1;
    return status;
}

// The text read into the destination opened for it, waited for.
int Reader::readText(const Destination& to, uint32_t writeFailuresBefore) {
    // A pipeline that starts after TOP reads its own file: the text read
    // only starts the reading.
    const bool fromTop = request_.pipeline.startsAtTop();
    const void* text = fromTop ? input_.text() : kStartOnly;
    const uint32_t inputType = fromTop ? input_.inputType() : uint32_t{TTS_INPUT_BUFFER};
    const uint32_t coding = fromTop ? input_.coding() : uint32_t{TTS_CODING_UTF8};
    if (SNVResult r = ttsRead(instance_, text, inputType, coding, input_.readingMode(), TTS_PROCESSING_NONBLOCKING)) {
        return failed(instance_, r, "reading " + input_.name(),
                      input_.inputType() == TTS_INPUT_FILE ? "check that the file or address can be read" : "");
    }
    waitForEnd();
    events_.finish();
    if (events_.errorCount() == errorsBefore_) return 0;
    if (!to.library) {
        std::fprintf(stderr, "sttsread: the engine reported an error while reading %s (above)\n",
                     input_.name().c_str());
    } else if (to.file) {
        // The disk is worth checking only when writing failed; a text the
        // engine could not read is mended in the text.
        const bool writing = events_.writeFailures() != writeFailuresBefore;
        const std::string advice = writing ? writingAdvice(output_.folder()) : "mend what the message names";
        std::fprintf(stderr, "sttsread: the engine reported an error while reading %s into %s (above); %s: %s\n",
                     input_.name().c_str(), request_.out,
                     output_.inPlace() ? "the speech in it may be incomplete"
                                       : (std::string(request_.out) + " is left as it was").c_str(),
                     advice.c_str());
    } else if (to.stream) {
        std::fprintf(stderr, "sttsread: the engine reported an error while streaming %s on %s (above)\n",
                     input_.name().c_str(), request_.streamName.c_str());
    } else {
        std::fprintf(stderr,
                     "sttsread: the engine reported an error while playing %s (above): check STTS_WAVEOUT "
                     "(\"null\" or an ALSA device name)\n",
                     input_.name().c_str());
    }
    return 1;
}

// Waits until the instance has read the text; a stop signal stops it
// first.
void Reader::waitForEnd() {
    for (;;) {
        if (signals_.requested()) {
            ttsStop(instance_);
            while (!ttsDone(instance_)) signals_.waker().wait(kWaitMilliseconds);
            return;
        }
        if (ttsDone(instance_)) return;
        signals_.waker().wait(kWaitMilliseconds);
    }
}

}  // namespace

int readText(ttsHandleType session, const Request& request, const TextInput& input, StopSignals& signals) {
    Reader reader(request, input, signals);
    return reader.run(session);
}

}  // namespace sttsread
