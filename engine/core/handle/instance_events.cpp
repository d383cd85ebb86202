// The instance callback: every event of an instance's record passes here on
// the thread that raised it (the synthesis thread, ACU's Notifier, or the
// caller of a slice-mode read) and goes on to the application's function and
// window.
#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <memory>
#include <vector>
#include "core/handle/instance_handle.h"
#include "core/record/instance_settings.h"
#include "plat/window.h"

namespace {

// The trace names of the events; 2 and 13 have none.
const char* const kEventNames[] = {
    "TTSEVT_BOOKMARK",
    "TTSEVT_DATA",
    nullptr,
    "TTSEVT_ENDOFSPEECH",
    "TTSEVT_FREESPACE",
    "TTSEVT_OVERFLOW",
    "TTSEVT_ERROR",
    "TTSEVT_PAUSE",
    "TTSEVT_RESUME",
    "TTSEVT_POSITION",
    "TTSEVT_TAG",
    "TTSEVT_NOTSENT",
    "TTSEVT_PHONEMES",
    nullptr,
    "TTSEVT_WORDTRANSCRIPTION",
    "TTSEVT_TEXT",
    "TTSEVT_SENTENCE",
    "TTSEVT_AUDIO",
    "TTSEVT_VOICECHANGE",
    "TTSEVT_LANGUAGECHANGE",
};

// The deliveries in progress on this thread, innermost first, so that an
// instance knows when the application calls it back from inside one.
struct Delivery {
    const SNVInstanceHandle* instance;
    const Delivery* outer;
};
thread_local const Delivery* tDeliveries = nullptr;

class DeliveryScope {
public:
    explicit DeliveryScope(const SNVInstanceHandle* instance) : delivery_{instance, tDeliveries} {
        tDeliveries = &delivery_;
    }
    ~DeliveryScope() { tDeliveries = delivery_.outer; }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    Delivery delivery_;
};

// The bookkeeping of an end of speech: the next text starts, or the
// instance goes idle. False when the event is not for the application: a
// sentence skip restarts the text in hand, which has not ended for it.
bool endOfSpeech(SNVInstanceHandle* instance, uint32_t generation) {
    instance->endings.fetch_add(1);
    bool sentenceSkip = false;
    const bool next = snv::StartNextTTS(instance, generation, &sentenceSkip);
    if (sentenceSkip) return false;
    if (!next) instance->idle.set();
    return true;
}

bool enabled(SNVInstanceHandle* instance, uint32_t event) {
    if (event >= SNV_EVENT_SWITCHES || !std::atomic_ref<uint8_t>(instance->eventSwitches[event]).load()) return false;
    const bool synchronous = event == TTSEVT_DATA || event == TTSEVT_ERROR || event == TTSEVT_TRACE;
    return !(synchronous && SNVCallbackOnAsynchronousErrorsOnly(instance->engine->session) &&
             plat::currentThreadId() == instance->creatorThread);
}

// The sender is noted while it waits, so that a deletion of the instance
// from the window procedure can answer it (see SNVAnswerWindowSenders). The
// send waits for the window's owner; what that procedure may call back does
// not wait for the sender: a registration there does not wait (see
// mayWaitForDeliveries), a deletion answers the sender first, and a call
// that needs the drive lock serves its messages while it waits.
void sendToWindow(SNVInstanceHandle* instance, plat::WindowHandle window, uint32_t event, uintptr_t param,
                  intptr_t windowValue) {
    const uint64_t self = plat::currentThreadId();
    {
        snv::Hold hold(instance->callbackLock);
        instance->windowSenders.push_back(self);
    }
    plat::sendMessage(window, TTS_EVENT_MESSAGE_BASE + event, param, windowValue);
    snv::Hold hold(instance->callbackLock);
    auto& senders = instance->windowSenders;
    senders.erase(std::find(senders.begin(), senders.end(), self));
}

// The targets are taken with a reference of the delivery's own, which this
// thread drops when the delivery is over: a registration meanwhile replaces
// them without waiting for it.
void deliver(SNVInstanceHandle* instance, uint32_t event, uintptr_t param) {
    std::shared_ptr<SNVCallbackTargets> targets;
    {
        snv::Hold hold(instance->callbackLock);
        targets = instance->callbackTargets;
        if (!targets) return;
        targets->deliveries.fetch_add(1);
    }
    {
        DeliveryScope scope(instance);
        if (targets->function) targets->function(event, param, targets->user);
        if (targets->window) sendToWindow(instance, targets->window, event, param, targets->windowValue);
    }
    targets->deliveries.fetch_sub(1);
}

// True while the calling thread's window procedure serves an event message
// of the instance: its sender waits for it, as a delivery would.
bool servingWindowEvent(SNVInstanceHandle* instance) {
    std::vector<uint64_t> senders;
    {
        snv::Hold hold(instance->callbackLock);
        senders = instance->windowSenders;
    }
    return std::any_of(senders.begin(), senders.end(), [](uint64_t s) { return plat::servingSentMessage(s); });
}

// A thread may wait for the deliveries of the old targets only when no
// delivery can be waiting for it: it is inside none of the instance's
// callbacks (a function or a window procedure serving an event), which the
// synthesis thread or a Notifier would be held in until it returned, and it
// is not the synthesis thread, whose passes hold the drive lock that a
// delivery on a Notifier may be waiting to take. Such a thread holds none of
// the instance's locks while it waits, and it serves the window messages
// sent to it, so a delivery it waits for can always return.
bool mayWaitForDeliveries(SNVInstanceHandle* instance) {
    if (SNVDispatchingEvents(instance) || servingWindowEvent(instance)) return false;
    return !(instance->thread && instance->thread->id() == plat::currentThreadId());
}

// An error or trace of a call that the application makes from inside one of
// the instance's callbacks is not handed to it: the call's result tells it,
// and a callback that called the instance again on such an event would
// recurse without end.
bool raisedByCallback(SNVInstanceHandle* instance, uint32_t event) {
    if (event != TTSEVT_ERROR && event != TTSEVT_TRACE) return false;
    return SNVDispatchingEvents(instance) || servingWindowEvent(instance);
}

// Puts new targets in place under the lock and keeps the old ones while
// deliveries still hold them. A caller that may wait (above) then waits for
// every delivery of every older registration, serving window messages.
template <typename Change>
void replaceTargets(SNVInstanceHandle* instance, Change change) {
    std::vector<std::shared_ptr<SNVCallbackTargets>> old;
    {
        snv::Hold hold(instance->callbackLock);
        auto next = std::make_shared<SNVCallbackTargets>();
        if (const auto& current = instance->callbackTargets) {
            next->function = current->function;
            next->user = current->user;
            next->window = current->window;
            next->windowValue = current->windowValue;
            instance->retiredTargets.push_back(current);
        }
        change(*next);
        instance->callbackTargets = std::move(next);
        std::erase_if(instance->retiredTargets, [](const auto& t) { return t->deliveries.load() == 0; });
        old = instance->retiredTargets;
    }
    if (!mayWaitForDeliveries(instance)) return;
    auto running = [&old] {
        return std::any_of(old.begin(), old.end(), [](const auto& t) { return t->deliveries.load() > 0; });
    };
    plat::Event never(true, false);
    while (running()) plat::waitPumping(never, 1);
}

}  // namespace

