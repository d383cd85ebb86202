// CAT with the test voices: their databases as a voice switch loads them,
// the sde libraries good and bad, and a Spanish phrase read through the
// pipeline from CAT on. The voice is given to CAT as a voice switch does,
// with the Spanish module's tables: the module cannot make a whole voice
// current yet (it lacks procedures that LES needs).
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <sstream>
#include "cat/channel.h"
#include "core/descriptors/descriptors.h"
#include "core/handle/handles.h"
#include "core/record/change_messages.h"
#include "core/record/instance.h"
#include "core/record/language_binding.h"
#include "core/record/modular_structure.h"
#include "core/record/scheduler.h"
#include "core/session/session.h"
#include "plat/thread.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace {

// Fixture with one session and one instance per test. open() hands a voice to the instance's CAT
// channel, the tests then look at that channel through cat(), and what the instance logs is
// collected in messages for saw().
class VoicesTest : public testing::Test {
public:
    CatChannelType& cat() { return *static_cast<CatChannelType*>(record->channels[SNV_CAT]); }

protected:
    void SetUp() override {
        // The session file is written for each test, because both paths in it come from the build
        // and the test environment.
        const std::string session = dir.write("voices.ses", std::string("DataPath = ") + CAT_TEST_VOICES +
                                                                "\nLibraryPath = " + testsupport::libDir() + "\n");
        SNVLogInit(&log);
        log.target[0] = 0;
        ASSERT_EQ(SNVIniGlob(&session_, session.c_str(), &log), SNV_OK);
        ASSERT_EQ(SNVOpen(&record, session_, nullptr, 0), SNV_OK);
        // Messages at the reserved level are added to the mask so that they reach the callback and
        // can be searched too. The callback captures nothing, so it finds the fixture through the
        // user pointer set here.
        record->log.levelMask |= SNV_LOG_RESERVED;
        record->log.target[0] = 0;
        record->log.user = this;
        record->log.callback = [](uint32_t, const char* message, void* user) {
            static_cast<VoicesTest*>(user)->messages.push_back(message);
        };
    }
    void TearDown() override {
        // The instance is closed before the session it was opened on, and the language library
        // goes last, because open() gave CAT its address.
        SNVClose(record);
        SNVCloseGlob(session_);
        SNVUnloadLibrary(&language);
    }
    // Does the part of a voice switch that CAT needs: descriptor, language library, language
    // tables, then CatSetVoice. The name "*" skips all the preparation and passes a switch without
    // descriptor or library, which leaves CAT with no database.
    SNVResult open(const char* voice) {
        SNVVoiceSwitch to{voice, "Spanish", 16000, "l", CAT_TEST_VOICES, "", "%v.vde"};
        if (std::string(voice) != "*") {
            to.descriptor = SNVLoadVoiceDescriptor(session_->catalogue.descriptors, &log, CAT_TEST_VOICES, voice,
                                                   nullptr, false, nullptr);
            if (!to.descriptor) return SNV_ERR_ARGUMENT;
            // The library is bound by the first voice and kept for later ones in the same test,
            // while the tables are bound again for each switch.
            if (language.tag != SNV_LIBRARY_BOUND) {
                if (SNVResult r = SNVBindLanguageLibrary(&language, &log, libraries.c_str(), to.descriptor)) return r;
            }
            if (SNVResult r = SNVBindLanguageTables(&language, &log, &to)) return r;
            to.library = &language;
            to.libraryDirectory = libraries.c_str();
        }
        return CatSetVoice(cat(), to);
    }
    // Looks for a part of any message since SetUp. The list is not emptied between steps, so a
    // text logged by an earlier step is found as well.
    bool saw(const std::string& part) const {
        for (const std::string& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }

    testsupport::TempDir dir;
    SNVLogContext log{};
    SNVSessionRecord* session_ = nullptr;
    SNVInstanceRecord* record = nullptr;
    std::vector<std::string> messages;
    // A member rather than a local, because its c_str() is stored in the channel and has to
    // outlive the call that passes it.
    const std::string libraries = testsupport::libDir();
    SNVLibrary language{};
};

TEST_F(VoicesTest, TheMainVoiceLoadsBothDatabasesAndItsDescriptorKeys) {
    ASSERT_EQ(open("fixvox"), SNV_OK) << record->log.lastError;
    ASSERT_EQ(cat().databaseCount, 2u);
    EXPECT_STREQ(cat().databases[0]->name, "*fixone") << "its units lie in the descriptor's sample file";
    EXPECT_STREQ(cat().databases[1]->name, "*fixtwo");
    // 1 marks a database that came from the cache. The voice with an sde library in the next test
    // gives 0 here.
    EXPECT_EQ(cat().slots[0].fromCache, 1);
    EXPECT_EQ(cat().voiceAlgorithm, CAT_RIAGGIUSTA) << "no Algorithm key";
    EXPECT_EQ(cat().pitchMarking, 1) << "no PMKFileName key";
    EXPECT_NE(cat().similarity, nullptr);
    const SNVProsodyRange& baseline = record->params.catProsody.pitch.range;
    EXPECT_EQ(baseline.minimum, 70u);
    EXPECT_EQ(baseline.defaultValue, 100u);
    EXPECT_EQ(record->params.catProsody.speed.range.defaultValue, 128u);
    // The second database labels its units itself and marks its gap.
    const dbunita* two = cat().databases[1];
    EXPECT_NE(two->phonemes[0].label, CAT_NO_LABEL);
    EXPECT_EQ(two->phonemes[5].code, FON_CODE_UNKNOWN) << "the stressed a around the gap";
}

// The voices are opened one after another on the same channel, so each step also shows that the
// settings of the voice before it do not stay behind.
TEST_F(VoicesTest, VariantsChangeTheAlgorithmPitchMarksAndWhereTheDatabaseComesFrom) {
    ASSERT_EQ(open("fixsolo"), SNV_OK) << record->log.lastError;
    EXPECT_EQ(cat().voiceAlgorithm, CAT_SEQUENSSOLOTONO);
    EXPECT_EQ(cat().algorithm, CAT_SEQUENSSOLOTONO);
    ASSERT_EQ(open("fixnopmk"), SNV_OK);
    EXPECT_EQ(cat().pitchMarking, 1) << "its second database, which names no pitch-mark file, decides";
    ASSERT_EQ(open("fixsdelib"), SNV_OK) << record->log.lastError;
    EXPECT_EQ(cat().slots[0].fromCache, 0);
    EXPECT_EQ(cat().slots[0].library.tag, SNV_LIBRARY_BOUND);
    EXPECT_EQ(cat().databases[0]->unitCount, 66u) << "the main database, handed out whole";
    ASSERT_EQ(open("*"), SNV_OK);
    EXPECT_EQ(cat().databaseCount, 0u);
    EXPECT_EQ(cat().slots[0].library.tag, 0u) << "the library goes with its voice";
}

TEST_F(VoicesTest, SdeLibrariesMustBeBuiltForTheEngineAndTheLanguage) {
    ASSERT_EQ(open("fixvox"), SNV_OK);
    CatChannelType& ch = cat();
    // CatBindSdeLibrary is called directly here, outside a voice switch, so the language and
    // directory it works with are set by hand and taken out again at the end.
    ch.language = &language;
    ch.libraryDirectory = libraries.c_str();
    // A null message means that only the result is checked. The texts are matched as parts, so
    // those without a line end leave the rest of the message open.
    const struct {
        const char* name;
        SNVResult result;
        const char* message;
    } cases[] = {
        {"sdegood", SNV_OK, nullptr},
        {"sdebad777", SNV_ERR_VERSION,
         "sde dynamic library version (6.4) is not compatible with engine version (6.5)\n"},
        {"sdebad888", SNV_ERR_VERSION, "sde dynamic library version (6.1.0) is not compatible with language version"},
        {"sdeno666", SNV_ERR_NO_PROCEDURE, "Error loading GetSdeData procedure from "},
        {"nosuchlibrary", SNV_ERR_LIB_LOAD, nullptr},
    };
    // A slot past the two databases of the open voice, so binding and clearing it leaves them
    // alone.
    const uint32_t slot = 7;
    for (const auto& c : cases) {
        EXPECT_EQ(CatBindSdeLibrary(ch, slot, c.name), c.result) << c.name;
        if (c.message) {
            EXPECT_TRUE(saw(c.message)) << c.name << ": " << record->log.lastError;
        }
        // The tag has to agree with the result in both directions: a refused library must not stay
        // bound in the slot.
        EXPECT_EQ(ch.slots[slot].library.tag == SNV_LIBRARY_BOUND, c.result == SNV_OK) << c.name;
        if (c.result == SNV_OK) {
            EXPECT_NE(ch.slots[slot].database, nullptr);
        }
        // The slot is unloaded and emptied after failures too, so each case starts from an unused
        // one.
        SNVUnloadLibrary(&ch.slots[slot].library);
        ch.slots[slot] = {};
    }
    // The same library was refused with SNV_ERR_VERSION in the loop above, so only the light flag
    // makes the difference.
    ch.light = 1;
    EXPECT_EQ(CatBindSdeLibrary(ch, slot, "sdebad777"), SNV_OK) << "a light instance checks no versions";
    SNVUnloadLibrary(&ch.slots[slot].library);
    ch.slots[slot] = {};
    ch.language = nullptr;
    ch.libraryDirectory = nullptr;
}

TEST_F(VoicesTest, DefaultAttributesPutTheVoicesSpeedPitchAndGainBack) {
    ASSERT_EQ(open("fixvox"), SNV_OK);
    // The tts calls take a handle, so one is built by hand around the fixture's record, with the
    // magic, the engine and the creating thread filled in.
    SNVInstanceHandle instance{};
    instance.magic = SNV_INSTANCE_MAGIC;
    instance.engine = record;
    instance.creatorThread = plat::currentThreadId();
    SNVLiveHandle live(&instance);
    const ttsHandleType handle = SNVToHandle(&instance);
    // The three values and the algorithm below all differ from what the voice gives, so an
    // attribute that is not put back shows up.
    ASSERT_EQ(ttsSetSpeed(handle, 90), TTS_OK);
    ASSERT_EQ(ttsSetPitch(handle, 10), TTS_OK);
    ASSERT_EQ(ttsSetVolume(handle, 70), TTS_OK);
    cat().algorithm = CAT_COPIA;
    EXPECT_EQ(ttsSetDefaultAttributes(handle), TTS_OK);
    const SNVStageProsody& p = record->params.catProsody;
    // 128 and 100 are the default values of the speed and pitch ranges that the first test finds
    // for this voice.
    EXPECT_EQ(p.speed.value, 128u);
    EXPECT_EQ(p.pitch.value, 100u);
    EXPECT_EQ(p.volume.value, 13107u);
    EXPECT_EQ(cat().algorithm, CAT_RIAGGIUSTA) << "the voice's algorithm";
}

// "Hola, el sol sale." as FON writes it for the castilian voice, in two
// phrases of one file each.
const char* const kPhrases[] = {
    "#\n`o\nl\na\n#\n",
    "e\nl\ns\n`o\nl\ns\n`a\nl\ne\n@\n",
};

TEST_F(VoicesTest, APhraseReadFromCatOnGetsAnItemForEveryDemiphone) {
    ASSERT_EQ(open("fixvox"), SNV_OK) << record->log.lastError;
    record->params.traceSelection = 'U';
    struct Seen {
        VoicesTest* test;
        std::vector<uint32_t> lengths, items, phonemes;
    } seen{this, {}, {}, {}};
    record->shared.events.user = &seen;
    // The handler captures nothing and reaches its results through the user pointer. Counts are
    // taken inside the event, while the channel still holds the phrase just selected.
    record->shared.events.raise = [](uint32_t event, uintptr_t param, void* user) -> int32_t {
        auto* s = static_cast<Seen*>(user);
        if (event != 12) return 0;
        const CatChannelType& ch = s->test->cat();
        // An item may cover several demiphones, so the lengths are summed separately from the
        // number of items.
        uint32_t sum = 0;
        for (uint32_t n = 0; n < ch.selectedCount; ++n) sum += ch.selected[n].length;
        s->lengths.push_back(sum);
        s->items.push_back(ch.selectedCount);
        s->phonemes.push_back(ch.phraseLength);
        // The end code stands right after the last phoneme, so phraseLength does not count it.
        EXPECT_EQ(reinterpret_cast<FonSentenceType*>(param)->phonemes[ch.phraseLength].code, FON_CODE_END);
        return 0;
    };
    for (const char* phrase : kPhrases) {
        const std::string input = dir.write("phrase.fon", phrase);
        ASSERT_EQ(SNVSetModularStructure(record, "CAT", "SIG", input.c_str()), SNV_OK);
        SNVStartReading(record);
        // The limit of 200 steps keeps a pipeline that never becomes idle from hanging the test.
        // The check after the loop then reports it.
        for (int step = 0; step < 200 && record->state != SNV_STATE_IDLE; ++step) {
            const SNVResult r = SNVSchedulerStep(record);
            ASSERT_FALSE(SNV_IS_ERROR(r)) << record->log.lastError;
        }
        EXPECT_EQ(record->state, SNV_STATE_IDLE);
    }
    // One event per phrase is expected, and the test stops here otherwise, since the lines below
    // index both entries.
    ASSERT_EQ(seen.lengths.size(), 2u);
    // Each phoneme has a left and a right half: the first phrase has 5 phonemes, so its items must
    // add up to 10.
    for (size_t n = 0; n < 2; ++n) EXPECT_EQ(seen.lengths[n], 2 * seen.phonemes[n]) << n;
    EXPECT_EQ(seen.phonemes[0], 5u);
    EXPECT_FALSE(saw("Missing phoneme")) << "every phoneme of the dialect is in the voice";
    // UnitsOnly: one line naming a unit for every item.
    size_t unitLines = 0;
    for (const std::string& m : messages) {
        unsigned unit;
        char name[8];
        // A unit line is a word of at most 7 characters, which with the zero fills name, then a
        // number. The line end is checked apart, because a newline in a scanf format also matches
        // nothing.
        if (std::sscanf(m.c_str(), "%7s %u\n", name, &unit) == 2 && m.back() == '\n') ++unitLines;
    }
    EXPECT_EQ(unitLines, size_t{seen.items[0] + seen.items[1]});
}

}  // namespace
