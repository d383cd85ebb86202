// Building a phrase's unit items and fixing their durations.
#include "cat/unit_list.h"
#include <algorithm>
#include <cstdlib>
#include "cat/prosody_tags.h"

namespace {

// Below this share of the recorded length an explicit duration is not obeyed.
constexpr uint32_t kSmallestDurationPercent = 30;

// Inside CAT only: a scaled copy (SCALING at hand-over) and a rebuild whose
// duration was rescaled (SEQUENS at hand-over).
constexpr uint8_t kScaledCopy = 6;
constexpr uint8_t kRescaledSequens = 7;

// The choice is stored in the channel, so an algorithm tag stays in force for the phonemes after
// it until another such tag replaces it. Both halves of a phoneme apply the same tags, which does
// no harm because they only assign.
void applyAlgorithmTags(CatChannelType& ch, const char* tags) {
    cat::forEachTag(tags, [&](uint32_t code, const char*) {
        switch (code) {
            case SNV_TAG_ALGORITHM_SEQUENS: ch.algorithm = CAT_SEQUENS; break;
            case SNV_TAG_ALGORITHM_SEQUENS_TONE: ch.algorithm = CAT_SEQUENSSOLOTONO; break;
            case SNV_TAG_ALGORITHM_CONCATENATE: ch.algorithm = CAT_CONCATENAZIONE; break;
            case SNV_TAG_ALGORITHM_READJUST: ch.algorithm = CAT_RIAGGIUSTA; break;
            case SNV_TAG_ALGORITHM_COPY: ch.algorithm = CAT_COPIA; break;
            default: break;
        }
    });
}

const CatDemiphone& demiphoneOf(const CatChannelType& ch, uint8_t database, uint32_t d) {
    return ch.databases[database]->demiphones[d];
}

// Adds half the denominator to the magnitude before dividing: 5/2 gives (10 + 2) / 4 = 3 and -5/2
// gives -3. The denominator must be positive.
int64_t roundedRatio(int64_t numerator, int64_t denominator) {  // halves away from zero
    const int64_t q = (2 * std::abs(numerator) + denominator) / (2 * denominator);
    return numerator < 0 ? -q : q;
}

// Clamped first, because a negative value would wrap to a high pitch in the cast.
uint16_t pitchWord(int64_t hz) { return static_cast<uint16_t>(std::clamp<int64_t>(hz, 0, UINT16_MAX)); }

// Makes one item per selected demiphone. Items that keep their recording gather in a run, from
// runStart_ up to itemCount, and get their final algorithm when closeRun ends it; rebuilt items
// stand outside any run and are finished by fillTarget at once.
class ItemBuilder {
public:
    ItemBuilder(CatChannelType& ch, const FonSentenceType* phrase) : ch_(ch), phrase_(phrase) {}

    // Walks the selected items in order and leaves no run open on return: the last selected item
    // has no successor, and a full list closes the run before the warning, so the items already
    // made have their final algorithm.
    SNVResult build() {
        ch_.itemCount = 0;
        for (uint32_t s = 0; s < ch_.selectedCount; ++s) {
            const cat::SelectedItem& item = ch_.selected[s];
            const uint32_t t0 = startOf(item);
            for (uint32_t j = 0; j < item.length; ++j) {
                const uint32_t t = t0 + j;
                // t counts demiphones, two to a phoneme: in a phrase of 10 phonemes t = 19 is the
                // last one used. The break leaves only this selected item, whose run is still
                // closed below when nothing continues it.
                if (t / 2 >= ch_.phraseLength) break;
                if (!addDemiphone(s, j, t)) {
                    closeRun(endOfRunAlgorithm());
                    return SNV_WARN_CAT_LIST_FULL;
                }
            }
            if (!continuedByNext(s)) closeRun(endOfRunAlgorithm());
        }
        return SNV_OK;
    }

private:
    // A run that ends with its recordings: COPIA stays a copy, the others join.
    uint8_t endOfRunAlgorithm() const { return ch_.algorithm == CAT_COPIA ? CAT_COPIA : CAT_CONCATENAZIONE; }

