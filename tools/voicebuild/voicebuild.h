// The listening voices, built at build time from Spanish speech: Pablo from
// speech that a synthesizer records, Elena from human speech recorded with
// its transcripts (recorded.h). Here: what a synthesized recording holds, how
// its phonemes become rows of the castilian table, and how the recordings
// become one unit database (demiphones with their pitch, a unit index, sample
// files) and the voice's descriptor. Nothing here calls the synthesizer that
// made the recording; recorder.h does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>
#include "core/stage/phoneme_table.h"

namespace voicebuild {

inline constexpr const char* kVoiceName = "Pablo";
inline constexpr uint32_t kVoiceRate = 16000;

// Where a pitch is looked for, in Hz.
struct PitchRange {
    double lowest = 60;
    double highest = 400;
};

// Who a listening voice is: its name, the rate of its sample files, the
// descriptor's dialect and speaker keys, and where its pitch is looked for.
struct VoiceProfile {
    const char* name;
    uint32_t rate;
    const char* subLanguage;
    const char* gender;
    const char* winLangid;
    const char* description;  // after "<name>, "
    const char* source;       // what it was made from, for the descriptor's comment
    PitchRange pitch;
    // Whether voiced phonemes are cut where a period starts (period_marks.h),
    // and their halves' pitch taken from the periods marked in them.
    bool cutsAtPeriods = false;
    // The descriptor's "Algorithm", or none for the engine's default, which
    // joins the recorded runs as they are.
    const char* algorithm = nullptr;
};

// Pablo's units are rebuilt period by period to the durations and pitch that
// the engine asks for, as Elena's are: his recordings hold one flat pitch,
// and copied as recorded no sentence of his would have an intonation.
inline constexpr VoiceProfile kPablo = {kVoiceName,
                                        kVoiceRate,
                                        "castilian",
                                        "male",
                                        "3082",
                                        "Spanish (Spain) male voice",
                                        "Spanish speech recorded at build time",
                                        {},
                                        true,
                                        "SEQUENS"};

// The texts to record, in UTF-8.
std::vector<std::string> coverageCorpus();

// A phoneme as the synthesizer said it: its IPA text (UTF-8; empty for a
// pause), where it starts in the recording's samples, whether it carries the
// word's primary stress, and whether it ends a word.
struct SpokenPhone {
    std::string ipa;
    size_t start;
    bool stressed = false;
    bool wordEnd = false;
};

// One corpus item as spoken: its samples and its phonemes in order.
struct Recording {
    std::string text;
    uint32_t rate;
    std::vector<int16_t> samples;
    std::vector<SpokenPhone> phones;
};

// Sets the stress and word ends of the phonemes from the synthesizer's
// transcription of the same text (IPA with stress marks before the stressed
// syllable, words separated by blanks). False when the two do not name the
// same phonemes in the same order.
bool applyTranscription(std::vector<SpokenPhone>& phones, const std::string& transcription);

// The castilian rows of a spoken phoneme, found by IPA through the engine's
// look-ups: the row with exactly its code, else the nearest row with the same
// base symbol, else, for a symbol that the table writes otherwise, the row
// that the engine's similarity scorer finds nearest to what the IPA says the
// symbol is. A diphthong that no row holds gives the row of each vowel.
// "#" for a pause; none when no row fits.
std::vector<std::string> castilianNames(const TabellaFonemi& castilian, const SpokenPhone& phone);

// The samples at another rate, through a windowed-sinc filter that keeps
// what lies above the lower rate's half out of the result.
std::vector<int16_t> resample(std::span<const int16_t> samples, uint32_t from, uint32_t to);

// The fundamental of a stretch of speech in Hz (below 1024), 0 when it is
// unvoiced, too quiet, or shorter than two periods of the lowest pitch.
uint32_t estimatePitch(std::span<const int16_t> samples, uint32_t rate, PitchRange range = {});

// One half of a phoneme in the database's samples: start and duration in
// hundredths of a millisecond, pitch in Hz.
struct Demiphone {
    uint32_t start;
    uint32_t duration;
    uint32_t pitch;
};

struct VoiceUnit {
    std::vector<std::string> names;  // castilian phoneme names
    std::vector<bool> wordEnds;
    std::vector<Demiphone> halves;  // two per phoneme: left, right
};

// The units one after the other in one signal at the profile's rate.
struct VoiceDatabase {
    VoiceProfile profile = kPablo;
    std::vector<VoiceUnit> units;
    std::vector<int16_t> samples;
};

// Cuts a recording into one unit (a pause, its phonemes, and the final pause
// of a sentence) and appends it. A recording with a phoneme that maps to no castilian
// row is reported on stderr and left out (false).
bool addRecording(VoiceDatabase& database, const Recording& recording, const TabellaFonemi& castilian);

// A phoneme of a recording with the name of its row in the voice's table.
struct NamedPhone {
    std::string name;
    size_t start;  // in the recording's samples
    bool wordEnd;
};

// Cuts a recording whose phonemes are named already into one unit, as
// addRecording does: signal at the database's rate, each phone's start
// times ratio in its samples.
void addNamedRecording(VoiceDatabase& database, std::span<const int16_t> signal, const std::vector<NamedPhone>& phones,
                       double ratio, const TabellaFonemi& table);

// The speech is flat, so a pitch far from the database's median is an error
// of the estimate (a neighbour's noise or an octave): such halves are
// measured again near the median, and are unvoiced when nothing is found
// there.
void settlePitch(VoiceDatabase& database);

// The ".sde" text of the database: a count line, and per unit its phonemes
// (word ends marked, so that the engine labels them) and demiphone lines.
std::string unitIndexText(const VoiceDatabase& database);
// The voice descriptor, its baseline taken from the pitch of the recordings.
std::string descriptorText(const VoiceDatabase& database);
// The descriptor, the language it includes, the index and the sample files at
// the profile's rate in linear, A-law and mu-law coding.
bool writeVoice(const std::filesystem::path& folder, const VoiceDatabase& database);

}  // namespace voicebuild
