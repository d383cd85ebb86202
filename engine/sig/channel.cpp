// The life of a SIG channel and of SIG's session data.
#include "sig/channel.h"
#include <cstdio>
#include <cstring>
#include <new>
#include "core/stage/sample_block.h"
#include "sig/codings.h"
#include "sig/pitch_mark_cache.h"

namespace {

bool knownCoding(char c) { return c == 'a' || c == 'l' || c == 'u'; }

void destroyBin(void* bin, void*) { SNVBinClose(static_cast<SNVBin*>(bin)); }

}  // namespace

SNVResult SigIniGlob(void** moduleData) {
    auto* session = new (std::nothrow) SigSessionData{};
    if (!session) return SNV_ERR_SIG_MEMORY;
    try {
        session->pitchMarks = std::make_unique<sig::PitchMarkCache>();
    } catch (const std::bad_alloc&) {
        // without it each instance finds the marks of every unit it rebuilds
    }
    if (SNVResult r = SNVCacheInit(&session->bins, SigAddBin, destroyBin)) {
        delete session;
        return r;
    }
    *moduleData = session;
    return SNV_OK;
}

SNVResult SigCloseGlob(void** moduleData) {
    auto* session = static_cast<SigSessionData*>(*moduleData);
    if (!session) return SNV_OK;
    SNVCacheDestroy(&session->bins);
    delete session;
    *moduleData = nullptr;
    return SNV_OK;
}

SNVResult SigIniChan(SigChannelType& ch, const SNVChannelSetup& setup) {
    ch.session = static_cast<SigSessionData*>(setup.moduleData);
    ch.strings = setup.workSpace;
    ch.log = setup.log;
    ch.shared = setup.shared;
    ch.params = setup.params;
    ch.light = setup.quiet;
    if (setup.loadingMode) ch.loadingMode = setup.loadingMode;
    if (ch.shared && ch.shared->sig.coding) ch.outputCoding = ch.shared->sig.coding;
    if (SNVResult r = SNVBinCreate(&ch.cursor)) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory\n");
        return r == SNV_ERR_NO_MEMORY ? SNV_ERR_SIG_MEMORY : r;
    }
    ch.cursor->log = ch.log;  // what it reads of a shared file is reported here
    if (!knownCoding(ch.coding) || !knownCoding(ch.outputCoding)) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Unknown or invalid sample coding\n");
        return SNV_ERR_SIG_CODING;
    }
    if (!ch.light) {
        if (SNVResult r = SigSetBuffer(ch, SIG_DEFAULT_BUFFER_BYTES)) return r;
    }
    ch.nucleo.reserve(SIG_MAX_SAMPLE_FILES);
    return SigResetChan(ch);
}

SNVResult SigResetChan(SigChannelType& ch) {
    ch.unitFile = nullptr;
    ch.unitName = nullptr;
    ch.heldName.clear();
    SNVBinClose(ch.prerecorded);
    ch.prerecorded = nullptr;
    ch.unitBin = nullptr;
    ch.marks = {};
    ch.plan = {};
    ch.carried = 0;
    ch.periodCounter = 0;
    ch.firstPeriod = false;
    ch.state = SIG_TAKE_UNIT;
    ch.needsInput = 1;
    ch.hasOutput = 0;
    ch.output.length = 0;
    ch.outputLength = 0;
    sig::followOutputCoding(ch);
    ch.joinPosition = 0;
    ch.total = 0;
    for (SigMarker& m : ch.output.markers) m = {};
    ch.output.markerCount = 0;
    ch.straddling.clear();
    ch.straddlingTags.clear();
    ch.pendingTags.clear();
    ch.phonemeHalves = 0;
    return SNV_OK;
}

void SigAttachSession(void* moduleData, const SNVSessionParts* parts) {
    auto* session = static_cast<SigSessionData*>(moduleData);
    if (session && parts->prerecordedPath) session->prerecordedPath = parts->prerecordedPath;
}

// ACU takes SIG's samples as they lie, so SIG writes them in the coding the
// instance speaks in; a coding that names a decoder is the voice's, not the
// output's, and leaves the output coding as it was.
void sig::followOutputCoding(SigChannelType& ch) {
    if (ch.shared && knownCoding(ch.shared->sig.coding)) ch.outputCoding = ch.shared->sig.coding;
    prepareCodingTables(ch.outputCoding);
}

uint32_t sig::outputCapacity(const SigChannelType& ch) { return ch.output.capacity / bytesPerSample(ch.outputCoding); }

bool sig::holdsUnhandedOutput(const SigChannelType& ch) {
    if (ch.hasOutput) return ch.outputLength > ch.output.length;
    return ch.outputLength > 0 || ch.output.markerCount > 0 || !ch.pendingTags.empty();
}

SNVResult SigSetBuffer(SigChannelType& ch, uint32_t bytes) {
    const uint32_t minimum = SIG_MIN_BUFFER_SAMPLES * sig::bytesPerSample(ch.outputCoding);
    if (bytes < minimum) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Synthesis buffer too small: (minimum: %d), requested: %d\n",
                  static_cast<int>(minimum), static_cast<int>(bytes));
        return SNV_ERR_SIG_BUFFER;
    }
    if (bytes == ch.output.capacity) return SNV_OK;
    if (SNVAllocSampleBlock(&ch.output, bytes)) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory\n");
        return SNV_ERR_SIG_MEMORY;
    }
    ch.output.length = 0;
    ch.outputLength = 0;
    ch.joinPosition = 0;
    return SNV_OK;
}

SNVResult SigCloseChan(SigChannelType& ch) {
    sig::unbindDecoder(ch);
    SigResetChan(ch);
    sig::releaseSampleFiles(ch);
    SNVFreeSampleBlock(&ch.output);
    ch.work = {};
    ch.fades = {};
    ch.nucleo = {};
    SNVBinClose(ch.cursor);
    ch.cursor = nullptr;
    return SNV_OK;
}

SNVResult SigAddBin(void** bin, const char* key, void* channel) {
    auto* ch = static_cast<SigChannelType*>(channel);
    SNVLogContext* log = ch ? ch->log : nullptr;
    if (!key || !key[0] || !key[1]) {
        SNVReport(SNV_LOG_ERROR, log, "Invalid file name in SigAddBin\n");
        if (ch) ch->fileReported = true;
        return SNV_ERR_ARGUMENT;
    }
    SNVBin* opened = nullptr;
    if (key[0] != SIG_NOT_LOADED) {
        if (SNVResult r = SNVBinOpen(&opened, key[0], log, key + 1, nullptr)) return r;
    } else {
        if (SNVResult r = SNVBinCreate(&opened)) return r;
        std::snprintf(opened->name, sizeof opened->name, "%s", key + 1);
    }
    // The file is shared by every instance of the session and outlives the
    // one that opened it: it reports into no instance's log. Each channel
    // reads it through a clone of its own, which reports into its own.
    opened->log = nullptr;
    *bin = opened;
    return SNV_OK;
}
