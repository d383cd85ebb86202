// The mixer's record: making and destroying it, its formats, its tracks and
// what it tells about them.
#include <cstring>
#include <new>
#include "mixer_internal.h"
#include "snv/portable.h"

using snv::mixer::Format;

namespace {

// The console's commands, in registration order: a tag is matched to the
// first command whose name begins it, so longer names come before the
// names they begin with.
struct ConsoleCommand {
    const char* name;
    // The verbs fix how runCommand reads an argument: "%s" through textArgument, "%d" through
    // numberArgument as an int32_t. A verb changed here has to change there too.
    const char* pattern;
    uint16_t id;
    uint32_t mode;
};
// The text "mix2play=a.wav" also begins with "mix", so "mix2play" has to stand above "mix", and
// likewise "stopall" above "stop", "pauseall" above "pause" and "resumeall" above "resume".
constexpr ConsoleCommand kConsoleCommands[] = {
    {"showtrack", "=%s", MIX_CMD_SHOWTRACK, SNV_PARSER_TOLERANT},
    {"play", "=%s", MIX_CMD_PLAY, SNV_PARSER_REQUIRED},
    {"mix2play", "=%s", MIX_CMD_MIX2PLAY, SNV_PARSER_TOLERANT},
    {"mix", "=%s,%s,%d,%d,%d,%d", MIX_CMD_MIX, SNV_PARSER_TOLERANT},
    {"stopall", "", MIX_CMD_STOPALL, SNV_PARSER_REQUIRED},
    {"stop", "=%s", MIX_CMD_STOP, SNV_PARSER_TOLERANT},
    {"volume", "=%d", MIX_CMD_VOLUME, SNV_PARSER_REQUIRED},
    {"fadein", "=%d,%s", MIX_CMD_FADEIN, SNV_PARSER_TOLERANT},
    {"fadeout", "=%d,%s", MIX_CMD_FADEOUT, SNV_PARSER_TOLERANT},
    {"close", "", MIX_CMD_CLOSE, SNV_PARSER_REQUIRED},
    {"track", "=%s", MIX_CMD_TRACK, SNV_PARSER_REQUIRED},
    {"path", "=%s", MIX_CMD_PATH, SNV_PARSER_REQUIRED},
    {"pauseall", "=%s", MIX_CMD_PAUSEALL, SNV_PARSER_TOLERANT},
    {"pause", "=%s", MIX_CMD_PAUSE, SNV_PARSER_TOLERANT},
    {"resumeall", "=%s", MIX_CMD_RESUMEALL, SNV_PARSER_TOLERANT},
    {"resume", "=%s", MIX_CMD_RESUME, SNV_PARSER_TOLERANT},
    {"readmode", "=%s", MIX_CMD_READMODE, SNV_PARSER_REQUIRED},
    {"recstart", "=%s,%s,%d,%d,%d,%d", MIX_CMD_RECSTART, SNV_PARSER_REQUIRED},
    {"recstop", "", MIX_CMD_RECSTOP, SNV_PARSER_REQUIRED},
    {"name", "=%s", MIX_CMD_NAME, SNV_PARSER_REQUIRED},
};

// A failure part way leaves the parser in m.parser with some commands registered; SNVMixerInit
// then destroys the whole mixer, parser included.
SNVResult makeParser(SNVMixer& m) {
    if (SNVResult r = SNVIniGenParser(&m.parser, MIX_CONSOLE_COMMANDS, nullptr, 0, m.log)) return r;
    for (const ConsoleCommand& c : kConsoleCommands)
        if (SNVResult r = SNVRegGenParser(m.parser, c.name, c.pattern, c.id, c.mode)) return r;
    return SNV_OK;
}

// The whole string is compared, so "linear" or an empty coding is refused, although the mixer
// afterwards keeps just the first letter.
bool knownCoding(const char* coding) {
    return coding && (std::strcmp(coding, "l") == 0 || std::strcmp(coding, "a") == 0 || std::strcmp(coding, "u") == 0);
}

// A format the mixer can work in: 8-bit or 16-bit linear samples (16-bit
// under A-law and mu-law), some channels, a rate.
SNVResult checkFormat(SNVLogContext* log, const char* who, uint32_t rate, uint16_t channels, uint16_t width,
                      const char* coding) {
    // A null coding counts as linear. The width is in bytes: with "a", width 2 can pass and width
    // 1 is refused, because each coded byte is decoded to a two-byte sample.
    const bool coded = coding && coding[0] != 'l';
    if (rate && channels && snv::mixer::widthMixable(width) && (!coded || width == 2)) return SNV_OK;
    SNVReport(SNV_LOG_RESERVED, log, "%s: format not supported (%u Hz, %u channels, %u bytes per sample, coding %s).\n",
              who, rate, static_cast<unsigned>(channels), static_cast<unsigned>(width), coding ? coding : "l");
    return SNV_ERR_ARGUMENT;
}

// Blocks put and not yet taken go with the voice. Both pointers are cleared, so a second call, as
// from SNVMixerDestroy after a failed SNVMixerSetVoice, finds nothing left to free. voiceSet is
// left to the caller.
void freeVoice(SNVMixer& m) {
    delete m.voice;
    m.voice = nullptr;
    MixResamplerFree(m.voiceConverter);
    m.voiceConverter = nullptr;
}

// The voice's converter, when its rate is not the output's.
SNVResult makeVoiceConverter(SNVMixer& m) {
    MixResamplerFree(m.voiceConverter);
    m.voiceConverter = nullptr;
    // Equal rates need no converter, and mixBlock reads the null pointer as just that.
    if (m.voiceRate == m.rate) return SNV_OK;
    // The factor is output rate over voice rate: a voice at 8000 Hz under an output at 16000 Hz
    // gives 2.0. For a ratio that cannot be converted the pointer stays null, which the return
    // below turns into an error.
    if (snv::mixer::ratioConvertible(m.rate, m.voiceRate))
        m.voiceConverter = MixResamplerInit(static_cast<double>(m.rate) / m.voiceRate, m.channels, m.log);
    return m.voiceConverter ? SNV_OK : SNV_ERR_ARGUMENT;
}

// Opens the source and adds its track at the front.
SNVResult addTrack(SNVMixer* m, const char* name, uint32_t startOffset, uint32_t repeat, uint8_t play, uint32_t delay,
                   uint32_t rate, uint16_t channels, uint16_t width) {
    if (!m || !name) return SNV_ERR_ARGUMENT;
    char path[SNV_PATH_SIZE];
    // An address is used as it stands; any other name is put behind sourcePath, which the
    // console's "path" command sets. A null result leaves r at the argument error it started with.
    const char* file = SNVIsUrl(name) ? name : SNVMakePath(path, m->sourcePath, name);
    MixAudioSource* source = nullptr;
    SNVResult r = SNV_ERR_ARGUMENT;
    if (!file) SNVReport(SNV_LOG_ERROR, m->log, "SNVMixerSetAudioSource: %s%s: path too long.\n", m->sourcePath, name);
    else
        r = MixOpenData(&source, m->readMode, 1, repeat, m->log, file, 0, channels, rate, width, startOffset,
                        m->settings);
    // A source the text names and that cannot be played is an error the
    // caller sees, as a file that cannot be opened is.
    if (r == SNV_OK &&
        (!snv::mixer::widthMixable(source->bytesPerSample) || !snv::mixer::ratioConvertible(m->rate, source->rate))) {
        SNVReport(SNV_LOG_ERROR, m->log,
                  "SNVMixerSetAudioSource: %s cannot be played: %u Hz, %u bytes per sample (the mixer plays 1 or 2 "
                  "bytes per sample at 1/64 to 64 times its %u Hz).\n",
                  name, source->rate, static_cast<unsigned>(source->bytesPerSample), m->rate);
        // No track owns the source yet, so it has to be closed here.
        MixCloseData(source);
        r = SNV_ERR_ARGUMENT;
    }
    if (r != SNV_OK) {
        SNVReport(SNV_LOG_RESERVED, m->log, "SNVMixerSetAudioSourceFromWavFile: Audio Resource Initializatio error.\n");
        return r;
    }
    // Three ways to start. Without play the track is neither paused nor exclusive and sounds in
    // the next mixed block. With play and no delay it is exclusive at once. With play and delay 3
    // it begins paused with countdown 3; SNVMixerGetEvent lowers that by one for each block taken,
    // and the third one unpauses the track and makes it exclusive. The delay therefore counts
    // blocks, not time.
    return snv::mixer::insertTrack(*m, source, name, play && delay ? 1 : 0, play && !delay ? 1 : 0, play ? delay : 0);
}

}  // namespace

