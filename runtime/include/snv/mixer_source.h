/* What the audio mixer plays besides the voice, and how it brings audio to
 * its output rate:
 *   audio sources: a RIFF/WAVE file, a file of raw samples or a block of
 *   samples in memory, opened (also at an offset inside a larger file, or
 *   from an address), read in order and played again a given number of times;
 *   the sample-rate converter: linear interpolation between neighbouring
 *   input samples, block by block, several planar channels at once.
 * Includable from C. */
#ifndef SNV_MIXER_SOURCE_H
#define SNV_MIXER_SOURCE_H

#include "snv/log.h"
#include "snv/snvdefs.h"
#include "snv/url.h"

SNV_BEGIN_DECLS

/* ---- audio sources ---------------------------------------------------------- */

/* Source types; MixSourceType answers the last three from a name. */
#define MIX_SOURCE_UNSUPPORTED 0
#define MIX_SOURCE_MEMORY      1
#define MIX_SOURCE_RAW         2
#define MIX_SOURCE_WAVE        3

/* A repeat count that plays a source practically without end. */
#define MIX_REPEAT_LOOP 0xFFFFFFFFu

/* Only this many bytes from a source's start are searched for the WAVE
 * header. */
#define MIX_WAVE_HEADER_EXAMINED 1024

/* The most bytes a copy of an audio source given as an address may bring
 * (about 35 minutes of 16 kHz mono, 6 of CD stereo). */
#define MIX_SOURCE_MAX_BYTES (64u * 1024 * 1024)

typedef struct MixAudioSource {
    /* File sources: the URL-or-file handle, whose object is an SNVBin
     * standing at the source's start. Memory sources: the samples, owned by
     * the source. */
    SonUrlHandle* file;
    uint8_t* memory;
    uint8_t type; /* MIX_SOURCE_MEMORY, _RAW or _WAVE */
    uint16_t channels;
    uint32_t rate; /* Hz; 32 bits, so that rates above 65535 stay whole */
    uint16_t bytesPerSample;
    uint16_t headerSize; /* bytes before the first sample (0: raw, memory) */
    /* Counted in bytes from the source's start. The source is finished when
     * remaining is 0. */
    uint32_t end;
    uint32_t position;
    uint32_t remaining;
    uint32_t startOffset; /* where the source begins inside its file */
    uint8_t fromFile;
    uint32_t repeat; /* times it starts again at its end; MIX_REPEAT_LOOP */
    SNVUrlSettings* settings;
    SNVLogContext* log;
} MixAudioSource;

/* The type of the resource a name opens (the path of a file address,
 * without its query or fragment; see snv::mixer::resourceOf):
 * MIX_SOURCE_WAVE for one ending in ".wav" or ".eps", MIX_SOURCE_RAW for
 * ".raw" and ".pcm", MIX_SOURCE_UNSUPPORTED for any other name (a null one
 * too); the case of the ending does not count. An address fetched over the
 * network with any of these endings is MIX_SOURCE_WAVE: raw samples come
 * only from local files. */
SNV_API uint8_t MixSourceType(const char* name);

/* Opens a source into *source.
 * From a file (fromFile 1): name is a file or an address, as a text names
 * it; a name MixSourceType does not accept is refused before anything is
 * opened, else it is opened through SonUrlOpenBounded (named by a text, at
 * most MIX_SOURCE_MAX_BYTES) in readMode 'd', 'm' or 'r' with the settings
 * given in settingsOrMemory; the source starts startOffset bytes into it. A
 * raw file takes channels, rate and bytesPerSample as given; a WAVE file its
 * header's, and a header the mixer cannot play refuses the file. An
 * address (a file address too) is refused unopened when the settings say
 * textUrlsRefused. A refusal is SNV_ERR_SOURCE_REFUSED; a source that cannot
 * be opened or copied SNV_ERR_OPEN_SOURCE.
 * From memory (fromFile 0): settingsOrMemory is the block of memorySize bytes
 * (from SNVMalloc) in the format given; the source owns it from a successful
 * open on, the caller keeps it when the open fails.
 * A format with no channels, no bytes per sample or a rate of 0 is refused.
 * SNV_OK, or the error after reporting it. */
SNV_API SNVResult MixOpenData(MixAudioSource** source, char readMode, uint8_t fromFile, uint32_t repeat,
                              SNVLogContext* log, const char* name, uint32_t memorySize, uint16_t channels,
                              uint32_t rate, uint16_t bytesPerSample, uint32_t startOffset, void* settingsOrMemory);
/* Sets a source's format and extent from its header (WAVE sources only). */
SNV_API SNVResult GetFileParameters(MixAudioSource* source);
/* Reads the RIFF/WAVE header at the source's start: channels, rate, bytes per
 * sample, header size, position, end and remaining. A "data" size that runs
 * past the end of the source is cut there. SNV_ERR_DATA_FILE (reported at
 * level 8) for a header it cannot use. */
SNV_API SNVResult GetWavParameters(MixAudioSource* source);
/* Copies up to byteCount bytes from the position into buffer, starting the
 * source again at its end while repeats remain (a source with no data bytes
 * never starts again). Bytes of the buffer past what the source gave are
 * left as they were; the remaining count says how far it got. */
SNV_API SNVResult MixReadData(MixAudioSource* source, void* buffer, uint32_t byteCount);
/* Closes the file or frees the memory block, then the record. */
SNV_API SNVResult MixCloseData(MixAudioSource* source);

/* ---- sample-rate converter -------------------------------------------------- */

/* One per converted stream; private to the converter. */
typedef struct MixResampler MixResampler;

/* The input window: the most input samples per channel a converter holds. */
#define MIX_RESAMPLER_WINDOW       4096
/* Input samples kept in front of the window as history. */
#define MIX_RESAMPLER_HISTORY      10
/* The ratios and channel counts a converter is made for. */
#define MIX_RESAMPLER_MIN_RATIO    (1.0 / 64)
#define MIX_RESAMPLER_MAX_RATIO    64.0
#define MIX_RESAMPLER_MAX_CHANNELS 64

/* A converter from one rate to another (ratio = output rate / input rate) of
 * 16-bit samples in the given number of channels; NULL after reporting why. */
SNV_API MixResampler* MixResamplerInit(double ratio, int32_t channels, SNVLogContext* log);
/* NULL is ignored. */
SNV_API void MixResamplerFree(MixResampler* resampler);
/* Converts the next *inCount input samples per channel (planar: channel 0's
 * samples, then channel 1's, ...) into at most `wanted` output samples per
 * channel, written planar with the returned count per channel. An output
 * sample is made once the input it lies between has arrived; input that the
 * wanted count does not reach is kept for the next call, so that the blocks of
 * one stream join without a gap. *inCount becomes the input taken (all of
 * it). Returns -1, taking nothing and writing nothing, when the input kept
 * back would not fit the window (too little output asked for the input
 * given), or for a null or negative argument. */
SNV_API int32_t MixResample(MixResampler* resampler, int32_t* inCount, int32_t wanted, const int16_t* input,
                            int16_t* output);

SNV_END_DECLS

#endif /* SNV_MIXER_SOURCE_H */
