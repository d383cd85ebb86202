// Audio sources of the mixer: opening from a file, an address or memory,
// reading in order and starting again while repeats remain.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include "mixer_source_internal.h"
#include "snv/bin.h"
#include "snv/portable.h"

namespace {

SNVBin* dataFile(const MixAudioSource* source) { return static_cast<SNVBin*>(SonUrlGetHandle(source->file)); }

bool knownReadMode(char mode) { return mode == 'd' || mode == 'm' || mode == 'r'; }

// The mixer divides by every part of a source's format.
SNVResult checkFormat(SNVLogContext* log, uint16_t channels, uint32_t rate, uint16_t bytesPerSample) {
    if (channels && rate && bytesPerSample) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, log, "MixOpenData: invalid format: %u channels, %u Hz, %u bytes per sample.\n",
              static_cast<unsigned>(channels), static_cast<unsigned>(rate), static_cast<unsigned>(bytesPerSample));
    return SNV_ERR_ARGUMENT;
}

void setFormat(MixAudioSource* source, uint16_t channels, uint32_t rate, uint16_t bytesPerSample, uint32_t size) {
    source->channels = channels;
    source->rate = rate;
    source->bytesPerSample = bytesPerSample;
    source->headerSize = 0;
    source->position = 0;
    source->end = size;
    source->remaining = size;
}

SNVResult openMemory(MixAudioSource* source, void* block, uint32_t size, uint16_t channels, uint32_t rate,
                     uint16_t bytesPerSample) {
    if (!block) {
        SNVReport(SNV_LOG_RESERVED, source->log, "MixOpenData: Memory source is NULL.\n");
        return SNV_ERR_ARGUMENT;
    }
    if (SNVResult r = checkFormat(source->log, channels, rate, bytesPerSample)) return r;
    source->type = MIX_SOURCE_MEMORY;
    setFormat(source, channels, rate, bytesPerSample, size);
    source->memory = static_cast<uint8_t*>(block);
    return SNV_OK;
}

// A source that is not audio the mixer can play: nothing of it is read.
SNVResult refuseSource(SNVLogContext* log, const char* name) {
    SNVReport(SNV_LOG_ERROR, log,
              "MixOpenData: file type not supported (\"%s\"): the mixer plays WAVE files, and raw samples in "
              "files named .raw or .pcm.\n",
              name);
    return SNV_ERR_SOURCE_REFUSED;
}

// The name is judged by the resource it opens before anything is opened or
// fetched, the header of a WAVE file once it is open.
SNVResult openFile(MixAudioSource* source, char readMode, const char* name, uint16_t channels, uint32_t rate,
                   uint16_t bytesPerSample) {
    SNVLogContext* log = source->log;
    // Any other mode of SonUrlOpen gives no data file to read from.
    if (!knownReadMode(readMode)) {
        SNVReport(SNV_LOG_RESERVED, log, "MixOpenData: read mode <%c> unknown.\n", readMode);
        return SNV_ERR_ARGUMENT;
    }
    source->type = MixSourceType(name);
    if (source->type == MIX_SOURCE_UNSUPPORTED) return refuseSource(log, name);
    if (SNVIsUrl(name) && source->settings && source->settings->textUrlsRefused) {
        snv::reportRefusedFile(log, name, EPERM);
        return SNV_ERR_SOURCE_REFUSED;
    }
    const SonUrlBounds bounds{MIX_SOURCE_MAX_BYTES, 1};
    source->file = SonUrlOpenBounded(name, readMode, source->settings, log, nullptr, &bounds);
    if (!source->file) {
        SNVReport(SNV_LOG_ERROR, log, "MixOpenData: Error opening file.\n");
        return SNV_ERR_OPEN_SOURCE;
    }
    if (SNVBinAssign(dataFile(source), source->startOffset, 1) != SNV_OK) {
        SNVReport(SNV_LOG_ERROR, log, "MixOpenData: seek error.\n");
        return SNV_ERR_ARGUMENT;
    }
    if (source->type == MIX_SOURCE_WAVE) return GetFileParameters(source) == SNV_OK ? SNV_OK : refuseSource(log, name);
    if (SNVResult r = checkFormat(log, channels, rate, bytesPerSample)) return r;
    setFormat(source, channels, rate, bytesPerSample, snv::mixer::sourceSize(source));
    return SNV_OK;
}

// At the end of a source that repeats, its data starts again; a source
// without data bytes stays finished.
void startAgainIfRepeating(MixAudioSource* source) {
    if (source->repeat == 0 || source->end <= source->headerSize) return;
    --source->repeat;
    source->position = source->headerSize;
    source->remaining = source->end - source->headerSize;
}

}  // namespace

