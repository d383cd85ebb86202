// The voice build's own routines on small made-up signals, and the voice
// Pablo when the build made it: the engine's index reader takes its index
// without a complaint and the engine's voice test passes it.
#include "voicebuild.h"
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include "cat/unit_index.h"
#include "dialects.h"
#include "phonetics/prosodic_labels.h"
#include "stts.h"
#include "tables.h"
#include "testsupport/tempdir.h"
#include "voice_reading.h"

using voicebuild::SpokenPhone;

namespace {

const TabellaFonemi& castilian() { return *SpanishDialectPhonemes(SPANISH_CASTILIAN); }

// A log that keeps every message, level 8 included.
class Log {
public:
    Log() {
        ctx.levelMask = SNV_LOG_ERROR | SNV_LOG_TRACE | SNV_LOG_RESERVED;
        ctx.callback = [](uint32_t, const char* message, void* user) { static_cast<Log*>(user)->messages += message; };
        ctx.user = this;
    }
    SNVLogContext ctx{};
    std::string messages;
};

std::vector<int16_t> tone(double pitch, uint32_t rate, double seconds, double peak = 8000) {
    std::vector<int16_t> samples(static_cast<size_t>(rate * seconds));
    for (size_t n = 0; n < samples.size(); ++n) {
        const double t = double(n) / rate;
        samples[n] = static_cast<int16_t>(
            peak * (std::sin(2 * std::numbers::pi * pitch * t) + 0.5 * std::sin(4 * std::numbers::pi * pitch * t)) /
            1.5);
    }
    return samples;
}

std::vector<int16_t> noise(size_t count) {
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> sample(-3000, 3000);
    std::vector<int16_t> samples(count);
    for (int16_t& s : samples) s = static_cast<int16_t>(sample(generator));
    return samples;
}

double rms(std::span<const int16_t> samples) {
    double sum = 0;
    for (int16_t s : samples) sum += double(s) * s;
    return std::sqrt(sum / samples.size());
}

// The phonemes that the Spanish voice of the synthesizer says, and the
// castilian rows they must land on (the broad codes that the Spanish
// module's transcription writes for castilian).
struct MappingCase {
    const char* ipa;
    bool stressed;
    const char* name;
};

const MappingCase kMappings[] = {
    {"a", false, "a"},         {"a", true, "`a"},         {"e", false, "e"},
    {"e", true, "`e"},         {"i", false, "i"},         {"i", true, "`i"},
    {"o", false, "o"},         {"o", true, "`o"},         {"u", false, "u"},
    {"u", true, "`u"},         {"j", false, "j"},         {"w", false, "w"},
    {"p", false, "p"},         {"t", false, "tt"},        {"k", false, "k"},
    {"b", false, "b"},         {"d", false, "dd"},        {"\xC9\xA1", false, "g"},
    {"f", false, "f"},         {"\xCE\xB2", false, "BH"}, {"\xC3\xB0", false, "DH"},
    {"\xC9\xA3", false, "GH"}, {"\xCE\xB8", false, "Th"}, {"s", false, "s"},
    {"x", false, "x"},         {"m", false, "m"},         {"t\xCA\x83", false, "T$"},
    {"n", false, "n"},         {"\xC9\xB2", false, "Gn"}, {"\xC5\x8B", false, "N"},
    {"\xC9\xB1", false, "M"},  {"l", false, "l"},         {"\xCA\x8E", false, "Gl"},
    {"\xCA\x9D", false, "Y"},  {"\xC9\xBE", false, "hr"}, {"r", false, "r:"},
    {"", false, "#"},          {"\xC9\x9B", false, "e"},  {"\xC9\x9B", true, "`e"},
    {"\xC9\x94", true, "`o"},  // open-mid vowels
    {"\xCA\x94", false, ""},   // a glottal stop: castilian has none
};

TEST(PhoneMappingTest, DiphthongThatNoRowHoldsGivesBothVowels) {
    struct Case {
        const char* ipa;
        bool stressed;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"e\xC9\xAA", true, {"`e", "i"}},  // eɪ
        {"a\xCA\x8A", false, {"a", "u"}},  // aʊ
        {"o\xC9\xAA", true, {"`o", "i"}},  // oɪ
        {"t\xCA\x83", false, {"T$"}},      // an affricate is one phoneme
        {"a\xCA\x94", false, {}},          // the second part maps to nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ipa);
        EXPECT_EQ(voicebuild::castilianNames(castilian(), {c.ipa, 0, c.stressed}), c.names);
    }
}