// Frees the track but does not touch m.tracks, so the caller has to drop the pointer from the
// list. The result is that of closing the source; the track is gone whatever it says.
SNVResult snv::mixer::freeTrack(MixTrack* track) {
    if (!track) return SNV_OK;
    // A slot without a process function is empty.
    for (MixEffect& e : track->effects)
        if (e.process && e.free) e.free(e.state);
    MixResamplerFree(track->converter);
    SNVResult r = track->source ? MixCloseData(track->source) : SNV_OK;
    SNVFree(track);
    return r;
}

// Takes over the source in every case: on failure it is closed here or by freeTrack, and the
// caller must not close it again.
SNVResult snv::mixer::insertTrack(SNVMixer& m, MixAudioSource* source, const char* name, uint8_t paused,
                                  uint8_t exclusive, uint32_t countdown) {
    auto* track = static_cast<MixTrack*>(SNVMalloc(sizeof(MixTrack)));
    auto** tracks = static_cast<MixTrack**>(SNVRealloc(m.tracks, (m.trackCount + 1) * sizeof(MixTrack*)));
    // The grown array is kept even if the track's own allocation failed, since the old pointer may
    // no longer be valid. trackCount is unchanged, so the spare slot does no harm.
    if (tracks) m.tracks = tracks;
    if (!track || !tracks) {
        SNVFree(track);
        MixCloseData(source);
        SNVReport(SNV_LOG_ERROR, m.log, "SNVMixerSetAudioSourceFromWavFile: Out of memory.\n");
        return SNV_ERR_NO_MEMORY;
    }
    // Zeroing empties the effect slots and the converter, which freeTrack relies on if a later
    // step fails.
    std::memset(track, 0, sizeof *track);
    track->source = source;
    track->volume = 100;
    track->rate = source->rate;
    track->channels = source->channels;
    track->bytesPerSample = source->bytesPerSample;
    // Ids start at 1, because a currentTrack of 0 means that there is none.
    track->id = ++m.lastTrack;
    track->paused = paused;
    track->exclusive = exclusive;
    track->countdown = countdown;
    // Copies at most one byte less than the field holds; the zeroed last byte ends a name that is
    // cut.
    std::strncpy(track->name, name, sizeof track->name - 1);
    // Done before the track enters the list, so a failure can free it without repairing m.tracks.
    if (SNVResult r = remakeConverter(m, *track)) {
        freeTrack(track);
        return r;
    }
    // The newest track sits at index 0: findTrack searches from the front and so meets the newest
    // of equal names first, while playingTracks walks from the end to mix the oldest first.
    std::memmove(m.tracks + 1, m.tracks, m.trackCount * sizeof(MixTrack*));
    m.tracks[0] = track;
    ++m.trackCount;
    m.currentTrack = track->id;
    return SNV_OK;
}

