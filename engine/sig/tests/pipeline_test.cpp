// CAT and SIG together: a phrase read from a phoneme file with the SEQUENS
// voice, CAT's output tapped as text and read back as SIG reads its input.
// (The pipeline starts at CAT: the phoneme lines are what FON writes for
// "Hola, el sol sale.")
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "core/descriptors/descriptors.h"
#include "core/record/instance.h"
#include "core/record/language_binding.h"
#include "core/record/modular_structure.h"
#include "core/record/scheduler.h"
#include "core/session/session.h"
#include "sig/channel.h"
#include "sig/unit_reader.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace {

// name, duration (ms), pitch (Hz)
const char* const kPhonemes =
    "#\t120\t110\n`o\t141\t180\nl\t67\t150\na\t93\t130\n#\t250\t120\n"
    "e\t75\t125\nl\t58\t140\ns\t101\t150\n`o\t133\t170\nl\t61\t150\ns\t95\t140\n`a\t150\t160\nl\t70\t120\ne\t88\t100\n"
    "@\t300\t90\n";

struct Unit {
    std::string name;
    uint32_t duration;
};

class SigPipelineTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string session = dir.write(
            "voices.ses", std::string("DataPath = ") + SIG_TEST_VOICES + "\nLibraryPath = " + libraries + "\n");
        SNVLogInit(&log);
        log.target[0] = 0;
        ASSERT_EQ(SNVIniGlob(&session_, session.c_str(), &log), SNV_OK);
        ASSERT_EQ(SNVOpen(&record, session_, nullptr, 0), SNV_OK);
        record->log.target[0] = 0;
        record->shared.events.user = this;
        record->shared.events.raise = [](uint32_t event, uintptr_t param, void* user) -> int32_t {
            if (event != TTSEVT_PHONEMES) return 0;
            auto* self = static_cast<SigPipelineTest*>(user);
            const FonSentenceType* phrase = reinterpret_cast<const FonSentenceType*>(param);
            self->written.clear();
            for (uint32_t n = 0; phrase->phonemes[n].code != FON_CODE_END; ++n)
                self->written.push_back(phrase->phonemes[n].duration);
            return 0;
        };
    }
    void TearDown() override {
        SNVClose(record);
        SNVCloseGlob(session_);
        SNVUnloadLibrary(&language);
    }
    // Makes the voice current in CAT and SIG as a voice switch does.
    void speak(const char* voice) {
        SNVVoiceSwitch to{voice, "Spanish", 16000, "l", SIG_TEST_VOICES, "", "%v.vde"};
        to.descriptor = SNVLoadVoiceDescriptor(session_->catalogue.descriptors, &log, SIG_TEST_VOICES, voice, nullptr,
                                               false, nullptr);
        ASSERT_NE(to.descriptor, nullptr);
        ASSERT_EQ(SNVBindLanguageLibrary(&language, &log, libraries.c_str(), to.descriptor), SNV_OK);
        ASSERT_EQ(SNVBindLanguageTables(&language, &log, &to), SNV_OK);
        to.library = &language;
        to.libraryDirectory = libraries.c_str();
        for (uint32_t m : {SNV_CAT, SNV_SIG})
            ASSERT_EQ(record->stages[m]->setVoice(record->channels[m], &to), SNV_OK) << record->log.lastError;
    }
    // Runs the phoneme file from CAT to SIG with CAT's output tapped.
    std::string run() {
        const std::string input = dir.write("phrase.fon", kPhonemes);
        const std::string tap = dir.file("units.txt");
        EXPECT_EQ(SNVSetModularStructure(record, "CAT", "SIG", input.c_str()), SNV_OK);
        EXPECT_EQ(SNVSetOutputTap(record, "CAT", nullptr, tap.c_str()), SNV_OK);
        SNVStartReading(record);
        for (int step = 0; step < 2000 && record->state != SNV_STATE_IDLE; ++step) {
            const SNVResult r = SNVSchedulerStep(record);
            EXPECT_FALSE(SNV_IS_ERROR(r)) << record->log.lastError;
            if (SNV_IS_ERROR(r)) break;
        }
        EXPECT_EQ(record->state, SNV_STATE_IDLE);
        SNVSetOutputTap(record, "CAT", nullptr, nullptr);
        return tap;
    }
    // The tapped units, read as SIG reads its input.
    std::vector<Unit> readBack(const std::string& tap) {
        std::vector<Unit> units;
        FILE* f = std::fopen(tap.c_str(), "r");
        EXPECT_NE(f, nullptr);
        if (!f) return units;
        SigChannelType* sig = static_cast<SigChannelType*>(record->channels[SNV_SIG]);
        for (;;) {
            CatUnitType unit{};
            uint8_t end = 0;
            EXPECT_EQ(SNVReadCatUnit(f, &unit, sig, &end), SNV_OK);
            if (end) break;
            units.push_back({unit.name, unit.duration});
            SNVSpaceReset(sig->strings);
        }
        std::fclose(f);
        return units;
    }
    static std::vector<uint32_t> fonDurations() {
        std::vector<uint32_t> d;
        uint32_t ms = 0;
        for (const char* at = kPhonemes; (at = std::strchr(at, '\t')); at = std::strchr(at, '\n')) {
            std::sscanf(at, "%u", &ms);
            d.push_back(ms);
        }
        return d;
    }

    testsupport::TempDir dir;
    const std::string libraries = testsupport::libDir();
    SNVLogContext log{};
    SNVSessionRecord* session_ = nullptr;
    SNVInstanceRecord* record = nullptr;
    SNVLibrary language{};
    std::vector<uint32_t> written;  // the phrase's durations as the phoneme event shows them
};

TEST_F(SigPipelineTest, EveryPhonemesTwoUnitsLastWhatThePhraseSaysAtAnySpeed) {
    speak("fixpsola");
    const std::vector<Unit> units = readBack(run());
    const std::vector<uint32_t> fon = fonDurations();
    ASSERT_EQ(written.size(), fon.size());
    ASSERT_EQ(units.size(), 2 * fon.size()) << "a unit for each half of each phoneme";
    const SigChannelType* sig = static_cast<SigChannelType*>(record->channels[SNV_SIG]);
    std::set<std::string> files;
    for (const SigSampleFile& entry : sig->nucleo) files.insert(entry.name);
    for (size_t n = 0; n < fon.size(); ++n) {
        const uint32_t sum = units[2 * n].duration + units[2 * n + 1].duration;
        EXPECT_EQ(sum, written[n]) << n;
        EXPECT_LE(sum, fon[n] + 1) << n;
        EXPECT_GE(sum + 1, fon[n]) << n;
    }
    for (const Unit& u : units) EXPECT_TRUE(files.count(u.name)) << u.name << " is not a sample file of the voice";

    record->params.catProsody.speed.value = record->params.catProsody.speed.range.defaultValue / 2;
    const std::vector<Unit> slow = readBack(run());
    ASSERT_EQ(slow.size(), units.size());
    for (size_t n = 0; n < units.size(); ++n) EXPECT_EQ(slow[n].duration, 2 * units[n].duration) << n;
    for (size_t n = 0; n < fon.size(); ++n) EXPECT_EQ(written[n], slow[2 * n].duration + slow[2 * n + 1].duration);
}

}  // namespace
