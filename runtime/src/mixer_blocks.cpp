// Blocks through the mixer: a voice block is put (decoded while it is
// copied), brought to the output format and mixed with the tracks that play,
// then taken out encoded; silence stands in for the voice; output blocks are
// recorded.
#include <algorithm>
#include <cstring>
#include <new>
#include "mixer_internal.h"
#include "snv/portable.h"

using snv::mixer::Format;

namespace {

constexpr uint32_t kSilenceMs = 250;

// The tracks mixed into the next block, oldest first: every one that is not
// paused, but of the exclusive tracks only the oldest.
std::vector<MixTrack*> playingTracks(const SNVMixer& m) {
    std::vector<MixTrack*> playing;
    bool exclusiveTaken = false;
    for (uint32_t i = m.trackCount; i-- > 0;) {
        MixTrack* t = m.tracks[i];
        if (t->paused) continue;
        if (t->exclusive) {
            if (exclusiveTaken) continue;
            exclusiveTaken = true;
        }
        playing.push_back(t);
    }
    return playing;
}

// Runs the track's effects over its samples: a finished effect leaves its
// slot, one that closes the track silences it.
void runEffects(MixTrack& t, uint8_t* samples, uint32_t bytes) {
    for (MixEffect& e : t.effects) {
        if (!e.process) continue;
        uint8_t close = 0;
        const int32_t finished = e.process(e.state, samples, bytes, &close);
        if (close) {
            t.volume = 0;
            t.closed = 1;
        }
        if (finished) {
            if (e.free) e.free(e.state);
            e = MixEffect{};
        }
    }
}

// Mixes the track's next frames into the block's samples (output format).
SNVResult mixTrack(SNVMixer& m, MixTrack& t, uint8_t* samples, uint32_t frames) {
    const Format out = snv::mixer::outputFormat(m);
    MixWork& work = *m.work;
    snv::mixer::trackFrames(work, t, frames, out, m.log);
    const size_t count = size_t{frames} * out.channels;
    if (t.volume != 100) snv::mixer::applyVolume(work.track.data(), count, out.width, t.volume);
    runEffects(t, work.track.data(), static_cast<uint32_t>(count * out.width));
    return snv::mixer::mixInto(samples, work.track.data(), count, out.width);
}

// The block just put, in the voice's linear format, brought to the output
// format and mixed with the tracks; it takes its new length.
SNVResult mixBlock(SNVMixer& m, MixHeldBlock& block) {
    const Format voice = snv::mixer::voiceFormat(m), out = snv::mixer::outputFormat(m);
    const uint32_t frames = static_cast<uint32_t>(block.samples.size() / voice.frameBytes());
    uint32_t made = frames;
    if (m.voiceConverter || voice.channels != out.channels || voice.width != out.width) {
        made = snv::mixer::convertVoice(*m.work, block.samples.data(), frames, voice, out, m.voiceConverter);
        block.samples.assign(m.work->track.begin(), m.work->track.begin() + size_t{made} * out.frameBytes());
    } else {
        block.samples.resize(size_t{frames} * out.frameBytes());
    }
    for (MixTrack* t : playingTracks(m))
        if (SNVResult r = mixTrack(m, *t, block.samples.data(), made)) {
            SNVReport(SNV_LOG_ERROR, m.log, "RunMixing: Error Mixing signals.\n");
            return r;
        }
    block.record.bytes = static_cast<uint32_t>(block.samples.size());
    return SNV_OK;
}

// Closes the tracks whose source is used up or that were closed, keeping the
// others in their order.
SNVResult closeFinishedTracks(SNVMixer& m) {
    SNVResult result = SNV_OK;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m.trackCount; ++i) {
        MixTrack* t = m.tracks[i];
        if (t->closed || t->source->remaining == 0) {
            if (SNVResult r = snv::mixer::freeTrack(t)) result = r;
        } else {
            m.tracks[kept++] = t;
        }
    }
    m.trackCount = kept;
    return result;
}

// The block's samples as linear samples of the voice's width.
SNVResult copyIn(const SNVMixer& m, const AcuBlockType& block, MixHeldBlock& held) {
    held.record = block;
    held.record.samples = nullptr;
    try {
        if (snv::mixer::coded(m)) {
            held.samples.resize(size_t{block.bytes} * 2);
            snv::mixer::decode(m.coding[0], block.samples, block.bytes, held.samples.data());
        } else {
            held.samples.assign(block.samples, block.samples + block.bytes);
        }
    } catch (const std::bad_alloc&) {
        return SNV_ERR_NO_MEMORY;
    }
    return SNV_OK;
}

}  // namespace

extern "C" SNV_API SNVResult SNVMixerPutEvent(SNVMixer* m, const AcuBlockType* block, void*, uint8_t* ready) {
    if (!m || !block || (block->bytes && !block->samples)) return SNV_ERR_ARGUMENT;
    if (!m->voiceSet) {
        SNVReport(SNV_LOG_RESERVED, m->log, "SNVMixerPutEvent: No voice ready.\n");
        return SNV_ERR_ARGUMENT;
    }
    MixHeldBlock held;
    SNVResult r = copyIn(*m, *block, held);
    if (r == SNV_OK) {
        try {
            m->voice->blocks.push_back(std::move(held));
        } catch (const std::bad_alloc&) {
            r = SNV_ERR_NO_MEMORY;
        }
    }
    if (r != SNV_OK) {
        SNVReport(SNV_LOG_RESERVED, m->log, "SNVMixerPutEvent: Can't elab.\n");
        return SNV_ERR_ARGUMENT;
    }
    // Each block is mixed once, when it is put: blocks put before it and not
    // yet taken keep their lengths.
    if (SNVResult mixed = mixBlock(*m, m->voice->blocks.back())) return mixed;
    if (ready) *ready = 1;
    if (m->trackCount > 0) {
        if (SNVResult closed = closeFinishedTracks(*m)) {
            SNVReport(SNV_LOG_RESERVED, m->log, "SNVMixerPutEvent: Error closing Audio data.\n");
            return closed;
        }
    }
    return SNV_OK;
}

