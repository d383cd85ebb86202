// The parts of the human-speech voice that need no recording: the
// transcript reader and which lines are kept, the WAVE reader, and the
// aligner on speech made up here from known phonemes, so that the true
// boundaries are known.
#include "recorded.h"
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include "aligner.h"
#include "testsupport/tempdir.h"

using voicebuild::TranscriptLine;

namespace {

// ---- transcript -----------------------------------------------------------

struct TranscriptCase {
    const char* line;
    const char* name;  // nullptr: the line gives no item
    const char* text;
    bool unread;  // counted as a line that is no "name: text" line
};

// A line is split at its first colon, so "hora: Son las 10:30" keeps "10:30" whole in the text.
// Blanks and a carriage return around either part are dropped. A name with nothing after it still
// gives an item, with empty text, while a missing name makes the line unread. Empty lines and
// those that start with ";" are neither items nor unread.
const TranscriptCase kTranscriptCases[] = {
    {"agent-pass: Por favor ingrese su contrasena", "agent-pass", "Por favor ingrese su contrasena", false},
    {"digits/0: cero", "digits/0", "cero", false},
    {"  conf-muted :  Esta usted ahora en modo mudo.  \r", "conf-muted", "Esta usted ahora en modo mudo.", false},
    {"dir-welcome:", "dir-welcome", "", false},
    {"hora: Son las 10:30", "hora", "Son las 10:30", false},
    {"; Core Asterisk Sounds in Spanish", nullptr, nullptr, false},
    {"", nullptr, nullptr, false},
    {"   ", nullptr, nullptr, false},
    {"una linea sin nombre", nullptr, nullptr, true},
    {": sin nombre", nullptr, nullptr, true},
};

TEST(TranscriptTest, LinesGiveNameAndText) {
    for (const TranscriptCase& c : kTranscriptCases) {
        SCOPED_TRACE(c.line);
        std::vector<int> unread;
        const std::vector<TranscriptLine> lines =
            voicebuild::readTranscript(std::string("\n") + c.line + "\n", &unread);
        if (!c.name) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].name, c.name);
            EXPECT_EQ(lines[0].text, c.text);
            EXPECT_EQ(lines[0].number, 2) << "lines count from 1";
        }
        // The list holds line numbers, not a count: {2} for a line that could not be split, empty
        // for the others.
        EXPECT_EQ(unread, c.unread ? std::vector<int>{2} : std::vector<int>{});
    }
}

TEST(TranscriptTest, LastLineNeedsNoLineEnd) {
    // The second item ends at the end of the string instead of at a line break and must not be
    // lost.
    const std::vector<TranscriptLine> lines = voicebuild::readTranscript("a: uno\nb: dos");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].name, "b");
    EXPECT_EQ(lines[1].text, "dos");
}

struct KeepCase {
    const char* text;
    const char* name;
    bool kept;
};

// Brackets leave a line out wherever they stand, even around one word of a sentence. Repeats are
// judged by name and not by text: "diez" is refused as digits/0, which is taken, and kept as
// digits/10.
const KeepCase kKeepCases[] = {
    {"Agente conectado", "agent-loginok", true},
    {"Marque 1 para salir.", "vm-menu", true},
    {"", "dir-welcome", false},
    {"[ascending tones]", "ascending-2tone", false},
    {"[ tono de error ]", "beeperr", false},
    {"(beep)", "confbridge-join", false},
    {"Sus saludos [temporales] estan actualmente en uso", "vm-tempgreetactive", false},
    {"diez", "digits/0", false},  // digits/0 said "cero" on an earlier line
    {"diez", "digits/10", true},
};

TEST(TranscriptTest, SpokenLinesAreKeptAndTheRestLeftOutWithAReason) {
    // The one line taken before the tested one. Its number, 1, lies before the 5 given to each
    // case.
    const std::vector<TranscriptLine> earlier = {{1, "digits/0", "cero"}};
    for (const KeepCase& c : kKeepCases) {
        SCOPED_TRACE(c.text);
        // An empty reason is the sign that the line is kept; otherwise the string says why it was
        // left out.
        const std::string reason = voicebuild::leaveOutReason({5, c.name, c.text}, earlier);
        EXPECT_EQ(reason.empty(), c.kept) << reason;
    }
}

