// The wrapper class of instances.
#include "api/wrappers.h"

// Passes no session, so the handle has no parent to keep open. If creation fails there is no other
// handle to ask, and the text is read with a null handle.
CttsInstance::CttsInstance(const char* source) {
    ttsHandleType made = nullptr;
    SNVResult r = ttsNewInstance(&made, nullptr, source);
    handle_ = SNVAdoptHandle(r, made, ttsDeleteInstance, nullptr, nullptr);
}

// Holds the session's handle as parent, so the CttsSession object may go before the instance. The
// error text comes from the session, since a failed creation may leave no instance.
CttsInstance::CttsInstance(const CttsSession& session, const char* source) {
    ttsHandleType made = nullptr;
    SNVResult r = ttsNewInstance(&made, session.GetHandle(), source);
    handle_ = SNVAdoptHandle(r, made, ttsDeleteInstance, session.handle_, session.GetHandle());
}

// Only the result of the call turns into an exception. A problem reported as an event does not
// throw: a voice tag naming an unknown voice, with implicit loading disabled, raises an error
// event while ttsRead gives TTS_OK.
void CttsInstance::Read(const void* text, ttsInputType inputType, ttsTextCoding coding, ttsReadingMode readingMode,
                        ttsProcessingMode processingMode) {
    SNVThrowOnFailure(ttsRead(GetHandle(), text, inputType, coding, readingMode, processingMode), GetHandle());
}

// The exception is the verdict: a plain return means that the C function gave 0.
void CttsInstance::ValidateXML(const void* text, ttsInputType inputType, ttsTextCoding coding) {
    SNVThrowOnFailure(ttsValidateXML(GetHandle(), text, inputType, coding), GetHandle());
}

// The pointer stored in converted goes straight to the caller; the wrapper keeps no copy and frees
// nothing.
void CttsInstance::SSMLConvert(const void* text, char** converted, ttsInputType inputType, ttsTextCoding coding) {
    SNVThrowOnFailure(ttsSSMLConvert(GetHandle(), text, converted, inputType, coding), GetHandle());
}

// In these forwarding methods the C call runs while the arguments are evaluated, so its error text
// is already on the handle when SNVThrowOnFailure reads it.
void CttsInstance::Stop() { SNVThrowOnFailure(ttsStop(GetHandle()), GetHandle()); }
void CttsInstance::Pause() { SNVThrowOnFailure(ttsPause(GetHandle()), GetHandle()); }
void CttsInstance::Resume() { SNVThrowOnFailure(ttsResume(GetHandle()), GetHandle()); }
void CttsInstance::Skip(ttsSkipKind kind, int32_t count) {
    SNVThrowOnFailure(ttsSkip(GetHandle(), kind, count), GetHandle());
}
void CttsInstance::Done() { SNVThrowOnFailure(static_cast<SNVResult>(ttsDone(GetHandle())), GetHandle()); }
void CttsInstance::Inject(const char* text) { SNVThrowOnFailure(ttsInject(GetHandle(), text), GetHandle()); }

// The user value is passed through untouched, so whatever it points to remains the caller's to
// keep alive.
void CttsInstance::SetAudio(const char* destination, const char* parameters, const char* coding, intptr_t user) {
    SNVThrowOnFailure(ttsSetAudio(GetHandle(), destination, parameters, coding, user), GetHandle());
}

void CttsInstance::AudioFreeSpace(unsigned char* ready) {
    SNVThrowOnFailure(ttsAudioFreeSpace(GetHandle(), ready), GetHandle());
}

void CttsInstance::SetOutput(const char* module, void* (*trace)(const char*, FILE*), const char* streamName) {
    SNVThrowOnFailure(ttsSetOutput(GetHandle(), module, trace, streamName), GetHandle());
}

void CttsInstance::SetModularStructure(const char* firstModule, const char* lastModule, const char* inputFile) {
    SNVThrowOnFailure(ttsSetModularStructure(GetHandle(), firstModule, lastModule, inputFile), GetHandle());
}

void CttsInstance::SetForeignLanguage(const char* language) {
    SNVThrowOnFailure(ttsSetForeignLanguage(GetHandle(), language), GetHandle());
}

// A null pointer may be given for the sample rate and the coding when they are not wanted.
// voiceName should have room for SNV_VOICE_NAME_SIZE characters.
void CttsInstance::GetActiveVoice(char* voiceName, uint32_t* sampleRate, char* coding) {
    SNVThrowOnFailure(ttsGetActiveVoice(GetHandle(), voiceName, sampleRate, coding), GetHandle());
}

// The cast only fits the C function's return type to SNVThrowOnFailure; any value other than 0
// throws.
void CttsInstance::GetLanguage(char* language, char* subLanguage) {
    SNVThrowOnFailure(static_cast<SNVResult>(ttsGetLanguage(GetHandle(), language, subLanguage)), GetHandle());
}

