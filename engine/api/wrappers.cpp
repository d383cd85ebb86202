// The wrapper classes of sessions, voices and lexicons, and what all wrappers
// share.
#include "api/wrappers.h"
#include <cstring>

// Usually called with the C call as its first argument, so that call has finished and left its
// text on the handle before the text is read. CttsError copies the text.
void SNVThrowOnFailure(SNVResult result, ttsHandleType textOf) {
    if (result != 0) throw CttsError(ttsGetError(textOf), result);
}

CttsSharedHandle SNVAdoptHandle(SNVResult r, ttsHandleType made, SNVResult (*deleter)(ttsHandleType),
                                CttsSharedHandle parent, ttsHandleType textOf) {
    if (r != 0) {
        CttsError error(ttsGetError(textOf), r);
        if (made) deleter(made);
        throw error;
    }
    // Success without a handle gives an empty owner, so the deleter is never called on null.
    if (!made) return {};
    // The parent is let go only after the handle is deleted.
    return CttsSharedHandle(made, [deleter, parent](ttsHandleType h) mutable {
        // The captured parent makes a chain. When the last copy of a voice goes, the voice is
        // deleted first, then its instance if nobody else holds it, then the session in the same
        // way.
        deleter(h);
        parent.reset();
    });
}

// A null text becomes an empty one, and a text too long for the buffer is cut.
CttsError::CttsError(const char* text, uint32_t code) : code_(code) {
    std::strncpy(text_, text ? text : "", sizeof text_ - 1);
    // strncpy writes no terminating zero when the text fills the space it is given.
    text_[sizeof text_ - 1] = 0;
}

int32_t CttsHandle::Query(const char* key, const char* condition, char* out, uint32_t outSize, int32_t rescan) const {
    return ttsQuery(GetHandle(), key, condition, out, outSize, rescan);
}

CttsSession::CttsSession(const char* source) {
    ttsHandleType made = nullptr;
    SNVResult r = ttsNewSession(&made, source);
    // Failure is handled here because there is no handle to read a text from, hence the fixed
    // message. SNVAdoptHandle below is then reached only with a result of 0.
    if (r != 0) {
        if (made) ttsDeleteSession(made);
        throw CttsError("Unable to create session", r);
    }
    handle_ = SNVAdoptHandle(r, made, ttsDeleteSession, nullptr, nullptr);
}

// Gives the C function's answer back as it is and does not throw, unlike GetDescription and
// GetParam.
int32_t CttsSession::TestVoice(const char* speaker, uint32_t sampleRate, const char* coding) const {
    return ttsTestVoice(GetHandle(), speaker, sampleRate, coding);
}

int32_t CttsSession::SpeakerLanguage(const char* speaker, char* language, char* subLanguage) const {
    return ttsSpeakerLanguage(GetHandle(), speaker, language, subLanguage);
}

void CttsSession::GetDescription(const char* name, char* description) const {
    SNVThrowOnFailure(ttsGetDescription(GetHandle(), name, description), GetHandle());
}

void CttsSession::GetParam(const char* keyword, char* value) const {
    SNVThrowOnFailure(ttsGetSessionParam(GetHandle(), keyword, value), GetHandle());
}

namespace {

// The instance a voice is made in: one of the caller's, or one of its own on
// a session of its own. A session whose instance fails is deleted again.
const CttsInstance& existingInstance(CttsInstance* instance) {
    // Runs in the constructor's initialiser list, so a null pointer throws before it is
    // dereferenced and before a voice is asked for.
    if (!instance) {
        throw CttsError("Invalid instance handle. This instance has not been initialized\n", TTS_E_INVALID_HANDLE);
    }
    return *instance;
}

// The local session object goes on return, but the instance's handle holds the session's handle as
// its parent, so the session stays open as long as the instance. The same source serves both.
CttsInstance ownInstance(const char* source) {
    CttsSession session(source);
    return CttsInstance(session, source);
}

}  // namespace

CttsVoice::CttsVoice(const char* source, const char* speaker, uint32_t sampleRate, const char* coding)
    : instance_(ownInstance(source)) {
    Open(speaker, sampleRate, coding);
}

// Keeps its own copy of the wrapper, which shares the handle, so the caller's CttsInstance may go
// before the voice does.
CttsVoice::CttsVoice(CttsInstance* instance, const char* speaker, uint32_t sampleRate, const char* coding)
    : instance_(existingInstance(instance)) {
    Open(speaker, sampleRate, coding);
}

void CttsVoice::Open(const char* speaker, uint32_t sampleRate, const char* coding) {
    ttsHandleType made = nullptr;
    SNVResult r = ttsNewVoice(&made, instance_.GetHandle(), speaker, sampleRate, coding);
    // On failure there may be no voice handle, so the text comes from the instance. On success the
    // instance is the parent and outlives the voice.
    handle_ = SNVAdoptHandle(r, made, ttsDeleteVoice, instance_.handle_, instance_.GetHandle());
}

void CttsVoice::Activate() { SNVThrowOnFailure(ttsActivateVoice(GetHandle()), GetHandle()); }

void CttsVoice::Read(const void* text, ttsInputType inputType, ttsTextCoding coding, ttsReadingMode readingMode,
                     ttsProcessingMode processingMode) {
    SNVThrowOnFailure(ttsRead(GetHandle(), text, inputType, coding, readingMode, processingMode), GetHandle());
}

// The voice's handle becomes the parent, so a lexicon keeps its voice open, and through it the
// instance, even after the CttsVoice object is gone.
CttsLexicon::CttsLexicon(CttsVoice* voice, const char* fileName) {
    if (!voice) throw CttsError("Invalid voice handle. This voice has not been initialized\n", TTS_E_INVALID_HANDLE);
    ttsHandleType made = nullptr;
    SNVResult r = ttsNewLexicon(&made, voice->GetHandle(), fileName);
    handle_ = SNVAdoptHandle(r, made, ttsDeleteLexicon, voice->handle_, voice->GetHandle());
}

void CttsLexicon::GetEntry(const char* word, char* transcription) {
    SNVThrowOnFailure(ttsGetLexiconEntry(GetHandle(), word, transcription), GetHandle());
}

void CttsLexicon::Save(const char* fileName) { SNVThrowOnFailure(ttsSaveLexicon(GetHandle(), fileName), GetHandle()); }

void CttsLexicon::AddEntry(const char* word, const char* transcription) {
    SNVThrowOnFailure(ttsAddLexiconEntry(GetHandle(), word, transcription), GetHandle());
}

void CttsLexicon::RemoveEntry(const char* word) {
    SNVThrowOnFailure(ttsRemoveLexiconEntry(GetHandle(), word), GetHandle());
}