// UTF-8: contraseña, extensión, número, numero, está, esta, él, el, opción twice, limón, límon.
constexpr const char* kWordList =
    "contrase\xC3\xB1"
    "a\nextensi\xC3\xB3n\nn\xC3\xBAmero\nnumero\nest\xC3\xA1\nesta\n\xC3\xA9l\nel\n"
    "opci\xC3\xB3n\nopci\xC3\xB3n\nlim\xC3\xB3n\nl\xC3\xADmon\n";

struct AccentCase {
    const char* text;
    const char* written;
};

// A word changes only when the list has exactly one accented form of it and no plain form.
// "contrasena" passes both conditions; "numero" fails because the plain word is listed too, and
// "limon" because two accented words reduce to it.
const AccentCase kAccentCases[] = {
    {"Ingrese su contrasena",
     "Ingrese su contrase\xC3\xB1"
     "a"},
    {"Extension invalida.", "Extensi\xC3\xB3n invalida."},  // the capital kept; a word the list lacks as it is
    {"el numero", "el numero"},                             // "numero" is a word as it stands
    {"esta opcion, esta", "esta opci\xC3\xB3n, esta"},      // a word listed twice the same way
    {"limon", "limon"},                                     // two written forms: left as it is
    {"la extensi\xC3\xB3n", "la extensi\xC3\xB3n"},         // written with its accent already
};

TEST(TranscriptTest, WordsGetTheAccentsThatTheWordListGivesThemAlone) {
    const voicebuild::Spellings spellings = voicebuild::spellingsOf(kWordList);
    for (const AccentCase& c : kAccentCases) EXPECT_EQ(voicebuild::withAccents(c.text, spellings), c.written) << c.text;
    EXPECT_EQ(voicebuild::withAccents("contrasena", {}), "contrasena") << "no word list, no change";
}

// ---- the guide's units -------------------------------------------------------

// A unit of the CAT stage's text: its algorithm, phoneme and stretch in s.
std::string catUnit(const char* algorithm, const char* phoneme, const char* stretch) {
    // Only the algorithm, phoneme and stretch vary. The other fields are fixed filler that lets
    // the tests see whether unrelated lines come through unchanged.
    return std::string("BEGIN\nPRELOADED = Pablo\nALGO = ") + algorithm + "\nFONEMA = " + phoneme +
           "\nIPACODE = 46137344\nCONFINI = " + stretch + "\nDURATA = 45\nF0 = 99 97\nNMARKERS = 1\nEND\n\n";
}

TEST(GuideUnitsTest, EveryUnitIsCopiedAsRecordedAndTheRestKept) {
    // Two units with other algorithms and one that is COPIA already: the first two must change in
    // their ALGO line alone, the third not at all.
    const std::string units = catUnit("SEQUENS", "b", "1.000000 1.010000") + catUnit("SCALING", "b", "2.0 2.5") +
                              catUnit("COPIA", "#", "3.0 3.1");
    const std::string recorded = voicebuild::asRecorded(units);
    EXPECT_EQ(recorded, catUnit("COPIA", "b", "1.000000 1.010000") + catUnit("COPIA", "b", "2.0 2.5") +
                            catUnit("COPIA", "#", "3.0 3.1"));
    // The result gains the line break that the input lacked, so the output is made of whole lines.
    EXPECT_EQ(voicebuild::asRecorded("ALGO = SEQUENS"), "ALGO = COPIA\n") << "a last line without its end";
}

struct PhoneStartsCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> units;  // phoneme, stretch in s
    std::vector<std::string> phonemes;
    // One start for each entry of phonemes, counted in samples of the joined copy and not of the
    // database the stretches point into.
    std::vector<size_t> starts;  // at 16000 Hz; empty: refused
};

