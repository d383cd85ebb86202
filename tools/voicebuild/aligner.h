// Where each phoneme of a recording starts, given its phonemes in order.
// First by synthesis: a reading of the same phonemes whose times are known
// is mapped onto the recording by dynamic time warping of their frames.
// Then by a small aligner trained on the speaker: three states per phoneme,
// each a Gaussian of the frames it holds, estimated from the corpus's
// current alignment and used to align every recording again (Viterbi), for
// a few rounds.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace voicebuild {

// A frame every 10 ms: 12 mel cepstra and the log energy, each less its mean
// over the recording (so that two voices or recording levels compare), and
// their deltas.
inline constexpr uint32_t kFramesPerSecond = 100;
inline constexpr size_t kStaticFeatures = 13;
inline constexpr size_t kFeatureSize = 2 * kStaticFeatures;
using Feature = std::array<double, kFeatureSize>;

std::vector<Feature> alignmentFeatures(std::span<const int16_t> samples, uint32_t rate);

// The frames of recording where the phonemes start, mapped by dynamic time
// warping from their starts in the frames of a reading of the same phonemes
// (each start a frame of reference, in order); the mean frame distance of
// the path in *distance.
std::vector<size_t> warpStarts(const std::vector<Feature>& reference, const std::vector<Feature>& recording,
                               const std::vector<size_t>& referenceStarts, double* distance = nullptr);

// A recording to align: its frames, its phonemes (a "#" pause that the
// speaker may not have made can take no frames) and the frame where each
// state of each phoneme starts, three per phoneme. score: the mean log
// likelihood of a frame under the models after the last alignment.
struct AlignmentItem {
    std::vector<Feature> frames;
    std::vector<std::string> phones;
    std::vector<size_t> stateStarts;
    double score = 0;

    // Three states per phoneme, each a third of the phoneme's frames.
    void setPhoneStarts(const std::vector<size_t>& starts);
    // The frame where each phoneme starts.
    std::vector<size_t> phoneStarts() const;
};

inline constexpr size_t kStatesPerPhone = 3;

class PhoneAligner {
public:
    // The models of every phoneme from the frames that the items' states
    // hold now.
    void estimate(const std::vector<AlignmentItem>& items);
    // The best state starts of the item under the models; false, the item
    // unchanged, when its frames cannot hold its phonemes or a phoneme has no
    // model.
    bool realign(AlignmentItem& item) const;

private:
    struct State {
        Feature mean;
        Feature variance;
        double logNorm;  // the log of the Gaussian's normalising factor
    };
    double logLikelihood(const State& state, const Feature& frame) const;
    std::map<std::string, std::array<State, kStatesPerPhone>> models_;
};

// rounds of estimating the models and aligning every item again. Items that
// could not be aligned keep their alignment and a score of minus infinity.
void refineAlignment(std::vector<AlignmentItem>& items, int rounds);

}  // namespace voicebuild
