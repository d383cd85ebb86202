// The unit databases of the test voices as data: which units each holds,
// how each phoneme sounds, and where its two halves lie in the samples.
// mkvoice writes them as unit indexes and sample files; the test sde library
// hands the main one out whole. Positions and durations are in hundredths of
// a millisecond, whole milliseconds only, so that every rate that is a
// multiple of 1000 Hz puts them on exact samples and one index serves them
// all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "core/stage/phoneme_table.h"

namespace mkvoice {

// What the samples of a phoneme hold.
enum class Sound {
    kVowel,     // periodic at kVowelPitch
    kVoiced,    // periodic at kConsonantPitch and weaker
    kUnvoiced,  // noise of a fixed seed
    kPause,     // zeros
    kSilence,   // a voiced phoneme whose samples are zeros
};

constexpr uint32_t kVowelPitch = 100;
constexpr uint32_t kConsonantPitch = 125;

struct Phone {
    std::string name;
    Sound sound;
    uint32_t pitch;        // as the index gives it (0 for unvoiced sounds)
    uint8_t label;         // FonProsodicLabel
    bool wordEnd = false;  // the last phoneme of a word
    uint32_t gap = 0;      // samples left out between its two halves
};

struct Unit {
    std::vector<Phone> phones;
    char classLetter = 'D';
    std::string file{};  // its own sample file (relative to DataPath); empty: the database's
};

// One half of a phoneme as it lies in the samples.
struct Half {
    uint32_t start;
    uint32_t duration;
    uint32_t pitch;
    Sound sound;
};

struct Database {
    std::string name;  // the signal descriptor, which also starts its files' names
    std::vector<Unit> units;

    // Every phoneme's left and right half, in index order. Units follow each
    // other in the database's sample file; a unit with a file of its own
    // starts at 0 in it.
    std::vector<Half> halves() const;
    uint32_t phonemeTotal() const;
    bool unitsHaveFiles() const { return !units.empty() && !units.front().file.empty(); }
};

// A phoneme as the dialect's table describes it.
Sound soundOf(FonFeatureMask features);
Phone phoneOf(const std::string& name, Sound sound);
Phone pauseOf(const std::string& name);

// A database named name with a unit for every phoneme that the table's
// dialect uses, the two pauses, and the phrase "# `o l a @" in unit class D
// and again in class i.
Database dialectDatabase(const std::string& name, const TabellaFonemi& table);
// The main database "fixone": the dialect database of the table.
Database mainDatabase(const TabellaFonemi& table);
// The second database of the main voice: a few units with word ends, a
// voiced unit whose pitch is not given, one of silence, and one gap.
Database compactDatabase();
// A database whose units lie in files of their own, two units in one file.
Database fileDatabase();

}  // namespace mkvoice
