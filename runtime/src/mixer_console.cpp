// The mixer's console: a command line "(command;command...)" that a text
// carries, parsed with the mixer's own parser and carried out command by
// command on the mixer, which the first line makes.
#include <cstdlib>
#include <cstring>
#include <string>
#include "mixer_internal.h"
#include "snv/portable.h"

using snv::mixer::Fade;

namespace {

// What one line works on: the caller's mixer and output sample area, which
// "close" destroys, and the play delay of its WAVE files.
struct Console {
    SNVMixer** mixer;
    uint8_t** area;
    uint32_t delay;
};

using TrackName = char[MIX_TRACK_NAME_SIZE];

const char* textArgument(const SNVParsedTag& tag, uint16_t i) {
    return i < tag.argCount && tag.args[i] ? static_cast<const char*>(tag.args[i]) : nullptr;
}

const int32_t* numberArgument(const SNVParsedTag& tag, uint16_t i) {
    return i < tag.argCount && tag.args[i] ? static_cast<const int32_t*>(tag.args[i]) : nullptr;
}

// Arguments a command uses; a tag that reports more, the last of them empty,
// is warned of.
uint16_t argumentsUsed(uint16_t command) {
    switch (command) {
        case MIX_CMD_STOPALL:
        case MIX_CMD_PAUSEALL:
        case MIX_CMD_RESUMEALL:
        case MIX_CMD_CLOSE: return 0;
        case MIX_CMD_MIX:
        case MIX_CMD_RECSTART: return 4;
        default: return 1;
    }
}

void warnExtraArguments(const SNVMixer& m, const SNVParsedTag& tag) {
    if (tag.argCount > argumentsUsed(tag.command) && !tag.args[tag.argCount - 1])
        SNVReport(SNV_LOG_RESERVED, m.log, "Warning: extra parameters ignored.\n");
}

// A track or file name as the command gives it, every "%20" a blank unless
// it is an address. A name that does not fit a track's name is refused.
bool trackName(const SNVMixer& m, const char* argument, TrackName& name) {
    if (std::strlen(argument) >= sizeof name) {
        SNVReport(SNV_LOG_RESERVED, m.log, "Warning: name too long (more than %d characters) ignored.\n",
                  MIX_TRACK_NAME_SIZE - 1);
        return false;
    }
    std::strcpy(name, argument);
    if (SNVIsUrl(name)) return true;
    char* to = name;
    for (const char* from = name; *from;) {
        if (std::strncmp(from, "%20", 3) == 0) {
            *to++ = ' ';
            from += 3;
        } else {
            *to++ = *from++;
        }
    }
    *to = 0;
    return true;
}

// "loop" without end, "once" or nothing once, N times N (starts again N - 1
// times); 0 and negative counts play once.
uint32_t repeatCount(const char* spec) {
    if (!spec || !spec[0] || std::strcmp(spec, "once") == 0) return 0;
    if (std::strcmp(spec, "loop") == 0) return MIX_REPEAT_LOOP;
    const long times = std::strtol(spec, nullptr, 10);
    return times > 1 ? static_cast<uint32_t>(times - 1) : 0;
}

// The track of that name (the newest first), or without a name the current
// track; null when there is none.
MixTrack* findTrack(const SNVMixer& m, const char* name) {
    for (uint32_t i = 0; i < m.trackCount; ++i) {
        MixTrack* t = m.tracks[i];
        if (name ? std::strcmp(t->name, name) == 0 : (m.currentTrack && t->id == m.currentTrack)) return t;
    }
    return nullptr;
}

// The track named by the tag's first argument, or the current one.
MixTrack* trackOf(const SNVMixer& m, const SNVParsedTag& tag) {
    const char* argument = textArgument(tag, 0);
    if (!argument) return findTrack(m, nullptr);
    TrackName name;
    return trackName(m, argument, name) ? findTrack(m, name) : nullptr;
}

void closeTrack(SNVMixer& m, MixTrack* track) {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m.trackCount; ++i)
        if (m.tracks[i] != track) m.tracks[kept++] = m.tracks[i];
    m.trackCount = kept;
    if (track->id == m.currentTrack) m.currentTrack = 0;
    snv::mixer::freeTrack(track);
}

// A file as a track: a WAVE file by its header's format, any other as raw
// samples in the output format. An exclusive WAVE track starts after the
// play delay, a raw one at once.
void addFile(SNVMixer& m, const char* argument, uint32_t repeat, bool play, uint32_t delay) {
    TrackName name;
    if (!argument || !trackName(m, argument, name)) return;
    if (MixSourceType(name) == MIX_SOURCE_WAVE) {
        SNVMixerSetAudioSourceFromWavFile(&m, name, 0, repeat, play, play ? delay : 0);
    } else {
        SNVMixerSetAudioSourceFromRawFile(&m, name, 0, repeat, play, 0, m.rate, m.channels, m.bytesPerSample);
    }
}

