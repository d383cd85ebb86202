// The instance callback: every event of an instance's record passes here on
// the thread that raised it (the synthesis thread, ACU's Notifier, or the
// caller of a slice-mode read) and goes on to the application's function and
// window.
#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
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
    uint64_t epoch;  // of the registration whose targets it took
    const Delivery* outer;
};
thread_local const Delivery* tDeliveries = nullptr;

class DeliveryScope {
public:
    DeliveryScope(const SNVInstanceHandle* instance, uint64_t epoch) : delivery_{instance, epoch, tDeliveries} {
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
// from the window procedure can answer it (see SNVAnswerWindowSenders).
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

void deliver(SNVInstanceHandle* instance, uint32_t event, uintptr_t param) {
    ttsEventCallbackType function;
    intptr_t user;
    plat::WindowHandle window;
    intptr_t windowValue;
    uint64_t epoch;
    {
        snv::Hold hold(instance->callbackLock);
        function = instance->userFunction;
        user = instance->userValue;
        window = instance->window;
        windowValue = instance->windowValue;
        epoch = instance->callbackEpoch;
        instance->deliveriesInFlight[epoch & 1].fetch_add(1);
    }
    {
        DeliveryScope scope(instance, epoch);
        if (function) function(event, param, user);
        if (window) sendToWindow(instance, window, event, param, windowValue);
    }
    instance->deliveriesInFlight[epoch & 1].fetch_sub(1);
}

// The deliveries of the instance on this thread, per parity of their epoch.
std::array<uint32_t, 2> ownDeliveries(const SNVInstanceHandle* instance) {
    std::array<uint32_t, 2> own{};
    for (const Delivery* d = tDeliveries; d; d = d->outer) {
        if (d->instance == instance) ++own[d->epoch & 1];
    }
    return own;
}

// Changes the targets under the lock, then waits for the deliveries that
// took the old ones, on every thread, serving window messages meanwhile.
// The deliveries of this thread (when it is inside one) return only after
// the wait, and so do those of other threads waiting here at the same
// time: they are parked, and not waited for.
template <typename Change>
void replaceTargets(SNVInstanceHandle* instance, Change change) {
    uint64_t old;
    {
        snv::Hold hold(instance->callbackLock);
        change();
        old = instance->callbackEpoch++;
    }
    const std::array<uint32_t, 2> own = ownDeliveries(instance);
    for (size_t p = 0; p < own.size(); ++p) instance->deliveriesParked[p].fetch_add(own[p]);
    // In flight is read first: a delivery that returns in between leaves
    // the difference above 0 for one more round, never at 0 too early.
    auto othersRunning = [instance, old] {
        const uint32_t running = instance->deliveriesInFlight[old & 1].load();
        return running > instance->deliveriesParked[old & 1].load();
    };
    plat::Event never(true, false);
    while (othersRunning()) plat::waitPumping(never, 1);
    for (size_t p = 0; p < own.size(); ++p) instance->deliveriesParked[p].fetch_sub(own[p]);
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
        if (enabled(instance, event)) deliver(instance, event, param);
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
    replaceTargets(instance, [&] {
        instance->userFunction = function;
        instance->userValue = user;
    });
}

void SNVSetUserWindow(SNVInstanceHandle* instance, plat::WindowHandle window, intptr_t windowValue) {
    replaceTargets(instance, [&] {
        instance->window = window;
        instance->windowValue = windowValue;
    });
}