TEST(PhoneMappingTest, SynthesizerPhonemesLandOnTheCastilianRows) {
    for (const MappingCase& c : kMappings) {
        SCOPED_TRACE(c.ipa);
        const std::vector<std::string> names = voicebuild::castilianNames(castilian(), {c.ipa, 0, c.stressed});
        EXPECT_EQ(names.empty() ? "" : names.front(), c.name);
        EXPECT_LE(names.size(), 1u);
    }
}

TEST(PhoneMappingTest, TranscriptionGivesStressAndWordEnds) {
    // "el perro" as spoken, with a pause at the end.
    std::vector<SpokenPhone> phones = {{"e", 0}, {"l", 1}, {"p", 2}, {"e", 3}, {"r", 4}, {"o", 5}, {"", 6}};
    ASSERT_TRUE(voicebuild::applyTranscription(phones,
                                               "el p\xCB\x88"
                                               "ero"));
    const bool stressed[] = {false, false, false, true, false, false, false};
    const bool wordEnd[] = {false, true, false, false, false, true, false};
    for (size_t i = 0; i < phones.size(); ++i) {
        EXPECT_EQ(phones[i].stressed, stressed[i]) << i;
        EXPECT_EQ(phones[i].wordEnd, wordEnd[i]) << i;
    }
}

TEST(PhoneMappingTest, TranscriptionThatNamesOtherPhonemesIsRefused) {
    std::vector<SpokenPhone> phones = {{"p", 0}, {"e", 1}, {"r", 2}, {"o", 3}};
    EXPECT_FALSE(voicebuild::applyTranscription(phones,
                                                "p\xCB\x88"
                                                "e\xC9\xBE"
                                                "o"));  // a tap, not a trill
    EXPECT_FALSE(voicebuild::applyTranscription(phones,
                                                "p\xCB\x88"
                                                "ero s"));  // one phoneme more
}

// The synthesizer says "yo", "triunfo" and "desde" with the sounds of "Y",
// "m" and "s"; the castilian transcription writes "J", "M" and "z" there,
// and the phones take those rows. A text whose words do not pair off with
// the spoken ones keeps the names of the sounds.
TEST(PhoneMappingTest, PhonesTakeTheRowsThatTheTranscriptionWrites) {
    // Phones in IPA; "" is a pause, "|" ends the word before it.
    auto spoken = [](std::initializer_list<const char*> ipa) {
        std::vector<SpokenPhone> phones;
        for (const char* p : ipa) {
            if (std::string(p) == "|" || (!*p && !phones.empty())) phones.back().wordEnd = true;
            if (std::string(p) != "|") phones.push_back({p, 0});
        }
        return phones;
    };
    auto names = [](const voicebuild::Recording& recording) {
        std::vector<std::string> rows;
        for (const SpokenPhone& phone : recording.phones)
            rows.push_back(voicebuild::castilianNames(castilian(), phone).at(0));
        return rows;
    };
    // "Yo, triunfo desde." with the synthesizer's palatal fricative, m and s.
    voicebuild::Recording recording{"Yo, triunfo desde.",
                                    16000,
                                    {},
                                    spoken({"\xCA\x9D", "o", "", "t", "\xC9\xBE", "i", "u", "m", "f", "o", "|", "d",
                                            "e", "s", "\xC3\xB0", "e", ""})};
    voicebuild::labelAsTranscribed(recording, castilian());
    const std::vector<std::string> expected = {"J", "o", "#",  "tt", "hr", "i",  "u", "M",
                                               "f", "o", "dd", "e",  "z",  "DH", "e", "#"};
    EXPECT_EQ(names(recording), expected);

    voicebuild::Recording outOfStep{"Yo yo.", 16000, {}, spoken({"\xCA\x9D", "o", ""})};
    voicebuild::labelAsTranscribed(outOfStep, castilian());
    EXPECT_EQ(names(outOfStep), (std::vector<std::string>{"Y", "o", "#"}));
}

TEST(SignalTest, PitchOfVoicedStretchesAndNoneOfNoiseOrSilence) {
    for (double pitch : {80.0, 110.0, 150.0, 230.0}) {
        SCOPED_TRACE(pitch);
        const std::vector<int16_t> samples = tone(pitch, 16000, 0.04);
        EXPECT_NEAR(voicebuild::estimatePitch(samples, 16000), pitch, pitch * 0.03);
    }
    EXPECT_EQ(voicebuild::estimatePitch(noise(640), 16000), 0u);
    EXPECT_EQ(voicebuild::estimatePitch(std::vector<int16_t>(640), 16000), 0u);
    EXPECT_EQ(voicebuild::estimatePitch(tone(110, 16000, 0.01), 16000), 0u) << "shorter than two periods sought";
}

