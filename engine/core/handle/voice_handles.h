// Voice handles: a speaker of the session's catalogue at a rate and coding,
// opened in an instance through the session's shared voice of its key and
// kept in the engine record's VoiceHandleList until it is deleted.
//
// Voices change while the synthesis thread may be reading: every function
// here that makes, changes or deletes a voice holds the record's drive lock,
// which the thread holds through every pass, so the thread never meets a
// voice half made or already freed.
#pragma once
#include <cstdint>
#include <string>
#include "core/handle/handles.h"

// Opens a voice in the record and activates it: the speaker's descriptor
// (read into the catalogue when missing, from the subdirectory a speaker
// with a directory names), the shared voice of its key, the voice made
// current, its descriptor added to the instance's. *voice (never null: the
// callers pass their own variable) receives the new
// handle, whose instance the caller sets when it hands it out. A failure
// leaves the record's voices as they were.
SNVResult SNVNewVoice(SNVInstanceRecord* engine, SNVVoiceType** voice, const char* speaker, uint32_t sampleRate,
                      const char* coding);
// Deletes a voice of the record: its lexicons, its shared voice, the handle.
// When it was the voice in force, the first remaining voice of the record is
// activated, or none ("*") when it was the last. Always 0.
SNVResult SNVDeleteVoice(SNVInstanceRecord* engine, SNVVoiceType* voice);
// Deletes every voice of a record that is about to close, activating none.
void SNVDeleteVoices(SNVInstanceRecord* engine);
// Makes the voice current in its record (SNVActivateVoice with its key).
SNVResult SNVActivateVoiceHandle(SNVVoiceType* voice);
// The first voice of the list whose speaker equals the speaker, ignoring
// case; false when none has.
bool SNVFindVoiceHandle(SNVVoiceType** voice, SNVList* voiceHandles, const char* speaker);
// The speaker of a voice: its key up to ESC, without the directory.
std::string SNVVoiceSpeaker(const SNVVoiceType* voice);

// The prosody controls of a voice (bits).
enum SNVVoiceControls : uint32_t {
    SNV_VOICE_SPEED = 1,
    SNV_VOICE_PITCH = 2,
    SNV_VOICE_VOLUME = 4,
    SNV_VOICE_PROSODY = SNV_VOICE_SPEED | SNV_VOICE_PITCH | SNV_VOICE_VOLUME,
};
// Keeps in the voice the controls named as its instance has them now (value
// and scale, as the getters answer), so that the voice holds what was set
// through its handle.
void SNVStoreVoiceProsody(SNVVoiceType* voice, uint32_t controls);

// A speaker with a directory ("voices/Alpha" or "voices\Alpha") split into
// the directory and the name: backslashes are read as '/', and the last '/'
// divides them. No directory: empty.
void SNVSplitSpeakerPath(const char* speaker, std::string* directory, std::string* name);
// False for a path that begins with ".", "/" or "\", or with a letter, ":"
// and a slash or backslash; true otherwise.
bool SNVIsRelativePath(const char* path);

// Gives records of instance handles implicit voice loading (their loadVoice).
void SNVEnableImplicitVoiceLoading(SNVInstanceRecord* engine);
