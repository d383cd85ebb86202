// The catalogue of a DataPath: the voice scan, loading, the voice test,
// queries of the catalogue and of an instance's list, and the lookups and
// interface functions built on them.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include "core/descriptors/descriptor_query.h"
#include "core/handle/handles.h"
#include "core/session/speaker_lookups.h"
#include "core/testing/descriptor_fixture.h"

namespace {

// Runs catalogue, lookup and interface functions against a small DataPath that
// fixture::writeDataPath lays out anew for each test. SetUp makes a session and gives its record a
// catalogue, the path and a log, but scans nothing: the first query does that. Tests that look
// into the catalogue's descriptor list directly therefore run a query or SNVLoadDescriptors first.
// Later queries answer from what was scanned until a rescan is asked for.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::writeDataPath(dir);
        session = SNVCreateSessionHandle();
        ASSERT_NE(session, nullptr);
        record = session->record;
        ASSERT_TRUE(SNVCatalogueCreate(&record->catalogue));
        std::strcpy(record->settings.dataPath, dir.path().c_str());
        log.attach(&record->log);
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT in SetUp, when there may be no session.
        if (!session) return;
        // The catalogue is reached through the session's record, so it has to go while the session
        // still exists.
        SNVCatalogueDestroy(&record->catalogue);
        SNVDestroySessionHandle(session);
    }

    // The catalogue query as ttsQuery asks it; the answer text in *out.
    int32_t query(const char* keys, const char* condition, std::string* out, uint32_t size = 512, bool rescan = false) {
        // size is handed on as the size of this buffer, so a test must not ask for more than 1024.
        char buffer[1024];
        // The flag after rescan stays false, which limits the query to voices. Tests that want
        // languages as well call SNVGlobalQuery themselves with it true.
        int32_t n = SNVGlobalQuery(&record->catalogue, &record->log, record->settings.dataPath, keys, condition, buffer,
                                   size, rescan, false, nullptr);
        *out = buffer;
        return n;
    }
    std::string answer(const char* keys, const char* condition) {
        std::string out;
        query(keys, condition, &out);
        return out;
    }
    ttsHandleType handle() { return SNVToHandle(session); }

    testsupport::TempDir dir;
    // A member of the fixture, so it outlives the session record it is attached to: TearDown
    // destroys the session before the members go.
    fixture::CapturedLog log;
    SNVSessionHandle* session = nullptr;
    // Taken from session->record and not released on its own.
    SNVSessionRecord* record = nullptr;
};

TEST_F(Catalogue, ScanFindsTheVoicesWithSampleFiles) {
    std::string out;
    // The result counts records, not values: two voices with two keys each give four values and
    // the answer 2.
    EXPECT_EQ(query("Speaker,Language", "*", &out), 2);
    EXPECT_EQ(out, "Alpha;Italian;Beta;Spanish");
    // Gamma has no sample files: it has left the catalogue.
    EXPECT_EQ(SNVFindDescriptorByName(record->catalogue.descriptors, "Gamma"), nullptr);
    EXPECT_TRUE(record->catalogue.scanned);
}

// A semicolon separates values, a comma the items inside one value, so "italian;50,100,200" is one
// library and one value of three speeds.
TEST_F(Catalogue, RatesAndCodingsOfSampleFileNamesJoinTheDescriptors) {
    EXPECT_EQ(answer("FrequencyAndCoding", "Speaker=Alpha"), "16000.l,22050.l,8000.a");
    EXPECT_EQ(answer("FrequencyAndCoding", "Speaker=Beta"), "8000.u,16000.l");
    // what the include files gave
    EXPECT_EQ(answer("Library,Speed", "Speaker=Alpha"), "italian;50,100,200");
}

struct QueryCase {
    const char* condition;
    int32_t count;
    // The whole answer text for the key Speaker, in catalogue order.
    const char* speakers;
};