int32_t TTSAPI ttsCallback(uint32_t event, uintptr_t param, intptr_t user) {
    auto* instance = reinterpret_cast<SNVInstanceHandle*>(user);
    SNVLogContext* log = &instance->engine->log;
    if (event < std::size(kEventNames) && kEventNames[event]) {
        SNVReport(SNV_LOG_TRACE, log, "* EVENT: %s\n", kEventNames[event]);
    }
    if (event == TTSEVT_FREESPACE) {
        SNVAddRequest(instance, snv::REQ_FREESPACE, "ttsCallback: SNVRequestAdd error\n", SNV_LOG_RESERVED);
    }
    if (event != TTSEVT_ENDOFSPEECH) {
        if (enabled(instance, event) && !raisedByCallback(instance, event)) deliver(instance, event, param);
        return 0;
    }
    // The parameter names the utterance that ended, for the bookkeeping; the
    // application's end of speech has none.
    if (endOfSpeech(instance, static_cast<uint32_t>(param)) && enabled(instance, event)) deliver(instance, event, 0);
    instance->endingsDelivered.fetch_add(1);
    return 0;
}

bool SNVDispatchingEvents(const SNVInstanceHandle* instance) {
    for (const Delivery* d = tDeliveries; d; d = d->outer) {
        if (d->instance == instance) return true;
    }
    return false;
}

void SNVAnswerWindowSenders(SNVInstanceHandle* instance) {
    std::vector<uint64_t> senders;
    {
        snv::Hold hold(instance->callbackLock);
        senders = instance->windowSenders;
    }
    for (uint64_t sender : senders) plat::replyMessage(sender, 0);
}

void SNVSetUserFunction(SNVInstanceHandle* instance, ttsEventCallbackType function, intptr_t user) {
    replaceTargets(instance, [&](SNVCallbackTargets& targets) {
        targets.function = function;
        targets.user = user;
    });
}

void SNVSetUserWindow(SNVInstanceHandle* instance, plat::WindowHandle window, intptr_t windowValue) {
    replaceTargets(instance, [&](SNVCallbackTargets& targets) {
        targets.window = window;
        targets.windowValue = windowValue;
    });
}
