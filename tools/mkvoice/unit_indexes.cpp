// The ".sde" unit indexes. Two forms: the main database, the dialect voices'
// and the one of unit files are written in full (a count line, prosodic labels, class lines and
// demiphone lines in decimal, right halves that go on where their left half
// ends without a start); the second database in the compact form (no count
// line, no labels, word ends marked in the unit lines, demiphones in base 93
// with a start only where one does not follow on from the previous one).
#include <string>
#include "core/text/labels.h"
#include "mkvoice.h"

namespace mkvoice {

namespace {

constexpr const char* kVersionLine = "VERSION=6.5\n";

std::string unitLine(const Unit& unit, bool markWordEnds) {
    std::string text = "U";
    for (const Phone& phone : unit.phones) text += " " + phone.name + (markWordEnds && phone.wordEnd ? "-" : "");
    return text + "\n";
}

std::string labelLine(const Unit& unit) {
    std::string text = "P";
    for (const Phone& phone : unit.phones) text += std::string(" ") + static_cast<char>(SNVLabelLetter(phone.label));
    return text + "\n";
}

std::string fullIndex(const Database& db) {
    const std::vector<Half> halves = db.halves();
    std::string text = kVersionLine;
    text += "N " + std::to_string(db.units.size()) + "," + std::to_string(db.phonemeTotal()) + "\n";
    size_t h = 0;
    uint32_t previousEnd = 0;
    for (const Unit& unit : db.units) {
        if (!unit.file.empty()) text += "F " + unit.file + "\n";
        text += unitLine(unit, false) + labelLine(unit) + "S " + unit.classLetter + "\n";
        for (size_t p = 0; p < unit.phones.size(); ++p) {
            for (const char* side : {"S", "D"}) {
                const Half& half = halves[h++];
                const bool followsOn = side[0] == 'D' && half.start == previousEnd;
                text += "D " + std::to_string(p) + "," + side + "," + (followsOn ? "" : std::to_string(half.start)) +
                        "," + std::to_string(half.start + half.duration) + "," + std::to_string(half.pitch) + "\n";
                previousEnd = half.start + half.duration;
            }
        }
    }
    return text;
}

// Base 93: digits are the characters 34 to 126, most significant first.
std::string base93(uint32_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>(34 + value % 93));
        value /= 93;
    } while (value);
    return digits;
}

// The field after the duration is read over by the engine; it holds the end.
std::string compactIndex(const Database& db) {
    const std::vector<Half> halves = db.halves();
    std::string text = kVersionLine;
    size_t h = 0;
    for (const Unit& unit : db.units) {
        text += unitLine(unit, true);
        for (size_t p = 0; p < unit.phones.size(); ++p) {
            for (char side : {'L', 'R'}) {
                const Half& half = halves[h];
                const bool followsOn = side == 'R' ? half.start == halves[h - 1].start + halves[h - 1].duration : p > 0;
                text += side + base93(static_cast<uint32_t>(p)) + (followsOn ? "" : "!" + base93(half.start)) + " " +
                        base93(half.duration) + " " + base93(half.start + half.duration) + " " + base93(half.pitch) +
                        "\n";
                ++h;
            }
        }
    }
    return text;
}

}  // namespace

bool writeUnitIndexes(const std::filesystem::path& folder, const Databases& databases) {
    for (const Database& db : databases.dialectVoices) {
        if (!writeFile(folder / (db.name + ".sde"), fullIndex(db))) return false;
    }
    return writeFile(folder / (databases.main.name + ".sde"), fullIndex(databases.main)) &&
           writeFile(folder / (databases.compact.name + ".sde"), compactIndex(databases.compact)) &&
           writeFile(folder / (databases.files.name + ".sde"), fullIndex(databases.files));
}

}  // namespace mkvoice
