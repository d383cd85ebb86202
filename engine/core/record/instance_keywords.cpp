// The instance keywords: read when an engine record opens, and set later
// through ttsSetInstanceParam or the configuration tag in the text.
#include "core/record/instance_keywords.h"
#include <string>
#include "core/config/keyword_source.h"
#include "core/config/keyword_table.h"
#include "core/record/prosody_controls.h"
#include "core/session/session.h"
#include "snv/log_mask.h"

using namespace snv::keywords;

namespace {

using P = SNVInstanceParams;
using K = KeywordOf<P>;

// The ends of a paragraph at the end of a line, the pause sign among them.
constexpr const char* kParagraphCharSet = ".;:!?\xB6";

// Each Letter row pairs the code kept in the field with its word, the reverse of the Word rows
// further down, which put the word first. Swapping the two in a new row would break the table it
// joins.
constexpr Letter kSpellingLevels[] = {
    {SNV_SPELL_NORMAL, "normal"},
    {SNV_SPELL_PRONOUNCE, "pronounce"},
    {SNV_SPELL_SPELL, "spell"},
};
constexpr Letter kPauses[] = {
    {SNV_PAUSES_MARK, "mark"},
    {SNV_PAUSES_WORD, "word"},
    {SNV_PAUSES_PHRASE, "phrase"},
};
constexpr Letter kTraceSelections[] = {
    {SNV_TRACE_SELECTION_DETAILED, "Detailed"},
    {SNV_TRACE_SELECTION_STANDARD, "Standard"},
    {SNV_TRACE_SELECTION_UNITS, "UnitsOnly"},
    {SNV_TRACE_SELECTION_NO, "No"},
};

// For each code the getter answers the first word.
constexpr Word kInputTypes[] = {{"file", SNV_INPUT_FILE}, {"buffer", SNV_INPUT_BUFFER}};
// Several words may lead to one code, so the order of rows decides what is read back. A text
// coding set as "wchar" is stored as SNV_CODING_UTF16 and answered as "unicode", the first row
// with that code; "utf-8" comes back as "utf8".
constexpr Word kTextCodings[] = {
    {"utf8", SNV_CODING_UTF8},    {"utf-8", SNV_CODING_UTF8},  {"unicode", SNV_CODING_UTF16},
    {"utf-16", SNV_CODING_UTF16}, {"utf16", SNV_CODING_UTF16}, {"wchar", SNV_CODING_UTF16},
    {"iso", SNV_CODING_ISO},      {"ansi", SNV_CODING_ANSI},
};
constexpr Word kReadingModes[] = {
    {"paragraph", SNV_READING_PARAGRAPH}, {"ssml", SNV_READING_SSML},           {"xml", SNV_READING_XML},
    {"autodetect", SNV_READING_DETECT},   {"multiline", SNV_READING_MULTILINE},
};
constexpr Word kProcessingModes[] = {
    {"blocking", SNV_PROCESSING_BLOCKING},
    {"slice", SNV_PROCESSING_SLICE},
    {"nonblocking", SNV_PROCESSING_NONBLOCKING},
};
// The number kinds of the number-reading kit; 10 reads as an amount too.
constexpr Word kNumberTypes[] = {
    {"telephone", 1}, {"code", 2}, {"amount", 3},  {"MasculineOrdinal", 5}, {"FeminineOrdinal", 6},
    {"Hour", 7},      {"Date", 8}, {"amount", 10}, {"generic", 0},
};

// The three-argument form of SNVAutoGuessDirective writes the settings out as text, while the
// two-argument form in the AutoGuess row reads them in. The buffer is local, but the return builds
// a std::string from it, so the caller holds its own copy.
std::string formattedAutoGuess(const P& p) {
    char text[SNV_CONFIG_VALUE_SIZE];
    SNVAutoGuessDirective(&p.autoGuess, text, sizeof text);
    return text;
}

// One table serves both directions: SNVInstanceKeywordParser sets fields through it and
// SNVGetParameter answers from it. The code given last to the letters and words rows, such as
// SNV_PAUSES_PHRASE for Pauses, matches what ownDefaults stores in the same field, so change both
// together.
constexpr Keyword<P> kInstanceKeywords[] = {
    K::text<&P::paragraphCharSet>("ParagraphCharSet"),
    K::text<&P::languageSetForGuesser>("LanguageSetForGuesser"),
    {"AutoGuess",
     [](P& p, const char* v) {
         // Whatever the directive reader makes of the value, this row returns true, so an
         // AutoGuess line counts as having set a keyword.
         SNVAutoGuessDirective(&p.autoGuess, v);
         return true;
     },
     formattedAutoGuess},
    K::yes<&P::oem>("oem"),
    K::yes<&P::disableVoiceImplicitLoading>("DisableVoiceImplicitLoading", kNotAnswered),
    K::yesUnlessNo<&P::multiCRPause>("MultiCRPause"),
    K::yesUnlessNo<&P::multiSpacePause>("MultiSpacePause"),
    K::number<&P::maxParPause>("MaxParPause"),
    K::letters<&P::spellingLevel, kSpellingLevels, 0>("SpellingLevel"),
    K::yesUnlessNo<&P::grammaticalAnalysis>("GrammaticalAnalysis"),
    K::yes<&P::traceChunks>("TraceChunks"),
    K::yesUnlessNo<&P::taggedText>("TaggedText"),
    K::yes<&P::plainLesOut>("PlainLesOut"),
    K::letters<&P::pauses, kPauses, SNV_PAUSES_PHRASE>("Pauses"),
    K::yes<&P::plainFonOut>("PlainFonOut"),
    K::yes<&P::trascrStretta>("TrascrStretta"),
    K::yes<&P::traceWordTranscription>("TraceWordTranscription"),
    K::yes<&P::tracePhdAtm>("TracePhdAtm", kNotAnswered),
    K::number<&P::articulation>("Articulation"),
    K::number<&P::monotonic>("Monotonic"),
    K::letters<&P::traceSelection, kTraceSelections, SNV_TRACE_SELECTION_NO>("TraceSelection"),
    K::yes<&P::bytesSwap>("BytesSwap"),
    K::yes<&P::ignoreThreadBoundaryCrossing>("IgnoreThreadBoundaryCrossing"),
    K::words<&P::inputType, kInputTypes, SNV_INPUT_BUFFER>("InputType"),
    K::words<&P::inputTextCoding, kTextCodings, SNV_CODING_ANSI>("InputTextCoding"),
    K::words<&P::readingMode, kReadingModes, SNV_READING_MULTILINE>("ReadingMode"),
    K::words<&P::processingMode, kProcessingModes, SNV_PROCESSING_NONBLOCKING>("ProcessingMode"),
    K::number<&P::delayTolerance>("DelayTolerance", kNotAnswered),
    K::words<&P::defaultNumberType, kNumberTypes, 0>("DefaultNumberType"),
    // The ACU channel's lists come from the session; the getter answers them.
    {"BatchMode", nullptr, [](const P& p) { return fieldText(p.batchMode, sizeof p.batchMode); }},
    {"RealTimeMode", nullptr, [](const P& p) { return fieldText(p.realTimeMode, sizeof p.realTimeMode); }},
};

// Fills the log, the parameters that depend on the session and the URL settings. A null session is
// allowed: the log targets become "nul:" and the rest comes from value-initialised session
// settings. The URL settings are written field by field, not assigned whole, because the record's
// other URL fields must survive.
void takeFromSession(SNVInstanceRecord* engine, const SNVSessionRecord* session) {
    SNVLogContext& log = engine->log;
    text(log.target, sizeof log.target, session ? session->log.target : "nul:");
    text(log.traceTarget, sizeof log.traceTarget, session ? session->log.traceTarget : "nul:");
    // The bitwise or binds tighter than the conditional, so both flags belong to the branch
    // without a session; a session's mask is taken as it is.
    snv::setLogMask(log, session ? snv::logMask(session->log) : SNV_LOG_SERIALISE | SNV_LOG_ERROR);

    // Working on a copy gives both cases one source, so none of the assignments below has to test
    // for a null session.
    const SNVSessionSettings settings = session ? session->settings : SNVSessionSettings{};
    SNVInstanceParams& p = engine->params;
    p.acuQueueSize = settings.acuQueueSize;
    // This is only a starting value: the DelayTolerance keyword of the instance's own source can
    // still replace it, because sources are read after the defaults.
    p.delayTolerance = settings.delayTolerance;
    text(p.batchMode, sizeof p.batchMode, settings.batchMode);
    text(p.realTimeMode, sizeof p.realTimeMode, settings.realTimeMode);
    p.fonProsody = p.catProsody = SNVDefaultStageProsody(settings.oldProsodyRange);

    SNVUrlSettings& url = engine->urlSettings;
    text(url.proxy, sizeof url.proxy, settings.url.proxy);
    text(url.user, sizeof url.user, settings.url.user);
    text(url.password, sizeof url.password, settings.url.password);
    url.proxyPort = settings.url.proxyPort;
    url.timeout = settings.url.timeout;
    // A session keyword only: no text can switch it back through a
    // configuration tag.
    url.textUrlsRefused = settings.disableTextUrls;
}

// Sets only fields that takeFromSession leaves alone, so neither function overwrites the other. A
// parameter named in neither keeps the value that SNVInstanceParams{} gave it.
void ownDefaults(SNVInstanceParams& p) {
    text(p.paragraphCharSet, sizeof p.paragraphCharSet, kParagraphCharSet);
    p.autoGuess = SNVDefaultAutoGuess();
    p.multiCRPause = p.multiSpacePause = 1;
    p.maxParPause = 5;
    p.spellingLevel = SNV_SPELL_NORMAL;
    p.grammaticalAnalysis = 1;
    p.taggedText = 1;
    p.pauses = SNV_PAUSES_PHRASE;
    p.traceSelection = SNV_TRACE_SELECTION_NO;
    p.inputType = SNV_INPUT_BUFFER;
    p.inputTextCoding = SNV_CODING_ANSI;
    p.readingMode = SNV_READING_MULTILINE;
    p.processingMode = SNV_PROCESSING_NONBLOCKING;
}

}  // namespace

