// Each next mark is the rising zero crossing, about one period on, that
// scores best on peak height, likeness to the period before and distance
// from the expected period.
#include "sig/pitch_marks.h"
#include <algorithm>
#include <cstdlib>

namespace sig {
namespace {

constexpr uint32_t kDefaultPeriod = 150;
constexpr uint32_t kCorrelationLength = 150;
constexpr uint32_t kUnvoicedMarksPerSecond = 125;

bool localMaximum(const int16_t* s, uint32_t count, uint32_t i) {
    // Strict on the left only, so a flat top counts once, at its first sample.
    return i > 0 && i + 1 < count && s[i] > s[i - 1] && s[i] >= s[i + 1];
}

// Sum of products of length samples from a and from b, each shifted right by 10.
int64_t correlation(const int16_t* s, uint32_t count, uint32_t a, uint32_t b, uint32_t length) {
    int64_t sum = 0;
    for (uint32_t k = 0; k < length && a + k < count && b + k < count; ++k)
        sum += (static_cast<int32_t>(s[a + k]) * s[b + k]) >> 10;
    return sum;
}

// The highest sample after a crossing, up to the next run of more than 5
// non-positive samples.
int32_t peakAfter(const int16_t* s, uint32_t count, uint32_t from) {
    int32_t peak = 0;
    uint32_t quiet = 0;
    for (uint32_t i = from; i < count && quiet <= 5; ++i) {
        peak = std::max<int32_t>(peak, s[i]);
        quiet = s[i] <= 0 ? quiet + 1 : 0;
    }
    return peak;
}

struct Search {
    const int16_t* s;
    uint32_t count;
    uint32_t period;
    bool first;
};

// The score of a mark candidate at crossing c after the mark m (scores in tenths).
int64_t score(const Search& q, uint32_t m, uint32_t c, int32_t windowMax) {
    const int64_t p = q.period;
    // 10 when the peak equals the highest sample of the window; more when it lies beyond the
    // window and is higher.
    const int64_t u = windowMax > 0 ? 10 * peakAfter(q.s, q.count, c) / windowMax : 0;
    int64_t sim = 0;
    if (m > 0) {
        const uint32_t before = m >= q.period ? m - q.period : 0;
        const uint32_t length = m - before;
        const int64_t energy = correlation(q.s, q.count, before, before, length);
        int64_t best = 0;
        for (uint32_t shift : {c > 0 ? c - 1 : c, c, c + 1})
            best = std::max(best, correlation(q.s, q.count, before, shift, length));
        sim = energy > 0 ? 10 * best / energy : 0;  // after silence there is nothing to compare with
    }
    // With a period of 100, a crossing 120 samples after m gives 10 * 20 / 100 = 2.
    const int64_t v = 10 * std::llabs(static_cast<int64_t>(c - m) - p) / p;
    // The first search starts at m = 0, where sim is 0, so height decides: 6u - 2v. Later marks
    // weigh 3u + 4sim - 3v: u = 10, sim = 9 and v = 2 give 30 + 36 - 6 = 60.
    return q.first ? 2 * (3 * u + sim - v) : u + 2 * (u - v) + 4 * sim - v;
}

uint32_t nextMark(const Search& q, uint32_t m) {
    // The window runs from half a period to one and a half after m: for m = 200 and a period of
    // 100, from 250 to 350, cut at the last sample.
    const uint32_t from = m + q.period * 5 / 10;
    const uint32_t to = std::min(m + q.period * 15 / 10, q.count - 1);
    int32_t windowMax = 0;
    for (uint32_t i = from; i <= to; ++i) windowMax = std::max<int32_t>(windowMax, q.s[i]);
    bool found = false;
    int64_t bestScore = 0;
    // Without a rising crossing in the window the mark falls one period on, so a silent stretch
    // does not stop the search.
    uint32_t best = m + q.period;
    for (uint32_t c = std::max(from, 1u); c <= to; ++c) {
        if (!(q.s[c - 1] < 1 && q.s[c] > 0)) continue;
        const int64_t w = score(q, m, c, windowMax);
        if (!found || w > bestScore) {
            found = true;
            bestScore = w;
            best = c;
        }
    }
    return best;
}

void findVoicedMarks(const int16_t* s, uint32_t count, uint32_t period, SigPitchMarks& marks) {
    // A period of at least 2 puts the window's start past m, so each mark lies after the one
    // before, and score never divides by 0.
    Search q{s, count, std::max(period, 2u), true};
    uint32_t m = 0;
    while (marks.count < SIG_MAX_PITCH_MARKS) {
        if (count - m < q.period / 3 || m + q.period * 5 / 10 >= count) break;
        const uint32_t next = nextMark(q, m);
        // A mark needs three quarters of a period after it: with 1000 samples and a period of 100,
        // 925 is kept and 926 ends the search. This also keeps m below count for the subtraction
        // above.
        if (next + q.period * 3 / 4 > count) break;
        marks.at[marks.count++] = next;
        m = next;
        q.first = false;
        // The first mark is 0, so the last mark divided by the number of periods is their mean:
        // marks 0, 98 and 204 give 204 / 2 = 102.
        if (marks.count > 2) q.period = std::max(marks.at[marks.count - 1] / (marks.count - 1), 2u);
    }
}

}  // namespace

uint32_t estimatePeriod(const int16_t* s, uint32_t count) {
    uint32_t g = 0;
    bool peak = false;
    for (uint32_t i = 1; i < count / 4; ++i) {
        if (localMaximum(s, count, i) && (!peak || s[i] > s[g])) {
            g = i;
            peak = true;
        }
    }
    if (!peak) return kDefaultPeriod;
    int64_t best = 0;
    uint32_t lag = 0;
    // Only peaks 50 to 199 samples after g are compared, which bounds the period returned.
    for (uint32_t k = g + 50; k < g + 200 && k < count; ++k) {
        if (!localMaximum(s, count, k)) continue;
        const int64_t c = correlation(s, count, g, k, kCorrelationLength);
        if (lag == 0 || c > best) {
            best = c;
            lag = k;
        }
    }
    return lag ? lag - g : kDefaultPeriod;
}

void findPitchMarks(const int16_t* samples, uint32_t count, uint32_t rate, bool voiced, uint32_t meanPitch,
                    SigPitchMarks& marks) {
    marks.count = 0;
    if (count == 0) return;
    marks.at[marks.count++] = 0;
    if (!voiced) {
        // At 16000 Hz the step is 128 samples; the minimum of 1 keeps the loop moving at rates
        // below 125.
        const uint32_t step = std::max(rate / kUnvoicedMarksPerSecond, 1u);
        for (uint32_t at = step; at < count && marks.count < SIG_MAX_PITCH_MARKS; at += step)
            marks.at[marks.count++] = at;
        return;
    }
    const uint32_t period = meanPitch ? rate / meanPitch : estimatePeriod(samples, count);
    findVoicedMarks(samples, count, period, marks);
}

}  // namespace sig
