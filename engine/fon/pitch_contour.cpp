// Explicit contours: "PitchContour=" with pairs of a position in percent of
// the span and a target, up to the next "EndPitchContour".
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>
#include "fon/phrase_view.h"
#include "fon/pitch.h"
#include "fon/tag_walk.h"
#include "snv/textconv.h"

namespace {

constexpr size_t kMostPairs = 10;

struct ContourPair {
    // 0 to 100, a share of the span's duration and not of its phoneme count.
    uint32_t percent;
    uint16_t target;  // Hz
};

// A target relative to a, the pitch where the contour starts.
uint16_t targetOf(const fon::ProsodyChannel& ch, const std::string& text, int64_t a) {
    auto number = [&](const char* prefix) -> std::optional<int64_t> {
        const char* rest = fon::afterPrefix(text.c_str(), prefix);
        if (rest == nullptr) return std::nullopt;
        auto n = fon::parseDecimal(rest);
        return n ? std::optional<int64_t>(*n) : std::nullopt;
    };
    auto semitones = [&](int64_t tenths) {
        return SNVScaleBySemitones(static_cast<uint32_t>(a),
                                   static_cast<int32_t>(std::clamp<int64_t>(tenths, INT32_MIN, INT32_MAX)));
    };
    // A sign with a unit is tried before the bare sign, which is a prefix of it. With a = 120,
    // "+%10" gives 120 + 12 = 132 and "+Hz10" gives 130.
    if (auto n = number("+%")) return fon::toPitch(a + a * *n / 100);
    if (auto n = number("-%")) return fon::toPitch(a - a * *n / 100);
    if (auto n = number("+Hz")) return fon::toPitch(a + *n);
    // A step down that would reach zero or below lands on the range minimum instead.
    if (auto n = number("-Hz")) return *n >= a ? fon::toPitch(ch.baselineRange.minimum) : fon::toPitch(a - *n);
    if (auto n = number("+")) return semitones(*n);
    if (auto n = number("-")) return semitones(-*n);
    if (auto n = number("=")) {
        return fon::toPitch(SNVScaleToRange(&ch.baselineRange, &ch.pitchScale, static_cast<uint32_t>(*n)));
    }
    if (auto n = number("Hz")) return fon::toPitch(*n);
    return 0;
}

// The pairs "P;V" separated by ","; reading stops at a pair without ";" or a
// position above 100.
std::vector<ContourPair> readPairs(const fon::ProsodyChannel& ch, const char* value, int64_t a) {
    std::vector<ContourPair> pairs;
    std::string text(value);
    size_t at = 0;
    // The last pair has no comma, so it ends at the text size and at moves one past it, which ends
    // the loop. A trailing comma leaves an empty pair, which has no ";" and stops the reading.
    while (pairs.size() < kMostPairs && at <= text.size()) {
        size_t comma = std::min(text.find(',', at), text.size());
        std::string pair = text.substr(at, comma - at);
        size_t semicolon = pair.find(';');
        if (semicolon == std::string::npos) break;
        auto percent = fon::parseDecimal(pair.substr(0, semicolon).c_str());
        if (!percent || *percent > 100) break;
        pairs.push_back({*percent, targetOf(ch, pair.substr(semicolon + 1), a)});
        at = comma + 1;
    }
    return pairs;
}

// The first tag with the wanted code wins; value stays untouched when there is none.
bool hasTag(const char* tags, uint32_t wanted, std::string* value = nullptr) {
    bool found = false;
    fon::forEachTag(tags, [&](uint32_t code, const char* v) {
        if (code != wanted || found) return;
        found = true;
        if (value != nullptr) *value = v;
    });
    return found;
}

}  // namespace

// Turns the percents into phonemes by adding up durations, then joins the targets with
// FonInterpolatePitch. Relative targets start from the pitch that phoneme s already has, so that
// pitch must be set before the call.
uint32_t FonPitchContour(fon::ProsodyChannel& ch, uint32_t s) {
    FonSentenceType& sentence = *ch.sentence;
    FonPhonemeType* p = sentence.phonemes;
    const uint32_t count = fon::phonemeCount(sentence);
    std::string value;
    if (s >= count || !hasTag(p[s].tags, SNV_TAG_PITCH_CONTOUR, &value)) return s;
    uint32_t end = s + 1;
    while (end <= count && !hasTag(p[end].tags, SNV_TAG_END_PITCH_CONTOUR)) ++end;
    // The end record may carry the closing tag, so the search fails only past it; an unclosed
    // contour changes nothing.
    if (end > count) return s;
    const std::vector<ContourPair> pairs = readPairs(ch, value.c_str(), p[s].pitch);
    if (pairs.empty()) return end;
    uint64_t total = 0;
    for (uint32_t k = s; k < end; ++k) total += p[k].duration;
    p[s].pitch = pairs.front().target;
    uint32_t anchor = s;
    for (const ContourPair& pair : pairs) {
        const uint64_t reach = pair.percent * total / 100;
        uint32_t j = s;
        // Stops on the phoneme in which the elapsed time reaches the position. With durations 100,
        // 50, 50 and 60 percent, reach is 120: 100 falls short and 150 does not, so j is s + 1.
        for (uint64_t sum = p[s].duration; sum < reach && j + 1 < end; sum += p[++j].duration) {}
        // A position lower than the one before it stays at the current anchor, whose target it
        // replaces.
        j = std::max(j, anchor);
        FonInterpolatePitch(sentence, anchor, j, p[anchor].pitch, pair.target);
        p[j].pitch = pair.target;
        anchor = j;
    }
    for (uint32_t k = anchor + 1; k < end; ++k) p[k].pitch = pairs.back().target;
    return end;
}
