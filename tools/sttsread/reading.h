// Reading a text: an instance of the session with the chosen voice, its
// keywords and voice controls, and one read of the text into each
// destination asked for, waited for on the main thread so that a stop signal
// can end it cleanly.
#ifndef STTSREAD_READING_H
#define STTSREAD_READING_H

#include "input.h"
#include "options.h"
#include "stop_signals.h"
#include "stts.h"

namespace sttsread {

// The exit status: 0 when every read ended without an error, 128 plus the
// signal's number after a stop signal, else non-zero.
int readText(ttsHandleType session, const Request& request, const TextInput& input, StopSignals& signals);

}  // namespace sttsread

#endif