// Conditions joined by a comma or a semicolon must all hold. Frequency and Coding together ask for
// one item: both voices have 8000 and both have l, but only as 8000.a, 8000.u and 16000.l, so 8000
// with l finds none. A key with no value or an empty one rules out neither voice. "es" finds Beta
// through its sub-languages.
const QueryCase kQueries[] = {
    {"", 2, "Alpha;Beta"},
    {"Speaker=Alpha", 1, "Alpha"},
    {"Speaker=Nobody", 0, ""},
    {"Language=Spanish", 1, "Beta"},
    {"Language=es", 1, "Beta"},
    {"Language=Italian", 1, "Alpha"},
    {"Gender=female", 1, "Alpha"},
    {"gender = MALE", 1, "Beta"},
    {"Language=Italian;Gender=male", 0, ""},
    {"Frequency=8000", 2, "Alpha;Beta"},
    {"Frequency=22050", 1, "Alpha"},
    {"Coding=u", 1, "Beta"},
    {"Frequency=16000,Coding=l", 2, "Alpha;Beta"},
    {"Frequency=8000;Coding=l", 0, ""},
    {"Gender", 2, "Alpha;Beta"},
    {"Gender=, Language=Italian", 1, "Alpha"},
};

TEST_F(Catalogue, QueriesBySpeakerLanguageGenderFrequencyAndCoding) {
    for (const QueryCase& c : kQueries) {
        std::string out;
        EXPECT_EQ(query("Speaker", c.condition, &out), c.count) << c.condition;
        EXPECT_EQ(out, c.speakers) << c.condition;
    }
}

TEST_F(Catalogue, AKeyARecordLacksAnswersAnEmptyValue) {
    // only the answer's last ";" goes, so a last record without the key ends in ";"
    EXPECT_EQ(answer("Speaker;Age", "*"), "Alpha;;Beta;");
    // Frequency and Coding answer with the two parts of one item, here Alpha's first, 16000.l, and
    // not with all three.
    EXPECT_EQ(answer("Speaker, Frequency, Coding", "Speaker=Alpha"), "Alpha;16000;l");
}

TEST_F(Catalogue, AnAnswerThatDoesNotFitStopsTheQuery) {
    std::string out;
    char guarded[32];
    // The filler makes a write beyond the given size visible in the byte just after it.
    std::memset(guarded, '#', sizeof guarded);
    EXPECT_EQ(SNVGlobalQuery(&record->catalogue, &record->log, record->settings.dataPath, "Speaker,Language", "*",
                             guarded, 13, false, false, nullptr),
              1);
    // "Alpha;" takes 6 characters and "Italian;" would make 14, too many for a size of 13. The
    // value that does not fit is left out whole, and the separator before it goes too.
    EXPECT_STREQ(guarded, "Alpha");
    EXPECT_EQ(guarded[13], '#');
    // room for exactly "Alpha;Italian;Beta;Spanish" and its terminator
    EXPECT_EQ(query("Speaker,Language", "*", &out, 28), 2);
    EXPECT_EQ(out, "Alpha;Italian;Beta;Spanish");
    // The text has 26 characters, so 27 bytes would seem enough. But each value is written with
    // its ";" and only the finished answer loses the last one, so 27 characters and a terminator
    // need 28 bytes.
    EXPECT_EQ(query("Speaker,Language", "*", &out, 27), 1);
    EXPECT_EQ(out, "Alpha;Italian;Beta");
    // no answer text at all: the first match answers 1
    EXPECT_EQ(SNVGlobalQuery(&record->catalogue, &record->log, record->settings.dataPath, "Speaker", "*", nullptr, 0,
                             false, false, nullptr),
              1);
}

