// The language of a text, as the session's language guesser tells it.
#include <cstdio>
#include <string>
#include "api/frame.h"
#include "api/read.h"
#include "core/descriptors/descriptor_query.h"
#include "core/session/session.h"

namespace {

// Answers which language a text is in, or which languages the guesser knows when the text is null.
// ttsLanguageGuess first makes sure that the session's guesser is enabled, its library bound and
// the instance's guesser handle present, then decodes the text and passes it to detect. The
// guesser's routines are looked up by number in the library at each use, so a library may lack
// some of them. Results reach the caller through answer, in a buffer of TTS_TEXT_SIZE bytes.
SNVResult unavailable(SNVLogContext* log, const char* message) {
    SNVReport(SNV_LOG_ERROR, log, "%s", message);
    return SNV_ERR_GUESSER_UNAVAILABLE;
}

// The buffer must have room for TTS_TEXT_SIZE bytes; longer text is cut and still terminated, and
// null becomes the empty text.
void answer(char* out, const char* text) { std::snprintf(out, TTS_TEXT_SIZE, "%s", text ? text : ""); }

// The guesser's procedure of that number, or null when it has none.
template <class Procedure>
Procedure procedure(const SNVLanguageGuesser& guesser, SNVGuesserProcedure number) {
    SNVProcedure found = nullptr;
    // A nonzero answer means the lookup failed and gives null, which callers must test before
    // calling.
    return SNVGetProcedure(&guesser.library, number, &found) ? nullptr : reinterpret_cast<Procedure>(found);
}

// The languages the guesser knows.
void listLanguages(const SNVLanguageGuesser& guesser, void* handle, char* out) {
    const char* list = nullptr;
    auto languages = procedure<SNVGuesserLanguages>(guesser, SNV_GUESSER_LANGUAGES);
    // The default list stands in both when the routine is missing and when it reports an error.
    if (!languages || languages(handle, &list)) list = SNV_GUESSER_DEFAULT_LANGUAGES;
    answer(out, list);
}

// Detection within the instance's LanguageSetForGuesser when the guesser can
// (its names mapped to the catalogue's languages), else plain detection.
// out receives the set's own spelling of the language found, or the
// guesser's name when the set lacks it.
SNVResult detect(SNVInstanceRecord* engine, void* handle, const std::string& text, char* out) {
    const SNVLanguageGuesser& guesser = engine->session->guesser;
    auto inSet = procedure<SNVGuesserDetectInSet>(guesser, SNV_GUESSER_DETECT_IN_SET);
    // Missing detection within a set is only a warning, since plain detection can still answer.
    if (!inSet)
        SNVReport(SNV_LOG_ERROR, &engine->log, "Warning. Missing language detection (extended) routine in library\n");
    auto plain = procedure<SNVGuesserDetect>(guesser, SNV_GUESSER_DETECT);
    // Required even when detection within a set exists, because an empty set falls back to it.
    // Nothing has been allocated yet, so returning here leaves nothing to free.
    if (!plain) return unavailable(&engine->log, "Missing language detection routine in library\n");
    SNVParamPair* pairs = nullptr;
    int32_t count = 0;
    char canonical[SNV_KEYWORD_TEXT_SIZE] = "";
    // This first call, with true, fills pairs and turns the instance's set into the guesser's
    // names in canonical. The later call, with false, uses the same pairs to go back from the
    // guesser's name to the set's spelling.
    SNVLanguageList(&engine->session->catalogue, &pairs, &count, engine->params.languageSetForGuesser, canonical,
                    sizeof canonical, true, &engine->log, engine->dataPath);
    const char* language = nullptr;
    // An empty canonical list means there is no usable set, so the whole text goes to plain
    // detection.
    const SNVResult r = inSet && canonical[0] ? inSet(handle, text.c_str(), &language, canonical)
                                              : plain(handle, text.c_str(), &language);
    char written[TTS_TEXT_SIZE] = "";
    if (language && pairs) {
        SNVLanguageList(&engine->session->catalogue, &pairs, &count, language, written, sizeof written, false,
                        &engine->log, engine->dataPath);
    }
    // The set's spelling wins over the guesser's name. With neither, language is still null and
    // the caller gets the empty text, so out is filled even when r is an error.
    answer(out, written[0] ? written : language);
    SNVFreeLanguagePairs(&pairs, &count);
    return r;
}

}  // namespace

SNVResult TTSAPI ttsLanguageGuess(ttsHandleType instance, const void* text, uint32_t inputType, uint32_t coding,
                                  uint32_t readingMode, char* out) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsLanguageGuess", .takes = SNV_TAKES_INSTANCE}, instance, &frame))
        return r;
    SNVInstanceRecord* engine = frame.instance->engine;
    const SNVLanguageGuesser& guesser = engine->session->guesser;
    if (!guesser.load) return unavailable(frame.log, "Language Guesser has been disabled - check your settings\n");
    // The library belongs to the session and the guesser handle to the instance; both are needed
    // before a routine can be called.
    if (guesser.library.tag != SNV_LIBRARY_BOUND || !engine->guesser)
        return unavailable(frame.log, "Language Guesser dynamic library has not been initialized\n");
    if (!out) {
        SNVReport(SNV_LOG_ERROR, frame.log, "Invalid parameter in ttsLanguageGuess API call\n");
        return TTS_E_INVALID_ARGUMENT;
    }
    // A null text is a request for the list of languages, not an error.
    if (!text) {
        listLanguages(guesser, engine->guesser, out);
        return SNV_OK;
    }
    std::string decoded;
    // Text that cannot be decoded ends the call here, before out is written.
    if (SNVResult r = SNVDecodeCallText(engine, text, inputType, coding, readingMode, &decoded)) return r;
    return detect(engine, engine->guesser, decoded, out);
}