// Units are handed to phonemes in order, at most two to each. With four units of "a" for two
// phonemes, the first takes two of 160 samples, so the second starts at 320. A phoneme with no
// matching unit takes none and shares its start with the next one, as "z" and "DH" do at 320.
// Units left over at the end, or a negative stretch, refuse the whole text.
const PhoneStartsCase kPhoneStartsCases[] = {
    // 10 ms + 5 ms, then 20 ms + 1 ms from another part of the database.
    {"two phonemes",
     {{"b", "1.000 1.010"}, {"b", "1.010 1.015"}, {"e", "7.500 7.520"}, {"e", "2.000 2.001"}},
     {"b", "e"},
     {0, 240}},
    // 0.48 -> 0, 1.6 -> 2 and 3.2 -> 3 samples: the samples copied.
    {"stretches rounded to samples at either end",
     {{"a", "0.00003 0.00010"}, {"a", "0.00010 0.00020"}, {"@", "0 0.001"}, {"@", "0 0"}},
     {"a", "@"},
     {0, 3}},
    {"the same phoneme twice",
     {{"a", "0 0.01"}, {"a", "0 0.01"}, {"a", "0 0.02"}, {"a", "0 0.02"}},
     {"a", "a"},
     {0, 320}},
    // The castilian voice has no unit of the Mexican "z".
    {"a phoneme without units",
     {{"e", "0 0.01"}, {"e", "0 0.01"}, {"DH", "0 0.02"}, {"DH", "0 0.02"}},
     {"e", "z", "DH"},
     {0, 320, 320}},
    {"a phoneme with one unit", {{"e", "0 0.01"}, {"s", "0 0.02"}, {"s", "0 0.02"}}, {"e", "s"}, {0, 160}},
    {"a unit that no phoneme names", {{"e", "0 0.01"}, {"e", "0 0.01"}, {"x", "0 0.01"}}, {"e"}, {}},
    {"a stretch that ends before it starts", {{"e", "1.0 0.9"}, {"e", "1.0 1.1"}}, {"e"}, {}},
    {"no units", {}, {"e"}, {0}},
};

TEST(GuideUnitsTest, PhonemesStartWhereTheirFirstUnitStartsInTheCopiedReading) {
    for (const PhoneStartsCase& c : kPhoneStartsCases) {
        SCOPED_TRACE(c.what);
        std::string units;
        for (const auto& [phoneme, stretch] : c.units) units += catUnit("COPIA", phoneme, stretch);
        EXPECT_EQ(voicebuild::recordedPhoneStarts(units, c.phonemes, 16000), c.starts);
    }
    // Without a CONFINI line the length of the unit is unknown, so later starts could not be
    // placed and the result is empty.
    EXPECT_EQ(voicebuild::recordedPhoneStarts("BEGIN\nFONEMA = a\nEND\n", {"a"}, 16000), std::vector<size_t>{})
        << "a unit without its stretch";
}

// ---- WAVE files -----------------------------------------------------------

std::string le(uint32_t value, int bytes) {
    // Writes the lowest byte first, as WAVE files need: le(8000, 4) gives 40 1F 00 00 in
    // hexadecimal. More than four bytes would shift a 32-bit value by its full width, which C++
    // leaves undefined.
    std::string s;
    for (int k = 0; k < bytes; ++k) s += static_cast<char>((value >> (8 * k)) & 0xFF);
    return s;
}

// The extra bytes go between the format and data chunks and must form whole chunks themselves,
// padding included, or the data chunk cannot be found.
std::string wave(uint16_t channels, uint16_t bits, const std::string& data, const std::string& extra = "") {
    // The format chunk holds 16 bytes: coding 1 for plain PCM, channels, rate, bytes per second,
    // bytes per frame and bits. For one channel of 16 bits at 8000 Hz the two derived values are
    // 16000 and 2.
    const std::string format = "fmt " + le(16, 4) + le(1, 2) + le(channels, 2) + le(8000, 4) +
                               le(8000 * channels * bits / 8, 4) + le(channels * bits / 8, 2) + le(bits, 2);
    const std::string body = "WAVE" + format + extra + "data" + le(uint32_t(data.size()), 4) + data;
    // The RIFF size counts what follows it, so the file is 8 bytes longer than the number says.
    return "RIFF" + le(uint32_t(body.size()), 4) + body;
}

