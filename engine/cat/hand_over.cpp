// Handing SIG one unit record at a time: first the sounds a phoneme's x and
// w tags insert, then the phoneme's own unit at the prosody in force.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "cat/prosody_tags.h"
#include "cat/unit_list.h"
#include "core/text/decimal_parse.h"

namespace {

// Both of these item algorithms have their pitches follow the baseline while their duration
// ignores the speed; applyProsody replaces them with CAT_SCALING and CAT_SEQUENS before the unit
// is handed over.
constexpr uint8_t kScaledCopy = 6;
constexpr uint8_t kRescaledSequens = 7;
constexpr size_t kInsertNameMax = CAT_INSERT_NAME_SIZE - 1;

IpaCode ipaOf(const CatChannelType& ch, uint8_t code) {
    return ch.phonemes && code < ch.phonemes->count ? ch.phonemes->rows[code].ipa : IPA_CODE_NONE;
}

// "name[,offset[,length]][;gain]": offset and length in seconds.
void fillInsert(CatChannelType& ch, uint32_t code, const char* value) {
    const size_t nameLength = std::min(std::strcspn(value, " ,;\\"), kInsertNameMax);
    std::memcpy(ch.insertName, value, nameLength);
    ch.insertName[nameLength] = 0;
    // Measured on the uncut name, so that a name longer than the buffer still leads to its offset
    // and gain.
    const char* rest = value + std::strcspn(value, " ,;\\");
    const char* gain = std::strchr(rest, ';');
    uint32_t offset = 0, length = 0;
    bool hasLength = false;
    if (*rest == ',') {
        offset = ParseFixedPoint(rest + 1);
        const char* second = std::strchr(rest + 1, ',');
        // A comma after the semicolon belongs to the gain part and must not be read as the start
        // of a length.
        if (second && (!gain || second < gain)) {
            length = ParseFixedPoint(second + 1);
            hasLength = true;
        }
    }
    const uint16_t g = gain ? ParseGainValue(gain + 1) : FON_UNIT_GAIN;
    CatUnitType& u = ch.unit;
    u = {};
    // Never 0 here, because CatProcess takes a ready unit of kind 0 for the end of the phrase.
    u.kind = code == SNV_TAG_INSERT_PRELOADED ? 1 : 2;
    // Points into the channel's own buffer, which the next insert overwrites.
    u.name = ch.insertName;
    u.algorithm = CAT_COPIA;
    u.phoneme = FON_CODE_UNKNOWN;
    u.ipa = ipaOf(ch, FON_CODE_UNKNOWN);
    u.start = offset;
    // Without a length the end lies before the start: SIG reads that as
    // "to the end of the samples".
    u.end = hasLength ? offset + length : offset - 1;
    u.startGain = u.endGain = g;
}

// The next x or w tag of the pending tags becomes the unit; false when none is left.
bool handInsert(CatChannelType& ch) {
    char value[cat::kTagValueSize];
    while (ch.pendingTags && *ch.pendingTags) {
        int code = SNV_TAG_NONE;
        bool brace = false;
        const char* next = SNVParseControlTag(SNV_TAG_FORMAT, ch.pendingTags, &code, value, sizeof value, &brace);
        // Moving on before returning makes each call yield one insert. A parser that does not
        // advance ends the walk instead of looping; tags other than x and w are passed over here
        // and take effect in fillUnit.
        ch.pendingTags = next && next > ch.pendingTags ? next : nullptr;
        if (code == static_cast<int>(SNV_TAG_INSERT_PRELOADED) || code == static_cast<int>(SNV_TAG_INSERT_FILE)) {
            fillInsert(ch, static_cast<uint32_t>(code), value);
            return true;
        }
    }
    return false;
}

// The product is taken in 64 bits and rounded down: 120 at 150 percent is 180.
uint32_t scaled(uint32_t value, uint32_t percent) { return static_cast<uint32_t>(uint64_t{value} * percent / 100); }

// The speed and baseline in force, away from their defaults, carried into the unit.
void applyProsody(CatUnitType& u, const SNVStageProsody& prosody) {
    const uint32_t sp = cat::percentOfDefault(prosody.speed);
    const uint32_t bp = cat::percentOfDefault(prosody.pitch);
    // Compares the values, not the percentages, which round down: 201 against a default of 200 is
    // still 100 percent but counts as changed.
    const bool changed = prosody.speed.value != prosody.speed.range.defaultValue ||
                         prosody.pitch.value != prosody.pitch.range.defaultValue;
    if (changed) {
        switch (u.algorithm) {
            case CAT_SEQUENS:
            case CAT_SEQUENSSOLOTONO:
            case CAT_SCALING:
                u.duration = cat::durationAtSpeed(u.duration, sp);
                u.startPitch = scaled(u.startPitch, bp);
                u.endPitch = scaled(u.endPitch, bp);
                break;
            case kScaledCopy:
            case kRescaledSequens:
                u.startPitch = scaled(u.startPitch, bp);
                u.endPitch = scaled(u.endPitch, bp);
                break;
            default:
                // A unit with no prosody figures of its own becomes a scaled one whose figures are
                // percentages: speed 125 gives a duration of 10000 / 125 = 80. A speed of 0
                // percent is taken as 1 to avoid dividing by zero.
                u.algorithm = CAT_SCALING;
                u.duration = 10000 / (sp ? sp : 1);
                u.startPitch = u.endPitch = bp;
                break;
        }
    }
    // Stands outside the test above, since these two codes must be replaced even when speed and
    // baseline are at their defaults.
    if (u.algorithm == kScaledCopy) u.algorithm = CAT_SCALING;
    if (u.algorithm == kRescaledSequens) u.algorithm = CAT_SEQUENS;
}

void fillUnit(CatChannelType& ch, const CatItemType& item, const FonPhonemeType& phoneme, bool newPhoneme) {
    const dbunita* db = ch.databases[item.database];
    const CatDemiphone& first = db->demiphones[item.firstDemiphone];
    const CatDemiphone& last = db->demiphones[item.lastDemiphone];
    CatUnitType& u = ch.unit;
    u = {};
    // A leading asterisk marks preloaded samples and is left out of the name SIG gets.
    const bool preloaded = item.name && item.name[0] == '*';
    u.kind = preloaded ? 1 : 2;
    u.name = item.name ? item.name + (preloaded ? 1 : 0) : nullptr;
    u.start = first.start;
    // The unit runs from the start of its first demiphone to the end of its last, with all that
    // lies between.
    u.end = last.start + CatDemiphoneDuration(last);
    u.algorithm = item.algorithm;
    u.duration = item.duration;
    u.startPitch = item.startPitch;
    u.endPitch = item.endPitch;
    u.meanPitch = (CatDemiphonePitch(first) + CatDemiphonePitch(last)) / 2;
    // A phoneme may be spread over several items; only its first carries the tags, so they are not
    // passed on twice.
    u.tags = newPhoneme ? phoneme.tags : nullptr;
    u.word = static_cast<uint32_t>(phoneme.word);
    u.phoneme = phoneme.code;
    u.ipa = ipaOf(ch, phoneme.code);
    SNVStageProsody& prosody = ch.textProsody;
    // Must come before applyProsody and the gain below, so that a phoneme's tags already shape its
    // own unit. Repeating it for each item would compound relative tags such as a speed of +10%.
    // The changes stay in the channel for the phonemes that follow.
    if (newPhoneme) cat::applyProsodyTags(prosody, phoneme.tags);
    applyProsody(u, prosody);
    u.startGain = u.endGain = prosody.volume.value;
    const bool voiced = ch.phonemes && phoneme.code < ch.phonemes->count &&
                        cat::voicedOrVowel(ch.phonemes->rows[phoneme.code].features);
    u.voicing = voiced ? '0' : 'u';
    u.pitchMarks = ch.pitchMarking && u.start < u.end;
}

}  // namespace

bool cat::handOverUnit(CatChannelType& ch, const FonSentenceType* phrase) {
    if (ch.nextItem >= ch.itemCount) return false;
    const CatItemType& item = ch.items[ch.nextItem];
    const FonPhonemeType& phoneme = phrase->phonemes[item.target];
    const bool newPhoneme = ch.nextItem == 0 || ch.items[ch.nextItem - 1].target != item.target;
    // An insert returns without advancing nextItem, so the same item comes back on the next call.
    // takenItem keeps its tags from being loaded again, which would repeat the inserts without
    // end. With two w tags on item 0, the first two calls hand over the sounds and the third the
    // unit. finishList sets it back to -1, so item 0 of a new phrase counts as not yet taken.
    if (phoneme.tags && newPhoneme && ch.takenItem != static_cast<int32_t>(ch.nextItem)) {
        ch.pendingTags = phoneme.tags;
        ch.takenItem = static_cast<int32_t>(ch.nextItem);
    }
    if (handInsert(ch)) return true;
    fillUnit(ch, item, phoneme, newPhoneme);
    ++ch.nextItem;
    return true;
}
