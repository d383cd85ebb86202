// How well a speaker-independent recognizer hears the phonemes of the
// listening voices' readings, of espeak-ng's and of the recordings Elena was
// made from; built where pocketsphinx is.
#pragma once

#include "listening.h"

namespace bench {

// Prints the recognition table: the listening voices of the session, the
// espeak-ng library's reading and the speaker's own recordings; 0, or the
// status to exit with.
int printRecognition(const char* session, EspeakSpeaker& speaker);

}  // namespace bench
