// How the engine and SAPI write the same IPA differently. The engine packs
// affricates as ligatures (ʧ) and diphthongs as two plain symbols (ɑɪ); SAPI
// writes both as tie-bar pairs (t͡ʃ, a͡i), and a few symbols as a letter and
// a modifier (ɫ as l and ˠ).
#pragma once

#include <string>
#include <string_view>
#include "phonetic_utils.h"

namespace sapi {

// A phoneme's base symbols (one or two, as the engine gives them) in SAPI's
// writing: a ligature or a known two-symbol phoneme as its tie-bar pair,
// otherwise the first symbol alone; at most 3 units.
std::u16string sapiIpaFromBaseSymbols(std::u16string_view base);

// SAPI's IPA text in the engine's writing: tie-bar pairs back to ligatures
// or plain pairs, letter-and-modifier pairs back to their symbols; a lone tie
// bar is dropped.
std::u16string engineIpaFromSapi(std::u16string_view ipa);

// The IPA text SAPI knows the engine phoneme of this code by.
std::u16string EnginePhonemeToIpa(const PhoneticUtils& utils, IpaCode code);

}  // namespace sapi