extern "C" SNV_API SNVResult SNVMixerGetEvent(SNVMixer* m, AcuBlockType* block, uint8_t* more) {
    if (more) *more = 0;
    if (!m || !block) return SNV_ERR_ARGUMENT;
    if (!m->voice || m->voice->blocks.empty()) {
        SNVReport(SNV_LOG_RESERVED, m->log, "MixBufferingGetEvent: No data ready error.\n");
        SNVReport(SNV_LOG_RESERVED, m->log, "SNVMixerGetEvent: Error Getting Event Data.\n");
        return SNV_ERR_ARGUMENT;
    }
    MixHeldBlock& held = m->voice->blocks.front();
    const bool coded = snv::mixer::coded(*m);
    const auto bytes = static_cast<uint32_t>(coded ? held.samples.size() / 2 : held.samples.size());
    if (block->capacity && bytes > block->capacity) {
        SNVReport(SNV_LOG_RESERVED, m->log, "SNVMixerGetEvent: a block of %u bytes does not fit %u.\n", bytes,
                  block->capacity);
        return SNV_ERR_ARGUMENT;
    }
    if (bytes && !block->samples) return SNV_ERR_ARGUMENT;
    uint8_t* samples = block->samples;
    *block = held.record;
    block->samples = samples;
    block->bytes = bytes;
    if (coded) snv::mixer::encode(m->coding[0], held.samples.data(), bytes, samples);
    else if (bytes) std::memcpy(samples, held.samples.data(), bytes);
    m->voice->blocks.pop_front();
    if (more) *more = m->voice->blocks.empty() ? 0 : 1;
    for (uint32_t i = 0; i < m->trackCount; ++i) {
        MixTrack* t = m->tracks[i];
        if (t->countdown == 0) continue;
        if (--t->countdown == 0) {
            t->paused = 0;
            t->exclusive = 1;
        }
    }
    return SNV_OK;
}

extern "C" SNV_API SNVResult SNVMixerPutSilence(SNVMixer* m, AcuBlockType* block, void* ignored, uint8_t* ready) {
    if (!m || !block || !block->samples) return SNV_ERR_ARGUMENT;
    if (!m->voiceSet) return SNVMixerPutEvent(m, block, ignored, ready);
    // Coded silence is one byte a sample here and two once decoded: the
    // decoded form is what has to fit.
    const uint32_t sampleBytes = snv::mixer::coded(*m) ? snv::mixer::kCodedWidth : m->voiceBytesPerSample;
    const uint64_t linearPerSecond = uint64_t{m->voiceChannels} * m->voiceBytesPerSample * m->voiceRate;
    const auto duration =
        static_cast<uint32_t>(std::min<uint64_t>(kSilenceMs, uint64_t{MIX_SILENCE_BYTES} * 1000 / linearPerSecond));
    const uint32_t frameBytes = uint32_t{m->voiceChannels} * sampleBytes;
    const uint64_t frames = uint64_t{duration} * m->voiceRate / 1000;
    std::memset(block->samples, snv::silenceByte(m->coding[0]), MIX_SILENCE_BYTES);
    block->capacity = MIX_SILENCE_BYTES;
    block->bytes = static_cast<uint32_t>(frames * frameBytes);
    block->duration = static_cast<uint16_t>(duration);
    block->ipa = 0xFFFFFFFFu;
    block->phonemeStart = 0;
    block->tags[0] = 0;
    return SNVMixerPutEvent(m, block, ignored, ready);
}

extern "C" SNV_API SNVResult SNVMixerRecorder(SNVMixer* m, const AcuBlockType* block) {
    if (!m || !block || (block->bytes && !block->samples)) return SNV_ERR_ARGUMENT;
    if (!m->recording) {
        SNVReport(SNV_LOG_RESERVED, m->log, "SNVMixerRecorder: Not in recording mode.\n");
        return SNV_ERR_ARGUMENT;
    }
    const bool coded = snv::mixer::coded(*m);
    const uint32_t linearBytes = coded ? block->bytes * 2 : block->bytes;
    // The duration comes from the samples, whatever the block's record says.
    const uint64_t frameBytes = uint64_t{m->recordChannels} * m->recordBytesPerSample;
    const uint64_t frames = (uint64_t{m->recordedBytes} + linearBytes) / (frameBytes ? frameBytes : 1);
    if (!m->recordRate || frames * 1000 > uint64_t{MIX_RECORDING_MAX_MS} * m->recordRate) {
        SNVReport(SNV_LOG_ERROR, m->log, "Recording truncated (max %d milliseconds).\n", MIX_RECORDING_MAX_MS);
        m->recording = 0;
        return SNV_OK;
    }
    auto* recorded = static_cast<uint8_t*>(SNVRealloc(m->recorded, size_t{m->recordedBytes} + linearBytes));
    if (!recorded && linearBytes) {
        SNVReport(SNV_LOG_ERROR, m->log, ".SNVMixerRecorder: Out of memory error.\n");
        return SNV_ERR_NO_MEMORY;
    }
    m->recorded = recorded;
    uint8_t* at = recorded + m->recordedBytes;
    if (coded) snv::mixer::decode(m->coding[0], block->samples, block->bytes, at);
    else if (linearBytes) std::memcpy(at, block->samples, linearBytes);
    m->recordedBytes += linearBytes;
    m->recordedMs = static_cast<uint32_t>(frames * 1000 / m->recordRate);
    return SNV_OK;
}
