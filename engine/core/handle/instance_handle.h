// An instance as the application sees it: the engine record wrapped in an
// instance handle with its synthesis thread "Sintesi", the requests through
// which the interface steers that thread, the read list of texts waiting and
// in hand, and the dispatcher that hands the record's events to the
// application's function and window.
#pragma once
#include <atomic>
#include <cstdint>
#include "core/record/instance.h"
#include "core/stage/read_element.h"

struct SNVSessionRecord;

// Texts the input FIFO holds, and the answer to one more.
constexpr size_t SNV_INPUT_TEXTS = 100;

// The fields both the interface and the engine's threads write.
inline std::atomic<uint8_t>& SNVBusy(SNVInstanceHandle* instance) { return instance->busy; }
inline std::atomic<uint8_t>& SNVPaused(SNVInstanceHandle* instance) { return instance->paused; }
inline std::atomic<uint8_t>& SNVPauseWanted(SNVInstanceHandle* instance) { return instance->pauseWanted; }

// ---- creation and deletion (instance_handle.cpp) ------------------------------

// Opens an engine record for the session from the instance source and
// builds the handle around it with its running thread. The handle is valid
// (magic set) when the result is 0; nothing is left over otherwise.
SNVResult SNVCreateInstanceHandle(SNVInstanceHandle** instance, SNVSessionRecord* session, const char* source);
// Deletes an instance whose handle the caller has checked: stops what it
// reads, ends its thread while serving the window messages that thread sends
// to the caller (a message of that thread the caller is serving right now is
// answered first), closes the engine record and frees everything, texts still
// queued included. Refused with SNV_ERR_WRONG_THREAD (the instance stays whole) when
// called from inside the instance's own event dispatch, where the record is
// in use further up the stack. Any other answer means the handle is gone.
SNVResult SNVDeleteInstanceHandle(SNVInstanceHandle* instance);

// ---- the synthesis thread and its requests (synthesis_thread.cpp) ------------

// The body of the thread "Sintesi".
namespace snv {
void Sintesi(SNVInstanceHandle* instance);
}
// Adds a request code; a failure is reported at the level given, with the
// message given, and returned.
SNVResult SNVAddRequest(SNVInstanceHandle* instance, uint32_t code, const char* failure,
                        uint32_t level = SNV_LOG_ERROR);
// Puts a text into the input FIFO for the thread, sets busy and asks the
// thread to start it. A full FIFO refuses the text with SNV_ERR_TEXT_OVERFLOW
// and frees it; a text that is in the FIFO is freed with the FIFO at the latest.
SNVResult SNVQueueText(SNVInstanceHandle* instance, SNVReadElement* element);
// Appends a text to the read list and starts reading it when nothing is in
// hand. Null: 0. A text the list refuses is freed.
SNVResult SNVAppendReadElement(SNVInstanceHandle* instance, SNVReadElement* element);
// After the end of speech of the utterance numbered generation (0: the one
// in progress): drops the texts read, then starts the next one (through
// REQ_NEXT unless it was handed in slice mode, whose caller drives it).
// False when nothing is left to read: the read list is empty and no
// REQ_START of a queued text waits to be served; busy is cleared then. An
// end that comes after a later text started changes nothing: true.
// *sentenceSkip, when given, tells whether a sentence skip was pending.
namespace snv {
bool StartNextTTS(SNVInstanceHandle* instance, uint32_t generation = 0, bool* sentenceSkip = nullptr);
}
// Asks the thread to drop every text and reset the pipeline. The stop
// supersedes the requests and texts queued before it, so it is always taken.
SNVResult SNVStopInstance(SNVInstanceHandle* instance);
// Adds a request of the call named, refused with SNV_ERR_INSTANCE_BUSY (and
// a message saying so) while the request queue is full.
SNVResult SNVAskThread(SNVInstanceHandle* instance, uint32_t code, const char* call);
// Queues a skip (SNVSkipKind) for the thread; the caller has checked them.
// SNV_ERR_INSTANCE_BUSY while the queue is full.
SNVResult SNVSkipRequest(SNVInstanceHandle* instance, int32_t kind, int32_t count);
// Waits until the thread has served every request added before; window
// messages sent to the caller are served meanwhile. Refused on the thread
// itself, which would wait for itself.
SNVResult SNVSynchronize(SNVInstanceHandle* instance);
// Waits for the idle event (milliseconds, or -1 without limit), serving
// window messages sent to the caller meanwhile.
namespace snv {
SNVResult WaitForIdle(SNVInstanceHandle* instance, int32_t milliseconds);
// Waits until every end of speech dispatched has reached the application:
// one raised on another thread than the synthesis thread (a real-time
// destination's Notifier) may still be on its way once idle is set.
void WaitForEndsDelivered(SNVInstanceHandle* instance);
}  // namespace snv
// True when the pipeline's state is idle; waits while another thread is in
// a pass or a reset (false when that lasts more than 5 s).
bool SNVPipelineIdle(SNVInstanceRecord* engine);

// ---- events (instance_events.cpp) ---------------------------------------------

// The instance callback of the engine record (user: the handle): serves end
// of speech and free space, then hands enabled events to the application's
// function and window, on the thread that raised them.
int32_t TTSAPI ttsCallback(uint32_t event, uintptr_t param, intptr_t instance);
// True while the calling thread is inside the application's function or
// window for this instance's events.
bool SNVDispatchingEvents(const SNVInstanceHandle* instance);
// Answers at once the event messages of this instance that other threads (the
// synthesis thread, a Notifier) are waiting on while the calling thread's
// window procedure serves them, so that those threads go on.
void SNVAnswerWindowSenders(SNVInstanceHandle* instance);
// Register the application's function or window for the events. Called
// outside the instance's callbacks (and not on its synthesis thread), each
// returns once no delivery uses a target it or an earlier call replaced, so
// that the old user value may then be freed; called inside one, it never
// waits: the deliveries under way end with the targets they took.
void SNVSetUserFunction(SNVInstanceHandle* instance, ttsEventCallbackType function, intptr_t user);
void SNVSetUserWindow(SNVInstanceHandle* instance, plat::WindowHandle window, intptr_t windowValue);
