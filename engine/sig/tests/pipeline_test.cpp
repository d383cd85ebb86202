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
#include "signal_support.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace {

// name, duration (ms), pitch (Hz)
const char* const kPhonemes =
    "#\t120\t110\n`o\t141\t180\nl\t67\t150\na\t93\t130\n#\t250\t120\n"
    "e\t75\t125\nl\t58\t140\ns\t101\t150\n`o\t133\t170\nl\t61\t150\ns\t95\t140\n`a\t150\t160\nl\t70\t120\ne\t88\t100\n"
    "@\t300\t90\n";

// The name is a string of its own because readBack resets the channel's string space after each
// unit, while the units have to outlast it.
struct Unit {
    std::string name;
    uint32_t duration;
    uint32_t startPitch;
    uint32_t endPitch;
    char voicing;
};

// A test first calls speak to set the voice, then run to take the phrase through CAT and SIG, and
// then readBack on the path that run returns. On the way, the phoneme event fills written and
// noteMarkers fills phonemeStarts. Both hold the latest phrase only.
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
        // The callback captures nothing and finds the fixture through this pointer, so it has to
        // be set before an event can be raised.
        record->shared.events.user = this;
        record->shared.events.raise = [](uint32_t event, uintptr_t param, void* user) -> int32_t {
            if (event != TTSEVT_PHONEMES) return 0;
            auto* self = static_cast<SigPipelineTest*>(user);
            const FonSentenceType* phrase = reinterpret_cast<const FonSentenceType*>(param);
            // Each phoneme event replaces the list, so after a second run it no longer holds the
            // durations of the first.
            self->written.clear();
            for (uint32_t n = 0; phrase->phonemes[n].code != FON_CODE_END; ++n)
                self->written.push_back(phrase->phonemes[n].duration);
            return 0;
        };
    }
    void TearDown() override {
        // The instance goes before the session it was opened in. The language library goes last,
        // because speak gave its address to the stages.
        SNVClose(record);
        SNVCloseGlob(session_);
        SNVUnloadLibrary(&language);
    }
    // Makes the voice current in CAT and SIG as a voice switch does.
    void speak(const char* voice, const char* coding = "l") {
        // The order matters: the descriptor tells which library to bind, the library must be bound
        // before its tables, and the stages get the switch only when it is complete.
        SNVVoiceSwitch to{voice, "Spanish", 16000, coding, SIG_TEST_VOICES, "", "%v.vde"};
        to.descriptor = SNVLoadVoiceDescriptor(session_->catalogue.descriptors, &log, SIG_TEST_VOICES, voice, nullptr,
                                               false, nullptr);
        // An ASSERT in a helper leaves only the helper; the test that called it goes on, with the
        // failure recorded.
        ASSERT_NE(to.descriptor, nullptr);
        ASSERT_EQ(SNVBindLanguageLibrary(&language, &log, libraries.c_str(), to.descriptor), SNV_OK);
        ASSERT_EQ(SNVBindLanguageTables(&language, &log, &to), SNV_OK);
        to.library = &language;
        to.libraryDirectory = libraries.c_str();
        for (uint32_t m : {SNV_CAT, SNV_SIG})
            ASSERT_EQ(record->stages[m]->setVoice(record->channels[m], &to), SNV_OK) << record->log.lastError;
    }
    // Runs the phoneme file from CAT to SIG with CAT's output tapped, and
    // SIG's too when asked.
    std::string run(const std::string& samples = "") {
        const std::string input = dir.write("phrase.fon", kPhonemes);
        const std::string tap = dir.file("units.txt");
        EXPECT_EQ(SNVSetModularStructure(record, "CAT", "SIG", input.c_str()), SNV_OK);
        EXPECT_EQ(SNVSetOutputTap(record, "CAT", nullptr, tap.c_str()), SNV_OK);
        if (!samples.empty()) {
            EXPECT_EQ(SNVSetOutputTap(record, "SIG", nullptr, samples.c_str()), SNV_OK);
        }
        SNVStartReading(record);
        phonemeStarts.clear();
        // The limit on steps turns a pipeline that never becomes idle into a failed check on the
        // state below, rather than a test that hangs.
        for (int step = 0; step < 20000 && record->state != SNV_STATE_IDLE; ++step) {
            const SNVResult r = SNVSchedulerStep(record);
            EXPECT_FALSE(SNV_IS_ERROR(r)) << record->log.lastError;
            if (SNV_IS_ERROR(r)) break;
            // Has to follow every step, as a block is in SIG's channel only until it has been
            // handed on.
            noteMarkers();
        }
        EXPECT_EQ(record->state, SNV_STATE_IDLE);
        // The taps come off before the files are read, and a later run in the same test can set
        // them again on the same names.
        SNVSetOutputTap(record, "CAT", nullptr, nullptr);
        if (!samples.empty()) SNVSetOutputTap(record, "SIG", nullptr, nullptr);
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
            // A fresh zeroed unit each time keeps fields of the previous one from showing through.
            CatUnitType unit{};
            uint8_t end = 0;
            EXPECT_EQ(SNVReadCatUnit(f, &unit, *sig, &end), SNV_OK);
            // The end flag is checked before the unit is kept, since at the end of the file there
            // is no unit to add.
            if (end) break;
            units.push_back({unit.name, unit.duration, unit.startPitch, unit.endPitch, unit.voicing});
            SNVSpaceReset(sig->strings);
        }
        std::fclose(f);
        return units;
    }
    // Where each phoneme begins in SIG's output, from the marker tables of
    // the blocks it hands on (each block once).
    void noteMarkers() {
        const SigChannelType* sig = static_cast<SigChannelType*>(record->channels[SNV_SIG]);
        // A block can stay in the channel over several steps, and is known by the sample count
        // before it. One is added so that the first block, at count 0, differs from the starting
        // value of lastBlock.
        if (!sig->hasOutput || sig->output.markerCount == 0 || sig->total + 1 == lastBlock) return;
        lastBlock = sig->total + 1;
        for (uint32_t m = 0; m < sig->output.markerCount; ++m)
            phonemeStarts.push_back(sig->total + sig->output.markers[m].position);
    }
    static std::vector<uint32_t> fonDurations() {
        std::vector<uint32_t> d;
        uint32_t ms = 0;
        // Goes to the first tab of a line, reads the number after it, then jumps to the line's end
        // so that the second tab, before the pitch, isn't taken for another duration. Every line
        // of kPhonemes must therefore end in a newline, the last one too.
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
    std::vector<uint64_t> phonemeStarts;
    uint64_t lastBlock = 0;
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
        // The two halves may differ from the phoneme file by 1 ms at most. The 1 is added on
        // either side rather than subtracted, as the values are unsigned.
        EXPECT_LE(sum, fon[n] + 1) << n;
        EXPECT_GE(sum + 1, fon[n]) << n;
    }
    for (const Unit& u : units) EXPECT_TRUE(files.count(u.name)) << u.name << " is not a sample file of the voice";

    // Half the default speed must double each unit exactly. The names and durations of the first
    // run are copies, so they can still be compared after the second.
    record->params.catProsody.speed.value = record->params.catProsody.speed.range.defaultValue / 2;
    const std::vector<Unit> slow = readBack(run());
    ASSERT_EQ(slow.size(), units.size());
    for (size_t n = 0; n < units.size(); ++n) EXPECT_EQ(slow[n].duration, 2 * units[n].duration) << n;
    // By now written holds the slow phrase, so this checks that the phoneme event shows the
    // stretched durations as well.
    for (size_t n = 0; n < fon.size(); ++n) EXPECT_EQ(written[n], slow[2 * n].duration + slow[2 * n + 1].duration);
}