TEST_F(Catalogue, KeysAndConditionsBeyondTheLimitsAreRefused) {
    std::string out;
    EXPECT_EQ(query("", "*", &out), 0);
    EXPECT_TRUE(log.holds("Out of memory in SNVGlobalQuery\n"));
    std::string keys, condition;
    // K0 to K100 are 101 items, one over the limit in both lists.
    for (int i = 0; i < 101; ++i) {
        keys += "K" + std::to_string(i) + ",";
        condition += "K" + std::to_string(i) + "=v,";
    }
    EXPECT_EQ(query(keys.c_str(), "*", &out), 0);
    EXPECT_TRUE(log.holds("Too many keys in SNVGlobalQuery (at most 100)\n"));
    // A refused query answers 0 just as one without a match does; only the log tells them apart.
    EXPECT_EQ(query("Speaker", condition.c_str(), &out), 0);
    EXPECT_TRUE(log.holds("Too many conditions in SNVGlobalQuery (at most 100)\n"));
}

TEST_F(Catalogue, ANewVoiceIsSeenOnlyAfterARescan) {
    std::string out;
    EXPECT_EQ(query("Speaker", "*", &out), 2);
    dir.write("Delta.vde", "\"SignalDescriptor[0]\" = \"Delta\"\n");
    // The file may be empty, as its name alone supplies rate and coding. Without it Delta would
    // drop out like Gamma.
    dir.write("Delta.8000.u.bin", "");
    EXPECT_EQ(query("Speaker", "*", &out), 2);
    // With no buffer the first match ends the query, so the answer is 1 although two voices are
    // known.
    EXPECT_EQ(ttsQuery(handle(), "Speaker", "*", nullptr, 0, 0), 1);
    char buffer[512];
    // The last argument, 1, asks for the rescan that brings in Delta.
    EXPECT_EQ(ttsQuery(handle(), "Speaker", "*", buffer, sizeof buffer, 1), 3);
    EXPECT_STREQ(buffer, "Alpha;Beta;Delta");
}

// Delta is written before the first query, so the first scan sees it and no rescan is needed.
TEST_F(Catalogue, BinLoadNoKeepsAVoiceWithoutSampleFiles) {
    dir.write("Delta.vde", "\"SignalDescriptor[0]\" = \"Delta\"\n\"BINLoad[0]\" = \"no\"\n");
    EXPECT_EQ(answer("Speaker", "*"), "Alpha;Beta;Delta");
}

TEST_F(Catalogue, LanguageQueriesLoadTheLanguageDescriptors) {
    EXPECT_EQ(answer("Speaker", "*"), "Alpha;Beta");
    char out[512];
    int32_t n = SNVGlobalQuery(&record->catalogue, &record->log, record->settings.dataPath, "Speaker,Description",
                               "Language=castellano", out, sizeof out, false, true, nullptr);
    // the language joins the catalogue although Beta speaks it and came first
    EXPECT_EQ(n, 2);
    // Two records of two values each: Beta has no Description, which leaves the empty value
    // between the semicolons, and then comes the language.
    EXPECT_STREQ(out, "Beta;;Spanish;Spanish of Spain");
    // voice queries still see the voices only
    EXPECT_EQ(answer("Speaker", "Language=es"), "Beta");
}

TEST_F(Catalogue, TestVoiceLooksForTheIndexAndTheSampleFile) {
    const char* dataPath = record->settings.dataPath;
    EXPECT_TRUE(SNVTestVoice(dataPath, "Alpha", 16000, "l"));
    // The coding letter is matched in either case.
    EXPECT_TRUE(SNVTestVoice(dataPath, "Alpha", 8000, "A"));
    EXPECT_TRUE(SNVTestVoice(dataPath, "Alpha", 22050, "l"));  // the second name form
    EXPECT_FALSE(SNVTestVoice(dataPath, "Alpha", 8000, "u"));
    EXPECT_TRUE(SNVTestVoice(dataPath, "Beta", 8000, "u"));
    EXPECT_FALSE(SNVTestVoice(dataPath, "Gamma", 16000, "l"));
    EXPECT_FALSE(SNVTestVoice(dataPath, "Nobody", 16000, "l"));
    EXPECT_FALSE(SNVTestVoice(dataPath, "*", 16000, "l"));
    EXPECT_EQ(ttsTestVoice(handle(), "Beta", 16000, "l"), 1);
    // Beta's sample files stay. Losing the index is enough to fail, and the success just before is
    // not remembered.
    std::remove(dir.file("beta/Beta.sde").c_str());
    EXPECT_EQ(ttsTestVoice(handle(), "Beta", 16000, "l"), 0);
}

