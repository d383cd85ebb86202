/*
 * Finds where each phone of an utterance starts in its recording. Samples become feature frames,
 * and warping against a reference recording can carry known starts over to a new one. Those starts
 * are cut into states, and each round of refinement then fits one Gaussian per phone state to all
 * items and moves every item's boundaries to the best path through these models. AlignmentItem
 * carries the state between the steps: estimate reads its stateStarts and realign replaces them,
 * so frames, phones and first starts must be set before the first round.
 */
#include "aligner.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include "mel_distance.h"

namespace voicebuild {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The frame energy below which a frame counts as silent, as the cepstra's
// bands do: silence of any faint noise gives the same frame.
constexpr double kEnergyFloor = 1e5;
// No state's variance falls below this share of the corpus's, so that a
// state trained on a few alike frames does not refuse every other frame.
constexpr double kVarianceFloor = 0.05;

bool isPause(const std::string& phone) { return phone == "#"; }

// Gives the log energy of count frames, each a 25 ms window (400 samples at 16000 Hz). The count
// comes from the cepstra so that both series pair up by index; a window that runs past the last
// sample is cut short and may be empty.
std::vector<double> frameLogEnergies(std::span<const int16_t> samples, uint32_t rate, size_t count) {
    const size_t frame = rate / 40, hop = rate / kFramesPerSecond;
    std::vector<double> energies(count);
    for (size_t t = 0; t < count; ++t) {
        double energy = 0;
        for (size_t n = t * hop; n < t * hop + frame && n < samples.size(); ++n)
            energy += double(samples[n]) * samples[n];
        // The floor also keeps the logarithm finite for a frame of zeros.
        energies[t] = std::log(std::max(energy, kEnergyFloor));
    }
    return energies;
}

double staticDistance(const Feature& a, const Feature& b) {
    double sum = 0;
    for (size_t k = 0; k < kStaticFeatures; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
    return std::sqrt(sum);
}

// For each frame of a, the first frame of b that the least-distance warping
// path pairs with it.
std::vector<size_t> warpPath(const std::vector<Feature>& a, const std::vector<Feature>& b, double* distance) {
    // Both sequences must have at least one frame, since the last row and column are read below;
    // warpStarts checks this.
    const size_t rows = a.size(), columns = b.size();
    enum Step : uint8_t { kDiagonal, kFromAbove, kFromLeft };
    std::vector<uint8_t> steps(rows * columns);
    // Costs need just the row above, but the step of every cell is kept, as the way back runs
    // through the whole table.
    std::vector<double> previous(columns), current(columns);
    for (size_t i = 0; i < rows; ++i) {
        for (size_t j = 0; j < columns; ++j) {
            double best = i == 0 && j == 0 ? 0 : kInfinity;
            uint8_t step = kDiagonal;
            // The comparisons are strict, so a tie keeps the diagonal, then the step from above.
            // In the first row and column just one neighbour exists, which keeps the way back
            // inside the table.
            if (i > 0 && j > 0 && previous[j - 1] < best) best = previous[j - 1];
            if (i > 0 && previous[j] < best) best = previous[j], step = kFromAbove;
            if (j > 0 && current[j - 1] < best) best = current[j - 1], step = kFromLeft;
            current[j] = best + staticDistance(a[i], b[j]);
            steps[i * columns + j] = step;
        }
        std::swap(previous, current);
    }
    // After the last swap, previous holds the final row. Dividing by the summed lengths makes
    // recordings of different length comparable.
    if (distance) *distance = previous.back() / double(rows + columns);
    std::vector<size_t> first(rows, 0);
    for (size_t i = rows - 1, j = columns - 1;;) {
        // Going back, j falls while i stays, so the last write to a row leaves its smallest j. For
        // the path (0,0), (0,1), (1,2), first[0] is set to 1 and then to 0.
        first[i] = j;
        if (i == 0 && j == 0) break;
        const uint8_t step = steps[i * columns + j];
        if (step != kFromLeft) --i;
        if (step != kFromAbove) --j;
    }
    return first;
}

// The state's frames run from its start to the next state's start.
size_t stateEnd(const AlignmentItem& item, size_t state) {
    return state + 1 < item.stateStarts.size() ? item.stateStarts[state + 1] : item.frames.size();
}

}  // namespace

std::vector<Feature> alignmentFeatures(std::span<const int16_t> samples, uint32_t rate) {
    const std::vector<bench::Cepstrum> cepstra = bench::melCepstra(samples, rate);
    const std::vector<double> energies = frameLogEnergies(samples, rate, cepstra.size());
    std::vector<Feature> frames(cepstra.size(), Feature{});
    Feature mean{};
    for (size_t t = 0; t < frames.size(); ++t) {
        std::copy(cepstra[t].begin(), cepstra[t].end(), frames[t].begin());
        // The energy takes the last static place, beside the cepstrum, so it counts in the warping
        // distance too.
        frames[t][kStaticFeatures - 1] = energies[t];
        for (size_t k = 0; k < kStaticFeatures; ++k) mean[k] += frames[t][k] / double(frames.size());
    }
    // Taking off the recording's own mean removes a constant offset between recordings. A change
    // of gain is such an offset in log energy, except in frames at the floor.
    for (Feature& f : frames)
        for (size_t k = 0; k < kStaticFeatures; ++k) f[k] -= mean[k];
    // The second half of each feature is the slope of the first. It reads static values alone, so
    // filling it in place does not disturb later frames. At either end the frame stands in for its
    // missing neighbour.
    for (size_t t = 0; t < frames.size(); ++t) {
        const Feature& before = frames[t > 0 ? t - 1 : t];
        const Feature& after = frames[t + 1 < frames.size() ? t + 1 : t];
        for (size_t k = 0; k < kStaticFeatures; ++k) frames[t][kStaticFeatures + k] = (after[k] - before[k]) / 2;
    }
    return frames;
}

std::vector<size_t> warpStarts(const std::vector<Feature>& reference, const std::vector<Feature>& recording,
                               const std::vector<size_t>& referenceStarts, double* distance) {
    // With nothing to warp every start becomes 0, and distance is not written.
    if (reference.empty() || recording.empty()) return std::vector<size_t>(referenceStarts.size(), 0);
    const std::vector<size_t> paired = warpPath(reference, recording, distance);
    std::vector<size_t> starts;
    // A start at or past the reference's end is taken as its last frame.
    for (size_t start : referenceStarts) starts.push_back(paired[std::min(start, paired.size() - 1)]);
    return starts;
}

// Splits each phone evenly into its states; frames must be set already, as the last phone runs to
// their end. With three states, a phone from 10 to 20 would get 10, 13 and 16. Multiplying before
// dividing spreads the remainder, and a phone of no length puts all its states on one frame.
void AlignmentItem::setPhoneStarts(const std::vector<size_t>& starts) {
    stateStarts.clear();
    for (size_t p = 0; p < starts.size(); ++p) {
        const size_t end = p + 1 < starts.size() ? starts[p + 1] : frames.size();
        const size_t length = end > starts[p] ? end - starts[p] : 0;
        for (size_t s = 0; s < kStatesPerPhone; ++s) stateStarts.push_back(starts[p] + length * s / kStatesPerPhone);
    }
}

std::vector<size_t> AlignmentItem::phoneStarts() const {
    std::vector<size_t> starts;
    for (size_t s = 0; s < stateStarts.size(); s += kStatesPerPhone) starts.push_back(stateStarts[s]);
    return starts;
}

void PhoneAligner::estimate(const std::vector<AlignmentItem>& items) {
    struct Sums {
        Feature sum{}, squares{};
        double count = 0;
        void add(const Feature& f) {
            for (size_t k = 0; k < kFeatureSize; ++k) sum[k] += f[k], squares[k] += f[k] * f[k];
            ++count;
        }
        // Mean and variance come from the running sums: frames of 1 and 3 give sum 4, squares 10
        // and count 2, so mean 2 and variance 5 - 4 = 1. With fewer than two frames there is no
        // spread to measure, and the fallback's sums are used. logNorm is the part of the log
        // density that does not depend on the frame, worked out once here.
        State state(const Sums& fallback, const Feature& floor) const {
            const Sums& from = count >= 2 ? *this : fallback;
            State s{};
            s.logNorm = 0;
            for (size_t k = 0; k < kFeatureSize; ++k) {
                s.mean[k] = from.sum[k] / from.count;
                s.variance[k] = std::max(from.squares[k] / from.count - s.mean[k] * s.mean[k], floor[k]);
                s.logNorm -= 0.5 * std::log(2 * std::numbers::pi * s.variance[k]);
            }
            return s;
        }
    };
    Sums all;
    std::map<std::string, std::array<Sums, kStatesPerPhone>> sums;
    for (const AlignmentItem& item : items) {
        for (size_t state = 0; state < item.stateStarts.size(); ++state) {
            // The entry is made even if the state holds no frames. A pause passed over everywhere
            // thus still gets a model, from the corpus's sums, and realign can find it.
            Sums& s = sums[item.phones[state / kStatesPerPhone]][state % kStatesPerPhone];
            for (size_t t = item.stateStarts[state]; t < stateEnd(item, state); ++t) {
                s.add(item.frames[t]);
                all.add(item.frames[t]);
            }
        }
    }
    // Too little data leaves models_ as it was; in a new aligner it is empty, and realign then
    // refuses every item that has phones.
    if (all.count < 2) return;
    Feature floor;
    const State global = all.state(all, Feature{});
    for (size_t k = 0; k < kFeatureSize; ++k) floor[k] = kVarianceFloor * global.variance[k];
    models_.clear();
    for (const auto& [phone, states] : sums)
        for (size_t s = 0; s < kStatesPerPhone; ++s) models_[phone][s] = states[s].state(all, floor);
}

// The log density of a Gaussian with independent features, hence a plain sum over them.
double PhoneAligner::logLikelihood(const State& state, const Feature& frame) const {
    double sum = 0;
    for (size_t k = 0; k < kFeatureSize; ++k) {
        const double d = frame[k] - state.mean[k];
        sum += d * d / state.variance[k];
    }
    return state.logNorm - 0.5 * sum;
}

// Finds the most likely path of the frames through the phones' states, in order. It returns false
// and leaves the item untouched when there are no phones or frames, a phone has no model, or no
// path reaches the end. A path climbs at most one state per frame, so every phone it does not pass
// over needs at least kStatesPerPhone frames.
bool PhoneAligner::realign(AlignmentItem& item) const {
    const size_t phones = item.phones.size(), states = phones * kStatesPerPhone, frames = item.frames.size();
    if (!states || !frames) return false;
    std::vector<const State*> models(states);
    for (size_t n = 0; n < states; ++n) {
        const auto found = models_.find(item.phones[n / kStatesPerPhone]);
        if (found == models_.end()) return false;
        models[n] = &found->second[n % kStatesPerPhone];
    }
    // A pause may be passed over: from the last state of the phoneme before
    // it (or from nothing, for a first pause) to the first of the one after.
    auto skippable = [&](size_t phone) { return phone < phones && isPause(item.phones[phone]); };
    enum Step : uint8_t { kStay, kAdvance, kSkip };
    std::vector<uint8_t> steps(frames * states);
    std::vector<double> previous(states, -kInfinity), current(states);
    for (size_t t = 0; t < frames; ++t) {
        for (size_t n = 0; n < states; ++n) {
            const size_t phone = n / kStatesPerPhone;
            const bool first = n % kStatesPerPhone == 0;
            double best = -kInfinity;
            uint8_t step = kStay;
            if (t == 0) {
                // A path opens in the very first state, or in the first state of the second phone
                // when the first is a pause.
                if (n == 0 || (first && phone == 1 && skippable(0))) best = 0;
            } else {
                best = previous[n];
                if (n > 0 && previous[n - 1] > best) best = previous[n - 1], step = kAdvance;
                if (first && phone >= 1 && skippable(phone - 1)) {
                    const bool fromStart = phone == 1;
                    // The source is the last state two phones back. For phone 1 that state does
                    // not exist and the index would wrap; passing over a first pause is settled at
                    // frame 0 instead.
                    const double skip = fromStart ? -kInfinity : previous[n - kStatesPerPhone - 1];
                    if (skip > best) best = skip, step = kSkip;
                }
            }
            current[n] = best == -kInfinity ? best : best + logLikelihood(*models[n], item.frames[t]);
            steps[t * states + n] = step;
        }
        std::swap(previous, current);
    }
    size_t n = states - 1;
    // A closing pause may be passed over too, so the path may end in the last state of the phone
    // before it. A tie keeps the pause.
    if (skippable(phones - 1) && phones >= 2 && previous[n - kStatesPerPhone] > previous[n]) n -= kStatesPerPhone;
    if (previous[n] == -kInfinity) return false;
    // The mean per frame, so that scores of long and short items can be compared.
    item.score = previous[n] / double(frames);
    // Back from the end: a state starts at the frame after which the path
    // entered it; a passed-over pause starts and ends where its follower
    // starts.
    std::vector<size_t> starts(states, frames);
    for (size_t t = frames - 1;; --t) {
        // Going back in time, each earlier frame in the same state overwrites the later one, which
        // leaves the state's first frame.
        starts[n] = t;
        if (t == 0) break;
        const uint8_t step = steps[t * states + n];
        if (step == kAdvance) --n;
        else if (step == kSkip) n -= kStatesPerPhone + 1;
    }
    if (n != 0) std::fill(starts.begin(), starts.begin() + static_cast<long>(n), 0);  // a first pause passed over
    // States the path never entered still hold the frame count and take their follower's start
    // here. With 10 frames, 0, 3, 10, 7 becomes 0, 3, 7, 7. A closing pause passed over keeps 10
    // and so is empty.
    for (size_t s = states - 1; s-- > 0;) starts[s] = std::min(starts[s], starts[s + 1]);
    item.stateStarts = std::move(starts);
    return true;
}

// Each round fits fresh models to the boundaries of the round before, and to all items before any
// is moved. An item that cannot be realigned keeps its old boundaries, so it still counts in the
// next estimate, and its score of minus infinity marks it unless a later round succeeds.
void refineAlignment(std::vector<AlignmentItem>& items, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        PhoneAligner aligner;
        aligner.estimate(items);
        for (AlignmentItem& item : items)
            if (!aligner.realign(item)) item.score = -kInfinity;
    }
}

}  // namespace voicebuild