// The SIG tap of the phrase and where its phonemes begin.
struct Spoken {
    std::vector<int16_t> samples;
    // Has one entry more than there are phonemes: the last is the end of the samples, so that
    // phoneme k lies between entries k and k + 1.
    std::vector<uint64_t> starts;
};

class SigSpeechTest : public SigPipelineTest {
protected:
    Spoken speakPhrase(std::vector<Unit>& units) {
        const std::string samples = dir.file("phrase.raw");
        units = readBack(run(samples));
        const std::string bytes = dir.read("phrase.raw");
        Spoken s;
        // The tap holds bare 16-bit samples without a header, so half the number of bytes is the
        // number of samples.
        s.samples.resize(bytes.size() / 2);
        std::memcpy(s.samples.data(), bytes.data(), s.samples.size() * 2);
        s.starts = phonemeStarts;
        s.starts.push_back(s.samples.size());
        return s;
    }
    // The pitch over phoneme k but its first and last tenth.
    static double phonemePitch(const Spoken& s, size_t k) {
        // A result of 0 means the pitch can't be measured. It is far from any expected pitch, so
        // the caller's comparison fails rather than passing unnoticed.
        if (k + 1 >= s.starts.size()) return 0;
        const uint64_t from = s.starts[k], to = s.starts[k + 1];
        const uint64_t margin = (to - from) / 10;
        // At least 20 ms must be left between the margins, two periods at 100 Hz. A phoneme of
        // 1600 samples loses 160 at each end and is measured over 1280.
        if (to > s.samples.size() || to - from < 2 * margin + kRate / 50) return 0;
        return sigtest::measuredPitch(s.samples.data() + from + margin, to - from - 2 * margin, kRate);
    }
    static uint64_t summedDuration(const std::vector<Unit>& units) {
        uint64_t ms = 0;
        for (const Unit& u : units) ms += u.duration;
        return ms * kRate / 1000;
    }
    static constexpr uint32_t kRate = 16000;
};