void SNVApplyInstanceDefaults(SNVInstanceRecord* engine) {
    // The reset has to come first: takeFromSession stores the queue size, delay tolerance, mode
    // lists and prosody in these same params, and a later reset would wipe them.
    engine->params = SNVInstanceParams{};
    takeFromSession(engine, engine->session);
    ownDefaults(engine->params);
}

SNVResult SNVInstanceDefaults(SNVInstanceRecord* engine, const char* source) {
    // Defaults go in before the source is read, so its lines override them. This also sets up
    // engine->log, which SNVReadSource is given for its messages.
    SNVApplyInstanceDefaults(engine);
    return SNVReadSource([engine](const char* line) { return SNVInstanceKeywordParser(engine, line); }, source,
                         &engine->log);
}

// Offers the line to the instance, log and URL tables in turn and returns true if at least one of
// them set something.
bool SNVInstanceKeywordParser(SNVInstanceRecord* engine, const char* line) {
    bool set = parseLine<P>(kInstanceKeywords, engine->params, line);
    // The call stands to the left of the "or" on purpose. Written as "set || parseLine(...)", a
    // line that had already set an instance keyword would never reach the log table, nor the URL
    // table below.
    set = parseLine<SNVLogContext>(logKeywords(), engine->log, line) || set;
    return parseLine<SNVUrlSettings>(urlKeywords(), engine->urlSettings, line) || set;
}

// Tries the tables in the same order as the parser and stops at the first answer that is not
// empty. A null or empty keyword skips the search, and deliver then receives an empty answer.
bool SNVGetParameter(SNVInstanceRecord* engine, const char* keyword, char* out, size_t size) {
    std::string a;
    if (keyword && *keyword) {
        a = answer<P>(kInstanceKeywords, engine->params, keyword);
        // Empty stands both for "not known here" and for a known keyword with an empty value, so
        // in either case the search moves on to the next table.
        if (a.empty()) a = answer<SNVLogContext>(logKeywords(), engine->log, keyword);
        if (a.empty()) a = answer<SNVUrlSettings>(urlKeywords(), engine->urlSettings, keyword);
    }
    return deliver(a, keyword, "an instance", &engine->log, out, size);
}
