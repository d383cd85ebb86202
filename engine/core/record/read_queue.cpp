// The read queue of an instance.
#include "core/record/read_queue.h"
#include <vector>
#include "core/record/scheduler.h"
#include "core/stage/read_element.h"
#include "plat/window.h"

namespace snv {

bool ReadQueue::open(SNVInstanceRecord* engine, size_t texts) {
    engine_ = engine;
    AcuShareGeneration(engine_->shared.acu, generation_);
    // The FIFO carries pointers, so each text left in it has to be freed separately before the
    // FIFO goes.
    input_ = SNVInitFifo(texts, sizeof(SNVReadElement*));
    return input_ != nullptr;
}

void ReadQueue::close() {
    SNVReadElement* element = nullptr;
    while (input_ && SNVGetFifo(&element, input_, 1) == sizeof element) SNVFreeReadElement(element);
    SNVFreeFifo(input_);
    input_ = nullptr;
    startsWaiting_ = 0;
}

// Takes no lock itself: the caller must hold the drive lock for as long as it uses the text.
SNVReadElement* ReadQueue::first() const {
    void* item = nullptr;
    return SNVListFirst(engine_->readList, &item, nullptr) ? static_cast<SNVReadElement*>(item) : nullptr;
}

SNVResult ReadQueue::put(SNVReadElement* element, SNVRequest* request, std::atomic<uint8_t>& busy) {
    Hold hold(input_->lock);
    // Nothing is queued unless both the text and its REQ_START find room: a
    // text without its request would wait in the FIFO for ever. The thread
    // takes the text under this lock, so the request may go first.
    const bool room = input_->capacity - input_->stored >= sizeof element;
    // Room is counted in bytes and tested first, so a full FIFO adds no REQ_START.
    if (!room || SNVRequestAdd(request, REQ_START) != SNV_OK) {
        SNVReport(SNV_LOG_ERROR, &engine_->log, "Text buffer overflow\n");
        SNVFreeReadElement(element);
        return SNV_ERR_TEXT_OVERFLOW;
    }
    SNVPutFifo(&element, input_, 1);
    ++startsWaiting_;
    // Set under the FIFO lock, as endOfSpeech clears it under the same lock and so cannot
    // overwrite the mark of a text just queued.
    busy.store(1);
    return SNV_OK;
}

SNVResult ReadQueue::supersede(SNVRequest* request, SNVFifo* skips) {
    Hold fifo(input_->lock);
    {
        Hold codes(request->fifo->lock);
        // The queue is emptied and the kept codes put back: START, SYNCHRO, SKIP, KILL becomes
        // SYNCHRO, KILL, STOP.
        std::vector<uint32_t> kept;
        for (uint32_t code = 0; SNVRequestGet(request, &code);) {
            if (code == REQ_SYNCHRO || code == REQ_KILL) kept.push_back(code);
        }
        for (uint32_t code : kept) SNVPutFifo(&code, request->fifo, 1);
        const uint32_t stop = REQ_STOP;
        if (SNVPutFifo(&stop, request->fifo, 1) != sizeof stop) return SNV_ERR_REFUSED;
    }
    SNVReadElement* element = nullptr;
    while (SNVGetFifo(&element, input_, 1) == sizeof element) SNVFreeReadElement(element);
    // The REQ_STARTs are gone too; a count left over would make endOfSpeech answer Coming and keep
    // the instance busy.
    startsWaiting_ = 0;
    // Arguments left behind would be taken by a later REQ_SKIP as its own.
    for (SNVSkip skip{}; SNVGetFifo(&skip, skips, 1) == sizeof skip;) continue;
    return SNVSetEvent(request->event);
}

bool ReadQueue::startQueued() {
    // Held across the whole move, so that endOfSpeech cannot run while the text is in neither the
    // FIFO nor the list. append takes the lock again, so it must be re-entrant.
    const SNVDriveHold hold(engine_, plat::kInfinite);
    SNVReadElement* element = nullptr;
    {
        Hold fifo(input_->lock);
        if (SNVGetFifo(&element, input_, 1) != sizeof element) return false;
        --startsWaiting_;
    }
    if (append(element)) return false;
    return first() != nullptr;
}

SNVResult ReadQueue::append(SNVReadElement* element) {
    if (!element) return SNV_OK;
    const SNVDriveHold hold(engine_, plat::kInfinite);
    // endOfSpeech compares this number to tell texts of the ended utterance from later ones.
    element->generation = generation_;
    if (!SNVListAppend(engine_->readList, element)) {
        SNVReport(SNV_LOG_ERROR, &engine_->log, "Out of memory (ReadList)\n");
        SNVFreeReadElement(element);
        return SNV_ERR_NO_MEMORY;
    }
    SNVReadElement* inHand = first();
    // A taken text at the head is still being read, and starting again would reset the scheduler's
    // state in the middle of it. The new text then waits for endOfSpeech to start it.
    if (inHand && !inHand->taken) SNVStartReading(engine_);
    return SNV_OK;
}

bool ReadQueue::hasText() {
    const SNVDriveHold hold(engine_, plat::kInfinite);
    return first() != nullptr;
}

void ReadQueue::dropAll() {
    const SNVDriveHold hold(engine_, plat::kInfinite);
    SNVListClear(engine_->readList);
    engine_->shared.top.skipCount = 0;
    // Cleared separately because a skip to sentence 0 has a count of 0 and shows only in this
    // flag.
    engine_->shared.top.absoluteSkip = 0;
}

void ReadQueue::dropTaken() {
    const SNVDriveHold hold(engine_, plat::kInfinite);
    SNVReadElement* inHand = first();
    if (inHand && inHand->taken) SNVListRemoveFirst(engine_->readList);
}

void ReadQueue::applySkip(const SNVSkip& skip) {
    const SNVDriveHold hold(engine_, plat::kInfinite);
    SNVReadElement* inHand = first();
    if (skip.kind == SNV_SKIP_TEXTS) {
        void* item = inHand;
        // Texts are marked, not removed; endOfSpeech removes them. With A, B, C listed and a count
        // of 2, A and B are marked and C is next. A count beyond the list marks them all.
        for (int32_t n = 0; item && n < skip.count; ++n) {
            static_cast<SNVReadElement*>(item)->taken = 1;
            if (!SNVListNext(engine_->readList, &item)) break;
        }
        return;
    }
    if (!inHand) return;
    engine_->shared.top.skipCount = skip.count;
    engine_->shared.top.absoluteSkip = skip.kind == SNV_SKIP_TO_SENTENCE;
    // Unmarked, the text survives the removal loop in endOfSpeech, which then starts it again.
    inHand->taken = 0;
}

void ReadQueue::nextUtterance() {
    const SNVDriveHold hold(engine_, plat::kInfinite);
    // Texts already listed keep their lower number. If a stop ends utterance 1, a text appended
    // afterwards gets 2, and a late end of 1 is found Stale.
    AcuShareGeneration(engine_->shared.acu, ++generation_);
}

AfterEndOfSpeech ReadQueue::endOfSpeech(std::atomic<uint8_t>& busy, uint32_t generation, bool* sentenceSkip) {
    const SNVDriveHold hold(engine_, plat::kInfinite);
    const TopChannelShared& top = engine_->shared.top;
    *sentenceSkip = top.skipCount != 0 || top.absoluteSkip;
    // Numbering starts at 1, which leaves 0 free to mean the current utterance.
    if (generation == 0) generation = generation_;
    SNVReadElement* next = nullptr;
    // Stops at the first text not taken: of two taken texts and one untaken, all of this
    // utterance, two go and the third is started.
    while ((next = first()) && next->taken && next->generation <= generation) {
        SNVListRemoveFirst(engine_->readList);
    }
    // Handed after the stop whose end this is: already started when it was
    // appended, and perhaps in TOP's hand by now.
    if (next && next->generation > generation) return AfterEndOfSpeech::Stale;
    if (!next) {
        // The count is tested and busy cleared under one lock, so no text can be queued between
        // the two.
        Hold fifo(input_->lock);
        if (startsWaiting_ != 0) return AfterEndOfSpeech::Coming;
        busy.store(0);
        return AfterEndOfSpeech::Nothing;
    }
    SNVStartReading(engine_);
    // append does not set busy, so a text that came without put is marked here.
    busy.store(1);
    return next->processingMode == SNV_PROCESSING_SLICE ? AfterEndOfSpeech::NextInSlice : AfterEndOfSpeech::Next;
}

}  // namespace snv