TEST_F(SigSpeechTest, SequensSpeaksEachUnitForItsDurationAtItsPitch) {
    speak("fixpsola");
    std::vector<Unit> units;
    const Spoken s = speakPhrase(units);
    ASSERT_FALSE(units.empty());
    ASSERT_EQ(s.starts.size(), units.size() / 2 + 1) << "a marker per phoneme";
    // Each unit is made of whole periods, so it may miss its duration by up to 160 samples, one
    // period at 100 Hz.
    EXPECT_NEAR(s.samples.size(), summedDuration(units), units.size() * kRate / 100) << "within a period per unit";
    int measured = 0;
    // Units n and n + 1 are the two halves of phoneme n / 2. Phonemes without voice in both halves
    // are passed over, as they have no pitch to compare.
    for (size_t n = 0; n + 1 < units.size(); n += 2) {
        if (units[n].voicing != '0' || units[n + 1].voicing != '0') continue;
        const double pitch = phonemePitch(s, n / 2);
        // The average of the pitches at the ends of both halves stands for the whole phoneme,
        // since the measurement also gives one value for its whole length.
        const double target =
            (units[n].startPitch + units[n].endPitch + units[n + 1].startPitch + units[n + 1].endPitch) / 4.0;
        EXPECT_NEAR(pitch, target, target * 0.05) << "phoneme " << n / 2;
        ++measured;
    }
    // Keeps the test from passing with hardly anything measured, should most units turn out
    // unvoiced.
    EXPECT_GE(measured, 8);
}

TEST_F(SigSpeechTest, CopiaKeepsTheRecordingsPitch) {
    speak("fixcopy");
    std::vector<Unit> units;
    const Spoken s = speakPhrase(units);
    ASSERT_EQ(s.starts.size(), units.size() / 2 + 1) << "a marker per phoneme";
    // The same phonemes in the same order as in kPhonemes, because k also picks the start in the
    // output.
    const char* const phonemes[] = {"#", "`o", "l", "a", "#", "e", "l", "s", "`o", "l", "s", "`a", "l", "e", "@"};
    int measured = 0;
    for (size_t k = 0; k < std::size(phonemes); ++k) {
        const std::string p = phonemes[k];
        if (p == "#" || p == "@" || p == "s") continue;
        // The phrase asks for other pitches, 180 Hz for its first vowel for example, but COPIA
        // plays the recording as it is, so the recorded pitch is what must be heard.
        const double recorded = p == "l" ? 125 : 100;  // the test voices' consonant and vowel pitch
        EXPECT_NEAR(phonemePitch(s, k), recorded, recorded * 0.05) << p;
        ++measured;
    }
    // Of the 15 phonemes, two #, one @ and two s are passed over, which leaves 10.
    EXPECT_EQ(measured, 10);
}

TEST_F(SigSpeechTest, ADecodedVoiceSpeaksAsItsLinearSamples) {
    speak("fixpsola");
    std::vector<Unit> units;
    const std::vector<int16_t> linear = speakPhrase(units).samples;
    speak("fixpsola", "be16");
    // Shows that the second voice really goes through a decoder; otherwise equal samples would
    // prove nothing.
    ASSERT_NE(static_cast<SigChannelType*>(record->channels[SNV_SIG])->decoder.decode, nullptr);
    const std::vector<int16_t> decoded = speakPhrase(units).samples;
    ASSERT_FALSE(linear.empty());
    // The samples must be equal one by one, without a margin. The first run's are kept in a
    // vector, as the second writes its tap to the same file.
    EXPECT_EQ(decoded, linear);
}

}  // namespace
