// Speak: the fragments of the application's text become engine input, read
// chunk by chunk in slice mode. Between the engine's passes the output site
// is asked for the application's actions: rate and volume, abort and skip.
#include <algorithm>
#include "tts_engine.h"

namespace sapi {

using namespace plat::com;
using namespace plat::sapi;

namespace {

// The engine's prosody ranges the speech API's values map onto: volume 0 to
// 100, speed and pitch 0 to 20 with 10 the voice's own.
struct Range {
    decltype(&ttsSetSpeedRange) EngineApi::*set;
    int32_t minimum, standard, maximum;
    const char* failure;
};
const Range kRanges[] = {
    {&EngineApi::setVolumeRange, 0, 50, 100, "SonaviraTTS SAPI5 - ttsSetVolumeRange Error - %s\n"},
    {&EngineApi::setSpeedRange, 0, 10, 20, "SonaviraTTS SAPI5 - ttsSetSpeedRange Error - %s\n"},
    {&EngineApi::setPitchRange, 0, 10, 20, "SonaviraTTS SAPI5 - ttsSetPitchRange Error - %s\n"},
};

struct Param {
    const char* keyword;
    const char* value;
    const char* failure;
};
const Param kSpeakParams[] = {
    {"InputTextCoding", "unicode", "SonaviraTTS SAPI5 - InputTextCoding Error - %s\n"},
    {"ReadingMode", "multiline", "SonaviraTTS SAPI5 - ReadingMode Error - %s\n"},
};

constexpr int32_t kMaxSpeed = 20;
// How long a stop may take to be served before Speak goes on regardless.
constexpr auto kStopWait = std::chrono::seconds(5);

}  // namespace

std::vector<SPVTEXTFRAG> readableFragments(const SPVTEXTFRAG* first) {
    std::vector<SPVTEXTFRAG> readable;
    for (const SPVTEXTFRAG* f = first; f; f = f->pNext) {
        SPVTEXTFRAG& copy = readable.emplace_back(*f);
        copy.pNext = nullptr;
        std::ranges::replace(copy.text, u'\0', u' ');
    }
    return readable;
}

SentenceTable buildSentenceTable(const std::vector<const SPVTEXTFRAG*>& fragments) {
    SentenceTable table{{0, 0}};
    for (size_t f = 0; f < fragments.size(); ++f) {
        const std::u16string& text = fragments[f]->text;
        for (size_t i = 0; i + 1 < text.size() && table.size() < kMaxSentenceRows; ++i)
            if (endsSentence(text[i]) && isBlank(text[i + 1])) table.push_back({f, i + 1});
    }
    table.push_back({fragments.size(), 0});
    return table;
}

void CTTSEngine::setOutputSite(ISpTTSEngineSite* site) {
    std::lock_guard guard(lock_);
    site_ = Ptr<ISpTTSEngineSite>(site);
}

HRESULT CTTSEngine::Speak(uint32_t flags, const GUID& formatId, const WAVEFORMATEX* wave, const SPVTEXTFRAG* fragments,
                          ISpTTSEngineSite* site) {
    Log(kLogTrace, "SonaviraTTS SAPI5 - Speak\n");
    {
        std::lock_guard guard(lock_);
        site_ = Ptr<ISpTTSEngineSite>(site);
        sentenceCounter_ = 0;
        audioOffset_ = 0;
        audioStopped_ = false;
    }
    speakFlags_ = flags;
    HRESULT hr = prepareInstance();
    if (SUCCEEDED(hr) && (formatId != SPDFID_WaveFormatEx || !wave)) {
        Log(kLogError, "SonaviraTTS SAPI5 - Error in Speak format: rguidFormatId != SPDFID_WaveFormatEx\n");
        hr = E_FAIL;
    } else if (SUCCEEDED(hr) && !ScegliVoce(*wave)) {
        hr = E_UNEXPECTED;
    } else if (SUCCEEDED(hr) && fragments && !site) {
        Log(kLogError, "SonaviraTTS SAPI5 - Speak: no output site\n");
        hr = E_POINTER;
    }
    if (SUCCEEDED(hr) && fragments) {
        // Every event is raised whatever the interest; it is asked for the log.
        uint64_t interest = 0;
        site->GetEventInterest(&interest);
        Log(kLogTrace, "SonaviraTTS SAPI5 - m_ullEventInterest=%l\n", interest);
        const std::vector<SPVTEXTFRAG> readable = readableFragments(fragments);
        std::vector<const SPVTEXTFRAG*> list;
        for (const SPVTEXTFRAG& f : readable) list.push_back(&f);
        hr = speakFragments(list, buildSentenceTable(list), site);
    }
    setOutputSite(nullptr);
    return hr;
}

// The ranges the speech API's values are given in, the instance's coding
// and reading mode for the chunks, and the voice's own prosody.
HRESULT CTTSEngine::prepareInstance() {
    if (!instance_) {
        Log(kLogError, "SonaviraTTS SAPI5 - Speak: no voice token set\n");
        return SPERR_UNINITIALIZED;
    }
    for (const Range& r : kRanges) {
        if ((engineApi().*r.set)(instance_, r.minimum, r.standard, r.maximum)) {
            Log(kLogError, r.failure, engineApi().getError(instance_));
            return E_FAIL;
        }
    }
    for (const Param& p : kSpeakParams) {
        if (engineApi().setInstanceParam(instance_, p.keyword, p.value)) {
            Log(kLogError, p.failure, engineApi().getError(instance_));
            return E_FAIL;
        }
    }
    engineApi().setDefaultAttributes(instance_);
    std::lock_guard guard(lock_);
    markupRate_ = 0;
    siteVolume_ = markupVolume_ = 100;
    return S_OK;
}

// Each fragment from where the last chunk stopped into the chunk; a complete
// chunk (or the last) is read. A skip restarts at a row of the table.
HRESULT CTTSEngine::speakFragments(const std::vector<const SPVTEXTFRAG*>& fragments, const SentenceTable& table,
                                   ISpTTSEngineSite* site) {
    TextPlace at;
    Chunk chunk;
    sentenceStart_ = true;
    while (at.fragment < fragments.size()) {
        const size_t stop = TranslateFragment(*fragments[at.fragment], at.position, chunk);
        at = stop == kFragmentDone ? TextPlace{at.fragment + 1, 0} : TextPlace{at.fragment, stop};
        const bool last = at.fragment == fragments.size();
        if (!chunk.complete && !last) continue;
        TextPlace restart;
        const ChunkOutcome outcome =
            chunk.text.empty() ? ChunkOutcome::kSpoken : readChunk(chunk, table, site, &restart);
        chunk = {};
        switch (outcome) {
            case ChunkOutcome::kSpoken: break;
            case ChunkOutcome::kSkipped:
                at = restart;
                sentenceStart_ = true;
                break;
            case ChunkOutcome::kEnded: return S_OK;
            case ChunkOutcome::kFailed: return E_FAIL;
        }
    }
    return S_OK;
}

// One chunk: read, then passes until the engine is done, serving the site's
// actions between them.
CTTSEngine::ChunkOutcome CTTSEngine::readChunk(Chunk& chunk, const SentenceTable& table, ISpTTSEngineSite* site,
                                               TextPlace* restart) {
    if (chunk.countAt != std::u16string::npos) fillSentenceCount(chunk.text, chunk.countAt, chunk.covered);
    if (engineApi().read(instance_, chunk.text.c_str(), TTS_INPUT_BUFFER, TTS_CODING_DEFAULT, TTS_READING_DEFAULT,
                         TTS_PROCESSING_SLICE)) {
        return failedRead();
    }
    auto stopped = [this] {
        std::lock_guard guard(lock_);
        return audioStopped_;
    };
    while (!stopped() && !engineApi().done(instance_)) {
        const uint32_t actions = site->GetActions();
        if (actions & SPVES_RATE) applySiteRate(site);
        if (actions & SPVES_VOLUME) applySiteVolume(site);
        if (actions & SPVES_ABORT) {
            stopInstance();
            return ChunkOutcome::kEnded;
        }
        if (actions & SPVES_SKIP) {
            *restart = skipSentences(table, site);
            return ChunkOutcome::kSkipped;
        }
        if (engineApi().read(instance_, nullptr, TTS_INPUT_BUFFER, TTS_CODING_DEFAULT, TTS_READING_DEFAULT,
                             TTS_PROCESSING_SLICE)) {
            return failedRead();
        }
    }
    // After a refused write the application has stopped the output: nothing
    // more is read, once the stop is served.
    if (!stopped()) return ChunkOutcome::kSpoken;
    uint64_t seen = 0;
    {
        std::lock_guard guard(lock_);
        seen = endsBeforeAudioStop_;
    }
    awaitEndOfSpeech(seen);
    return ChunkOutcome::kEnded;
}

// The text in hand dropped: ttsStop only asks the synthesis thread, and a
// chunk read before it has served the stop would be dropped with it.
void CTTSEngine::stopInstance() {
    uint64_t seen = 0;
    {
        std::lock_guard guard(lock_);
        seen = endsOfSpeech_;
    }
    engineApi().stop(instance_);
    awaitEndOfSpeech(seen);
}

void CTTSEngine::awaitEndOfSpeech(uint64_t seen) {
    std::unique_lock hold(lock_);
    endOfSpeech_.wait_for(hold, kStopWait, [&] { return endsOfSpeech_ > seen; });
}

// A reading the engine refused would never be done: it is stopped and the
// Speak fails.
CTTSEngine::ChunkOutcome CTTSEngine::failedRead() {
    Log(kLogError, "SonaviraTTS SAPI5 - ttsRead Error - %s\n", engineApi().getError(instance_));
    stopInstance();
    return ChunkOutcome::kFailed;
}

void CTTSEngine::applySiteRate(ISpTTSEngineSite* site) {
    int32_t rate = 0;
    if (FAILED(site->GetRate(&rate))) return;
    int32_t speed = 0;
    {
        std::lock_guard guard(lock_);
        siteRate_ = rate;
        speed = siteRate_ + markupRate_ + 10;
    }
    setSpeed(speed);
}

void CTTSEngine::applySiteVolume(ISpTTSEngineSite* site) {
    uint16_t volume = 100;
    if (FAILED(site->GetVolume(&volume))) return;
    int32_t markupVolume = 100;
    {
        std::lock_guard guard(lock_);
        siteVolume_ = volume;
        markupVolume = markupVolume_;
    }
    engineApi().setVolume(instance_, markupVolume * volume / 100);
}

void CTTSEngine::setSpeed(int32_t speed) {
    speed = std::clamp(speed, 0, kMaxSpeed);
    engineApi().setSpeed(instance_, speed);
    Log(kLogTrace, "SonaviraTTS SAPI5 - ttsSetSpeed %d\n", speed);
}

// The sentence the skip lands on, counted from the one playing and kept
// within the table; the site learns how many sentences were really skipped.
TextPlace CTTSEngine::skipSentences(const SentenceTable& table, ISpTTSEngineSite* site) {
    int32_t count = 0;
    site->GetSkipInfo(&count);
    stopInstance();
    int32_t target = 0;
    {
        std::lock_guard guard(lock_);
        const int64_t playing = std::max(sentenceCounter_ - 1, 0);
        const int64_t wanted = int64_t{sentenceCounter_} + count - 1;
        target = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, static_cast<int64_t>(table.size()) - 1));
        sentenceCounter_ = target;
        count = static_cast<int32_t>(target - playing);
    }
    site->CompleteSkip(count);
    return table[static_cast<size_t>(target)];
}

}  // namespace sapi