std::vector<int16_t> sine(double frequency, uint32_t rate, double seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(rate * seconds));
    for (size_t n = 0; n < samples.size(); ++n)
        samples[n] = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * frequency * n / rate));
    return samples;
}

// The stretch of a converted signal away from its ends.
std::span<const int16_t> inner(const std::vector<int16_t>& samples) {
    return std::span<const int16_t>(samples).subspan(samples.size() / 8, samples.size() * 3 / 4);
}

TEST(SignalTest, ResamplingKeepsTheVoiceBandAndDropsWhatLiesAboveIt) {
    struct Case {
        double frequency;
        double keptPart;  // of the input's level
    };
    for (const Case c : {Case{200, 1.0}, Case{3000, 1.0}, Case{6500, 1.0}, Case{9000, 0.0}, Case{10500, 0.0}}) {
        SCOPED_TRACE(c.frequency);
        const std::vector<int16_t> in = sine(c.frequency, 22050, 0.5);
        const std::vector<int16_t> out = voicebuild::resample(in, 22050, 16000);
        EXPECT_EQ(out.size(), 8000u);
        EXPECT_NEAR(rms(inner(out)), c.keptPart * rms(inner(in)), 0.05 * rms(inner(in)));
    }
    const std::vector<int16_t> voiced = voicebuild::resample(tone(200, 22050, 0.1), 22050, 16000);
    EXPECT_NEAR(voicebuild::estimatePitch(inner(voiced), 16000), 200, 4) << "the period survives the conversion";
}

// A made-up recording: a pause, "la" as one word (tones and a quiet stretch),
// a pause; positions at 22050 Hz.
voicebuild::Recording madeUpRecording() {
    voicebuild::Recording r{"la", 22050, {}, {}};
    r.samples = std::vector<int16_t>(2205);
    const std::vector<int16_t> l = tone(120, 22050, 0.06, 3000);
    const std::vector<int16_t> a = tone(120, 22050, 0.15);
    r.samples.insert(r.samples.end(), l.begin(), l.end());
    r.samples.insert(r.samples.end(), a.begin(), a.end());
    r.samples.insert(r.samples.end(), 3000, 0);
    r.phones = {{"", 0}, {"l", 2205}, {"a", 2205 + l.size(), true, true}, {"", 2205 + l.size() + a.size()}};
    return r;
}

dbunita* readBack(const std::string& text, Log& log, cat::UnitDatabasePtr& read) {
    const testsupport::TempDir dir;
    const std::string file = dir.write("made_up.sde", text);
    EXPECT_EQ(cat::readUnitIndex(&read, file.c_str(), {&castilian(), FonDefaultCalcProsLab, &log.ctx}), SNV_OK)
        << log.messages;
    return read.get();
}

TEST(DatabaseTest, RecordingsBecomeUnitsThatTheIndexReaderTakesWhole) {
    voicebuild::VoiceDatabase database;
    ASSERT_TRUE(voicebuild::addRecording(database, madeUpRecording(), castilian()));
    ASSERT_TRUE(voicebuild::addRecording(database, madeUpRecording(), castilian()));
    ASSERT_EQ(database.units.size(), 2u);
    EXPECT_EQ(database.units[0].names, (std::vector<std::string>{"#", "l", "`a", "@"}))
        << "the pause after a sentence is the final pause, which the engine asks for at a sentence end";
    EXPECT_EQ(database.units[0].wordEnds, (std::vector<bool>{false, false, true, false}));

    Log log;
    cat::UnitDatabasePtr read;
    const dbunita* db = readBack(voicebuild::unitIndexText(database), log, read);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(log.messages, "") << "no demiphone line may be refused";
    ASSERT_EQ(db->unitCount, 2u);
    ASSERT_EQ(db->phonemeTotal, 8u);
    const uint32_t samplesEnd = static_cast<uint32_t>(database.samples.size() * 100000 / voicebuild::kVoiceRate);
    for (uint32_t p = 0; p < db->phonemeTotal; ++p) {
        SCOPED_TRACE(p);
        EXPECT_NE(db->phonemes[p].code, FON_CODE_UNKNOWN);
        const uint32_t end = db->demiphones[2 * p + 1].start + CatDemiphoneDuration(db->demiphones[2 * p + 1]);
        EXPECT_LE(end, samplesEnd);
    }
    // The vowel's halves carry the tone's pitch; the pauses none.
    const uint32_t vowelPitch = CatDemiphonePitch(db->demiphones[2 * 2]);
    EXPECT_NEAR(vowelPitch, 120, 4);
    EXPECT_EQ(CatDemiphonePitch(db->demiphones[0]), 0u);
    EXPECT_EQ(db->demiphones[2 * 4].start, 100000u * database.samples.size() / 2 / voicebuild::kVoiceRate)
        << "the second unit starts where the first one's samples end";
}

