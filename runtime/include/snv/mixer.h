/* The audio mixer: every audio block of the voice is put into it, mixed with
 * the audio source tracks that play, and taken out again in the output
 * coding. Inside it works on linear samples (16-bit, or 8-bit for an 8-bit
 * linear output); A-law and mu-law are decoded when a block comes in and
 * encoded when it goes out. Tracks at another rate, width or channel count
 * are brought to the output's. A mixer belongs to one thread. Includable
 * from C. */
#ifndef SNV_MIXER_H
#define SNV_MIXER_H

#include "snv/audio_block.h"
#include "snv/log.h"
#include "snv/mixer_source.h"
#include "snv/snvdefs.h"
#include "snv/tag_commands.h"
#include "snv/url.h"

SNV_BEGIN_DECLS

#define MIX_EFFECT_SLOTS     10
#define MIX_TRACK_NAME_SIZE  512
#define MIX_SOURCE_PATH_SIZE 256
/* A recording stops at the block that would take it past this. */
#define MIX_RECORDING_MAX_MS 60000
/* The sample area SNVMixerPutSilence fills. */
#define MIX_SILENCE_BYTES    8000

/* The console's commands: the parser's identifiers. */
#define MIX_CMD_SHOWTRACK    1
#define MIX_CMD_PLAY         2
#define MIX_CMD_MIX          3
#define MIX_CMD_STOP         4
#define MIX_CMD_STOPALL      5
#define MIX_CMD_VOLUME       6
#define MIX_CMD_FADEIN       7
#define MIX_CMD_FADEOUT      8
#define MIX_CMD_CLOSE        9
#define MIX_CMD_TRACK        10
#define MIX_CMD_PATH         11
#define MIX_CMD_PAUSE        12
#define MIX_CMD_PAUSEALL     13
#define MIX_CMD_RESUME       14
#define MIX_CMD_RESUMEALL    15
#define MIX_CMD_READMODE     16
#define MIX_CMD_MIX2PLAY     17
#define MIX_CMD_RECSTART     18
#define MIX_CMD_RECSTOP      19
#define MIX_CMD_NAME         20
/* The console's parser has room for one more command than it registers. */
#define MIX_CONSOLE_COMMANDS 21

/* An effect of a track (a fade): process works on the track's samples of one
 * block in the output format, sets *close to end the track, and returns 1
 * when the effect is finished; free lets go of the state. */
typedef int32_t (*MixEffectProcess)(void* state, uint8_t* samples, uint32_t bytes, uint8_t* close);
typedef void (*MixEffectFree)(void* state);
typedef struct MixEffect {
    MixEffectProcess process; /* NULL: the slot is free */
    MixEffectFree free;
    void* state;
} MixEffect;

typedef struct MixTrack {
    MixAudioSource* source;
    MixResampler* converter; /* NULL when the source has the output rate */
    MixEffect effects[MIX_EFFECT_SLOTS];
    int32_t volume; /* percent; 100 leaves the samples as they are */
    uint32_t rate;
    uint16_t channels;
    uint16_t bytesPerSample;
    uint32_t id;
    uint8_t paused;
    uint8_t exclusive;  /* plays alone, after the exclusive tracks added before it */
    uint32_t countdown; /* output blocks taken before it starts as an exclusive track */
    uint8_t closed;
    char name[MIX_TRACK_NAME_SIZE];
    /* Since the converter was made: output frames made and source frames
     * handed to it, so that each block takes the source frames its place in
     * the stream is due. */
    uint64_t framesMade;
    uint64_t framesFed;
} MixTrack;

/* The queue of the voice's blocks (private). */
typedef struct MixBuffering MixBuffering;
/* The buffers one block is mixed in, sized to the block (private). */
typedef struct MixWork MixWork;

typedef struct SNVMixer {
    SNVGenParser* parser; /* the console's commands */
    MixBuffering* voice;
    MixResampler* voiceConverter; /* NULL when the voice has the output rate */
    uint32_t voiceRate;
    uint16_t voiceChannels;
    uint16_t voiceBytesPerSample; /* linear width (2 for a coded output) */
    MixTrack** tracks;            /* newest first */
    uint32_t trackCount;
    /* The recording: linear samples in its own format. */
    uint8_t* recorded;
    uint32_t recordedBytes;
    uint32_t recordRate;
    uint16_t recordChannels;
    uint16_t recordBytesPerSample;
    uint32_t recordedMs;
    char recordName[MIX_TRACK_NAME_SIZE];
    uint32_t recordRepeat;
    uint8_t recording;
    uint32_t currentTrack; /* 0: none */
    uint32_t lastTrack;    /* the last identifier given */
    uint32_t rate;
    uint16_t channels;
    uint16_t bytesPerSample; /* linear width inside: 1 or 2; 2 for A-law and mu-law */
    uint8_t voiceSet;
    char sourcePath[MIX_SOURCE_PATH_SIZE]; /* put before track names that are neither absolute nor addresses */
    MixWork* work;
    char readMode;            /* of track files: 'd', 'm' or 'r' */
    char coding[2];           /* output coding: "l", "a" or "u" */
    SNVUrlSettings* settings; /* the caller's, for track files given as addresses */
    SNVLogContext* log;
} SNVMixer;

