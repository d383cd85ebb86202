// durationdata: grows the FON stage's duration tree on the phoneme durations
// of a recorded voice and writes it as the engine's source file of it. Run
// by hand; the file it writes is part of the sources.
//
//   durationdata ALIGNMENT SESSION VOICE RATE OUTPUT
//
// ALIGNMENT is the alignment file that recordedvoice writes beside the voice
// it makes; SESSION, VOICE and RATE name the voice whose TOP, LES and FON
// read the recordings' texts, so that the tree learns from the very vectors
// it will be asked about. One recording in ten is held out: the tree is
// grown on the others, and the figures of the tree built in now and of the
// grown one are printed for the held-out recordings, against their measured
// durations brought to the rate the tree is read for.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "alignment_file.h"
#include "fon_reader.h"
#include "measurements.h"
#include "training.h"

namespace durationdata {
namespace {

constexpr const char* kProgram = "durationdata";

// The settings tried; the ones whose trees predict the training recordings
// best, each grown without the fold of the recording, grow the tree.
constexpr size_t kLeastLeaves[] = {2, 3, 5, 8, 12};
constexpr double kShrinks[] = {10, 20, 40, 80, 160};

bool readFile(const char* path, std::string* text) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    *text = content.str();
    return file.good() || file.eof();
}

struct Split {
    std::vector<MeasuredPhone> training, heldOut;
    std::array<std::vector<MeasuredPhone>, kFolds> folds;  // of training; fold 0 empty
};

Split split(const Measurements& m, const std::vector<voicebuild::AlignedRecording>& recordings) {
    Split s;
    for (const MeasuredPhone& p : m.phones) {
        const uint32_t fold = foldOf(recordings[p.recording].name);
        (fold == 0 ? s.heldOut : s.training).push_back(p);
        if (fold != 0) s.folds[fold].push_back(p);
    }
    return s;
}

void printFigures(const char* what, const Figures& f) {
    std::printf("  %-22s RMSE %6.1f ms, correlation %.3f, mean %5.1f ms (measured %5.1f ms)\n", what, f.rmse,
                f.correlation, f.meanPredicted, f.meanMeasured);
}

// The root-mean-square error of the training phonemes, each predicted by a
// tree grown without its recording's fold; negative when a tree cannot be
// grown.
double crossValidated(const Split& s, double rateFactor, const GrowthSettings& settings) {
    double squared = 0;
    for (uint32_t fold = 1; fold < kFolds; ++fold) {
        std::vector<MeasuredPhone> others;
        for (uint32_t f = 1; f < kFolds; ++f)
            if (f != fold) others.insert(others.end(), s.folds[f].begin(), s.folds[f].end());
        TreeGrowth growth;
        std::string error;
        if (!growTree(others, rateFactor, settings, &growth, &error)) return -1;
        const Figures f = evaluate(GrownTree(growth.subtrees).tree(), s.folds[fold], rateFactor);
        squared += f.rmse * f.rmse * static_cast<double>(f.phonemes);
    }
    return std::sqrt(squared / static_cast<double>(s.training.size()));
}

bool chooseSettings(const Split& s, double rateFactor, GrowthSettings* chosen) {
    double best = -1;
    std::printf("settings (least leaf, shrink: RMSE over the training recordings, each fold left out in turn):\n");
    for (size_t leastLeaf : kLeastLeaves) {
        std::printf(" ");
        for (double shrink : kShrinks) {
            const GrowthSettings settings{leastLeaf, shrink};
            const double rmse = crossValidated(s, rateFactor, settings);
            if (rmse < 0) {
                std::printf("  %2zu, %3.0f: none ", leastLeaf, shrink);
                continue;
            }
            std::printf("  %2zu, %3.0f: %5.2f", leastLeaf, shrink, rmse);
            if (best < 0 || rmse < best) best = rmse, *chosen = settings;
        }
        std::printf("\n");
    }
    if (best < 0) return false;
    std::printf("chosen: least leaf %zu, shrink %.0f\n", chosen->leastLeaf, chosen->shrink);
    return true;
}

void printMeasurements(const Measurements& m, const Split& s) {
    std::printf("recordings: %zu; %zu matched wholly, %zu partly, %zu not at all, %zu not read by the engine\n",
                m.recordings, m.wholly, m.partly, m.unmatched, m.unread);
    std::printf("phrases: %zu, %zu left out\n", m.phrases, m.phrasesLeftOut);
    std::printf("phonemes left out: %zu first of a recording, %zu longer than any spoken\n", m.firstPhonemes,
                m.tooLong);
    std::printf("phonemes measured: %zu (training %zu, held out %zu)\n", m.phones.size(), s.training.size(),
                s.heldOut.size());
}

void printGrowth(const TreeGrowth& growth) {
    std::printf("subtrees (phonemes, nodes, of them changing no duration):");
    for (size_t k = 0; k < growth.subtrees.size(); ++k) {
        std::printf("%s %zu: %zu, %zu, %zu", k ? ";" : "", k + 1, growth.phonemes[k], growth.subtrees[k].size(),
                    growth.filled[k]);
    }
    std::printf("\n");
}

int run(const char* alignmentPath, const char* session, const char* voice, uint32_t rate, const char* output) {
    std::string text, error;
    std::vector<voicebuild::AlignedRecording> recordings;
    if (!readFile(alignmentPath, &text)) {
        std::fprintf(stderr, "%s: cannot read %s\n", kProgram, alignmentPath);
        return 1;
    }
    if (!voicebuild::readAlignment(text, &recordings, &error)) {
        std::fprintf(stderr, "%s: %s: %s\n", kProgram, alignmentPath, error.c_str());
        return 1;
    }
    FonReader reader;
    if (!reader.open(session, voice, rate, &error)) {
        std::fprintf(stderr, "%s: %s", kProgram, error.c_str());
        return 1;
    }
    const Measurements m = measure(reader, recordings);
    const Split s = split(m, recordings);
    printMeasurements(m, s);
    if (s.training.empty() || s.heldOut.empty()) {
        std::fprintf(stderr, "%s: too few phonemes matched to train and test a tree; nothing written\n", kProgram);
        return 1;
    }
    const SpeakerRate speaker = speakerRate(s.training);
    std::printf(
        "the speaker's phonemes last %.2f times the rate table's values at rate level 5 (her rate: level "
        "%.1f); durations are divided by that\n",
        speaker.factor, speaker.level);
    GrowthSettings settings;
    TreeGrowth growth;
    if (!chooseSettings(s, speaker.factor, &settings) ||
        !growTree(s.training, speaker.factor, settings, &growth, &error)) {
        std::fprintf(stderr, "%s: no tree could be grown: %s; nothing written\n", kProgram, error.c_str());
        return 1;
    }
    printGrowth(growth);
    std::printf("held-out recordings, %zu phonemes:\n", s.heldOut.size());
    printFigures("tree built in now:", evaluate(FonDurationTree, s.heldOut, speaker.factor));
    printFigures("grown tree:", evaluate(GrownTree(growth.subtrees).tree(), s.heldOut, speaker.factor));
    if (!writeTreeFile(output, growth.subtrees)) return 1;
    std::printf("written: %s\n", output);
    return 0;
}

}  // namespace
}  // namespace durationdata

int main(int argc, char** argv) {
    const long rate = argc == 6 ? std::strtol(argv[4], nullptr, 10) : 0;
    if (argc != 6 || rate <= 0) {
        std::fprintf(stderr,
                     "usage: durationdata ALIGNMENT SESSION VOICE RATE OUTPUT\n"
                     "  e.g. durationdata build/default/listening/Elena.alignment build/default/listening.ses "
                     "Elena 8000 engine/fon/duration_tree_data.cpp\n");
        return 2;
    }
    return durationdata::run(argv[1], argv[2], argv[3], static_cast<uint32_t>(rate), argv[5]);
}
