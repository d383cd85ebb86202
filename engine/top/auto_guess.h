// Automatic language and voice choice: with AutoGuess on, TOP asks the
// language guesser which language each unit of a block is written in, and
// writes a "lang=" or "voice=" control tag before a unit whose language
// differs from the one being spoken. It rewrites each block TOP cuts, before
// paragraphs are cut from it, so the switches end paragraphs as written ones
// do.
#pragma once

#include <cstdint>
#include <string>
#include "core/config/autoguess.h"
#include "core/descriptors/descriptors.h"
#include "core/session/guesser.h"
#include "snv/log.h"

namespace top {

// What the choice reads of the TOP channel and its instance.
struct GuessSetting {
    const SNVLanguageGuesser* guesser;  // the session's binding
    void* handle;                       // the instance's guesser handle, null when none
    const char* languageSet;            // LanguageSetForGuesser
    const char* speaker;                // the current speaker ("*" or empty: none)
    const char* language;               // the current language
    SNVList* voiceDescriptors;          // the instance's
    SNVSessionCatalogue* catalogue;     // the session's
    const char* dataPath;
    SNVLogContext* log;
};

// One block's walk: the guesser's procedures, the language set of each mode
// as the guesser reads it, and the speaker and language that the switches
// written so far have made current.
struct GuessState {
    const GuessSetting* setting;
    SNVGuesserDetectInSet detect;
    SNVGuesserResults results;
    std::string voiceSet;
    std::string languageSet;
    std::string speaker;
    std::string language;
};

}  // namespace top

// Rewrites the block (text from SNVMalloc; the old one is freed with SNVFree
// and replaced) with the switches the guesser asks for. Names in the
// language set that end with '-' serve voice choice only, names that begin
// with '-' language choice only, the others both. Any failure is reported
// and returned with the block left as it was, to be read without automatic
// choice; a failure of the guesser for one unit only leaves that unit
// without a switch.
SNVResult TopAutoGuess(const top::GuessSetting& setting, char** block, const SNVAutoGuess& directive);

// Appends to output the text of one unit level (an SNVGuessUnit) with the
// switches written before its units, walking each unit again at the next
// finer level (sentence after paragraph, phrase after sentence, word after
// phrase). The white space that parts two units stays as it was; a switch is
// parted from the text around it by a blank.
SNVResult TopAutoGuessUnits(top::GuessState& state, const SNVAutoGuess& directive, uint32_t unit,
                            const std::string& text, std::string& output);