TEST_F(Catalogue, DescriptorNamesListTheFormsAVoiceHas) {
    char out[64];
    const char* dataPath = record->settings.dataPath;
    // Given a voice, the answer lists its forms as kHz plus coding letter, the letter left out for
    // linear: 16000.l gives 16 and 8000.a gives 8a. The 22050 rate that SNVTestVoice accepts is
    // not among them.
    EXPECT_EQ(SNVListDescriptorNames(dataPath, "Alpha", 0, nullptr, out, sizeof out, nullptr, ".vde"), 2);
    EXPECT_STREQ(out, "16;8a");
    EXPECT_EQ(SNVListDescriptorNames(dataPath, "Beta", 8000, nullptr, out, sizeof out, nullptr, ".vde"), 1);
    EXPECT_STREQ(out, "8u");
    // Without a voice name the question turns round: which voices have this rate and coding.
    EXPECT_EQ(SNVListDescriptorNames(dataPath, nullptr, 16000, "l", out, sizeof out, nullptr, ".vde"), 2);
    EXPECT_STREQ(out, "Alpha;Beta");
    EXPECT_EQ(SNVListDescriptorNames(dataPath, nullptr, 0, nullptr, out, sizeof out, nullptr, ".lde"), 1);
    EXPECT_STREQ(out, "Spanish");
    EXPECT_EQ(SNVListDescriptorNames(dataPath, nullptr, 16000, "l", out, 8, nullptr, ".vde"), 1);
    EXPECT_STREQ(out, "Alpha");  // "Beta" did not fit
}

TEST_F(Catalogue, OpeningAVoiceLoadsItsDescriptorWithTheRateAndCoding) {
    SNVList* list = record->catalogue.descriptors;
    // No scan has run here, so the list gets only what this call loads.
    EXPECT_EQ(SNVLoadDescriptors(list, &record->log, record->settings.dataPath, "Alpha", 8000, "a", nullptr, 0, false,
                                 nullptr, true),
              1);
    SNVDescriptorType* alpha = SNVFindDescriptorByName(list, "Alpha");
    ASSERT_NE(alpha, nullptr);
    // The 22050.l that a scan adds from the sample file names is absent.
    EXPECT_STREQ(SNVDescriptorValue(alpha, "FrequencyAndCoding"), "16000.l,8000.a");
    // Alpha is already in the list, yet a rate and coding it does not have still gives 0.
    EXPECT_EQ(SNVLoadDescriptors(list, &record->log, record->settings.dataPath, "Alpha", 8000, "u", nullptr, 0, false,
                                 nullptr, true),
              0);
    // a subdirectory: read from there without the voice test
    dir.write("shared.inc", "\"Gender\" = \"female\"\n");
    dir.write("sub/Eps.vde", "\"include\" = \"*shared.inc\"\n\"include\" = \"local.inc\"\n");
    dir.write("sub/local.inc", "\"Language\" = \"Greek\"\n");
    // "sub" is where Eps.vde and its local.inc are found, while the include with a star is looked
    // up in the DataPath.
    EXPECT_EQ(SNVLoadDescriptors(list, &record->log, record->settings.dataPath, "Eps", 16000, "l", nullptr, 0, false,
                                 "sub", true),
              1);
    SNVDescriptorType* eps = SNVFindDescriptorByName(list, "eps");
    ASSERT_NE(eps, nullptr);
    // Eps.vde has no Speaker line; loading supplies the name as the first key.
    EXPECT_STREQ(eps->pairs[0].name, "Speaker");
    EXPECT_STREQ(eps->pairs[0].value, "Eps");
    EXPECT_STREQ(SNVDescriptorValue(eps, "Gender"), "female");
    EXPECT_STREQ(SNVDescriptorValue(eps, "Language"), "Greek");
    // No file names a rate either: this item comes from the rate and coding in the call.
    EXPECT_STREQ(SNVDescriptorValue(eps, "FrequencyAndCoding"), "16000.l");
}