// To be called again whenever the output's rate or channels change, as both go into the converter.
// The frame counters restart with it, even when the rates are equal and no converter is made. A
// track at 8000 Hz under an output at 16000 Hz gets the factor 2.0.
SNVResult snv::mixer::remakeConverter(const SNVMixer& m, MixTrack& track) {
    MixResamplerFree(track.converter);
    track.converter = nullptr;
    track.framesMade = track.framesFed = 0;
    if (track.rate == m.rate) return SNV_OK;
    track.converter = MixResamplerInit(static_cast<double>(m.rate) / track.rate, m.channels, m.log);
    return track.converter ? SNV_OK : SNV_ERR_NO_MEMORY;
}

// Makes a mixer without a voice: SNVMixerPutEvent refuses blocks until SNVMixerSetVoice has
// succeeded. On failure the caller's pointer, if given, is left null.
extern "C" SNV_API SNVResult SNVMixerInit(SNVMixer** mixer, uint32_t rate, uint16_t channels, uint16_t bytesPerSample,
                                          const char* coding, SNVLogContext* log, SNVUrlSettings* settings) {
    if (!mixer) {
        SNVReport(SNV_LOG_RESERVED, log, "SNVMixerInit: Null pointer error.\n");
        return SNV_ERR_ARGUMENT;
    }
    *mixer = nullptr;
    if (!knownCoding(coding)) {
        SNVReport(SNV_LOG_RESERVED, log, "SNVMixerInit: coding %s unknown (l, a or u).\n", coding ? coding : "NULL");
        return SNV_ERR_ARGUMENT;
    }
    if (SNVResult r = checkFormat(log, "SNVMixerInit", rate, channels, bytesPerSample, coding)) return r;
    auto* m = static_cast<SNVMixer*>(SNVMalloc(sizeof(SNVMixer)));
    MixWork* work = new (std::nothrow) MixWork;
    if (!m || !work) {
        SNVFree(m);
        delete work;
        SNVReport(SNV_LOG_ERROR, log, "SNVMixerInit: Out of memory.\n");
        return SNV_ERR_NO_MEMORY;
    }
    // Has to come before the first field is set. The zeroed fields also let SNVMixerDestroy work
    // on a mixer whose parser could not be made.
    std::memset(m, 0, sizeof *m);
    m->work = work;
    m->rate = rate;
    m->channels = channels;
    m->bytesPerSample = bytesPerSample;
    // Reading from disk, until the console's "readmode" chooses otherwise for sources opened
    // later.
    m->readMode = 'd';
    m->coding[0] = coding[0];
    // Settings and log are kept as pointers and used by later calls, so both must outlive the
    // mixer.
    m->settings = settings;
    m->log = log;
    if (SNVResult r = makeParser(*m)) {
        SNVReport(SNV_LOG_RESERVED, log, "SNVMixerInit: Parser Initializatio error.\n");
        SNVMixerDestroy(m);
        return r;
    }
    *mixer = m;
    return SNV_OK;
}