TEST(WaveTest, MonoSixteenBitFilesAreReadAndOthersRefused) {
    const testsupport::TempDir dir;
    // As signed 16-bit values these are 1, -1 and 32767, which covers the sign and the upper
    // limit.
    const std::string samples = le(1, 2) + le(0xFFFF, 2) + le(0x7FFF, 2);
    // The LIST chunk has an odd size of 3 and so a padding byte that its size leaves out; a reader
    // that forgets it looks for the next chunk one byte early. The stereo file gets a fourth
    // sample to make two whole frames, so only its channel count is wrong. The mono file has 50
    // bytes, and cutting it at 47 leaves 3 of the 6 data bytes its header promises.
    struct Case {
        const char* name;
        std::string bytes;
        bool read;
    } cases[] = {
        {"mono.wav", wave(1, 16, samples), true},
        {"with_list.wav", wave(1, 16, samples, "LIST" + le(3, 4) + "abc" + std::string(1, '\0')), true},
        {"stereo.wav", wave(2, 16, samples + le(0, 2)), false},
        {"eight_bit.wav", wave(1, 8, "abc"), false},
        {"text.wav", "just some text, not a sound file", false},
        {"cut.wav", wave(1, 16, samples).substr(0, 47), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> read;
        uint32_t rate = 0;
        std::string error;
        const bool ok = voicebuild::readWave(dir.write(c.name, c.bytes), &read, &rate, &error);
        EXPECT_EQ(ok, c.read) << error;
        if (c.read) {
            EXPECT_EQ(read, (std::vector<int16_t>{1, -1, 32767}));
            EXPECT_EQ(rate, 8000u);
        } else {
            // A refusal must come with a message for the person running the build.
            EXPECT_FALSE(error.empty());
        }
    }
    std::vector<int16_t> read;
    uint32_t rate = 0;
    std::string error;
    EXPECT_FALSE(voicebuild::readWave(dir.file("missing.wav"), &read, &rate, &error));
}

TEST(WaveTest, RecordingIsFoundWhateverTheCaseOfItsName) {
    const testsupport::TempDir dir;
    dir.write("digits/1F.wav", "x");
    dir.write("digits/2.wav", "x");
    const std::filesystem::path sounds = dir.path();
    EXPECT_EQ(voicebuild::recordingOf(sounds, "digits/1f"), sounds / "digits/1F.wav");
    EXPECT_EQ(voicebuild::recordingOf(sounds, "digits/2"), sounds / "digits/2.wav");
    EXPECT_EQ(voicebuild::recordingOf(sounds, "digits/3"), sounds / "digits/3.wav") << "missing: the name as given";
}

TEST(WaveTest, GainBringsTheLoudestSampleToThePeakAndNeverRaises) {
    // The peak is sought over all recordings together, so they keep their loudness relative to
    // each other. Here it is 32768, whose positive value does not fit in 16 bits, and 16384 /
    // 32768 gives 0.5.
    EXPECT_DOUBLE_EQ(voicebuild::gainToPeak({{100, -32768}, {20000}}, 16384), 0.5);
    // The plain quotient would be 16384 / 200, about 82; it is held at 1. With no samples there is
    // no peak to divide by, and the gain is 1 as well.
    EXPECT_DOUBLE_EQ(voicebuild::gainToPeak({{100, -200}}, 16384), 1.0);
    EXPECT_DOUBLE_EQ(voicebuild::gainToPeak({}, 16384), 1.0);
}

// ---- the aligner ----------------------------------------------------------

constexpr uint32_t kRate = 8000;

// Made-up phonemes: voiced ones as harmonics of the pitch shaped by two
// resonances, a hiss as noise, a pause as faint noise.
struct MadeUpPhone {
    const char* name;
    // A first resonance of 0 is what makes speak() choose noise, so a voiced phoneme must have one
    // above 0.
    double first, second;  // resonances in Hz; 0: noise
    // For noise this is the standard deviation of the samples; for voiced phonemes half of it
    // scales the sum of harmonics.
    double loudness;
};

// The pause must stay first: madeUpItem() draws its phonemes from index 1 on, and phoneNamed()
// falls back to index 0.
const MadeUpPhone kPhones[] = {
    {"#", 0, 0, 30},   {"a", 750, 1250, 6000}, {"i", 300, 2300, 5000}, {"u", 320, 800, 5000},
    {"s", 0, 0, 2500}, {"m", 250, 1100, 2500}, {"e", 480, 1900, 5500}, {"o", 500, 900, 5500},
};

const MadeUpPhone& phoneNamed(const std::string& name) {
    for (const MadeUpPhone& p : kPhones)
        if (name == p.name) return p;
    return kPhones[0];
}

// A bell that is 1 at the centre, 0.5 at 120 Hz from it and 0.2 at 240 Hz.
double resonance(double frequency, double centre) {
    const double d = (frequency - centre) / 120.0;
    return 1.0 / (1.0 + d * d);
}

// Speaks the phonemes for the given durations (ms) at a pitch; the sample
// where each starts in *starts.
std::vector<int16_t> speak(const std::vector<std::string>& phones, const std::vector<int>& durations, double pitch,
                           std::mt19937& random, std::vector<size_t>* starts) {
    std::vector<int16_t> samples;
    std::normal_distribution<double> gauss(0.0, 1.0);
    // The phase runs on from one voiced phoneme to the next, so that a boundary shows as a change
    // of timbre and not as a click that would give it away.
    double phase = 0;
    for (size_t p = 0; p < phones.size(); ++p) {
        starts->push_back(samples.size());
        const MadeUpPhone& phone = phoneNamed(phones[p]);
        // At 8000 Hz, 90 ms are 720 samples. A duration of 0 gives none, and the next phoneme then
        // has the same start.
        const size_t count = size_t(durations[p]) * kRate / 1000;
        for (size_t n = 0; n < count; ++n) {
            double value = 0;
            if (phone.first == 0) {
                value = phone.loudness * gauss(random);
            } else {
                phase += 2 * std::numbers::pi * pitch / kRate;
                // Harmonics stop below half the sample rate, as higher ones would fold back into
                // the band: at 210 Hz the last is the 19th, at 3990 Hz.
                for (int h = 1; h * pitch < kRate / 2; ++h)
                    value += (resonance(h * pitch, phone.first) + 0.7 * resonance(h * pitch, phone.second)) *
                             std::sin(h * phase);
                value *= phone.loudness / 2;
            }
            // Noise and summed harmonics have no firm limit, and converting a double outside the
            // range of int16_t is undefined.
            samples.push_back(static_cast<int16_t>(std::clamp(value, -32000.0, 32000.0)));
        }
    }
    return samples;
}

// One made-up recording: random phonemes between pauses, spoken at random
// durations by the "speaker", and the frames of a reading of the same
// phonemes at even durations by a lower "guide" voice.
struct MadeUpItem {
    voicebuild::AlignmentItem alignment;
    // Known from the synthesis and never given to the aligner; only largestError() compares
    // against it.
    std::vector<size_t> trueStarts;  // samples
};

// Makes 11 entries: a pause, four phonemes, a pause, four phonemes, a pause. The middle pause is
// in the list even when pauseInside is false; the recording then gives it 0 ms while the guide
// still speaks it, as happens when a reader runs on where the text has a pause.
MadeUpItem madeUpItem(std::mt19937& random, bool pauseInside) {
    std::uniform_int_distribution<size_t> pick(1, std::size(kPhones) - 1);
    std::uniform_int_distribution<int> length(50, 160);
    std::vector<std::string> phones = {"#"};
    for (int k = 0; k < 8; ++k) {
        std::string next = kPhones[pick(random)].name;
        while (next == phones.back()) next = kPhones[pick(random)].name;
        phones.push_back(next);
        if (k == 3) phones.push_back("#");
    }
    phones.push_back("#");
    std::vector<int> spoken, even;
    for (size_t p = 0; p < phones.size(); ++p) {
        const bool pause = phones[p] == "#";
        const bool inside = pause && p > 0 && p + 1 < phones.size();
        // Spoken pauses last 250 to 360 ms and phonemes 50 to 160 ms, while the guide keeps to 150
        // and 90, so the warping has to stretch and shrink by varying amounts.
        spoken.push_back(inside && !pauseInside ? 0 : pause ? 200 + length(random) : length(random));
        even.push_back(pause ? 150 : 90);
    }
    MadeUpItem item;
    std::vector<size_t> guideStarts;
    const std::vector<int16_t> guide = speak(phones, even, 110, random, &guideStarts);
    const std::vector<int16_t> recording = speak(phones, spoken, 210, random, &item.trueStarts);
    item.alignment.frames = voicebuild::alignmentFeatures(recording, kRate);
    item.alignment.phones = phones;
    std::vector<size_t> guideFrames;
    // From samples to frames, rounded down, since warpStarts() works on frames of both voices.
    for (size_t s : guideStarts) guideFrames.push_back(s * voicebuild::kFramesPerSecond / kRate);
    // The first estimate of the starts comes from matching the guide to the recording; the trained
    // aligner refines it later.
    item.alignment.setPhoneStarts(
        voicebuild::warpStarts(voicebuild::alignmentFeatures(guide, kRate), item.alignment.frames, guideFrames));
    return item;
}

// The largest error of the phoneme starts in ms; a pause that was not
// spoken must take no frame.
double largestError(const MadeUpItem& item) {
    const std::vector<size_t> found = item.alignment.phoneStarts();
    double largest = 0;
    // The first phoneme starts with the recording and has no boundary to find. An unspoken pause
    // has the same true start as the phoneme after it, so both found starts are measured against
    // one point.
    for (size_t p = 1; p < found.size(); ++p) {
        const double foundMs = double(found[p]) * 1000 / voicebuild::kFramesPerSecond;
        largest = std::max(largest, std::abs(foundMs - double(item.trueStarts[p]) * 1000 / kRate));
    }
    return largest;
}

TEST(AlignerTest, WarpingAndTheTrainedAlignerFindEveryBoundaryWithin20Ms) {
    // A fixed seed makes a failure repeatable. The draws depend on their order, so changing one in
    // madeUpItem() changes the items after it too.
    std::mt19937 random(11);
    std::vector<MadeUpItem> items;
    for (int i = 0; i < 16; ++i) items.push_back(madeUpItem(random, i % 2 == 0));
    std::vector<voicebuild::AlignmentItem> alignments;
    for (const MadeUpItem& item : items) alignments.push_back(item.alignment);
    voicebuild::refineAlignment(alignments, 4);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        // The refined starts must be put back before the error is measured, or it would be that of
        // the warping alone. The true starts stayed in items.
        items[i].alignment = alignments[i];
        EXPECT_TRUE(std::isfinite(alignments[i].score));
        EXPECT_LT(largestError(items[i]), 20.0);
    }
}