TEST(DatabaseTest, UnitStartsAndEndsWithAPauseOfItsOwn) {
    voicebuild::Recording r = madeUpRecording();
    r.phones = {{"l", 2205}, {"a", 3528, true, true}};  // no pause spoken at either end
    voicebuild::VoiceDatabase database;
    ASSERT_TRUE(voicebuild::addRecording(database, r, castilian()));
    const voicebuild::VoiceUnit& unit = database.units[0];
    EXPECT_EQ(unit.names, (std::vector<std::string>{"#", "l", "`a", "@"}));
    const uint32_t pause = 4000, lead = 800;  // 40 ms, 8 ms
    EXPECT_EQ(unit.halves[0].duration + unit.halves[1].duration, pause + 10000) << "with the 100 ms before the l";
    EXPECT_EQ(unit.halves[6].duration + unit.halves[7].duration, pause - lead) << "the vowel keeps 8 ms of it";
    const size_t end = database.samples.size() * 100000 / voicebuild::kVoiceRate;
    EXPECT_EQ(end, unit.halves[7].start + unit.halves[7].duration);
    for (size_t n = database.samples.size() - 640; n < database.samples.size(); ++n) ASSERT_EQ(database.samples[n], 0);
}

// The synthesizer's sound rings on past the start of the pause it names; the
// engine stretches a pause with windows that reach 4 ms before its start,
// which must find silence there.
TEST(DatabaseTest, PauseAfterASoundStartsWhereItsRingHasDied) {
    voicebuild::Recording r = madeUpRecording();
    const size_t pauseAt = r.phones.back().start;
    const std::vector<int16_t> ring = tone(120, 22050, 0.002);
    std::copy(ring.begin(), ring.end(), r.samples.begin() + pauseAt);
    voicebuild::VoiceDatabase database;
    ASSERT_TRUE(voicebuild::addRecording(database, r, castilian()));
    const voicebuild::Demiphone& pause = database.units[0].halves[6];
    const size_t start = pause.start / 25 * 4;
    const std::span<const int16_t> window(database.samples.data() + start - 64, 64);
    EXPECT_LT(rms(window), 10.0);
}

TEST(DatabaseTest, RecordingWithPhonemeOfNoCastilianRowIsLeftOut) {
    voicebuild::Recording r = madeUpRecording();
    r.phones[1].ipa = "\xCA\x94";
    voicebuild::VoiceDatabase database;
    EXPECT_FALSE(voicebuild::addRecording(database, r, castilian()));
    EXPECT_TRUE(database.units.empty());
    EXPECT_TRUE(database.samples.empty());
}

TEST(DatabaseTest, VoicelessConsonantHasNoPitchEvenOverAPeriodicSignal) {
    voicebuild::Recording r = madeUpRecording();
    r.phones[1].ipa = "s";
    voicebuild::VoiceDatabase database;
    ASSERT_TRUE(voicebuild::addRecording(database, r, castilian()));
    const std::vector<voicebuild::Demiphone>& halves = database.units[0].halves;
    EXPECT_EQ(halves[2].pitch, 0u);
    EXPECT_EQ(halves[3].pitch, 0u);
    EXPECT_NEAR(halves[4].pitch, 120, 4);
}

TEST(DatabaseTest, PitchFarFromTheMedianIsMeasuredAgainNearIt) {
    voicebuild::VoiceDatabase database;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(voicebuild::addRecording(database, madeUpRecording(), castilian()));
    // The vowel of the second unit read an octave high, its lateral's left
    // half read where its samples are noise.
    std::vector<voicebuild::Demiphone>& halves = database.units[1].halves;
    halves[4].pitch = 240;
    halves[2].pitch = 300;
    const size_t noiseStart = halves[2].start / 25 * 4;
    const std::vector<int16_t> hiss = noise(halves[2].duration / 25 * 4 + 640);
    std::copy(hiss.begin(), hiss.end(), database.samples.begin() + noiseStart - 320);
    voicebuild::settlePitch(database);
    EXPECT_NEAR(halves[4].pitch, 120, 4);
    EXPECT_EQ(halves[2].pitch, 0u);
    EXPECT_NEAR(database.units[0].halves[4].pitch, 120, 4) << "a pitch near the median stays";
}