    // The target demiphone an item starts at: its halves match the target's.
    static uint32_t startOf(const cat::SelectedItem& item) { return 2u * item.target + (item.firstDemiphone & 1); }

    const char* nameOf(const cat::SelectedItem& item) const {
        const dbunita* db = ch_.databases[item.database];
        return db->unitNames ? db->unitNames[item.unit] : db->name;
    }

    // True when the next selected item carries on in the same unit exactly where this one stops: a
    // last demiphone at 5000 lasting 1200 needs a successor that starts at 6200. The run then goes
    // on across both items. Relies on a.length being at least 1.
    bool continuedByNext(uint32_t s) const {
        if (s + 1 >= ch_.selectedCount) return false;
        const cat::SelectedItem& a = ch_.selected[s];
        const cat::SelectedItem& b = ch_.selected[s + 1];
        if (a.database != b.database || a.unit != b.unit) return false;
        const CatDemiphone& last = demiphoneOf(ch_, a.database, a.firstDemiphone + a.length - 1);
        return demiphoneOf(ch_, b.database, b.firstDemiphone).start == last.start + CatDemiphoneDuration(last);
    }

    // Tags come first because they may change the algorithm for this very demiphone. Returns
    // false, with no item added, when the list is full.
    bool addDemiphone(uint32_t s, uint32_t j, uint32_t t) {
        const cat::SelectedItem& item = ch_.selected[s];
        const FonPhonemeType& phoneme = phrase_->phonemes[t / 2];
        applyAlgorithmTags(ch_, phoneme.tags);
        const bool oneByOne =
            ch_.algorithm == CAT_SEQUENS || ch_.algorithm == CAT_SEQUENSSOLOTONO || cat::isPauseCode(phoneme.code);
        // Must come before the new item is counted: closeRun takes itemCount as the end of the run
        // and would otherwise overwrite the rebuilt item's algorithm. A run cut off here ends in
        // CONCATENAZIONE even under COPIA.
        if (oneByOne) closeRun(CAT_CONCATENAZIONE);
        if (ch_.itemCount >= CAT_MAX_ITEMS) return false;
        CatItemType& out = ch_.items[ch_.itemCount];
        const uint32_t d = item.firstDemiphone + j;
        // Both demiphone bounds are d, so an item starts out with a single demiphone. COPIA is
        // provisional: closeRun or fillTarget sets the final value.
        out = {nameOf(item), d, d, 0, static_cast<uint16_t>(t / 2), 0, 0, item.database, CAT_COPIA};
        if (oneByOne) {
            fillTarget(out, s, j, t, phoneme);
        } else {
            if (!runOpen_) runStart_ = ch_.itemCount;
            runOpen_ = true;
            // Tags of any kind count here, not just algorithm tags.
            if (phoneme.tags) runTagged_ = true;
        }
        ++ch_.itemCount;
        return true;
    }

    // The recorded length of the other half of the target phoneme, 0 when
    // no selected item holds it.
    uint32_t otherHalf(uint32_t s, uint32_t j, uint32_t t) const {
        // An odd t is a second half and looks back, an even t looks ahead. Across selected items
        // the neighbour counts only if it touches t in the target: one that starts at 4 with
        // length 3 covers 4 to 6, so it serves t = 7 and no other.
        const cat::SelectedItem& item = ch_.selected[s];
        if (t & 1) {
            if (j > 0) return CatDemiphoneDuration(demiphoneOf(ch_, item.database, item.firstDemiphone + j - 1));
            if (s == 0) return 0;
            const cat::SelectedItem& before = ch_.selected[s - 1];
            if (startOf(before) + before.length != t) return 0;
            return CatDemiphoneDuration(demiphoneOf(ch_, before.database, before.firstDemiphone + before.length - 1));
        }
        if (j + 1 < item.length)
            return CatDemiphoneDuration(demiphoneOf(ch_, item.database, item.firstDemiphone + j + 1));
        if (s + 1 >= ch_.selectedCount) return 0;
        const cat::SelectedItem& after = ch_.selected[s + 1];
        if (startOf(after) != t + 1) return 0;
        return CatDemiphoneDuration(demiphoneOf(ch_, after.database, after.firstDemiphone));
    }

