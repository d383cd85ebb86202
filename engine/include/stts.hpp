// stts.hpp - C++ classes over the C interface of stts.h. Each method calls the
// C function of the same name on the object's handle and throws CttsError
// (the handle's error text and the result) when that result is not 0, unless
// it says it returns the result.
//
// Copies of an object share its handle; the handle is deleted when the last
// copy goes. An instance keeps its session, a voice its instance and a
// lexicon its voice, so that no handle is deleted under another that needs
// it. Destructors never throw: a deletion that fails leaves its text for
// ttsGetError of the handle (of the global session for an instance).
#pragma once
#include <memory>
#include "stts.h"

class STTS_API CttsError {
public:
    // Keeps at most 511 characters of the text.
    CttsError(const char* text, uint32_t code);
    const char* GetText() const { return text_; }
    uint32_t GetCode() const { return code_; }

private:
    char text_[TTS_TEXT_SIZE];
    uint32_t code_;
};

// A handle shared by the copies of an object.
using CttsSharedHandle = std::shared_ptr<ttsHandleRecord>;

// What sessions and instances share.
class STTS_API CttsHandle {
public:
    ttsHandleType GetHandle() const { return handle_.get(); }
    // ttsQuery's number of answers.
    int32_t Query(const char* key, const char* condition, char* out, uint32_t outSize, int32_t rescan) const;

protected:
    CttsHandle() = default;
    CttsSharedHandle handle_;

    friend class CttsInstance;
    friend class CttsVoice;
};

class STTS_API CttsSession : public CttsHandle {
public:
    explicit CttsSession(const char* source = nullptr);

    int32_t TestVoice(const char* speaker, uint32_t sampleRate, const char* coding) const;
    int32_t SpeakerLanguage(const char* speaker, char* language, char* subLanguage) const;
    void GetDescription(const char* name, char* description) const;
    void GetParam(const char* keyword, char* value) const;
};

class STTS_API CttsInstance : public CttsHandle {
public:
    // An instance of the global session.
    explicit CttsInstance(const char* source = nullptr);
    CttsInstance(const CttsSession& session, const char* source);

    void Read(const void* text, ttsInputType inputType, ttsTextCoding coding, ttsReadingMode readingMode,
              ttsProcessingMode processingMode);
    void ValidateXML(const void* text, ttsInputType inputType, ttsTextCoding coding);
    void SSMLConvert(const void* text, char** converted, ttsInputType inputType, ttsTextCoding coding);
    void Stop();
    void Pause();
    void Resume();
    void Skip(ttsSkipKind kind, int32_t count);
    // Throws (code 1) once the instance has finished; returns while it reads.
    void Done();
    void Inject(const char* text);
    void SetAudio(const char* destination, const char* parameters, const char* coding, intptr_t user);
    void AudioFreeSpace(unsigned char* ready);
    void SetOutput(const char* module, void* (*trace)(const char* text, FILE* stream), const char* streamName);
    void SetModularStructure(const char* firstModule, const char* lastModule, const char* inputFile);
    void SetForeignLanguage(const char* language);
    void GetActiveVoice(char* voiceName, uint32_t* sampleRate, char* coding);
    // Throws with the language identifier as code whenever it is known.
    void GetLanguage(char* language, char* subLanguage);
    void SetDefaultAttributes();
    void SetSpeed(int32_t value);
    void SetPitch(int32_t value);
    void SetVolume(int32_t value);
    void GetSpeed(int32_t* value);
    void GetPitch(int32_t* value);
    void GetVolume(int32_t* value);
    void SetSpeedRange(int32_t minimum, int32_t standard, int32_t maximum);
    void SetPitchRange(int32_t minimum, int32_t standard, int32_t maximum);
    void SetVolumeRange(int32_t minimum, int32_t standard, int32_t maximum);
    void GetSpeedRange(int32_t* minimum, int32_t* standard, int32_t* maximum);
    void GetPitchRange(int32_t* minimum, int32_t* standard, int32_t* maximum);
    void GetVolumeRange(int32_t* minimum, int32_t* standard, int32_t* maximum);
    void SetParam(const char* keyword, const char* value);
    void GetParam(const char* keyword, char* value);
    void SaveStatus();
    void RecallStatus();
    void RegisterCallback(void* target, intptr_t user, ttsCallbackKind kind);
    void EnableEvent(int32_t event, int32_t on);
    void GetPromptID(uint32_t* sequence, int32_t played);
    void GetExamples(char** text);
    void PhoneticTranscription(const void* text, char* out, uint32_t* duration, ttsTextCoding coding,
                               ttsReadingMode readingMode);
    void CheckPhoneticTranscription(const char* text);
    void LanguageGuess(const void* text, ttsInputType inputType, ttsTextCoding coding, ttsReadingMode readingMode,
                       char* languages);
};

class STTS_API CttsVoice {
public:
    // A voice in an instance of its own, on a session of its own.
    CttsVoice(const char* source, const char* speaker, uint32_t sampleRate, const char* coding);
    CttsVoice(CttsInstance* instance, const char* speaker, uint32_t sampleRate, const char* coding);

    ttsHandleType GetHandle() const { return handle_.get(); }
    CttsInstance* GetInstance() { return &instance_; }
    void Activate();
    void Read(const void* text, ttsInputType inputType, ttsTextCoding coding, ttsReadingMode readingMode,
              ttsProcessingMode processingMode);

private:
    void Open(const char* speaker, uint32_t sampleRate, const char* coding);

    CttsInstance instance_;
    CttsSharedHandle handle_;

    friend class CttsLexicon;
};

class STTS_API CttsLexicon {
public:
    CttsLexicon(CttsVoice* voice, const char* fileName);

    ttsHandleType GetHandle() const { return handle_.get(); }
    void GetEntry(const char* word, char* transcription);
    void Save(const char* fileName);
    void AddEntry(const char* word, const char* transcription);
    void RemoveEntry(const char* word);

private:
    CttsSharedHandle handle_;
};
