// Hooks between events and the per-thread message queues, private to the
// platform library: a pumping wait registers its thread's queue on the event,
// and setting the event wakes that queue as well as the event's own waiters.
#pragma once
#include "plat/thread.h"

namespace plat {

// Something that an event wakes when it is set (a thread's message queue).
// wake() must not call back into the event.
class Waker {
public:
    virtual void wake() = 0;

protected:
    ~Waker() = default;
};

struct Waitable {
    // While registered, every set() of the event calls w->wake(). The caller
    // removes the registration before the waker goes away.
    static void addWaker(Event& e, Waker* w);
    static void removeWaker(Event& e, Waker* w);
    // Takes the signal when the event is signalled (an automatic-reset event
    // is reset by this); false otherwise. Never blocks beyond the event's lock.
    static bool tryConsume(Event& e);
};

}  // namespace plat