    // A demiphone rebuilt to its share of the target phoneme's duration and
    // pitch movement.
    void fillTarget(CatItemType& out, uint32_t s, uint32_t j, uint32_t t, const FonPhonemeType& phoneme) const {
        // e is this half's recorded length and f the whole phoneme's, so e / f is the share of
        // duration and pitch movement this half takes. With e = 3000, f = 8000 and a target of 100
        // ms the share is 37.5, rounded to 38 ms.
        const int64_t e = CatDemiphoneDuration(demiphoneOf(ch_, out.database, out.firstDemiphone));
        const int64_t f = e + otherHalf(s, j, t);
        // Reads the phoneme after the target, so the phrase must hold an entry just past its last
        // phoneme.
        const int64_t f0 = phoneme.pitch, f1 = phrase_->phonemes[t / 2 + 1].pitch;
        if (ch_.algorithm == CAT_SEQUENSSOLOTONO && !cat::isPauseCode(phoneme.code))
            out.duration = static_cast<uint32_t>(e / 100);
        else out.duration = f ? static_cast<uint32_t>((2 * e * phoneme.duration + f) / (2 * f)) : 0;
        // A first half moves from f0 towards f1, a second half arrives at f1. From 120 to 100 with
        // e / f = 3/8 the move is -7.5, rounded to -8, so the first half ends at 112.
        const int64_t move = f ? roundedRatio((f1 - f0) * e, f) : 0;
        out.startPitch = pitchWord((t & 1) ? f1 - move : f0);
        out.endPitch = pitchWord((t & 1) ? f1 : f0 + move);
        out.algorithm = CAT_SEQUENS;
    }

    // Every item of the run keeps its recorded samples; only the last one
    // carries the algorithm unless a phoneme of the run has tags of its own.
    void closeRun(uint8_t algorithm) {
        // Callers may close without checking whether a run is open.
        if (!runOpen_) return;
        const uint32_t end = ch_.itemCount;
        // In an untagged run of items 4 to 6, items 4 and 5 become COPIA and 6 gets the algorithm;
        // with a tagged phoneme among them all three get it.
        for (uint32_t i = runStart_; i < end; ++i)
            ch_.items[i].algorithm = runTagged_ || i + 1 == end ? algorithm : uint8_t{CAT_COPIA};
        runOpen_ = runTagged_ = false;
    }

    CatChannelType& ch_;
    const FonSentenceType* phrase_;
    bool runOpen_ = false;
    bool runTagged_ = false;
    uint32_t runStart_ = 0;
};

// For these algorithms the item's duration is a length in ms; for a scaled copy it is a
// percentage.
bool rebuilt(uint8_t algorithm) {
    return algorithm == CAT_SEQUENS || algorithm == CAT_SEQUENSSOLOTONO || algorithm == kRescaledSequens;
}

// What an item lasts before any rescaling, in ms.
uint64_t plannedDuration(const CatChannelType& ch, const CatItemType& item) {
    const uint64_t recorded = cat::recordedDuration(ch, item);
    if (item.algorithm == CAT_SEQUENS || item.algorithm == CAT_SEQUENSSOLOTONO) return item.duration;
    // The divisor takes out both the percentage and the hundredths: 12000 recorded at 150 percent
    // gives 180 ms.
    if (item.algorithm == CAT_SCALING) return recorded * item.duration / 10000;
    return recorded / 100;
}

void rescale(CatChannelType& ch, uint32_t from, uint32_t to, uint64_t requested, uint64_t total) {
    // A span that lasts nothing cannot be stretched to anything: it stays as it is.
    if (total == 0) return;
    // The scale in percent, rounded down: 150 ms asked of a planned 200 gives 75. Asking for 50
    // gives 25, below the limit, and the items stay unchanged; so does a "dur=" value that reads
    // as 0.
    const uint64_t c = requested * 100 / total;
    if (c < kSmallestDurationPercent) return;
    const uint32_t percent = static_cast<uint32_t>(std::min<uint64_t>(c, UINT32_MAX));
    for (uint32_t i = from; i < to; ++i) {
        CatItemType& item = ch.items[i];
        if (item.algorithm == CAT_SEQUENS || item.algorithm == CAT_SEQUENSSOLOTONO) {
            item.duration = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{item.duration} * c / 100, UINT32_MAX));
            // The private code tells writeRealisedDurations that this length was asked for
            // explicitly and must not be changed again by the speed.
            item.algorithm = kRescaledSequens;
            continue;
        }
        if (item.algorithm != CAT_SCALING) item.startPitch = item.endPitch = 100;
        item.duration = percent;
        item.algorithm = kScaledCopy;
    }
}

}  // namespace

