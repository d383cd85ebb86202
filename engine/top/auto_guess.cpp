// Automatic language and voice choice over one block.
#include "top/auto_guess.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "core/descriptors/descriptor_query.h"
#include "core/descriptors/descriptor_text.h"
#include "snv/portable.h"
#include "top/text_layout.h"

namespace {

using top::GuessSetting;
using top::GuessState;

// Above this the guesser's count about its last detection makes any guess
// sure; a switch needs a confidence above kLeastConfidence.
constexpr int32_t kSureCount = 3;
constexpr int32_t kLeastConfidence = 49;
constexpr int32_t kFullConfidence = 100;
constexpr size_t kAnswerSize = SNV_CONFIG_VALUE_SIZE;

// Codes 8 to 13 take in tab, line feed and carriage return, and backspace as well.
bool isWhite(char c) { return c == ' ' || (c >= 8 && c <= 13); }

bool onlyWhite(const std::string& text) {
    for (char c : text)
        if (!isWhite(c)) return false;
    return true;
}

SNVResult fail(SNVLogContext* log, SNVResult result, const char* message) {
    SNVReport(SNV_LOG_ERROR, log, "%s", message);
    return result;
}

// Cuts at the first blank or semicolon, so "Anna; Tom" gives "Anna" and an empty answer stays
// empty.
std::string firstValue(const char* answer) { return std::string(answer, std::strcspn(answer, " ;")); }

std::string tag(const char* name, const std::string& value) { return std::string("\\{") + name + value; }

// Appends text, parted by a blank from what the output ends with.
void append(std::string& output, const std::string& text) {
    // Empty text must not even add a blank, since walk passes on the empty result of switchFor for
    // units without a switch.
    if (text.empty()) return;
    // Keeps a switch apart from the word after it: "\{lang=French" and then "Bonjour" become
    // "\{lang=French Bonjour".
    if (!output.empty() && !isWhite(output.back())) output += ' ';
    output += text;
}

// ---- descriptors ----------------------------------------------------------------

std::string instanceValue(const GuessSetting& s, const char* key, const std::string& condition) {
    // A failed query and one that finds nothing both come back as an empty string, which callers
    // take as the sign to try elsewhere.
    char answer[kAnswerSize] = {};
    if (!s.voiceDescriptors ||
        SNVInstanceQuery(s.voiceDescriptors, s.log, key, condition.c_str(), answer, sizeof answer, false) <= 0)
        return {};
    return firstValue(answer);
}

std::string catalogueValue(const GuessSetting& s, const char* key, const std::string& condition) {
    char answer[kAnswerSize] = {};
    if (!s.catalogue || SNVGlobalQuery(s.catalogue, s.log, s.dataPath, key, condition.c_str(), answer, sizeof answer,
                                       false, false, nullptr) <= 0)
        return {};
    return firstValue(answer);
}

bool hasSpeaker(const std::string& speaker) { return !speaker.empty() && speaker != "*"; }

// The first language of the current speaker in the instance's list.
std::string speakerLanguage(const GuessState& state) {
    if (!hasSpeaker(state.speaker)) return {};
    return instanceValue(*state.setting, "Language", "Speaker=" + state.speaker);
}

// A speaker of the language, of the current speaker's gender when one is
// found: the instance's voices first, then the catalogue's.
std::string speakerOf(const GuessState& state, const std::string& language) {
    const GuessSetting& s = *state.setting;
    std::string gender;
    if (hasSpeaker(state.speaker)) {
        gender = instanceValue(s, "Gender", "Speaker=" + state.speaker);
        if (gender.empty()) gender = catalogueValue(s, "Gender", "Speaker=" + state.speaker);
    }
    const std::string byLanguage = "Language=" + language;
    // With no gender known this condition would end in a bare "Gender=", so both lookups that use
    // it test gender first.
    const std::string byGender = byLanguage + "; Gender=" + gender;
    std::string speaker;
    if (!gender.empty()) speaker = instanceValue(s, "Speaker", byGender);
    if (speaker.empty()) speaker = instanceValue(s, "Speaker", byLanguage);
    // The catalogue is asked only after both instance lookups fail, so an instance voice of
    // another gender wins over a catalogue voice of the right one.
    if (speaker.empty() && !gender.empty()) speaker = catalogueValue(s, "Speaker", byGender);
    if (speaker.empty()) speaker = catalogueValue(s, "Speaker", byLanguage);
    return speaker;
}

// ---- the language sets ------------------------------------------------------------

// The names of LanguageSetForGuesser that serve a mode, joined with ',':
// "name-" serves voice choice only, "-name" language choice only.
std::string namesFor(const char* languageSet, bool voiceMode) {
    std::string joined;
    for (std::string name : SNVSplitTrimmed(languageSet, ",; ")) {
        const bool voiceOnly = name.back() == '-';
        const bool languageOnly = name.front() == '-';
        // For "French, German-, -Dutch" voice mode gives "French,German" and language mode
        // "French,Dutch". A name with a hyphen at both ends is left out of both.
        if ((voiceOnly && !voiceMode) || (languageOnly && voiceMode)) continue;
        if (voiceOnly) name.pop_back();
        if (languageOnly) name.erase(0, 1);
        if (name.empty()) continue;
        joined += (joined.empty() ? "" : ",") + name;
    }
    return joined;
}

// The mode's names as the guesser reads them: resolved through the language
// catalogue into canonical language names.
SNVResult buildSet(const GuessSetting& s, bool voiceMode, std::string& set) {
    const std::string names = namesFor(s.languageSet, voiceMode);
    SNVParamPair* pairs = nullptr;
    int32_t count = 0;
    char resolved[kAnswerSize] = {};
    SNVResult r =
        SNVLanguageList(s.catalogue, &pairs, &count, names.c_str(), resolved, sizeof resolved, true, s.log, s.dataPath);
    // Freed before the result is checked, so that a failure leaks nothing; only the text in
    // resolved is used.
    SNVFreeLanguagePairs(&pairs, &count);
    if (r != SNV_OK) return r;
    set = resolved;
    if (!set.empty()) return SNV_OK;
    return fail(s.log, SNV_ERR_ARGUMENT,
                voiceMode ? "Incorrect or unspecified language set for AutoGuess - voice mode\n"
                          : "Incorrect or unspecified language set for AutoGuess - language mode\n");
}

// ---- the walk ---------------------------------------------------------------------

// The switch to write before a unit, or nothing.
std::string switchFor(GuessState& state, const SNVAutoGuess& directive, uint32_t unit, const std::string& text) {
    // Voice choice wins when both modes work on the same unit, so a unit gets at most one switch.
    const bool voiceMode = directive.voiceOn && directive.voiceUnit == unit;
    const bool languageMode = !voiceMode && directive.languageOn && directive.languageUnit == unit;
    if ((!voiceMode && !languageMode) || onlyWhite(text)) return {};
    void* handle = state.setting->handle;
    const std::string& set = voiceMode ? state.voiceSet : state.languageSet;
    const char* answer = nullptr;
    // A guesser that fails or has no answer means no switch here; the error is not passed on and
    // the walk goes on with the text unchanged.
    if (state.detect(handle, text.c_str(), &answer, set.c_str()) != SNV_OK || !answer) return {};
    const std::string guessed = answer;
    int32_t count = 0;
    if (state.results(handle, nullptr, &count) != SNV_OK) return {};
    // Voice mode compares with the language listed for the current speaker, language mode with the
    // language last switched to. An empty reference matches nothing, so the guess goes on to the
    // confidence test.
    const std::string reference = voiceMode ? speakerLanguage(state) : state.language;
    if (!reference.empty() && SNVStrCmpNoCase(guessed.c_str(), reference.c_str()) == 0) return {};
    int32_t confidence = kFullConfidence;
    // The confidence is asked for only when the count is 3 or less and the unit is larger than a
    // word. A count of 4, or any single word, keeps the full 100 and so passes the tests below.
    if (count <= kSureCount && unit != SNV_UNIT_WORD && state.results(handle, guessed.c_str(), &confidence) != SNV_OK)
        return {};
    if (languageMode) {
        // 49 is still too low and 50 is enough. A doubtful guess writes a tag here, while voice
        // mode writes none.
        if (confidence <= kLeastConfidence) return tag("lang=", "");  // back to the previous language
        state.language = guessed;
        return tag("lang=", guessed);
    }
    if (confidence <= kLeastConfidence) return {};
    const std::string speaker = speakerOf(state, guessed);
    if (speaker.empty()) return {};
    state.speaker = speaker;
    // The language follows the voice, so that finer units inside this one are compared with it:
    // after a paragraph switches to a French voice, its French sentences get no language tag.
    state.language = guessed;
    return tag("voice=", speaker);
}

uint32_t finerUnit(uint32_t unit) {
    switch (unit) {
        case SNV_UNIT_PARAGRAPH: return SNV_UNIT_SENTENCE;
        case SNV_UNIT_SENTENCE: return SNV_UNIT_PHRASE;
        default: return SNV_UNIT_WORD;
    }
}

// Where the unit that begins at start ends: after its last character and a
// control tag glued to it.
size_t unitEnd(const std::string& text, size_t start, uint32_t unit) {
    // The loop has no bound of its own: TopIsUnitEnd must answer true at the terminating null at
    // the latest.
    size_t end = start;
    while (!TopIsUnitEnd(text.c_str() + end, unit)) ++end;
    ++end;
    // In "Hi.\{x} You", a unit that ends at the full stop runs on to index 7, the blank, and takes
    // the tag with it.
    if (end < text.size() && text[end] == '\\')
        while (end < text.size() && !isWhite(text[end])) ++end;
    // A unit that ends at the terminating null leaves end one past the size, which is brought back
    // here.
    return std::min(end, text.size());
}

// Goes from coarse to fine units. Each level writes its switch before going down, and only the
// word level writes text, so a switch stands before the first word of its unit and no word is
// written twice.
void walk(GuessState& state, const SNVAutoGuess& directive, uint32_t unit, const std::string& text,
          std::string& output) {
    for (size_t start = 0; start < text.size();) {
        const size_t end = unitEnd(text, start, unit);
        const std::string piece = text.substr(start, end - start);
        append(output, switchFor(state, directive, unit, piece));
        if (unit == SNV_UNIT_WORD) append(output, piece);
        else walk(state, directive, finerUnit(unit), piece, output);
        if (end == text.size()) break;
        output += text[end];  // the white space that parts it from the next unit
        start = end + 1;
    }
}

// The checks that come before the walk, and the guesser's procedures.
SNVResult prepare(const GuessSetting& s, const SNVAutoGuess& directive, GuessState& state) {
    // The walk starts at paragraphs and finerUnit gives only sentences, phrases and words, so a
    // chunk directive would otherwise pass without any effect.
    const bool chunks = (directive.voiceOn && directive.voiceUnit == SNV_UNIT_CHUNK) ||
                        (directive.languageOn && directive.languageUnit == SNV_UNIT_CHUNK);
    if (chunks) return fail(s.log, SNV_ERR_ARGUMENT, "Autoguesser chunk mode not yet implemented\n");
    if (!s.guesser || !s.guesser->load)
        return fail(s.log, SNV_ERR_GUESSER_UNAVAILABLE, "Language Guesser has been disabled - check your settings\n");
    if (s.guesser->library.tag != SNV_LIBRARY_BOUND || !s.handle)
        return fail(s.log, SNV_ERR_GUESSER_UNAVAILABLE,
                    "Language Guesser dynamic library is missing or has not been initialized\n");
    SNVProcedure detect = nullptr;
    SNVProcedure results = nullptr;
    if (SNVResult r = SNVGetProcedure(&s.guesser->library, SNV_GUESSER_DETECT_IN_SET, &detect))
        return fail(s.log, r, "Missing language detection routine in library\n");
    if (SNVResult r = SNVGetProcedure(&s.guesser->library, SNV_GUESSER_RESULTS, &results))
        return fail(s.log, r, "Missing language results routine in library\n");
    if (!s.languageSet || !s.languageSet[0])
        return fail(s.log, SNV_ERR_ARGUMENT, "Unspecified language set for AutoGuess\n");
    // Only the address is kept, so the setting must outlive the state.
    state.setting = &s;
    state.detect = reinterpret_cast<SNVGuesserDetectInSet>(detect);
    state.results = reinterpret_cast<SNVGuesserResults>(results);
    state.speaker = s.speaker ? s.speaker : "";
    state.language = s.language ? s.language : "";
    // A set is built only for a mode that is on, so a list without names for the other mode does
    // no harm.
    if (directive.voiceOn)
        if (SNVResult r = buildSet(s, true, state.voiceSet)) return r;
    if (directive.languageOn)
        if (SNVResult r = buildSet(s, false, state.languageSet)) return r;
    return SNV_OK;
}

SNVResult outOfMemory(SNVLogContext* log) { return fail(log, SNV_ERR_NO_MEMORY, "Autoguesser Out of memory\n"); }

}  // namespace