void CttsInstance::SetDefaultAttributes() { SNVThrowOnFailure(ttsSetDefaultAttributes(GetHandle()), GetHandle()); }
// Acts on the instance alone. With an open voice at speed 50, setting 30 here leaves the voice's
// own record at 50; setting it through the voice's handle changes both.
void CttsInstance::SetSpeed(int32_t value) { SNVThrowOnFailure(ttsSetSpeed(GetHandle(), value), GetHandle()); }
void CttsInstance::SetPitch(int32_t value) { SNVThrowOnFailure(ttsSetPitch(GetHandle(), value), GetHandle()); }
void CttsInstance::SetVolume(int32_t value) { SNVThrowOnFailure(ttsSetVolume(GetHandle(), value), GetHandle()); }
void CttsInstance::GetSpeed(int32_t* value) { SNVThrowOnFailure(ttsGetSpeed(GetHandle(), value), GetHandle()); }
void CttsInstance::GetPitch(int32_t* value) { SNVThrowOnFailure(ttsGetPitch(GetHandle(), value), GetHandle()); }
void CttsInstance::GetVolume(int32_t* value) { SNVThrowOnFailure(ttsGetVolume(GetHandle(), value), GetHandle()); }

// All range methods take the values in the order minimum, standard, maximum, and the matching
// getters write them in the same order.
void CttsInstance::SetSpeedRange(int32_t minimum, int32_t standard, int32_t maximum) {
    SNVThrowOnFailure(ttsSetSpeedRange(GetHandle(), minimum, standard, maximum), GetHandle());
}

// A scale that is out of order, such as 9, 5, 1, is refused with TTS_E_INVALID_ARGUMENT and so
// throws; the scale in force stays.
void CttsInstance::SetPitchRange(int32_t minimum, int32_t standard, int32_t maximum) {
    SNVThrowOnFailure(ttsSetPitchRange(GetHandle(), minimum, standard, maximum), GetHandle());
}

// Three zeros are not an empty scale: given through a voice handle, they leave the volume at 0,
// 100, 200.
void CttsInstance::SetVolumeRange(int32_t minimum, int32_t standard, int32_t maximum) {
    SNVThrowOnFailure(ttsSetVolumeRange(GetHandle(), minimum, standard, maximum), GetHandle());
}

void CttsInstance::GetSpeedRange(int32_t* minimum, int32_t* standard, int32_t* maximum) {
    SNVThrowOnFailure(ttsGetSpeedRange(GetHandle(), minimum, standard, maximum), GetHandle());
}

void CttsInstance::GetPitchRange(int32_t* minimum, int32_t* standard, int32_t* maximum) {
    SNVThrowOnFailure(ttsGetPitchRange(GetHandle(), minimum, standard, maximum), GetHandle());
}

void CttsInstance::GetVolumeRange(int32_t* minimum, int32_t* standard, int32_t* maximum) {
    SNVThrowOnFailure(ttsGetVolumeRange(GetHandle(), minimum, standard, maximum), GetHandle());
}

void CttsInstance::SetParam(const char* keyword, const char* value) {
    SNVThrowOnFailure(ttsSetInstanceParam(GetHandle(), keyword, value), GetHandle());
}

// The size of value is not passed on, so the caller has to provide enough room for the parameter
// asked for.
void CttsInstance::GetParam(const char* keyword, char* value) {
    SNVThrowOnFailure(ttsGetInstanceParam(GetHandle(), keyword, value), GetHandle());
}

void CttsInstance::SaveStatus() { SNVThrowOnFailure(ttsSaveStatus(GetHandle()), GetHandle()); }
void CttsInstance::RecallStatus() { SNVThrowOnFailure(ttsRecallStatus(GetHandle()), GetHandle()); }

// What target means depends on kind: with TTS_CALLBACK_FUNCTION it is the address of a function.
// That function gets user back as its last argument, so an object whose address is passed there
// must live as long as events can arrive.
void CttsInstance::RegisterCallback(void* target, intptr_t user, ttsCallbackKind kind) {
    SNVThrowOnFailure(ttsRegisterCallback(GetHandle(), target, user, kind), GetHandle());
}

void CttsInstance::EnableEvent(int32_t event, int32_t on) {
    SNVThrowOnFailure(ttsEnableEvent(GetHandle(), event, on), GetHandle());
}

void CttsInstance::GetPromptID(uint32_t* sequence, int32_t played) {
    SNVThrowOnFailure(ttsGetPromptID(GetHandle(), sequence, played), GetHandle());
}

// As with SSMLConvert, the pointer goes straight to the caller and is not freed here.
void CttsInstance::GetExamples(char** text) { SNVThrowOnFailure(ttsGetExamples(GetHandle(), text), GetHandle()); }

// The outputs stand before the coding and the reading mode here, while LanguageGuess has its
// output last.
void CttsInstance::PhoneticTranscription(const void* text, char* out, uint32_t* duration, ttsTextCoding coding,
                                         ttsReadingMode readingMode) {
    SNVThrowOnFailure(ttsPhoneticTranscription(GetHandle(), text, out, duration, coding, readingMode), GetHandle());
}

// Returns nothing: a transcription that the C function does not accept shows only as a CttsError.
void CttsInstance::CheckPhoneticTranscription(const char* text) {
    SNVThrowOnFailure(ttsCheckPhoneticTranscription(GetHandle(), text), GetHandle());
}

void CttsInstance::LanguageGuess(const void* text, ttsInputType inputType, ttsTextCoding coding,
                                 ttsReadingMode readingMode, char* languages) {
    SNVThrowOnFailure(ttsLanguageGuess(GetHandle(), text, inputType, coding, readingMode, languages), GetHandle());
}
