#include "events.h"
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>
#include "stop_signals.h"

namespace sttsread {

namespace {

// A text event shows the start of the text, on one line.
constexpr size_t kShownTextBytes = 160;

// A text of more bytes than this is long: its reading shows its progress.
constexpr uint64_t kLongTextBytes = 2000;

// The progress line is rewritten at most this often: a terminal that took a
// rewrite for every sentence would slow the reading down.
constexpr auto kProgressInterval = std::chrono::milliseconds(250);

// A not-sent event with this parameter says that the destination is full
// for now, not that it failed.
constexpr uintptr_t kDestinationFull = 0xFFFFFFFF;

const char* eventName(uint32_t event) {
    static const char* const names[] = {"bookmark", "data",     "audio start", "end of speech", "free space",
                                        "overflow", "error",    "pause",       "resume",        "position",
                                        "tag",      "not sent", "phonemes",    "trace",         "word",
                                        "text",     "sentence", "audio",       "voice change",  "language change"};
    return event < sizeof names / sizeof names[0] ? names[event] : "event";
}

// Events whose parameter is a text of the engine.
bool carriesText(uint32_t event) {
    switch (event) {
        case TTSEVT_BOOKMARK:
        case TTSEVT_TAG:
        case TTSEVT_TRACE:
        case TTSEVT_WORDTRANSCRIPTION:
        case TTSEVT_TEXT:
        case TTSEVT_AUDIO:
        case TTSEVT_VOICECHANGE:
        case TTSEVT_LANGUAGECHANGE: return true;
        default: return false;
    }
}

// Events whose parameter is a number worth showing; the others carry 0.
bool carriesNumber(uint32_t event) { return event == TTSEVT_POSITION || event == TTSEVT_NOTSENT; }

std::string utf8FromEngine(std::string_view text) {
    std::string utf8;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else if (byte == 0x80) {
            utf8 += "\xE2\x82\xAC";  // the euro sign
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return utf8;
}

// One line: line breaks and tabs become blanks, a long text is cut.
std::string oneLine(std::string text, size_t most) {
    const bool cut = text.size() > most;
    if (cut) text.resize(most);
    for (char& c : text) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return cut ? text + "..." : text;
}

// "hola=o l a" as "hola = o l a": the word, then its phonemes.
std::string wordAndPhonemes(const std::string& transcription) {
    const size_t equals = transcription.rfind('=');
    if (equals == std::string::npos) return transcription;
    return transcription.substr(0, equals) + " = " + transcription.substr(equals + 1);
}

}  // namespace

LocaleText::LocaleText() : fromUtf8_(reinterpret_cast<iconv_t>(-1)) {
    const std::string coding = nl_langinfo(CODESET);
    if (coding != "UTF-8" && coding != "ANSI_X3.4-1968")
        fromUtf8_ = iconv_open((coding + "//TRANSLIT").c_str(), "UTF-8");
}

LocaleText::~LocaleText() {
    if (fromUtf8_ != reinterpret_cast<iconv_t>(-1)) iconv_close(fromUtf8_);
}

std::string LocaleText::operator()(std::string_view engineText) {
    std::string utf8 = utf8FromEngine(engineText);
    if (fromUtf8_ == reinterpret_cast<iconv_t>(-1)) return utf8;
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = utf8.data();
    size_t inLeft = utf8.size();
    char* to = out.data();
    size_t toLeft = out.size();
    iconv(fromUtf8_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0 && iconv(fromUtf8_, &in, &inLeft, &to, &toLeft) == static_cast<size_t>(-1)) {
        // A character the locale cannot show, even transliterated.
        if (toLeft == 0) break;
        *to++ = '?';
        --toLeft;
        do {
            ++in;
            --inLeft;
        } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
    out.resize(out.size() - toLeft);
    return out;
}

Waker::Waker() : descriptor_(eventfd(0, EFD_CLOEXEC)) {}

Waker::~Waker() {
    if (descriptor_ >= 0) close(descriptor_);
}

void Waker::wake() {
    const uint64_t one = 1;
    if (descriptor_ >= 0 && write(descriptor_, &one, sizeof one) < 0) return;
}

void Waker::wait(int milliseconds) {
    if (descriptor_ < 0) {
        usleep(static_cast<useconds_t>(milliseconds) * 1000);
        return;
    }
    pollfd ready{descriptor_, POLLIN, 0};
    uint64_t count = 0;
    if (poll(&ready, 1, milliseconds) > 0 && read(descriptor_, &count, sizeof count) < 0) return;
}

ReadingEvents::ReadingEvents(bool printEvents, FILE* eventsTo, uint64_t textSize, Waker* waker)
    : printEvents_(printEvents),
      eventsTo_(eventsTo),
      showProgress_(textSize > kLongTextBytes && isatty(STDERR_FILENO)),
      waker_(waker) {}

int32_t TTSAPI ReadingEvents::callback(uint32_t event, uintptr_t param, intptr_t user) {
    reinterpret_cast<ReadingEvents*>(user)->onEvent(event, param);
    return 0;
}

void ReadingEvents::sendSamplesTo(FILE* samples, const std::string& name) {
    const std::lock_guard hold(output_);
    samples_ = samples;
    samplesName_ = name;
}

// The samples of a block, to the stream that takes them; a stream that
// takes no more is a failed write, and takes nothing after it. A pipe whose
// reader has gone stops the reading, as SIGPIPE would have.
void ReadingEvents::writeSamples(const ttsAudioBlock& block) {
    if (!samples_ || !block.samples || !block.bytes) return;
    if (std::fwrite(block.samples, 1, block.bytes, samples_) == block.bytes && std::fflush(samples_) == 0) return;
    const int error = errno;
    ++writeFailures_;
    samples_ = nullptr;
    if (error == EPIPE) {
        stopForClosedPipe();
        return;
    }
    std::fprintf(stderr, "sttsread: writing the speech on %s failed: %s\n", samplesName_.c_str(), std::strerror(error));
}

void ReadingEvents::onFirstSpeech(std::function<void()> hook) {
    const std::lock_guard hold(output_);
    firstSpeech_ = std::move(hook);
}

void ReadingEvents::restart() {
    const std::lock_guard hold(output_);
    bytes_ = milliseconds_ = 0;
    sentences_ = 0;
}

void ReadingEvents::finish() {
    const std::lock_guard hold(output_);
    if (progressShown_) {
        writeProgress();  // the last counts, which a rewrite too soon after another left out
        std::fputc('\n', stderr);
    }
    progressShown_ = false;
    if (printEvents_) {
        std::fprintf(eventsTo_, "total: %llu bytes, %llu ms\n", static_cast<unsigned long long>(bytes_),
                     static_cast<unsigned long long>(milliseconds_));
        std::fflush(eventsTo_);
    }
}

void ReadingEvents::onEvent(uint32_t event, uintptr_t param) {
    {
        const std::lock_guard hold(output_);
        if (event == TTSEVT_DATA && param) {
            const auto* block = reinterpret_cast<const ttsAudioBlock*>(param);
            bytes_ += block->bytes;
            milliseconds_ += block->duration;
            writeSamples(*block);
            if (block->bytes && firstSpeech_) std::exchange(firstSpeech_, nullptr)();
        }
        if (event == TTSEVT_SENTENCE) ++sentences_;
        if (event == TTSEVT_NOTSENT && param != kDestinationFull) ++writeFailures_;
        if (event == TTSEVT_ERROR) {
            ++errors_;
            if (progressShown_) std::fputc('\n', stderr);
            progressShown_ = false;
            // The engine's own text, as it wrote it.
            const char* text = param ? reinterpret_cast<const char*>(param) : "";
            const size_t length = std::strlen(text);
            std::fprintf(stderr, "%s%s", text, length && text[length - 1] == '\n' ? "" : "\n");
        }
        if (printEvents_) printEvent(event, param);
        if (showProgress_ && (event == TTSEVT_SENTENCE || event == TTSEVT_DATA)) showProgress();
    }
    if (event == TTSEVT_ENDOFSPEECH) waker_->wake();
}

void ReadingEvents::printEvent(uint32_t event, uintptr_t param) {
    std::string line = eventName(event);
    if (event == TTSEVT_DATA && param) {
        const auto* block = reinterpret_cast<const ttsAudioBlock*>(param);
        line += ": " + std::to_string(block->bytes) + " bytes, " + std::to_string(block->duration) + " ms";
    } else if (event == TTSEVT_PHONEMES && param) {
        line += ": " + phonemes(reinterpret_cast<const void*>(param));
    } else if (event == TTSEVT_ERROR && param) {
        line += ": " + oneLine(reinterpret_cast<const char*>(param), std::string::npos);
    } else if (carriesText(event) && param) {
        std::string text = localeText_(reinterpret_cast<const char*>(param));
        if (event == TTSEVT_WORDTRANSCRIPTION) text = wordAndPhonemes(text);
        line += ": " + oneLine(text, event == TTSEVT_TEXT ? kShownTextBytes : std::string::npos);
    } else if (carriesNumber(event)) {
        line += ": " + std::to_string(param);
    }
    std::fprintf(eventsTo_, "%s\n", line.c_str());
    if (std::fflush(eventsTo_) != 0 && errno == EPIPE) stopForClosedPipe();
}

// The phonemes of a phoneme list by name, and how long they last.
std::string ReadingEvents::phonemes(const void* list) {
    std::string names;
    uint32_t total = 0;
    uint32_t code = 0;
    uint32_t duration = 0;
    int32_t index = 0;
    while (ttsPhoneticUtils(TTS_PHONETIC_NEXT_CODE, list, &code, &duration, &index) == 1) {
        auto known = phonemeNames_.find(code);
        if (known == phonemeNames_.end()) {
            const auto* name =
                reinterpret_cast<const char*>(ttsPhoneticUtils(TTS_PHONETIC_PHONEME_NAME, instance_, code));
            known = phonemeNames_.emplace(code, name && *name ? localeText_(name) : "?").first;
        }
        names += (names.empty() ? "" : " ") + known->second;
        total += duration;
    }
    return names + " (" + std::to_string(total) + " ms)";
}

// "sttsread: 12 sentences, 40 s of audio", rewritten in place as the
// reading goes on, a few times a second at most.
void ReadingEvents::showProgress() {
    const auto now = std::chrono::steady_clock::now();
    if (progressShown_ && now - progressWritten_ < kProgressInterval) return;
    progressWritten_ = now;
    writeProgress();
}

void ReadingEvents::writeProgress() {
    std::fprintf(stderr, "\rsttsread: %u sentences, %llu s of audio", sentences_,
                 static_cast<unsigned long long>(milliseconds_ / 1000));
    std::fflush(stderr);
    progressShown_ = true;
}

}  // namespace sttsread
