// The session's voices: the list --voices prints, and the voice a reading
// takes when the command line names none.
#ifndef STTSREAD_VOICES_H
#define STTSREAD_VOICES_H

#include <string>
#include <vector>
#include "stts.h"

namespace sttsread {

// Prints one line per voice; the exit status.
int listVoices(ttsHandleType session);

// The first voice of the list that offers rate and coding, else the first
// of the list (whose opening then says what it offers); empty (after saying
// why) when there is none.
std::string firstVoice(ttsHandleType session, unsigned rate, const std::string& coding);

// The rates the voice offers in the coding, in the order its descriptor
// lists them; empty when it offers none (or is not in the session).
std::vector<unsigned> ratesOffered(ttsHandleType session, const std::string& speaker, const std::string& coding);

}  // namespace sttsread

#endif
