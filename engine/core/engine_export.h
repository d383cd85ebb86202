// Export macro for the engine's internal functions and tables that programs
// outside libSonTTS6.so (its tests) call; the library is built with hidden
// visibility, and nothing else of the inside leaves it.
#pragma once

#define STTS_INTERNAL __attribute__((visibility("default")))