void setPath(SNVMixer& m, const char* argument) {
    if (!argument) {
        m.sourcePath[0] = 0;
        return;
    }
    if (std::strlen(argument) + 1 >= sizeof m.sourcePath) {
        SNVReport(SNV_LOG_RESERVED, m.log, "Warning: path too long (more than %d characters) ignored.\n",
                  MIX_SOURCE_PATH_SIZE - 1);
        return;
    }
    std::strcpy(m.sourcePath, argument);
    std::strcat(m.sourcePath, "/");
}

void setReadMode(SNVMixer& m, const char* argument) {
    if (!argument) {
        SNVReport(SNV_LOG_RESERVED, m.log, "Warning: Invalid command.\n");
        return;
    }
    if (std::strcmp(argument, "disk") == 0) m.readMode = 'd';
    else if (std::strcmp(argument, "mapped") == 0) m.readMode = 'm';
    else if (std::strcmp(argument, "ram") == 0) m.readMode = 'r';
    else SNVReport(SNV_LOG_RESERVED, m.log, "Warning: Invalid parameter (%s).\n", argument);
}

void fadeCurrent(SNVMixer& m, const SNVParsedTag& tag, Fade fade) {
    const int32_t* duration = numberArgument(tag, 0);
    if (MixTrack* t = findTrack(m, nullptr); t && duration) snv::mixer::addFade(m, *t, fade, *duration);
}

void clearRecording(SNVMixer& m) {
    SNVFree(m.recorded);
    m.recorded = nullptr;
    m.recordedBytes = 0;
    m.recordedMs = 0;
    m.recordName[0] = 0;
    m.recordRepeat = 0;
    m.recording = 0;
}

// A recording of the output in the voice's format, to become a track.
void startRecording(SNVMixer& m, const SNVParsedTag& tag) {
    const char* argument = textArgument(tag, 0);
    TrackName name;
    if (!argument) {
        SNVReport(SNV_LOG_RESERVED, m.log, "Warning: You must specify a track name in \"recstart\". Tag ignored.\n");
        return;
    }
    if (!trackName(m, argument, name)) return;
    clearRecording(m);
    std::strcpy(m.recordName, name);
    m.recordRepeat = repeatCount(textArgument(tag, 1));
    m.recordRate = m.voiceRate;
    m.recordChannels = m.voiceChannels;
    m.recordBytesPerSample = m.voiceBytesPerSample;
    m.recording = 1;
}

// The recording (also one the time limit ended) as a paused track.
void stopRecording(SNVMixer& m) {
    if (!m.recording && !m.recordName[0]) return;
    MixAudioSource* source = nullptr;
    SNVResult r = MixOpenData(&source, m.readMode, 0, m.recordRepeat, m.log, m.recordName, m.recordedBytes,
                              m.recordChannels, m.recordRate, m.recordBytesPerSample, 0, m.recorded);
    if (r == SNV_OK) {
        m.recorded = nullptr;  // the source's now
        snv::mixer::insertTrack(m, source, m.recordName, 1, 0, 0);
    } else {
        SNVReport(SNV_LOG_RESERVED, m.log, "SNVMixerSetAudioSourceFromWavFile: Audio Resource Initializatio error.\n");
    }
    clearRecording(m);
}

void forEveryTrack(SNVMixer& m, uint8_t paused) {
    for (uint32_t i = 0; i < m.trackCount; ++i) m.tracks[i]->paused = paused;
}