/* A new mixer into *mixer with its output format (1 or 2 bytes per sample;
 * 2 for coding "a" and "u") and the console's parser. */
SNV_API SNVResult SNVMixerInit(SNVMixer** mixer, uint32_t rate, uint16_t channels, uint16_t bytesPerSample,
                               const char* coding, SNVLogContext* log, SNVUrlSettings* settings);
/* The voice's format (its blocks come in the output coding); an empty voice
 * buffer, and a converter when its rate is not the output's. */
SNV_API SNVResult SNVMixerSetVoice(SNVMixer* mixer, uint32_t rate, uint16_t channels, uint16_t bytesPerSample);
/* A new output format; a set voice takes it, and every track's converter is
 * made again for it. */
SNV_API SNVResult SNVMixerSetFormat(SNVMixer* mixer, uint32_t rate, uint16_t channels, uint16_t bytesPerSample,
                                    const char* coding);
/* Adds a track at the front (the current track, volume 100): mixed at once
 * without play; with play an exclusive track, or, with a delay, one that
 * starts as an exclusive track after that many blocks are taken. repeat:
 * times the source starts again (MIX_REPEAT_LOOP: without end). */
SNV_API SNVResult SNVMixerSetAudioSourceFromWavFile(SNVMixer* mixer, const char* name, uint32_t startOffset,
                                                    uint32_t repeat, uint8_t play, uint32_t delay);
SNV_API SNVResult SNVMixerSetAudioSourceFromRawFile(SNVMixer* mixer, const char* name, uint32_t startOffset,
                                                    uint32_t repeat, uint8_t play, uint32_t delay, uint32_t rate,
                                                    uint16_t channels, uint16_t bytesPerSample);
/* Puts a voice block (in the output coding; the caller's block is not
 * changed) and mixes it with the tracks; *ready is 1 when a mixed block can
 * be taken. Finished tracks are closed. */
SNV_API SNVResult SNVMixerPutEvent(SNVMixer* mixer, const AcuBlockType* block, void* ignored, uint8_t* ready);
/* Takes the oldest mixed block into the caller's block, its samples encoded
 * into the caller's sample area, whose size block->capacity gives on entry
 * (0: large enough); *more is 1 while further blocks are ready. Counts the
 * delayed tracks down. */
SNV_API SNVResult SNVMixerGetEvent(SNVMixer* mixer, AcuBlockType* block, uint8_t* more);
/* Fills the caller's block (a sample area of at least MIX_SILENCE_BYTES
 * bytes) with silence of 250 ms, or of the most whole milliseconds whose
 * linear samples fit MIX_SILENCE_BYTES, and puts it. */
SNV_API SNVResult SNVMixerPutSilence(SNVMixer* mixer, AcuBlockType* block, void* ignored, uint8_t* ready);
/* Appends an output block to the recording, up to MIX_RECORDING_MAX_MS. */
SNV_API SNVResult SNVMixerRecorder(SNVMixer* mixer, const AcuBlockType* block);
/* 1 when any track is an exclusive track. */
SNV_API uint8_t SNVMixerIsPlaying(const SNVMixer* mixer);
SNV_API uint8_t SNVMixerIsRecording(const SNVMixer* mixer);
/* 1 when the voice buffer holds blocks ready to be taken. */
SNV_API uint8_t SNVMixerVoiceFlag(const SNVMixer* mixer);
/* Replaces *text (from SNVMalloc, or NULL) by the names of all tracks, each
 * followed by ';'. */
SNV_API SNVResult SNVMixerTrackSource(const SNVMixer* mixer, char** text);
/* Carries out a console line: "(" commands separated by ';' ")", anything
 * after the ')' ignored. Without a mixer it first makes *mixer in the format
 * given (its voice in the same format) and, when *area is null, the caller's
 * output sample area of areaSize bytes (SNVMalloc). WAVE files that "play"
 * adds start after `delay` blocks. "close" destroys the mixer and frees the
 * area (both become NULL) and ends the line. Syntax errors and the faults of
 * single commands are reported, not returned: SNV_OK unless the mixer or the
 * area cannot be made. */
SNV_API SNVResult SNVMixerConsole(SNVMixer** mixer, uint8_t** area, uint32_t rate, uint16_t channels,
                                  uint16_t bytesPerSample, const char* coding, SNVLogContext* log, const char* line,
                                  uint32_t delay, SNVUrlSettings* settings, uint32_t areaSize);
/* Frees everything of the mixer; NULL is accepted. */
SNV_API SNVResult SNVMixerDestroy(SNVMixer* mixer);

SNV_END_DECLS

#endif /* SNV_MIXER_H */
