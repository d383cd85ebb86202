// The scheduler's step and pass.
#include "core/record/scheduler.h"
#include <cstring>
#include "core/record/change_messages.h"
#include "core/record/switches.h"
#include "core/stage/read_element.h"
#include "plat/thread.h"
#include "snv/portable.h"

namespace {

// How long a pass lets calls waiting for drive go first, at most, and how
// often: a turn takes a wake-up of the waiting thread, so passes go on
// back to back for a while between two turns.
constexpr int32_t kWaiterTurnMs = 50;
constexpr uint64_t kDriveTurnMs = 10;

struct StageLetters {
    uint8_t wants, processes, asks, hands;
};

constexpr StageLetters kLetters[SNV_MODULE_COUNT] = {
    {'e', 'f', 'e', 'g'}, {'o', 'g', 'y', 'h'}, {'p', 'h', 'o', 'i'},
    {'q', 'i', 'p', 'j'}, {'r', 'j', 'q', 'k'}, {'s', 'k', 'r', 's'},
};

// The row whose wants-input or processes letter is the state, TOP first;
// SNV_NO_MODULE when none is.
uint32_t rowOf(uint8_t state) {
    for (uint32_t m = 0; m < SNV_MODULE_COUNT; ++m) {
        if (kLetters[m].wants == state || kLetters[m].processes == state) return m;
    }
    return SNV_NO_MODULE;
}

// What a stage's process reads: the read list for TOP, else the record the
// stage before it hands on.
void* inputOf(SNVInstanceRecord* record, uint32_t row) {
    if (row == SNV_TOP) return record->readList;
    return record->stages[row - 1]->output(record->channels[row - 1]);
}

// The first module, when it is not TOP, reads its input from the file. True
// when the step ends here (the file gave no more, or the reader failed).
bool readInput(SNVInstanceRecord* record, uint32_t row, SNVResult* result) {
    SNVModularStructure& modules = record->modules;
    // A continued phrase keeps its tag texts in the work space.
    if (!record->shared.fon.hold) SNVSpaceReset(record->workSpace);
    // Set until a reader reads something: a reader that reads nothing (LES's)
    // ends the text at once instead of asking for input for ever.
    uint8_t end = 1;
    *result = SNV_OK;
    if (modules.inputFile) {
        void* input = inputOf(record, row);
        if (!modules.input || !input) {
            SNVReport(SNV_LOG_ERROR, &record->log, "Module %s cannot read its input from a file\n", SNVModuleName(row));
            *result = SNV_ERR_ARGUMENT;
            return true;
        }
        *result = modules.input(modules.inputFile, input, record->channels[row], &end);
    }
    if (end) {
        // The text that started this reading is read: with nothing taking it
        // (TOP is not in the pipeline) it would start the reading again at
        // its end of speech, for ever.
        void* inHand = nullptr;
        if (SNVListFirst(record->readList, &inHand, nullptr)) static_cast<SNVReadElement*>(inHand)->taken = 1;
        record->state = SNV_STATE_IDLE;
        if (modules.inputFile && modules.inputFile != stdin) SNVFileRewind(modules.inputFile);
        return true;
    }
    return SNV_IS_ERROR(*result);
}

// The wants-input letter: true when the step ends here.
bool askForInput(SNVInstanceRecord* record, uint32_t row, SNVResult* result) {
    if (row == SNV_LES && !record->shared.fon.hold) SNVSpaceReset(record->workSpace);
    if (!record->stages[row]->needsInput(record->channels[row])) return false;
    if (row == record->modules.first && row != SNV_TOP) return readInput(record, row, result);
    record->state = kLetters[row].asks;
    *result = SNV_OK;
    return true;
}

// The letter after a row's output: the next stage processes it, and the last
// module wants its next input. TOP's wants-input letter is the idle one,
// which ends the text: a TOP that is last goes on the way LES asks it for
// the next paragraph.
uint8_t letterAfterOutput(const SNVInstanceRecord* record, uint32_t row) {
    if (row < record->modules.last) return kLetters[row].hands;
    return row == SNV_TOP ? kLetters[SNV_LES].asks : kLetters[row].wants;
}

SNVResult process(SNVInstanceRecord* record, uint32_t row, uint32_t* produced) {
    const SNVStageOperations* stage = record->stages[row];
    void* channel = record->channels[row];
    const SNVResult result = stage->process(channel, inputOf(record, row));
    if (SNV_IS_ERROR(result)) return result;
    if (!stage->hasOutput(channel)) {
        record->state = kLetters[row].wants;
        return result;
    }
    *produced = row;
    record->state = letterAfterOutput(record, row);
    const SNVOutputTap& tap = record->modules.taps[row];
    if (tap.writer) {
        if (SNVResult r = tap.writer(tap.stream, channel, tap.trace)) return r;
    }
    return result;
}

// A text is spoken in the format of the voice in force. A voice made current
// without its audio (the one left when the active voice was deleted, or a
// preloaded voice a voice tag names) gets it here, before the text's first
// sample, rather than at the switch: the destination then still holds what
// the voice before it said.
SNVResult audioForNewText(SNVInstanceRecord* record) {
    if (!record->textStarting) return SNV_OK;
    record->textStarting = 0;
    const SigChannelShared& sig = record->shared.sig;
    const bool speaks = sig.voice[0] && std::strcmp(sig.voice, "*") != 0;
    if (!speaks || sig.sampleRate == 0 || sig.decoderCoding[0]) return SNV_OK;
    const char coding[2] = {sig.coding, 0};
    return SNVAudioFollowsVoice(record, sig.sampleRate, coding);
}

// The thread running passes would take drive again at once after each one,
// and a call waiting for it could wait for as long as the text plays: at
// least every kDriveTurnMs a waiting call gets it first, until one has had
// it (or a while at most: it may be waiting for this thread).
void giveWaitersATurn(SNVInstanceRecord* record) {
    const uint64_t now = plat::clockMs();
    if (record->driveWaiters.load() == 0 || now - record->lastDriveTurnMs.load() < kDriveTurnMs) return;
    record->lastDriveTurnMs.store(now);
    record->driveTaken.reset();
    record->driveOffered.set();
    for (const uint64_t until = now + kWaiterTurnMs; record->driveWaiters.load() > 0 && plat::clockMs() < until;) {
        if (record->driveTaken.wait(1) == plat::WaitResult::Signalled) return;
    }
}

// ACU ends a text it took part in with its end of speech, which it may leave
// pending while it plays out what the mixer still plays (a later pass comes
// back here). A pipeline that ends before ACU ends here, once: ACU got
// nothing to flush, and its flush would raise a second end of speech.
SNVResult endOfText(SNVInstanceRecord* record) {
    if (record->modules.last != SNV_ACU) {
        SNVForwardEvent(record, TTSEVT_ENDOFSPEECH, 0);
        return SNV_OK;
    }
    const SNVStageOperations* acu = record->stages[SNV_ACU];
    if (!acu->flush) return SNV_OK;
    void* samples = record->stages[SNV_SIG]->output(record->channels[SNV_SIG]);
    return acu->flush(record->channels[SNV_ACU], samples);
}

}  // namespace

