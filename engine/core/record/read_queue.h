// The texts of an instance on their way to TOP, with one owner: the input
// FIFO that carries each text from the reading call to the synthesis thread,
// the count of REQ_STARTs queued and not served yet, and the engine record's
// read list (the text in hand first), whose texts TOP marks taken.
// The read list is touched only under the record's drive lock (taken as
// SNVDriveHold does, so that a pass gives way to a Notifier or caller that
// waits for it); the FIFO and the count only under the FIFO's lock, taken
// after the drive lock when both are needed. A text is queued without the drive lock on purpose: a callback
// inside a pass may be waiting for the very thread that reads.
// The end of speech takes both, so that, raised on whatever thread, it finds
// the FIFO, the count and the list in agreement.
#pragma once
#include <atomic>
#include <cstdint>
#include "snv/sync.h"
#include "stts.h"

struct SNVInstanceRecord;
struct SNVReadElement;

// ttsSkip's kinds.
enum SNVSkipKind : int32_t {
    SNV_SKIP_SENTENCES = TTS_SKIP_SENTENCES,     // relative to the sentence playing
    SNV_SKIP_TEXTS = TTS_SKIP_TEXTS,             // drop texts, the one in hand first
    SNV_SKIP_TO_SENTENCE = TTS_SKIP_TO_SENTENCE  // absolute sentence number, from 0
};

// The arguments of one REQ_SKIP, queued beside it so that the thread applies
// them between two passes.
struct SNVSkip {
    int32_t kind;
    int32_t count;
};

namespace snv {

// What follows an end of speech.
enum class AfterEndOfSpeech {
    Next,         // the next text of the read list is started: the thread goes on with it
    NextInSlice,  // the same, for a text in slice mode, whose caller drives it
    Coming,       // nothing in the list, but a queued text's REQ_START is still to be served
    Nothing,      // nothing left to read: the instance is no longer busy
    Stale,        // the end of an utterance a stop or skip ended: a later text is being read
};

class ReadQueue {
public:
    ReadQueue() = default;
    ~ReadQueue() { close(); }
    ReadQueue(const ReadQueue&) = delete;
    ReadQueue& operator=(const ReadQueue&) = delete;

    // Makes the input FIFO for as many texts; false when out of memory.
    bool open(SNVInstanceRecord* engine, size_t texts);
    // Frees the texts still in the FIFO, and the FIFO; once no thread uses it.
    void close();

    // Queues a text with its REQ_START and marks the instance busy, at once.
    // A full FIFO, or a request queue with no room for the REQ_START, refuses
    // the text with SNV_ERR_TEXT_OVERFLOW and frees it; nothing is queued then.
    SNVResult put(SNVReadElement* element, SNVRequest* request, std::atomic<uint8_t>& busy);
    // Queues a stop that supersedes what waits before it, so that it always
    // finds room: the texts of the FIFO are freed with their REQ_STARTs, and
    // every other request queued (pause, skip, next, free space, an earlier
    // stop) is dropped with the skips' arguments, as the stop would undo
    // them; REQ_SYNCHRO and REQ_KILL stay, in their order, ahead of it.
    // Fails only when those fill the request queue.
    SNVResult supersede(SNVRequest* request, SNVFifo* skips);
    // REQ_START: moves the oldest queued text to the read list. True when a
    // text is then in hand to read.
    bool startQueued();
    // Appends a text to the read list and starts reading it when nothing is
    // in hand (slice mode, and REQ_START). Null: 0. A refused text is freed.
    SNVResult append(SNVReadElement* element);
    bool hasText();
    // Drops every text of the read list, and a sentence skip not yet applied.
    void dropAll();
    // Drops the text in hand once TOP has taken it (slice mode, before a pass).
    void dropTaken();
    // Kind SNV_SKIP_TEXTS marks texts done, the one in hand first; the
    // sentence kinds restart the text in hand at another sentence, which TOP
    // applies when it takes the text again. A sentence skip with no text in
    // hand is dropped, so that it cannot move the start of the next text.
    void applySkip(const SNVSkip& skip);
    // Begins the next utterance, after a stop or skip has reset the pipeline
    // (and raised, or asked a Notifier to raise, the end of the last one).
    void nextUtterance();
    // The end-of-speech rule for the end of the utterance numbered generation
    // (0: the one in progress): the texts it read are dropped, then the next
    // text starts; with none, the instance stays busy only for a text queued
    // whose REQ_START waits, else busy is cleared. A text handed in a later
    // utterance is left alone: the end is Stale. *sentenceSkip tells whether
    // a sentence skip was pending (the end then restarts the text in hand).
    AfterEndOfSpeech endOfSpeech(std::atomic<uint8_t>& busy, uint32_t generation, bool* sentenceSkip);

private:
    SNVReadElement* first() const;

    SNVInstanceRecord* engine_ = nullptr;
    SNVFifo* input_ = nullptr;
    uint32_t startsWaiting_ = 0;
    uint32_t generation_ = 1;  // under the drive lock; shared with ACU
};

}  // namespace snv