// Carries out one command. False when the mixer is gone and the line ends.
bool runCommand(Console& c, const SNVParsedTag& tag) {
    SNVMixer& m = **c.mixer;
    warnExtraArguments(m, tag);
    MixTrack* track = nullptr;
    switch (tag.command) {
        case MIX_CMD_SHOWTRACK: break;
        case MIX_CMD_PLAY: addFile(m, textArgument(tag, 0), 0, true, c.delay); break;
        case MIX_CMD_MIX: addFile(m, textArgument(tag, 0), repeatCount(textArgument(tag, 1)), false, 0); break;
        case MIX_CMD_STOP:
            if ((track = trackOf(m, tag))) closeTrack(m, track);
            break;
        case MIX_CMD_STOPALL:
            while (m.trackCount) closeTrack(m, m.tracks[0]);
            m.currentTrack = 0;
            break;
        case MIX_CMD_VOLUME:
            if ((track = findTrack(m, nullptr)) && numberArgument(tag, 0)) track->volume = *numberArgument(tag, 0);
            break;
        case MIX_CMD_FADEIN: fadeCurrent(m, tag, Fade::in); break;
        case MIX_CMD_FADEOUT: fadeCurrent(m, tag, Fade::out); break;
        case MIX_CMD_CLOSE:
            // The parsed line lives in the mixer's parser: nothing after
            // "close" can be read any more.
            SNVMixerDestroy(*c.mixer);
            *c.mixer = nullptr;
            SNVFree(*c.area);
            *c.area = nullptr;
            return false;
        case MIX_CMD_TRACK:
            if (textArgument(tag, 0) && (track = trackOf(m, tag))) m.currentTrack = track->id;
            break;
        case MIX_CMD_PATH: setPath(m, textArgument(tag, 0)); break;
        case MIX_CMD_PAUSE:
            if ((track = trackOf(m, tag))) track->paused = 1;
            break;
        case MIX_CMD_PAUSEALL: forEveryTrack(m, 1); break;
        case MIX_CMD_RESUME:
            if ((track = trackOf(m, tag))) track->paused = 0;
            break;
        case MIX_CMD_RESUMEALL: forEveryTrack(m, 0); break;
        case MIX_CMD_READMODE: setReadMode(m, textArgument(tag, 0)); break;
        case MIX_CMD_MIX2PLAY:
            if ((track = trackOf(m, tag))) {
                track->exclusive = 1;
                track->source->repeat = 0;
            }
            break;
        case MIX_CMD_RECSTART: startRecording(m, tag); break;
        case MIX_CMD_RECSTOP: stopRecording(m); break;
        case MIX_CMD_NAME: {
            TrackName name;
            if ((track = findTrack(m, nullptr)) && textArgument(tag, 0) && trackName(m, textArgument(tag, 0), name))
                std::strcpy(track->name, name);
            break;
        }
        default: break;
    }
    return true;
}

// The mixer in the given format with its voice in the same, and the output
// sample area when the caller has none; a failure leaves neither.
SNVResult makeMixer(SNVMixer** mixer, uint8_t** area, uint32_t rate, uint16_t channels, uint16_t bytesPerSample,
                    const char* coding, SNVLogContext* log, SNVUrlSettings* settings, uint32_t areaSize) {
    if (SNVResult r = SNVMixerInit(mixer, rate, channels, bytesPerSample, coding, log, settings)) {
        SNVReport(SNV_LOG_RESERVED, log, "SNVMixerConsole: Mixer setup error.\n");
        return r;
    }
    if (SNVResult r = SNVMixerSetVoice(*mixer, rate, channels, bytesPerSample)) {
        SNVMixerDestroy(*mixer);
        *mixer = nullptr;
        SNVReport(SNV_LOG_RESERVED, log, "SNVMixerConsole: Mixer voice error.\n");
        return r;
    }
    if (*area) return SNV_OK;
    *area = static_cast<uint8_t*>(SNVMalloc(areaSize));
    if (*area) return SNV_OK;
    SNVMixerDestroy(*mixer);
    *mixer = nullptr;
    SNVReport(SNV_LOG_RESERVED, log, "SNVMixerConsole: Out of memory.\n");
    return SNV_ERR_NO_MEMORY;
}

}  // namespace

extern "C" SNV_API SNVResult SNVMixerConsole(SNVMixer** mixer, uint8_t** area, uint32_t rate, uint16_t channels,
                                             uint16_t bytesPerSample, const char* coding, SNVLogContext* log,
                                             const char* line, uint32_t delay, SNVUrlSettings* settings,
                                             uint32_t areaSize) {
    if (!mixer || !area) return SNV_ERR_ARGUMENT;
    if (!line || !line[0]) return SNV_OK;
    if (line[0] != '(') {
        SNVReport(SNV_LOG_ERROR, log, "Syntax error. '(' expected in \"%s\"\n", line);
        return SNV_OK;
    }
    const char* close = std::strchr(line, ')');
    if (!close) {
        SNVReport(SNV_LOG_ERROR, log, "Syntax error! ')' expected in \"%s\"\n", line);
        return SNV_OK;
    }
    if (!*mixer) {
        if (SNVResult r = makeMixer(mixer, area, rate, channels, bytesPerSample, coding, log, settings, areaSize))
            return r;
    }
    const std::string commands(line + 1, close);
    SNVGenParser* parser = (*mixer)->parser;
    if (SNVRunGenParser(parser, commands.c_str()) != SNV_OK || parser->state != SNV_PARSER_GOOD) {
        SNVReport(SNV_LOG_ERROR, log, "Syntax error in \"%s\"\n", commands.c_str());
        return SNV_OK;
    }
    Console console{mixer, area, delay};
    for (uint16_t i = 0; i < parser->resultCount; ++i)
        if (!runCommand(console, *parser->results[i])) break;
    return SNV_OK;
}