SNVResult SNVSchedulerStep(SNVInstanceRecord* record) {
    uint32_t produced = SNV_NO_MODULE;
    return SNVSchedulerStep(record, &produced);
}

SNVResult SNVSchedulerStep(SNVInstanceRecord* record, uint32_t* produced) {
    *produced = SNV_NO_MODULE;
    plat::LockGuard hold(record->drive);
    if (record->state == SNV_STATE_NEW_INPUT) {
        record->state = SNV_STATE_IDLE;
        SNVApplyPendingSwitches(record);
    }
    if (record->state == SNV_STATE_IDLE) {
        if (SNVResult r = SNVProcessQueuedMessages(record)) return r;
        if (SNVResult r = audioForNewText(record)) return r;
    }
    uint32_t row = rowOf(record->state);
    if (row == SNV_NO_MODULE) return SNV_ERR_NO_STATE;
    if (record->modules.first != SNV_TOP && record->state == SNV_STATE_IDLE) {
        row = record->modules.first;
        record->state = kLetters[row].wants;
    }
    SNVResult result = SNV_OK;
    if (record->state == kLetters[row].wants && askForInput(record, row, &result)) return result;
    return process(record, row, produced);
}

SNVResult SNVSynthesisPass(SNVInstanceRecord* record) {
    giveWaitersATurn(record);
    plat::LockGuard hold(record->drive);
    if (record->shared.acu.endPending) return endOfText(record);
    const SNVStageOperations* acu = record->stages[SNV_ACU];
    for (;;) {
        if (SNVResult r = SNVSchedulerStep(record)) return r;
        if (!acu->needsInput(record->channels[SNV_ACU])) return SNV_OK;
        if (record->state == kLetters[SNV_ACU].processes) return SNV_OK;
        if (record->state == SNV_STATE_IDLE) return endOfText(record);
    }
}

void SNVStartReading(SNVInstanceRecord* record) {
    plat::LockGuard hold(record->drive);
    record->state = SNV_STATE_NEW_INPUT;
    record->textStarting = 1;
    record->shared.top.textInProgress = 1;
    record->shared.fon.newText = 1;
    record->shared.cat.newText = 1;
}

void SNVResetChannels(SNVInstanceRecord* record) {
    plat::LockGuard hold(record->drive);
    record->state = SNV_STATE_IDLE;
    for (uint32_t m = 0; m < SNV_MODULE_COUNT; ++m) {
        if (record->stages[m]->resetChannel) record->stages[m]->resetChannel(record->channels[m]);
    }
}

SNVResult SNVPauseAudio(SNVInstanceRecord* record) {
    const SNVStageOperations* acu = record->stages[SNV_ACU];
    return acu->pause ? acu->pause(record->channels[SNV_ACU]) : SNV_OK;
}

SNVResult SNVResumeAudio(SNVInstanceRecord* record) {
    const SNVStageOperations* acu = record->stages[SNV_ACU];
    return acu->resume ? acu->resume(record->channels[SNV_ACU]) : SNV_OK;
}

SNVResult SNVSetDefaultAttributes(SNVInstanceRecord* record) {
    for (uint32_t m : {SNV_CAT, SNV_FON, SNV_LES}) {
        const auto setDefaults = record->stages[m]->setDefaults;
        if (!setDefaults) continue;
        if (SNVResult r = setDefaults(record->channels[m])) return r;
    }
    return SNV_OK;
}

SNVDriveHold::SNVDriveHold(SNVInstanceRecord* record, int32_t limitMs) : record_(record) {
    ++record->driveWaiters;
    const uint64_t start = plat::clockMs();
    while (!(held_ = record->drive.tryEnter())) {
        if (limitMs != plat::kInfinite && plat::clockMs() - start >= static_cast<uint64_t>(limitMs)) break;
        plat::waitPumping(record->driveOffered, 1);
    }
    --record->driveWaiters;
    if (held_) record->driveTaken.set();
}

SNVDriveHold::~SNVDriveHold() {
    if (held_) record_->drive.leave();
}

SNVResult SNVDriveHold::refusal() const {
    if (held()) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, &record_->log, "The synthesis thread holds the instance too long\n");
    return SNV_ERR_REFUSED;
}