TEST_F(Catalogue, FindCallbackMatchesNamesLanguagesAndSubLanguages) {
    std::string out;
    query("Speaker", "*", &out);
    SNVList* list = record->catalogue.descriptors;
    void* found = nullptr;
    // The voice name, its language and its two sub-languages in turn, each in a case of its own,
    // must reach the same record.
    for (const char* key : {"beta", "SPANISH", "castellano", "es"}) {
        ASSERT_TRUE(SNVListFind(list, &found, const_cast<char*>(key))) << key;
        EXPECT_STREQ(static_cast<SNVDescriptorType*>(found)->name, "Beta") << key;
    }
    // A whole item has to match: "e" is only the start of "es".
    EXPECT_FALSE(SNVListFind(list, &found, const_cast<char*>("e")));
}

TEST_F(Catalogue, InstanceQueriesAskTheInstancesOwnVoices) {
    std::string out;
    query("Speaker", "*", &out);
    char languages[512];
    // Called for its effect: the language flag brings Spanish into the catalogue, and without it
    // the lookup by that name below would find nothing to append.
    SNVGlobalQuery(&record->catalogue, &record->log, record->settings.dataPath, "Speaker", "*", languages,
                   sizeof languages, false, true, nullptr);
    SNVList* voices = nullptr;
    ASSERT_TRUE(SNVCreateInstanceDescriptorList(&voices, nullptr));
    for (const char* name : {"Beta", "Spanish"})
        ASSERT_TRUE(SNVAppendDescriptor(voices, SNVFindDescriptorByName(record->catalogue.descriptors, name)));
    // Appending a record twice succeeds but adds nothing, so the count stays 2.
    ASSERT_TRUE(SNVAppendDescriptor(voices, SNVFindDescriptorByName(record->catalogue.descriptors, "Beta")));
    EXPECT_EQ(voices->count, 2);
    char answer[64];
    EXPECT_EQ(SNVInstanceQuery(voices, &log.context, "Speaker", "*", answer, sizeof answer, false), 1);
    EXPECT_STREQ(answer, "Beta");
    // The last argument lets languages into the answer, so Spanish joins Beta.
    EXPECT_EQ(SNVInstanceQuery(voices, &log.context, "Speaker", "Language=es", answer, sizeof answer, true), 2);
    EXPECT_STREQ(answer, "Beta;Spanish");
    // One voice and two keys give 2 here, so this result counts values, whereas SNVGlobalQuery
    // counts records.
    EXPECT_EQ(SNVInstanceQuery(voices, &log.context, "Speaker,Gender", "Speaker=beta", answer, sizeof answer, false),
              2);
    EXPECT_STREQ(answer, "Beta;male");
    // Alpha is in the catalogue but not in this list. Spanish, asked for next, is in the list but
    // is a language, which the false flag leaves out.
    EXPECT_EQ(SNVInstanceQuery(voices, &log.context, "Speaker", "Speaker=Alpha", answer, sizeof answer, false), 0);
    EXPECT_EQ(SNVInstanceQuery(voices, &log.context, "Speaker", "Speaker=Spanish", answer, sizeof answer, false), 0);
    SNVListDestroyList(voices);
    // the records belong to the catalogue and are still there
    EXPECT_NE(SNVFindDescriptorByName(record->catalogue.descriptors, "Beta"), nullptr);
}