// Needs a state filled as prepare does it. The speaker and language in it carry over from call to
// call, and output is added to, so after a memory error it may hold part of the text.
SNVResult TopAutoGuessUnits(GuessState& state, const SNVAutoGuess& directive, uint32_t unit, const std::string& text,
                            std::string& output) {
    try {
        walk(state, directive, unit, text, output);
        return SNV_OK;
    } catch (const std::bad_alloc&) {
        return outOfMemory(state.setting->log);
    }
}

SNVResult TopAutoGuess(const GuessSetting& setting, char** block, const SNVAutoGuess& directive) {
    if (directive.unknown[0]) {
        SNVReport(SNV_LOG_ERROR, setting.log, "Unknown AutoGuess directive: %s\n", directive.unknown);
        return SNV_ERR_ARGUMENT;
    }
    // Nothing to guess or no text is a success that leaves the block as it is, even when no
    // guesser is loaded.
    if ((!directive.voiceOn && !directive.languageOn) || !block || !*block || !**block) return SNV_OK;
    std::string output;
    try {
        GuessState state{};
        if (SNVResult r = prepare(setting, directive, state)) return r;
        if (SNVResult r = TopAutoGuessUnits(state, directive, SNV_UNIT_PARAGRAPH, *block, output)) return r;
    } catch (const std::bad_alloc&) {
        // Catches what prepare and the copy of the block into a string may throw; the walk's own
        // memory errors come back as a result.
        return outOfMemory(setting.log);
    }
    auto* rewritten = static_cast<char*>(SNVMalloc(output.size() + 1));
    if (!rewritten) return outOfMemory(setting.log);
    std::memcpy(rewritten, output.c_str(), output.size() + 1);
    // The old block is freed only once the new one is complete, so after any error the caller
    // still holds the old text. It must come from SNV's allocator, and other pointers into it end
    // here.
    SNVFree(*block);
    *block = rewritten;
    return SNV_OK;
}