TEST(DatabaseTest, DescriptorTakesItsBaselineFromTheRecordings) {
    voicebuild::VoiceDatabase database;
    ASSERT_TRUE(voicebuild::addRecording(database, madeUpRecording(), castilian()));
    const std::string text = voicebuild::descriptorText(database);
    EXPECT_NE(text.find("\"Baseline\" = \"84,120,240\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"SignalDescriptor[0]\" = \"Pablo\""), std::string::npos) << text;
}

// A listening voice that the build makes where its sources are: Pablo where
// espeak-ng is, Elena where the recordings of human speech are.
struct BuiltVoice {
    const char* name;
    SpanishDialect dialect;
    uint32_t rate;
    uint32_t otherRate;  // one it is not written at
    size_t leastUnits;
};

const BuiltVoice kBuiltVoices[] = {
    {"Pablo", SPANISH_CASTILIAN, 16000, 8000, 40},
    {RECORDED_VOICE_NAME, SPANISH_MEXICAN, 8000, 16000, 300},
};

class BuiltVoiceTest : public testing::TestWithParam<BuiltVoice> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(folder_ / (name() + ".vde")))
            GTEST_SKIP() << "the listening voice " << name() << " was not built";
    }
    std::string name() const { return GetParam().name; }
    const std::filesystem::path folder_ = VOICEBUILD_VOICE;
};

TEST_P(BuiltVoiceTest, IndexReaderTakesTheIndexWithoutComplaint) {
    Log log;
    cat::UnitDatabasePtr read;
    const TabellaFonemi& table = *SpanishDialectPhonemes(GetParam().dialect);
    ASSERT_EQ(
        cat::readUnitIndex(&read, (folder_ / (name() + ".sde")).c_str(), {&table, FonDefaultCalcProsLab, &log.ctx}),
        SNV_OK)
        << log.messages;
    EXPECT_EQ(log.messages, "");
    EXPECT_GT(read->unitCount, GetParam().leastUnits);
    for (uint32_t p = 0; p < read->phonemeTotal; ++p) EXPECT_NE(read->phonemes[p].code, FON_CODE_UNKNOWN) << p;
}

// Reads a text with a built voice through the C API; the samples of its data
// blocks.
std::vector<int16_t> readWith(const BuiltVoice& built, const char* text) {
    return voicetest::readAloud(VOICEBUILD_VOICE, built.name, built.rate, text).samples;
}

constexpr int kQuiet = 300;

// The longest run of near-silent samples before the last loud one, in ms.
double longestQuietWithin(const std::vector<int16_t>& samples, uint32_t rate) {
    size_t longest = 0, run = 0;
    for (int16_t s : samples) {
        if (std::abs(s) < kQuiet) {
            ++run;
            continue;
        }
        longest = std::max(longest, run);
        run = 0;
    }
    return longest * 1000.0 / rate;
}

// Between two sentences the engine asks for a pause of half a second; the
// voice must give it, and its loudest samples must stay clear of full scale.
TEST_P(BuiltVoiceTest, TwoSentencesArePartedByAPauseWellBelowFullScale) {
    const std::vector<int16_t> samples = readWith(GetParam(), "Hola. Hola.");
    EXPECT_GT(longestQuietWithin(samples, GetParam().rate), 300.0);
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
    EXPECT_GT(peak, 4000) << "speech, not silence";
    EXPECT_LT(peak, 26000);
}

TEST_P(BuiltVoiceTest, EngineVoiceTestPassesAtEveryCoding) {
    ttsHandleType handle = nullptr;
    ASSERT_EQ(ttsNewSession(&handle, VOICEBUILD_SESSION), TTS_OK);
    const BuiltVoice& built = GetParam();
    for (const char* coding : {"l", "a", "u"})
        EXPECT_TRUE(ttsTestVoice(handle, built.name, built.rate, coding)) << coding;
    EXPECT_FALSE(ttsTestVoice(handle, built.name, built.otherRate, "l")) << "only one rate is written";
    ttsDeleteSession(handle);
}

INSTANTIATE_TEST_SUITE_P(ListeningVoices, BuiltVoiceTest, testing::ValuesIn(kBuiltVoices),
                         [](const testing::TestParamInfo<BuiltVoice>& voice) { return std::string(voice.param.name); });

}  // namespace