// A refused format leaves the earlier voice as it was. Once the check has passed the old voice and
// its waiting blocks are gone, and a failure after that leaves the mixer with no voice.
extern "C" SNV_API SNVResult SNVMixerSetVoice(SNVMixer* m, uint32_t rate, uint16_t channels, uint16_t bytesPerSample) {
    if (!m) return SNV_ERR_ARGUMENT;
    if (SNVResult r = checkFormat(m->log, "SNVMixerSetVoice", rate, channels, bytesPerSample, m->coding)) return r;
    freeVoice(*m);
    m->voiceSet = 0;
    // Set before makeVoiceConverter runs, which reads voiceRate.
    m->voiceRate = rate;
    m->voiceChannels = channels;
    m->voiceBytesPerSample = bytesPerSample;
    m->voice = new (std::nothrow) MixBuffering;
    if (!m->voice || makeVoiceConverter(*m) != SNV_OK) {
        freeVoice(*m);
        SNVReport(SNV_LOG_RESERVED, m->log, "SNVMixerSetVoice: Voice Initializatio error.\n");
        return SNV_ERR_NO_MEMORY;
    }
    m->voiceSet = 1;
    return SNV_OK;
}

extern "C" SNV_API SNVResult SNVMixerSetFormat(SNVMixer* m, uint32_t rate, uint16_t channels, uint16_t bytesPerSample,
                                               const char* coding) {
    if (!m) return SNV_ERR_ARGUMENT;
    if (!knownCoding(coding)) {
        SNVReport(SNV_LOG_RESERVED, m->log, "SNVMixerSetFormat: coding %s unknown (l, a or u).\n",
                  coding ? coding : "NULL");
        return SNV_ERR_ARGUMENT;
    }
    if (SNVResult r = checkFormat(m->log, "SNVMixerSetFormat", rate, channels, bytesPerSample, coding)) return r;
    // Every track is checked before anything changes, so one that cannot follow the new rate
    // leaves the mixer in its old format.
    for (uint32_t i = 0; i < m->trackCount; ++i)
        if (!snv::mixer::ratioConvertible(rate, m->tracks[i]->rate)) {
            SNVReport(SNV_LOG_RESERVED, m->log, "SNVMixerSetFormat: track %s at %u Hz cannot play at %u Hz.\n",
                      m->tracks[i]->name, m->tracks[i]->rate, rate);
            return SNV_ERR_ARGUMENT;
        }
    m->rate = rate;
    m->channels = channels;
    m->bytesPerSample = bytesPerSample;
    m->coding[0] = coding[0];
    // The voice follows the output format, so their rates are equal and no converter is needed. A
    // voice in another format has to be set again afterwards.
    if (m->voiceSet) {
        m->voiceRate = rate;
        m->voiceChannels = channels;
        m->voiceBytesPerSample = bytesPerSample;
        MixResamplerFree(m->voiceConverter);
        m->voiceConverter = nullptr;
    }
    // Comes after the new rate and channels are stored, because remakeConverter reads them from
    // the mixer.
    for (uint32_t i = 0; i < m->trackCount; ++i)
        if (SNVResult r = snv::mixer::remakeConverter(*m, *m->tracks[i])) return r;
    return SNV_OK;
}