uint32_t snv::mixer::sourceSize(const MixAudioSource* source) {
    if (!source->fromFile) return source->end;
    size_t size = SNVBinSize(dataFile(source), 1);
    return static_cast<uint32_t>(std::min<size_t>(size, std::numeric_limits<uint32_t>::max()));
}

const uint8_t* snv::mixer::sourceBytes(MixAudioSource* source, uint32_t offset, uint32_t count) {
    if (!source->fromFile) return source->memory + offset;
    return static_cast<const uint8_t*>(SNVBinGetBuffer(dataFile(source), offset, count, 1));
}

// A name is judged by what it opens: a text may name any file it likes, and
// only a name that says so makes bytes samples. An address fetched over the
// network brings whatever its server answers, so it is played only as a
// WAVE file (its header is checked once it is fetched).
extern "C" SNV_API uint8_t MixSourceType(const char* name) {
    const snv::mixer::OpenedResource resource = snv::mixer::resourceOf(name);
    if (!resource.valid) return MIX_SOURCE_UNSUPPORTED;
    const std::string& path = resource.path;
    if (path.size() < 4) return MIX_SOURCE_UNSUPPORTED;
    char ending[5] = {};
    for (size_t i = 0; i < 4; ++i)
        ending[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(path[path.size() - 4 + i])));
    uint8_t type = MIX_SOURCE_UNSUPPORTED;
    for (const char* wave : {".wav", ".eps"})
        if (std::strcmp(ending, wave) == 0) type = MIX_SOURCE_WAVE;
    for (const char* raw : {".raw", ".pcm"})
        if (std::strcmp(ending, raw) == 0) type = MIX_SOURCE_RAW;
    return type != MIX_SOURCE_UNSUPPORTED && resource.network ? MIX_SOURCE_WAVE : type;
}

extern "C" SNV_API SNVResult MixOpenData(MixAudioSource** out, char readMode, uint8_t fromFile, uint32_t repeat,
                                         SNVLogContext* log, const char* name, uint32_t memorySize, uint16_t channels,
                                         uint32_t rate, uint16_t bytesPerSample, uint32_t startOffset,
                                         void* settingsOrMemory) {
    if (!out) {
        SNVReport(SNV_LOG_RESERVED, log, "MixOpenData: Null pointer error.\n");
        return SNV_ERR_ARGUMENT;
    }
    *out = nullptr;
    auto* source = static_cast<MixAudioSource*>(SNVMalloc(sizeof(MixAudioSource)));
    if (!source) {
        SNVReport(SNV_LOG_ERROR, log, "MixOpenData: Out of memory error.\n");
        return SNV_ERR_NO_MEMORY;
    }
    std::memset(source, 0, sizeof *source);
    source->fromFile = fromFile ? 1 : 0;
    source->repeat = repeat;
    source->startOffset = startOffset;
    source->log = log;
    SNVResult r;
    if (fromFile) {
        source->settings = static_cast<SNVUrlSettings*>(settingsOrMemory);
        r = openFile(source, readMode, name, channels, rate, bytesPerSample);
    } else {
        r = openMemory(source, settingsOrMemory, memorySize, channels, rate, bytesPerSample);
    }
    if (r != SNV_OK) {
        if (source->file) SonUrlClose(source->file);
        SNVFree(source);  // a memory block stays the caller's
        return r;
    }
    *out = source;
    return SNV_OK;
}

extern "C" SNV_API SNVResult MixReadData(MixAudioSource* source, void* buffer, uint32_t byteCount) {
    if (!source || (!buffer && byteCount)) return SNV_ERR_ARGUMENT;
    auto* to = static_cast<uint8_t*>(buffer);
    while (byteCount > 0 && source->remaining > 0) {
        uint32_t n = std::min(byteCount, source->remaining);
        const uint8_t* from = snv::mixer::sourceBytes(source, source->position, n);
        if (!from) {
            // Reported by the data file; a source that cannot be read is finished.
            SNVReport(SNV_LOG_ERROR, source->log, "MixReadData: read error.\n");
            source->remaining = 0;
            source->repeat = 0;
            return SNV_ERR_DATA_FILE;
        }
        std::memcpy(to, from, n);
        to += n;
        byteCount -= n;
        source->position += n;
        source->remaining -= n;
        if (source->remaining == 0) startAgainIfRepeating(source);
    }
    return SNV_OK;
}

extern "C" SNV_API SNVResult MixCloseData(MixAudioSource* source) {
    if (!source) return SNV_ERR_ARGUMENT;
    SNVResult r = SNV_OK;
    if (source->file) r = SonUrlClose(source->file);
    SNVFree(source->memory);
    SNVFree(source);
    return r;
}
