// What a reading's events show: on request every event with its content on
// standard output; always the errors on standard error, and a progress line
// there for a long text when standard error is a terminal.
//
// The events arrive on the engine's threads (the synthesis thread, or the
// Notifier of a real-time destination) while the main thread waits; what
// both sides read is atomic or held under the output lock.
#ifndef STTSREAD_EVENTS_H
#define STTSREAD_EVENTS_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iconv.h>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include "stts.h"

namespace sttsread {

// The engine's 8-bit text (Latin-1, the euro sign at 0x80) in the coding of
// the locale's character type. A locale that names no coding (C, POSIX)
// gets UTF-8, the coding sttsread reads its --text in.
class LocaleText {
public:
    LocaleText();
    LocaleText(const LocaleText&) = delete;
    LocaleText& operator=(const LocaleText&) = delete;
    ~LocaleText();
    std::string operator()(std::string_view engineText);

private:
    iconv_t fromUtf8_;  // (iconv_t)-1 when the locale's coding is UTF-8
};

// Wakes the main thread from its wait for the end of a reading.
class Waker {
public:
    Waker();
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;
    ~Waker();
    void wake();
    // Waits until woken or for at most milliseconds.
    void wait(int milliseconds);

private:
    int descriptor_;
};

class ReadingEvents {
public:
    // eventsTo: where the printed events go; textSize: the bytes of the
    // text, to decide whether it is long.
    ReadingEvents(bool printEvents, FILE* eventsTo, uint64_t textSize, Waker* waker);

    // The instance whose phoneme names the phoneme events print.
    void setInstance(ttsHandleType instance) { instance_ = instance; }
    // The samples of the audio blocks go to the stream from now on (null:
    // nowhere).
    void sendSamplesTo(FILE* samples, const std::string& name = "standard output");
    // A new read of the text (into the next destination) starts.
    void restart();
    // hook runs once, on the engine's thread, when the first audio block
    // that holds samples arrives from now on (an empty hook: none).
    void onFirstSpeech(std::function<void()> hook);
    // Prints the audio total of the read with --events, and ends the
    // progress line.
    void finish();
    bool errorSeen() const { return errors_.load() != 0; }
    // How many error events have come so far.
    uint32_t errorCount() const { return errors_.load(); }
    // How many blocks the destination failed to write so far (a full
    // destination that takes them later is no failure).
    uint32_t writeFailures() const { return writeFailures_.load(); }

    static int32_t TTSAPI callback(uint32_t event, uintptr_t param, intptr_t user);

private:
    void onEvent(uint32_t event, uintptr_t param);
    void printEvent(uint32_t event, uintptr_t param);
    std::string phonemes(const void* list);
    void showProgress();
    void writeSamples(const ttsAudioBlock& block);
    void writeProgress();

    const bool printEvents_;
    FILE* const eventsTo_;
    const bool showProgress_;
    Waker* waker_;
    ttsHandleType instance_ = nullptr;
    std::atomic<uint32_t> errors_{0};
    std::atomic<uint32_t> writeFailures_{0};

    std::mutex output_;  // guards what follows and the lines written
    LocaleText localeText_;
    FILE* samples_ = nullptr;
    std::string samplesName_;  // for messages
    std::function<void()> firstSpeech_;
    std::map<uint32_t, std::string> phonemeNames_;  // by IPA code
    uint64_t bytes_ = 0;
    uint64_t milliseconds_ = 0;
    uint32_t sentences_ = 0;
    std::chrono::steady_clock::time_point progressWritten_;
    bool progressShown_ = false;
};

}  // namespace sttsread

#endif