TEST_F(Catalogue, SpeakerLanguageAndWindowsLanguageIdentifier) {
    char language[512], subLanguage[512];
    EXPECT_EQ(SNVSpeakerLanguage(record, "Beta", language, subLanguage), SNV_OK);
    EXPECT_STREQ(language, "Spanish");
    EXPECT_STREQ(subLanguage, "es, castellano");
    // Having no sub-language gives the error code although the language was found and filled in,
    // so the code alone does not mean an unknown speaker.
    EXPECT_EQ(SNVSpeakerLanguage(record, "Alpha", language, subLanguage), SNV_ERR_SPEAKER_VALUE);
    EXPECT_STREQ(language, "Italian");
    EXPECT_STREQ(subLanguage, "");
    EXPECT_EQ(SNVSpeakerLanguage(record, "Nobody", language, subLanguage), SNV_ERR_SPEAKER_VALUE);
    // Both texts are rewritten on failure, so the Italian of the call before is gone.
    EXPECT_STREQ(language, "");
    EXPECT_EQ(SNVSpeakerLanguage(record, nullptr, language, subLanguage), SNV_ERR_ARGUMENT);
    // 1040 is the Windows language identifier for Italian.
    EXPECT_EQ(ttsSpeakerLanguage(handle(), "Alpha", language, subLanguage), 1040);
    EXPECT_STREQ(language, "Italian");
    // Without buffers the answer is 0 even for a known speaker.
    EXPECT_EQ(ttsSpeakerLanguage(handle(), "Beta", nullptr, nullptr), 0);
}

TEST_F(Catalogue, DescriptionsOfVoicesAndLanguages) {
    char description[512];
    EXPECT_EQ(ttsGetDescription(handle(), "Alpha", description), TTS_OK);
    EXPECT_STREQ(description, "Alpha, Italian female voice");
    // A language name is accepted as well as a voice name, with no query run beforehand.
    EXPECT_EQ(ttsGetDescription(handle(), "Spanish", description), TTS_OK);
    EXPECT_STREQ(description, "Spanish of Spain");
    EXPECT_EQ(ttsGetDescription(handle(), "Beta", description), TTS_OK);
    // A known voice without a description succeeds with an empty text; an unknown name fails and
    // still fills the buffer.
    EXPECT_STREQ(description, "");
    EXPECT_EQ(ttsGetDescription(handle(), "Nobody", description), TTS_E_INVALID_ARGUMENT);
    EXPECT_STREQ(description, "Unknown description");
    EXPECT_TRUE(log.holds("Unable to find Nobody's description\n"));
    EXPECT_EQ(ttsGetDescription(handle(), "Alpha", nullptr), TTS_E_INVALID_ARGUMENT);
    EXPECT_TRUE(log.holds("Syntax error in ttsGetDescription\n"));
}

TEST_F(Catalogue, LanguageListsResolveToCanonicalNames) {
    std::string out;
    query("Speaker", "*", &out);
    SNVParamPair* pairs = nullptr;
    int32_t count = 0;
    char text[128];
    // Both separators are accepted and the blanks around names dropped. With the flag true "es"
    // becomes Spanish; the unknown "xx" is kept as it is and still counted.
    ASSERT_EQ(SNVLanguageList(&record->catalogue, &pairs, &count, "es; italian,  xx", text, sizeof text, true,
                              &record->log, record->settings.dataPath),
              SNV_OK);
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(text, "Spanish,Italian,xx");
    // With the flag false the name is only put in lower case.
    SNVLanguageList(&record->catalogue, &pairs, &count, "ITALIAN", text, sizeof text, false, &record->log,
                    record->settings.dataPath);
    EXPECT_STREQ(text, "italian");
    // The caller owns the pairs and gives them back here, which also sets the pointer to null.
    SNVFreeLanguagePairs(&pairs, &count);
    EXPECT_EQ(pairs, nullptr);
}

}  // namespace
