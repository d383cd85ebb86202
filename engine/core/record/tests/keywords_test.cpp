// The session and instance keywords: value rules, defaults, what the getter
// answers and refuses, and the reading of sources.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/config/keyword_source.h"
#include "core/config/keyword_table.h"
#include "core/record/instance_keywords.h"
#include "core/session/engine_library.h"
#include "core/session/session_keywords.h"
#include "keyword_records.h"
#include "snv/config.h"
#include "testsupport/tempdir.h"

namespace {

using keywordtest::Records;

// One row of a keyword table: the keyword is set to value and the getter must then give answer.
// Tables of defaults leave value empty, and tables that only prepare a record leave answer empty.
struct ValueCase {
    const char* keyword;
    const char* value;
    const char* answer;
};

TEST(KeywordValueRules, YesNoAndNumbers) {
    struct Case {
        const char* value;
        bool y;  // rule Y: yes when it begins with one of "ytsYTS"
        bool n;  // rule N: yes unless it begins with one of "FfNn"
    };
    // "1", "0", "on" and the empty text begin with neither a yes letter nor a no letter, and there
    // the two rules part: rule Y takes them as no, rule N as yes. Even "0" is therefore a yes
    // under rule N.
    const Case cases[] = {
        {"yes", true, true},  {"True", true, true},    {"si", true, true},  {"Y", true, true},
        {"no", false, false}, {"False", false, false}, {"N", false, false}, {"nein", false, false},
        {"1", false, true},   {"0", false, true},      {"", false, true},   {"on", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(snv::keywords::yes(c.value), c.y) << '"' << c.value << '"';
        EXPECT_EQ(snv::keywords::yesUnlessNo(c.value), c.n) << '"' << c.value << '"';
    }
    // Leading blanks and a sign are accepted and reading stops at the first character that is no
    // digit, so "12abc" gives 12. A text without digits gives 0, and a number too large for 32
    // bits stops at INT32_MAX.
    EXPECT_EQ(snv::keywords::number("42"), 42);
    EXPECT_EQ(snv::keywords::number(" -7"), -7);
    EXPECT_EQ(snv::keywords::number("12abc"), 12);
    EXPECT_EQ(snv::keywords::number("abc"), 0);
    EXPECT_EQ(snv::keywords::number("99999999999"), INT32_MAX);
}

TEST(InstanceKeywords, ValuesReadBack) {
    // The getter answers with its own word for the stored setting, not with the text that was set:
    // "t" reads back as "yes", "s" as "Standard", and both "wchar" and "utf16" as "unicode". Free
    // texts such as paths, names and character sets come back as they were written.
    const ValueCase cases[] = {
        {"ParagraphCharSet", ".!", ".!"},
        {"LanguageSetForGuesser", "it-, -en", "it-, -en"},
        {"AutoGuess", "bothsentenceword: it, en", "BothSentenceWord: it, en"},
        {"oem", "true", "yes"},
        {"MultiCRPause", "false", "no"},
        {"MultiSpacePause", "No", "no"},
        {"MaxParPause", "12", "12"},
        {"SpellingLevel", "pronounce", "pronounce"},
        {"SpellingLevel", "Spell", "spell"},
        {"GrammaticalAnalysis", "n", "no"},
        {"TraceChunks", "yes", "yes"},
        {"TaggedText", "F", "no"},
        {"PlainLesOut", "t", "yes"},
        {"Pauses", "mark", "mark"},
        {"Pauses", "Word", "word"},
        {"PlainFonOut", "y", "yes"},
        {"TrascrStretta", "y", "yes"},
        {"TraceWordTranscription", "y", "yes"},
        {"Articulation", "3", "3"},
        {"Monotonic", "-70", "-70"},
        {"TraceSelection", "detailed", "Detailed"},
        {"TraceSelection", "s", "Standard"},
        {"TraceSelection", "units", "UnitsOnly"},
        {"BytesSwap", "yes", "yes"},
        {"IgnoreThreadBoundaryCrossing", "yes", "yes"},
        {"InputType", "FILE", "file"},
        {"InputTextCoding", "UTF-8", "utf8"},
        {"InputTextCoding", "wchar", "unicode"},
        {"InputTextCoding", "utf16", "unicode"},
        {"InputTextCoding", "iso", "iso"},
        {"ReadingMode", "paragraph", "paragraph"},
        {"ReadingMode", "SSML", "ssml"},
        {"ReadingMode", "xml", "xml"},
        {"ReadingMode", "autodetect", "autodetect"},
        {"ProcessingMode", "slice", "slice"},
        {"ProcessingMode", "Blocking", "blocking"},
        {"DefaultNumberType", "hour", "Hour"},
        {"DefaultNumberType", "DATE", "Date"},
        {"DefaultNumberType", "masculineordinal", "MasculineOrdinal"},
        {"DefaultNumberType", "FeminineOrdinal", "FeminineOrdinal"},
        {"DefaultNumberType", "telephone", "telephone"},
        {"DefaultNumberType", "code", "code"},
        {"DefaultNumberType", "amount", "amount"},
        {"LogLevel", "TRACE", "trace"},
        {"LogLevel", "external", "external"},
        {"LogLevel", "reserved", "reserved"},
        {"LogLevel", "TraceReserved", "tracereserved"},
        {"LogFile", "NUL:", "NUL:"},
        {"UrlPort", "8081", "8081"},
        {"UrlTimeOut", "30", "30"},
        {"UrlProxy", "proxy.local", "proxy.local"},
        {"UrlUsername", "ana", "ana"},
        {"UrlPassword", "s3cret", "s3cret"},
    };
    for (const ValueCase& c : cases) {
        // Several keywords occur more than once, so each row gets new records; otherwise a value
        // that failed to be stored could be hidden by an earlier row.
        Records r;
        EXPECT_TRUE(r.set(c.keyword, c.value)) << c.keyword << " = " << c.value;
        EXPECT_EQ(r.get(c.keyword), c.answer) << c.keyword << " = " << c.value;
    }
}

// Words a keyword does not know choose its fallback, whatever was set before.
TEST(InstanceKeywords, UnknownOptionWordsFallBack) {
    // These fallbacks are also the defaults of their keywords. On a new record a word that was
    // simply ignored would give the same answer, which is why each keyword is first set to
    // something else.
    const ValueCase cases[] = {
        {"Pauses", "x", "phrase"},
        {"TraceSelection", "x", "No"},
        {"InputType", "x", "buffer"},
        {"InputTextCoding", "latin", "ansi"},
        {"ReadingMode", "lines", "multiline"},
        {"ProcessingMode", "async", "nonblocking"},
        {"DefaultNumberType", "x", "generic"},
        {"LogLevel", "verbose", "normal"},
    };
    // Row i prepares row i of cases and must name the same keyword. Its value has to differ from
    // the fallback: Pauses goes to "word" first, and "x" must then bring it to "phrase".
    const ValueCase before[] = {
        {"Pauses", "word", ""},
        {"TraceSelection", "d", ""},
        {"InputType", "file", ""},
        {"InputTextCoding", "iso", ""},
        {"ReadingMode", "xml", ""},
        {"ProcessingMode", "slice", ""},
        {"DefaultNumberType", "date", ""},
        {"LogLevel", "no", ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Records r;
        ASSERT_TRUE(r.set(before[i].keyword, before[i].value));
        // The parser accepts an unknown word here, unlike SpellingLevel in the next test, which
        // refuses it.
        EXPECT_TRUE(r.set(cases[i].keyword, cases[i].value)) << cases[i].keyword;
        EXPECT_EQ(r.get(cases[i].keyword), cases[i].answer) << cases[i].keyword;
    }
}

TEST(InstanceKeywords, SpellingLevelOfNoKnownLetterIsRefusedAndLeftAsItWas) {
    Records r;
    // A value other than the default "normal", so that a refused word that reset the level would
    // show.
    ASSERT_TRUE(r.set("SpellingLevel", "spell"));
    for (const char* bad : {"quick", "", "1"}) {
        EXPECT_FALSE(r.set("SpellingLevel", bad)) << '"' << bad << '"';
        EXPECT_EQ(r.get("SpellingLevel"), "spell") << '"' << bad << '"';
    }
}

TEST(InstanceKeywords, LinesThatSetNothing) {
    Records r;
    // Only the beginning of the name SpellingLevel; a keyword has to match as a whole.
    EXPECT_FALSE(SNVInstanceKeywordParser(r.engine.get(), "\"Spelling\" = \"spell\""));
    EXPECT_FALSE(SNVInstanceKeywordParser(r.engine.get(), "; oem = yes"));
    EXPECT_FALSE(SNVInstanceKeywordParser(r.engine.get(), "DataPath = /data")) << "a session keyword";
    // Still the default, so the line behind the semicolon was not read as a setting.
    EXPECT_EQ(r.get("oem"), "no");
}

TEST(InstanceKeywords, TraceFileSwitchesTraceLinesOn) {
    Records r;
    // The starting point: errors are logged and trace lines are not.
    ASSERT_EQ(r.engine->log.levelMask, SNV_LOG_SERIALISE | SNV_LOG_ERROR);
    // Naming the file is what switches the trace on, even when the name is the default "nul:".
    ASSERT_TRUE(r.set("TraceFile", "nul:"));
    EXPECT_EQ(r.engine->log.levelMask, SNV_LOG_SERIALISE | SNV_LOG_ERROR | SNV_LOG_TRACE);
    // LogLevel was never set here; its answer follows the level mask, which now holds the trace
    // bit.
    EXPECT_EQ(r.get("LogLevel"), "trace");
    EXPECT_EQ(r.get("TraceFile"), "nul:");

    ASSERT_TRUE(r.set("LogLevel", "no"));
    // The level replaces the mask instead of adding to it: the trace bit from TraceFile goes, and
    // the error bit with it.
    EXPECT_EQ(r.engine->log.levelMask, SNV_LOG_SERIALISE) << "a later LogLevel decides alone";
}

TEST(InstanceKeywords, TextsAreCutToTheirFields) {
    Records r;
    // A text that is too long is still accepted and stored shortened: of 300 characters 255
    // remain.
    ASSERT_TRUE(r.set("ParagraphCharSet", std::string(300, '.')));
    EXPECT_EQ(r.get("ParagraphCharSet"), std::string(255, '.'));
    ASSERT_TRUE(r.set("UrlPassword", std::string(505, 'p')));
    // The password field is longer than the character set's, and 505 characters come back whole.
    // The helper's buffer of 512 bytes has room for them, so a cut here would come from the field.
    EXPECT_EQ(r.get("UrlPassword"), std::string(505, 'p'));
}

TEST(InstanceKeywords, Defaults) {
    Records r;
    // Nothing is set before the getter is asked, so the value column stays empty and the answers
    // are what SNVApplyInstanceDefaults left in the record.
    const ValueCase cases[] = {
        {"ParagraphCharSet", "", ".;:!?\xB6"},
        {"AutoGuess", "", "no"},
        {"oem", "", "no"},
        {"MultiCRPause", "", "yes"},
        {"MultiSpacePause", "", "yes"},
        {"MaxParPause", "", "5"},
        {"SpellingLevel", "", "normal"},
        {"GrammaticalAnalysis", "", "yes"},
        {"TraceChunks", "", "no"},
        {"TaggedText", "", "yes"},
        {"Pauses", "", "phrase"},
        {"Articulation", "", "0"},
        {"TraceSelection", "", "No"},
        {"IgnoreThreadBoundaryCrossing", "", "no"},
        {"InputType", "", "buffer"},
        {"InputTextCoding", "", "ansi"},
        {"ReadingMode", "", "multiline"},
        {"ProcessingMode", "", "nonblocking"},
        {"DefaultNumberType", "", "generic"},
        {"LogLevel", "", "normal"},
        {"LogFile", "", "nul:"},
        {"TraceFile", "", "nul:"},
        {"UrlPort", "", "0"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(r.get(c.keyword), c.answer) << c.keyword;
    // The prosody defaults are read straight from the parameters, and from one stage each: pitch
    // from FON and volume from CAT.
    EXPECT_EQ(r.engine->params.fonProsody.pitch.value, 100u);
    EXPECT_EQ(r.engine->params.catProsody.volume.value, 13107u);
}

TEST(InstanceKeywords, RecordTakesTheSessionsLogUrlAndAudioSettings) {
    Records r;
    // The first element spells out std::pair and so fixes the type of the list; the others need
    // only braces.
    for (auto [k, v] : {std::pair{"LogFile", "session.log"},
                        {"LogLevel", "external"},
                        {"UrlProxy", "proxy"},
                        {"UrlPort", "3128"},
                        {"BatchMode", "SonAudioFile"},
                        {"RealTimeMode", "SonAudioBoard"},
                        {"DelayTolerance", "40"},
                        {"AcuQueueSize", "8"},
                        {"OldProsodyRange", "yes"}}) {
        ASSERT_TRUE(r.setSession(k, v)) << k;
    }
    // The constructor of Records applied the defaults before the session had these settings. They
    // reach the engine record only when the defaults are applied again, as a later change of the
    // session does not follow by itself.
    SNVApplyInstanceDefaults(r.engine.get());
    EXPECT_EQ(r.get("LogFile"), "session.log");
    EXPECT_EQ(r.get("LogLevel"), "external");
    EXPECT_EQ(r.get("UrlProxy"), "proxy");
    EXPECT_EQ(r.get("UrlPort"), "3128");
    EXPECT_EQ(r.get("BatchMode"), "SonAudioFile");
    EXPECT_EQ(r.get("RealTimeMode"), "SonAudioBoard");
    EXPECT_EQ(r.engine->params.delayTolerance, 40);
    EXPECT_EQ(r.engine->params.acuQueueSize, 8);
    // OldProsodyRange has no field to compare in the record; its effect is the scale from 0 over 5
    // to 10.
    const SNVProsodyScale& scale = r.engine->params.fonProsody.speed.scale;
    EXPECT_EQ(scale.low, 0u);
    EXPECT_EQ(scale.middle, 5u);
    EXPECT_EQ(scale.high, 10u);

    // The instance holds a copy of the session's setting, so changing it here must leave the
    // session's proxy as it was.
    ASSERT_TRUE(r.set("UrlProxy", "own"));
    EXPECT_EQ(r.getSession("UrlProxy"), "proxy") << "the instance's settings are its own";
}

TEST(InstanceKeywords, KeywordsTheGetterDoesNotAnswerAreStillStored) {
    Records r;
    ASSERT_TRUE(r.set("TracePhdAtm", "yes"));
    ASSERT_TRUE(r.set("DisableVoiceImplicitLoading", "yes"));
    ASSERT_TRUE(r.set("DelayTolerance", "25"));
    // The fields are checked directly, since a refusal by the getter says nothing about whether
    // the value was stored.
    EXPECT_EQ(r.engine->params.tracePhdAtm, 1);
    EXPECT_EQ(r.engine->params.disableVoiceImplicitLoading, 1);
    EXPECT_EQ(r.engine->params.delayTolerance, 25);
    EXPECT_EQ(r.get("TracePhdAtm"), "<refused>");
}

TEST(ParameterGetter, RefusesWithTheKindItWasAskedOf) {
    Records r;
    struct Case {
        // Selects which record is asked, and with it the log that must receive the message.
        bool session;
        const char* keyword;
        const char* message;
    };
    // LanguageSetForGuesser and LocalHost do read back once they are set, as the ValuesReadBack
    // tests show; here nothing has set them and they are refused. The getter also minds upper and
    // lower case: it answers LogLevel but not "loglevel". TagScope can be set but has no answer.
    const Case cases[] = {
        {false, "DataPath", "Key \"DataPath\" is not an instance parameter.\n"},
        {false, "loglevel", "Key \"loglevel\" is not an instance parameter.\n"},
        {false, "LanguageSetForGuesser", "Key \"LanguageSetForGuesser\" is not an instance parameter.\n"},
        {false, "", "Key \"\" is not an instance parameter.\n"},
        {true, "oem", "Key \"oem\" is not a session parameter.\n"},
        {true, "TagScope", "Key \"TagScope\" is not a session parameter.\n"},
        {true, "LocalHost", "Key \"LocalHost\" is not a session parameter.\n"},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that the check below shows that a refusal empties the buffer and
        // leaves no old text to be taken for an answer.
        char out[16] = "old";
        SNVLogContext& log = c.session ? r.session->log : r.engine->log;
        // The records are shared by all rows; without this a call that reported nothing could pass
        // on the message of the row before.
        log.lastError[0] = 0;
        bool answered = c.session ? SNVGetParameter(r.session.get(), c.keyword, out, sizeof out)
                                  : SNVGetParameter(r.engine.get(), c.keyword, out, sizeof out);
        EXPECT_FALSE(answered) << c.keyword;
        EXPECT_STREQ(out, "") << c.keyword;
        EXPECT_STREQ(log.lastError, c.message);
    }
}

TEST(ParameterGetter, AnswerIsCutToTheBuffer) {
    Records r;
    // Room for three characters and the terminating zero, so "nonblocking" comes back as "non".
    // The call still returns true: a shortened answer is not a refusal, and the caller is not told
    // of the cut.
    char out[4];
    EXPECT_TRUE(SNVGetParameter(r.engine.get(), "ProcessingMode", out, sizeof out));
    EXPECT_STREQ(out, "non");
}

TEST(SessionKeywords, ValuesReadBack) {
    // LoadingMode takes an unknown word as "mapped", while "Ram" is recognised and answered in
    // lower case. The switches accept any yes letter, such as "s" or "Y", and answer "yes".
    const ValueCase cases[] = {
        {"DataPath", "/data/voices", "/data/voices"},
        {"PrerecordedPath", "/data/items", "/data/items"},
        {"LibraryPath", "/opt/stts/lib", "/opt/stts/lib"},
        {"LocalHost", "speech1", "speech1"},
        {"LoadingMode", "disk", "disk"},
        {"LoadingMode", "Ram", "ram"},
        {"LoadingMode", "x", "mapped"},
        {"CallbackOnAsynchronousErrorsOnly", "yes", "yes"},
        {"DisableGlobalQuery", "true", "yes"},
        {"DisableConfigurationTags", "s", "yes"},
        {"DisableVoiceImplicitLoading", "yes", "yes"},
        {"LoadLdeFirst", "Y", "yes"},
        {"OldProsodyRange", "no", "no"},
        {"AcuQueueSize", "16", "16"},
        {"DelayTolerance", "250", "250"},
        {"BatchMode", "SonAudioFile", "SonAudioFile"},
        {"RealTimeMode", "SonAudioBoard", "SonAudioBoard"},
        {"LogLevel", "tracereserved", "tracereserved"},
        {"TraceFile", "trace.log", "trace.log"},
        {"UrlTimeOut", "9", "9"},
        {"UrlPassword", "pw", "pw"},
    };
    for (const ValueCase& c : cases) {
        Records r;
        EXPECT_TRUE(r.setSession(c.keyword, c.value)) << c.keyword << " = " << c.value;
        EXPECT_EQ(r.getSession(c.keyword), c.answer) << c.keyword << " = " << c.value;
    }
}

TEST(SessionKeywords, TagScopeKnowsTwoWordsAndLeavesItOtherwise) {
    Records r;
    EXPECT_TRUE(r.setSession("TagScope", "multiprompt"));
    // Read from the settings, because the getter refuses TagScope.
    EXPECT_EQ(r.session->settings.multiPromptTags, 1);
    EXPECT_FALSE(r.setSession("TagScope", "AllPrompts"));
    // The scope was set to 1 first, so a refused word that fell back to a single prompt would show
    // here.
    EXPECT_EQ(r.session->settings.multiPromptTags, 1);
    EXPECT_TRUE(r.setSession("TagScope", "SinglePrompt"));
    EXPECT_EQ(r.session->settings.multiPromptTags, 0);
}

TEST(SessionKeywords, DefaultsAndPathsThatFollowDataPath) {
    testsupport::TempDir dir;
    // DataPath is the only line in the source; the other answers below are defaults or follow from
    // it.
    std::string source = dir.write("engine.ses", "DataPath = /data/voices/\n");
    Records r;
    // The constructor already ran this without a source. The second run must put the source's
    // DataPath in force, together with the settings that depend on it.
    ASSERT_EQ(SNVSessionDefaults(r.session.get(), source.c_str()), SNV_OK);
    // PrerecordedPath was not given and takes over DataPath, trailing slash included. LibraryPath
    // does not follow it: its default is the engine's own directory.
    const ValueCase cases[] = {
        {"DataPath", "", "/data/voices/"},
        {"PrerecordedPath", "", "/data/voices/"},
        {"LibraryPath", "", SNVEngineDirectory()},
        {"LoadingMode", "", "mapped"},
        {"LoadLanguageGuesser", "", "yes"},
        {"IgnoreThreadBoundaryCrossing", "", "no"},
        {"DisableGlobalQuery", "", "no"},
        {"OldProsodyRange", "", "no"},
        {"AcuQueueSize", "", "0"},
        {"LogFile", "", "nul:"},
        {"LogLevel", "", "normal"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(r.getSession(c.keyword), c.answer) << c.keyword;
}

// ---- sources ---------------------------------------------------------------

struct Lines {
    // What SNVReadSource handed over, in order and uninterpreted, so the reading of a source can
    // be checked apart from the keywords in it.
    std::vector<std::string> seen;
    SNVKeywordParser parser() {
        // The returned parser keeps a pointer to this object, so the object must outlive it and
        // stay where it is.
        return [this](const char* line) {
            seen.push_back(line);
            // Accepts each line, so that no refusal by the parser can influence the reading.
            return true;
        };
    }
};

TEST(ReadSource, FileLinesGoToTheParserOneByOne) {
    testsupport::TempDir dir;
    std::string source = dir.write("instance.ini",
                                   "; reading settings\n"
                                   "ReadingMode = ssml\n"
                                   "\n"
                                   "\"SpellingLevel\" = \"spell\"\n"
                                   "Unknown = 1\n"
                                   "MaxParPause=9\n");
    Records r;
    // "Unknown = 1" is no keyword, yet the reading succeeds and goes on: MaxParPause, which comes
    // after it, is set to 9 all the same.
    ASSERT_EQ(SNVInstanceDefaults(r.engine.get(), source.c_str()), SNV_OK);
    EXPECT_EQ(r.get("ReadingMode"), "ssml");
    EXPECT_EQ(r.get("SpellingLevel"), "spell");
    EXPECT_EQ(r.get("MaxParPause"), "9");

    Lines lines;
    ASSERT_EQ(SNVReadSource(lines.parser(), source.c_str(), &r.engine->log), SNV_OK);
    // Of the six lines the comment and the blank one are dropped. "Unknown = 1" is among the four
    // that remain, because the reader leaves it to the parser to judge keywords.
    EXPECT_EQ(lines.seen.size(), 4u) << "comments and blank lines are passed over";
}

TEST(ReadSource, RegistrySectionIsHandedOverByName) {
    testsupport::TempRegistry registry;
    // The value comes first, then the keyword, then the section that stores it.
    ASSERT_EQ(SNVSessionSet("trace", "LogLevel", "[stts-test]"), SNV_OK);
    ASSERT_EQ(SNVSessionSet("/data/voices", "DataPath", "[stts-test]"), SNV_OK);
    ASSERT_EQ(SNVSessionSet("disk", "LoadingMode", "[stts-test]"), SNV_OK);

    Lines lines;
    Records r;
    ASSERT_EQ(SNVReadSource(lines.parser(), "[stts-test]", &r.session->log), SNV_OK);
    // For a section the parser gets one call with the bracketed name and none of the stored
    // values. Looking them up is the parser's work, so a parser for such sources has to recognise
    // a section name.
    EXPECT_EQ(lines.seen, std::vector<std::string>{"[stts-test]"});

    // The same section read with the session's real parser, which turns the name into the three
    // stored settings.
    ASSERT_EQ(SNVSessionDefaults(r.session.get(), "[stts-test]"), SNV_OK);
    EXPECT_EQ(r.getSession("LogLevel"), "trace");
    EXPECT_EQ(r.getSession("DataPath"), "/data/voices");
    EXPECT_EQ(r.getSession("LoadingMode"), "disk");
}

TEST(ReadSource, SourcesThatCannotBeRead) {
    testsupport::TempRegistry registry;
    testsupport::TempDir dir;
    const std::string missing = dir.file("missing.ini");
    const std::string empty = dir.write("empty.ini", "");
    struct Case {
        std::string source;
        SNVResult result;
        std::string message;
    };
    // A name in brackets is looked up as a registry section and fails with a result of its own;
    // the other three are taken as files and share SNV_ERR_SOURCE, so only the message tells an
    // empty file from one that cannot be opened.
    const Case cases[] = {
        {missing, SNV_ERR_SOURCE, "Error opening file \"" + missing + "\"\n"},
        {empty, SNV_ERR_SOURCE, "File \"" + empty + "\" is zero length\n"},
        {dir.path(), SNV_ERR_SOURCE, "Error opening file \"" + dir.path() + "\"\n"},
        {"[no-such-section]", SNV_ERR_REGISTRY, "Registry section does not exist: [no-such-section]\n"},
    };
    for (const Case& c : cases) {
        Records r;
        Lines lines;
        EXPECT_EQ(SNVReadSource(lines.parser(), c.source.c_str(), &r.engine->log), c.result) << c.source;
        EXPECT_EQ(r.engine->log.lastError, c.message);
        // The failure is found before the first line is handed over, so no settings are half
        // applied.
        EXPECT_TRUE(lines.seen.empty()) << c.source;
    }
}

TEST(ReadSource, NoSourceIsNothingToRead) {
    Records r;
    Lines lines;
    // A null source and an empty name both count as success, so a caller without a source needs no
    // check of its own.
    EXPECT_EQ(SNVReadSource(lines.parser(), nullptr, &r.engine->log), SNV_OK);
    EXPECT_EQ(SNVReadSource(lines.parser(), "", &r.engine->log), SNV_OK);
    EXPECT_TRUE(lines.seen.empty());
}

}  // namespace
