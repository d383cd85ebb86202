/*
 * Builds the test voices' unit databases in memory as lists of units and phones, and turns such a
 * list into sample positions. The builders make phones with phoneOf and pauseOf, which set pitch
 * and label from the sound. Database::halves then walks the units in order and adds up durations
 * and gaps, so the order of the units decides where each one lies in the samples.
 */
#include "inventory.h"
#include "core/text/labels.h"

namespace mkvoice {

namespace {

// Length of each half, by sound.
constexpr uint32_t kVowelHalf = 5500;
constexpr uint32_t kConsonantHalf = 3500;
constexpr uint32_t kPauseHalf = 1500;
// 10 ms in the hundredths of a millisecond used for positions.
constexpr uint32_t kGap = 1000;

uint32_t halfDuration(Sound sound) {
    switch (sound) {
        case Sound::kVowel:
        case Sound::kSilence: return kVowelHalf;
        case Sound::kVoiced:
        case Sound::kUnvoiced: return kConsonantHalf;
        case Sound::kPause: break;
    }
    return kPauseHalf;
}

// Works on a copy and replaces the label, so a stressed vowel such as "`o" loses FON_LABEL_S here.
Phone wordEnd(Phone phone) {
    phone.wordEnd = true;
    phone.label = FON_LABEL_Y;
    return phone;
}

Unit phrase(char classLetter, const std::string& file = "") {
    return {{pauseOf("#"), phoneOf("`o", Sound::kVowel), phoneOf("l", Sound::kVoiced),
             wordEnd(phoneOf("a", Sound::kVowel)), pauseOf("@")},
            classLetter,
            file};
}

}  // namespace

Sound soundOf(FonFeatureMask features) {
    if (FonHasFeature(features, FON_FEAT_VOWEL)) return Sound::kVowel;
    if (FonHasFeature(features, FON_FEAT_CONSONANT | FON_CONS_VOICED)) return Sound::kVoiced;
    return Sound::kUnvoiced;
}

// A leading backquote marks stress, which changes the label of vowels and silences only; an empty
// name counts as unstressed.
Phone phoneOf(const std::string& name, Sound sound) {
    const bool stressed = name[0] == '`';
    switch (sound) {
        case Sound::kVowel:
        case Sound::kSilence: return {name, sound, kVowelPitch, stressed ? FON_LABEL_S : FON_LABEL_U};
        case Sound::kVoiced: return {name, sound, kConsonantPitch, FON_LABEL_U};
        case Sound::kUnvoiced: return {name, sound, 0, FON_LABEL_U};
        case Sound::kPause: break;
    }
    return pauseOf(name);
}

Phone pauseOf(const std::string& name) { return {name, Sound::kPause, 0, FON_LABEL_P}; }

std::vector<Half> Database::halves() const {
    std::vector<Half> out;
    uint32_t position = 0;
    for (const Unit& unit : units) {
        // A unit without a file continues where the previous one ended.
        if (!unit.file.empty()) position = 0;
        for (const Phone& phone : unit.phones) {
            const uint32_t duration = halfDuration(phone.sound);
            out.push_back({position, duration, phone.pitch, phone.sound});
            // The gap moves only the second half: a vowel at 47000 with a gap of 1000 has its
            // halves at 47000 and 53500, and the next phone starts at 59000.
            position += duration + phone.gap;
            out.push_back({position, duration, phone.pitch, phone.sound});
            position += duration;
        }
    }
    return out;
}

// Counts phones, so halves() returns twice as many entries.
uint32_t Database::phonemeTotal() const {
    uint32_t total = 0;
    for (const Unit& unit : units) total += static_cast<uint32_t>(unit.phones.size());
    return total;
}

// The phonemes come first, so that the database's first unit is a vowel at
// position 0 (the second database starts with a consonant of another
// period there).
Database dialectDatabase(const std::string& name, const TabellaFonemi& table) {
    Database db{name, {}};
    for (uint32_t code = FON_CODE_FIRST_PHONEME; code < table.count; ++code) {
        const FonPhonemeInfoType& row = table.rows[code];
        // A row without features gets no unit.
        if (row.features) db.units.push_back({{phoneOf(row.name, soundOf(row.features))}});
    }
    db.units.push_back({{pauseOf("#")}});
    db.units.push_back({{pauseOf("@")}});
    // Neither phrase has a file, so each takes its own 35000 (350 ms) of the database's samples.
    db.units.push_back(phrase('D'));
    db.units.push_back(phrase('i'));
    return db;
}

Database mainDatabase(const TabellaFonemi& table) { return dialectDatabase("fixone", table); }

Database compactDatabase() {
    Phone unknownPitch = phoneOf("a", Sound::kVowel);
    // Clears only the pitch that is recorded; the sound stays kVowel.
    unknownPitch.pitch = 0;
    Phone gapped = phoneOf("`a", Sound::kVowel);
    gapped.gap = kGap;
    return {"fixtwo",
            {
                {{phoneOf("l", Sound::kVoiced), wordEnd(phoneOf("`o", Sound::kVowel))}},
                {{unknownPitch}},
                {{phoneOf("e", Sound::kSilence)}},
                {{phoneOf("n", Sound::kVoiced), wordEnd(gapped)}},
                {{phoneOf("s", Sound::kUnvoiced), wordEnd(phoneOf("e", Sound::kVowel))}},
            }};
}

// Each unit starts at 0 in its own file; the first two at different periods.
Database fileDatabase() {
    // Both phrases name the same file and each restarts at 0, so their halves cover the same
    // samples and only the class differs.
    return {"fixfile",
            {
                {{phoneOf("`o", Sound::kVowel)}, 'D', "fixfile/unit0.raw"},
                {{phoneOf("l", Sound::kVoiced)}, 'D', "fixfile/unit1.raw"},
                {{phoneOf("a", Sound::kVowel)}, 'D', "fixfile/unit2.raw"},
                {{pauseOf("#")}, 'D', "fixfile/unit3.raw"},
                {{pauseOf("@")}, 'D', "fixfile/unit4.raw"},
                phrase('D', "fixfile/phrase.raw"),
                phrase('i', "fixfile/phrase.raw"),
            }};
}

}  // namespace mkvoice