uint32_t cat::recordedDuration(const CatChannelType& ch, const CatItemType& item) {
    uint32_t total = 0;
    for (uint32_t d = item.firstDemiphone; d <= item.lastDemiphone; ++d)
        total += CatDemiphoneDuration(demiphoneOf(ch, item.database, d));
    return total;
}

SNVResult cat::buildUnitItems(CatChannelType& ch, const FonSentenceType* phrase) {
    return ItemBuilder(ch, phrase).build();
}

// One pass over the items, run after buildUnitItems and before the realised durations are written.
// Tags are read at a phoneme's first item. A span runs from the phoneme with "dur=" up to, but not
// including, the one with "durEnd"; a second "dur=" starts the span afresh, and one still open at
// the end of the phrase rescales nothing.
void cat::applyExplicitDurations(CatChannelType& ch, const FonSentenceType* phrase) {
    bool open = false;
    uint32_t spanStart = 0;
    uint64_t requested = 0, total = 0;
    for (uint32_t i = 0; i < ch.itemCount; ++i) {
        const CatItemType& item = ch.items[i];
        if (i == 0 || item.target != ch.items[i - 1].target) {
            forEachTag(phrase->phonemes[item.target].tags, [&](uint32_t code, const char* value) {
                if (code == SNV_TAG_DURATION_END && open) {
                    rescale(ch, spanStart, i, requested, total);
                    open = false;
                } else if (code == SNV_TAG_DURATION) {
                    open = true;
                    spanStart = i;
                    requested = std::strtoul(value, nullptr, 10);
                    total = 0;
                }
            });
        }
        // Added after the tags are read, so the phoneme that opens a span counts towards it and
        // the one that closes it does not.
        if (open) total += plannedDuration(ch, item);
    }
}

void cat::writeRealisedDurations(CatChannelType& ch, FonSentenceType* phrase) {
    SNVStageProsody& prosody = ch.textProsody;
    // The tags are applied to the channel's own prosody, so it is saved here and put back at the
    // end.
    const SNVStageProsody saved = prosody;
    uint64_t sum = 0;
    // No target index is negative, so the first item always starts a new phoneme and gets its tags
    // applied.
    int32_t phoneme = -1;
    for (uint32_t i = 0; i < ch.itemCount; ++i) {
        const CatItemType& item = ch.items[i];
        if (item.target != phoneme) {
            phoneme = item.target;
            sum = 0;
            applyProsodyTags(prosody, phrase->phonemes[item.target].tags);
        }
        const uint32_t sp = percentOfDefault(prosody.speed);
        for (uint32_t d = item.firstDemiphone; d <= item.lastDemiphone; ++d) {
            const uint64_t recorded = CatDemiphoneDuration(demiphoneOf(ch, item.database, d));
            uint64_t ms = rebuilt(item.algorithm)         ? item.duration
                          : item.algorithm == kScaledCopy ? recorded * item.duration / 10000
                                                          : recorded / 100;
            // Rescaled items are exempt from the speed, since their span was given a length in ms.
            if (sp != 100 && item.algorithm != kScaledCopy && item.algorithm != kRescaledSequens)
                ms = durationAtSpeed(static_cast<uint32_t>(std::min<uint64_t>(ms, UINT32_MAX)), sp);
            sum += ms;
            // An odd demiphone is a second half, so the sum now covers what the phoneme has. A
            // phoneme whose second half is in no item keeps the duration it had. Sums above 65535
            // are stored as 65535.
            if (d & 1)
                phrase->phonemes[item.target].duration = static_cast<uint16_t>(std::min<uint64_t>(sum, UINT16_MAX));
        }
    }
    prosody = saved;
}
