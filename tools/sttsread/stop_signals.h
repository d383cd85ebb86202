// SIGINT, SIGTERM, SIGHUP and SIGPIPE: a thread of its own waits for them, so that
// none reaches the engine's threads (which inherit the blocked mask). While
// no speech output is open, the first signal ends sttsread at once; while one
// is open, it asks the main thread to stop the reading and close the output
// whole, and asks every wait that could last (opening a FIFO no one reads,
// writing into a full pipe, copying an address) to give up, so that this
// takes well under a second. A second signal ends sttsread at once. Ending
// at once is the platform's forced exit: the sound file gets the sizes of
// what it holds into its header and takes its target's place, temporary
// copies are removed. Either way the exit status is 128 plus the signal's
// number. A write into a pipe whose reader has gone fails with EPIPE in
// the thread that wrote (the signal is blocked there) and is a stop by
// SIGPIPE through stopForClosedPipe.
#ifndef STTSREAD_STOP_SIGNALS_H
#define STTSREAD_STOP_SIGNALS_H

#include "events.h"

namespace sttsread {

class StopSignals {
public:
    // Blocks the signals in the calling thread and in every thread it starts
    // afterwards: call it before anything of the engine opens.
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals();

    // Between these two calls a speech output is open.
    void guardOutput();
    void releaseOutput();
    // The first signal's number while one is being served, else 0.
    int requested() const;
    // Woken by a signal as well as by the engine's end of speech.
    Waker& waker();
};

// A pipe sttsread writes into has lost its reader: the reading stops as
// for any stop signal, with SIGPIPE's status. Any thread may call it.
void stopForClosedPipe();

}  // namespace sttsread

#endif