TEST(AlignerTest, ItemWhoseFramesCannotHoldItsPhonemesIsLeftAsItWas) {
    std::mt19937 random(5);
    std::vector<MadeUpItem> items = {madeUpItem(random, true), madeUpItem(random, true)};
    voicebuild::PhoneAligner aligner;
    aligner.estimate({items[0].alignment, items[1].alignment});
    voicebuild::AlignmentItem tooShort = items[0].alignment;
    // Ten frames for a list of eleven phonemes leave no room for a path through them.
    tooShort.frames.resize(10);
    // The old starts would point past the frames that are left.
    tooShort.setPhoneStarts(std::vector<size_t>(tooShort.phones.size(), 0));
    const std::vector<size_t> before = tooShort.stateStarts;
    EXPECT_FALSE(aligner.realign(tooShort));
    EXPECT_EQ(tooShort.stateStarts, before);
    voicebuild::AlignmentItem unknown = items[0].alignment;
    // No made-up phoneme has this name, so estimate() saw no frames to build a model from.
    unknown.phones[1] = "x";
    EXPECT_FALSE(aligner.realign(unknown)) << "a phoneme without a model";
}

// A recording of other phonemes than its transcript says scores well below
// those that match theirs.
TEST(AlignerTest, RecordingOfAnotherTextScoresFarBelowMatchingOnes) {
    std::mt19937 random(3);
    std::vector<voicebuild::AlignmentItem> alignments;
    for (int i = 0; i < 12; ++i) alignments.push_back(madeUpItem(random, true).alignment);
    voicebuild::AlignmentItem wrong = madeUpItem(random, true).alignment;
    // Turning the frames round keeps the same sounds, loudness and length and breaks only their
    // order against the phonemes, so a low score can come from nothing but the mismatch.
    std::reverse(wrong.frames.begin(), wrong.frames.end());
    // Added last, so that back() finds it after the refinement, in which it takes part like the
    // others.
    alignments.push_back(wrong);
    voicebuild::refineAlignment(alignments, 3);
    double lowestMatching = 0;
    // Leaves out the last item, the wrong one. The first score sets the minimum, because the
    // starting 0 would win over positive scores.
    for (size_t i = 0; i + 1 < alignments.size(); ++i)
        lowestMatching = i == 0 ? alignments[i].score : std::min(lowestMatching, alignments[i].score);
    EXPECT_LT(alignments.back().score, lowestMatching - 1.0);
}

}  // namespace
