// What the reading benchmarks and the voice build share: an instance of a session that reads
// with one voice (at 16000 Hz linear unless told otherwise), and how a
// failure is told.
#pragma once
#include <cstdio>
#include "stts.h"

namespace bench {

constexpr uint32_t kRate = 16000;

// Prints "<program>: <what> failed" with the code and the engine's last error
// of the handle; 1, for the program's status.
inline int fail(const char* program, const char* what, ttsHandleType handle, SNVResult r) {
    std::fprintf(stderr, "%s: %s failed (error 0x%08X): %s", program, what, static_cast<unsigned>(r),
                 handle ? ttsGetError(handle) : "\n");
    return 1;
}

// A session from source with an instance that reads with the voice; what
// was opened is closed when the reader goes.
class VoiceReader {
public:
    VoiceReader(const char* program, const char* voice, uint32_t rate = kRate)
        : program_(program), voiceName_(voice), rate_(rate) {}
    ~VoiceReader() {
        if (voice_) ttsDeleteVoice(voice_);
        if (instance_) ttsDeleteInstance(instance_);
        if (session_) ttsDeleteSession(session_);
    }
    VoiceReader(const VoiceReader&) = delete;
    VoiceReader& operator=(const VoiceReader&) = delete;

    // 0 once the instance reads with the voice, else the status to exit with.
    int open(const char* source) {
        if (SNVResult r = ttsNewSession(&session_, source)) {
            std::fprintf(stderr, "%s: no session from %s (error 0x%08X)\n", program_, source, static_cast<unsigned>(r));
            return 1;
        }
        if (SNVResult r = ttsNewInstance(&instance_, session_, nullptr)) {
            return fail(program_, "opening an instance", session_, r);
        }
        if (SNVResult r = ttsNewVoice(&voice_, instance_, voiceName_, rate_, "l")) {
            return fail(program_, "opening the voice", instance_, r);
        }
        if (SNVResult r = ttsActivateVoice(voice_)) return fail(program_, "activating the voice", instance_, r);
        return 0;
    }
    ttsHandleType instance() const { return instance_; }

private:
    const char* program_;
    const char* voiceName_;
    uint32_t rate_;
    ttsHandleType session_ = nullptr;
    ttsHandleType instance_ = nullptr;
    ttsHandleType voice_ = nullptr;
};

}  // namespace bench
