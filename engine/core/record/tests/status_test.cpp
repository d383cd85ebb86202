// Saving an instance's settings and putting them back, on engine records
// opened over stub stages.
#include "core/record/status.h"
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "core/record/change_messages.h"
#include "core/record/prosody_controls.h"
#include "keyword_records.h"
#include "testing/stub_stages.h"

namespace {

using keywordtest::get;
using keywordtest::set;

// An engine record with the instance defaults, voice "*" at 16000 Hz.
struct OpenRecord {
    // Declared in the struct whose destructor closes the engine: the destructor body runs before
    // members are destroyed, so the session outlives the record opened on it.
    stubs::Pipeline pipeline;
    SNVInstanceRecord* engine = nullptr;
    OpenRecord() {
        EXPECT_EQ(SNVOpen(&engine, pipeline.session, nullptr, 0), SNV_OK);
        EXPECT_EQ(SNVOpenVoiceRequest(engine, "*", 16000, "l", nullptr, nullptr), SNV_OK);
        // Drops whatever the opening reported, so that a test can compare lastError with the text
        // of the recall alone.
        engine->log.lastError[0] = 0;
    }
    ~OpenRecord() { SNVClose(engine); }
    // The stubs log their calls as text, such as "voice * 8000 SIG"; the whole text must match,
    // not a part of it.
    bool called(const std::string& call) {
        const auto& calls = pipeline.stubs().calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// Every saved keyword with a value other than its default.
const std::vector<std::pair<const char*, const char*>> kSaved = {
    {"AutoGuess", "LanguageWord: it, en"},
    {"oem", "yes"},
    {"InputType", "file"},
    {"InputTextCoding", "utf8"},
    {"DefaultNumberType", "Date"},
    {"LanguageSetForGuesser", "it, en"},
    {"MultiCRPause", "no"},
    {"MultiSpacePause", "no"},
    {"MaxParPause", "9"},
    {"Pauses", "word"},
    {"ReadingMode", "ssml"},
    {"ProcessingMode", "slice"},
    {"Articulation", "2"},
    {"Monotonic", "40"},
    {"SpellingLevel", "spell"},
    {"TaggedText", "no"},
};

// Answers come in the order of kSaved, so two results compare entry by entry. Tests compare
// answers with answers, never with the values in kSaved, so a keyword may spell its answer
// differently from what was set.
std::vector<std::string> answers(SNVInstanceRecord* engine) {
    std::vector<std::string> a;
    for (auto [keyword, value] : kSaved) a.push_back(get(engine, keyword));
    return a;
}

// Order of the result: pitch, speed, volume, then the minimum, standard and maximum of the volume
// scale.
std::vector<int32_t> prosody(SNVInstanceRecord* engine) {
    std::vector<int32_t> v(6);
    SNVGetPitch(engine, &v[0]);
    SNVGetSpeed(engine, &v[1]);
    SNVGetVolume(engine, &v[2]);
    SNVGetVolumeScale(engine, &v[3], &v[4], &v[5]);
    return v;
}

TEST(Status, RecallPutsBackWhatWasSaved) {
    OpenRecord r;
    SNVInstanceRecord* e = r.engine;
    const std::vector<std::string> defaults = answers(e);
    for (auto [keyword, value] : kSaved) ASSERT_TRUE(set(e, keyword, value)) << keyword;
    // The scale goes first: the volume of 150 set below fits on 0, 100, 200 but would be cut to
    // 100 on the default scale.
    ASSERT_EQ(SNVSetVolumeScale(e, 0, 0, 0), SNV_OK);
    ASSERT_EQ(SNVSetPitch(e, 70), SNV_OK);
    ASSERT_EQ(SNVSetSpeed(e, 30), SNV_OK);
    ASSERT_EQ(SNVSetVolume(e, 150), SNV_OK);
    const std::vector<std::string> saved = answers(e);
    SNVSaveStatus(e);

    // Moves the settings away from the saved state, so that a recall that did nothing could not
    // pass.
    for (size_t i = 0; i < kSaved.size(); ++i) set(e, kSaved[i].first, defaults[i]);
    ASSERT_EQ(SNVSetVolumeScale(e, 0, 50, 100), SNV_OK);
    ASSERT_EQ(SNVSetPitch(e, 10), SNV_OK);
    ASSERT_EQ(SNVSetSpeed(e, 90), SNV_OK);
    ASSERT_EQ(SNVSetVolume(e, 5), SNV_OK);
    ASSERT_NE(answers(e), saved);

    ASSERT_EQ(SNVRecallStatus(e), SNV_OK) << e->log.lastError;
    EXPECT_EQ(answers(e), saved);
    // The volume of 150 also shows that the scale is back in force, since 0, 50, 100 could not
    // answer it.
    EXPECT_EQ(prosody(e), (std::vector<int32_t>{70, 30, 150, 0, 100, 200}));
}

TEST(Status, RecalledScalesReachFonAsWellAsCat) {
    OpenRecord r;
    // 75 on the default scale is 100 + 25/50 * (500 - 100) = 300, the value expected after the
    // recall.
    ASSERT_EQ(SNVSetPitch(r.engine, 75), SNV_OK);
    SNVSaveStatus(r.engine);
    ASSERT_EQ(SNVSetPitchScale(r.engine, 0, 5, 10), SNV_OK);

    ASSERT_EQ(SNVRecallStatus(r.engine), SNV_OK);
    const SNVInstanceParams& p = r.engine->params;
    EXPECT_EQ(p.fonProsody.pitch.scale.high, 100u);
    // With 10 still as the top of its scale, FON would cut 75 to the maximum of 500 while CAT had
    // 300.
    EXPECT_EQ(p.fonProsody.pitch.value, p.catProsody.pitch.value) << "FON must not read 75 on the scale of 10";
    EXPECT_EQ(p.catProsody.pitch.value, 300u);
}

TEST(Status, KeywordsThatAreNotSavedStayAsTheyAre) {
    OpenRecord r;
    SNVSaveStatus(r.engine);
    // Both are changed after the save, so a recall that covered them would undo the change.
    ASSERT_TRUE(set(r.engine, "TraceChunks", "yes"));
    ASSERT_TRUE(set(r.engine, "LogLevel", "trace"));
    ASSERT_EQ(SNVRecallStatus(r.engine), SNV_OK);
    EXPECT_EQ(get(r.engine, "TraceChunks"), "yes");
    EXPECT_EQ(get(r.engine, "LogLevel"), "trace");
}

TEST(Status, RecallReopensTheVoiceAtSigsRateAndAsksForThePendingLanguage) {
    OpenRecord r;
    // A name that cannot be found makes the request visible: its error can only come from the
    // saved copy, because the field is emptied before the recall.
    std::strcpy(r.engine->shared.top.pendingLanguage, "ghost");
    SNVSaveStatus(r.engine);
    r.engine->shared.top.pendingLanguage[0] = 0;
    // Set after the save, so the 8000 in the logged call shows that the recall takes SIG's present
    // rate, not the 16000 in force at the save.
    r.engine->shared.sig.sampleRate = 8000;

    EXPECT_EQ(SNVRecallStatus(r.engine), SNV_ERR_NOT_FOUND) << "no such language in this session";
    EXPECT_TRUE(r.called("voice * 8000 SIG"));
    EXPECT_STREQ(r.engine->log.lastError, "Error opening \"ghost\" language\n");
}

// Nothing pending means the voice's own language, not a language without a
// name (which no descriptor has).
TEST(Status, RecallWithNoLanguagePendingKeepsTheVoicesOwn) {
    OpenRecord r;
    SNVSaveStatus(r.engine);
    EXPECT_EQ(SNVRecallStatus(r.engine), SNV_OK);
    EXPECT_STREQ(r.engine->log.lastError, "");
}

}  // namespace