// The zeros stand for a format the caller does not give; the track takes its rate, channels and
// width from the opened source.
extern "C" SNV_API SNVResult SNVMixerSetAudioSourceFromWavFile(SNVMixer* mixer, const char* name, uint32_t startOffset,
                                                               uint32_t repeat, uint8_t play, uint32_t delay) {
    return addTrack(mixer, name, startOffset, repeat, play, delay, 0, 0, 0);
}

extern "C" SNV_API SNVResult SNVMixerSetAudioSourceFromRawFile(SNVMixer* mixer, const char* name, uint32_t startOffset,
                                                               uint32_t repeat, uint8_t play, uint32_t delay,
                                                               uint32_t rate, uint16_t channels,
                                                               uint16_t bytesPerSample) {
    return addTrack(mixer, name, startOffset, repeat, play, delay, rate, channels, bytesPerSample);
}

// Looks at exclusive tracks alone: background tracks and those still counting down do not count,
// but a paused exclusive track does.
extern "C" SNV_API uint8_t SNVMixerIsPlaying(const SNVMixer* m) {
    if (!m) return 0;
    for (uint32_t i = 0; i < m->trackCount; ++i)
        if (m->tracks[i]->exclusive) return 1;
    return 0;
}

// Turns 0 also when SNVMixerRecorder reaches its time limit, though the samples are kept until
// "recstop" makes a track of them.
extern "C" SNV_API uint8_t SNVMixerIsRecording(const SNVMixer* m) { return m && m->recording ? 1 : 0; }

// Tells whether blocks that were put are still waiting for SNVMixerGetEvent.
extern "C" SNV_API uint8_t SNVMixerVoiceFlag(const SNVMixer* m) {
    return m && m->voice && !m->voice->blocks.empty() ? 1 : 0;
}

// Writes the names newest first, each followed by a semicolon. The buffer in *text is reallocated,
// so it must be null or come from the same allocator, and the caller frees it.
extern "C" SNV_API SNVResult SNVMixerTrackSource(const SNVMixer* m, char** text) {
    if (!m || !text) return SNV_ERR_ARGUMENT;
    size_t length = 0;
    // One byte more per name for its semicolon, and one below for the end: "a.wav" and "b.wav"
    // give 12 characters in 13 bytes.
    for (uint32_t i = 0; i < m->trackCount; ++i) length += std::strlen(m->tracks[i]->name) + 1;
    auto* names = static_cast<char*>(SNVRealloc(*text, length + 1));
    if (!names) {
        SNVReport(SNV_LOG_ERROR, m->log, "SNVMixerTrackSource: Out of memory error.\n");
        return SNV_ERR_NO_MEMORY;
    }
    *text = names;
    // strcat needs a string to append to; with no tracks this is the whole result.
    names[0] = 0;
    for (uint32_t i = 0; i < m->trackCount; ++i) {
        std::strcat(names, m->tracks[i]->name);
        std::strcat(names, ";");
    }
    return SNV_OK;
}

// Frees what the mixer owns, but not the log or the settings. Errors from closing sources are
// dropped. The console's parsed tags live in the parser freed here, so none may be read
// afterwards.
extern "C" SNV_API SNVResult SNVMixerDestroy(SNVMixer* m) {
    if (!m) return SNV_OK;
    delete m->work;
    SNVFreeGenParser(m->parser);
    freeVoice(*m);
    for (uint32_t i = 0; i < m->trackCount; ++i) snv::mixer::freeTrack(m->tracks[i]);
    SNVFree(m->tracks);
    SNVFree(m->recorded);
    SNVFree(m);
    return SNV_OK;
}
