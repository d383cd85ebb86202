#include "tree_file.h"
#include <cstdio>

namespace durationdata {

namespace {

constexpr const char* kHeader =
    "// The built-in duration tree: nine subtrees, stored one after the other in\n"
    "// the order the subtree choice numbers them.\n"
    "//\n"
    "// Written by tools/durationdata, which grows each subtree as a regression tree\n"
    "// on the phoneme durations measured in the recordings of the listening voice\n"
    "// Elena (Debian's asterisk-core-sounds-es-wav, aligned phone by phone when\n"
    "// the voice is made), expressed at the normal rate the tree is read for, with\n"
    "// the vectors the engine's own FON computes for their texts; do not edit by\n"
    "// hand (the README says how to write it again). The first six nodes of\n"
    "// subtree 1 are fixed and carried over as they are.\n"
    "#include \"fon/duration_tree.h\"\n"
    "\n"
    "namespace {\n"
    "\n"
    "constexpr FonDurationNode leaf(uint16_t ms) { return {ms, -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF}; }\n"
    "\n"
    "// Holds when the feature is below the threshold.\n"
    "constexpr FonDurationNode below(uint16_t ms, uint8_t feature, uint16_t threshold, int16_t yes, int16_t no) {\n"
    "    return {ms, yes, no, threshold, FON_TREE_THRESHOLD, feature};\n"
    "}\n"
    "\n"
    "// Holds when the feature's value is not among the mask's bits (0x8000 is\n"
    "// value 0, 0x4000 value 1, ...).\n"
    "constexpr FonDurationNode outside(uint16_t ms, uint8_t feature, uint16_t mask, int16_t yes, int16_t no) {\n"
    "    return {ms, yes, no, mask, FON_TREE_MASK, feature};\n"
    "}\n"
    "\n";

constexpr const char* kFooter =
    "// clang-format on\n"
    "\n"
    "constexpr size_t sizesTotal() {\n"
    "    size_t total = 0;\n"
    "    for (uint16_t size : kSubtreeSizes) total += size;\n"
    "    return total;\n"
    "}\n"
    "static_assert(sizesTotal() == std::size(kNodes), \"the subtree sizes must add up to the nodes\");\n"
    "\n"
    "}  // namespace\n"
    "\n"
    "const FonDurationTreeType FonDurationTree = {kNodes, kSubtreeSizes};\n";

std::string nodeLine(const FonDurationNode& n, size_t index) {
    char line[160];
    if (n.test == FON_TREE_LEAF) {
        std::snprintf(line, sizeof line, "    leaf(%u),  // %zu\n", n.value, index);
    } else {
        const bool mask = n.test == FON_TREE_MASK;
        std::snprintf(
            line, sizeof line,
            mask ? "    %s(%u, %u, 0x%04X, %d, %d),  // %zu: %s\n" : "    %s(%u, %u, %u, %d, %d),  // %zu: %s\n",
            mask ? "outside" : "below", n.value, n.feature, n.threshold, n.whenHolds, n.otherwise, index,
            featureName(n.feature).c_str());
    }
    return line;
}

}  // namespace

std::string featureName(int feature) {
    static const char* const kPositions[] = {"j-2", "j-1", "j", "j+1", "j+2"};
    static const char* const kBytes[] = {"class", "place", "stress kind", "voicing"};
    static const char* const kOthers[] = {
        "syllable kind",  "place in syllable",  "syllable length",     "unstressed word",      "syllable in word",
        "word syllables", "phrase modality",    "phrase modality",     "stresses before word", "word stresses",
        "question kind",  "phrase in sentence", "phrases in sentence",
    };
    if (feature < 0 || feature >= FON_DURATION_FEATURE_COUNT) return "?";
    if (feature < 20) return std::string(kPositions[feature / 4]) + " " + kBytes[feature % 4];
    return kOthers[feature - 20];
}

std::string treeSource(const Subtrees& subtrees) {
    std::string text = kHeader;
    text += "constexpr uint16_t kSubtreeSizes[FON_DURATION_SUBTREES] = {";
    for (size_t k = 0; k < subtrees.size(); ++k) text += (k ? ", " : "") + std::to_string(subtrees[k].size());
    text +=
        "};\n\n// The writer lays out one node a line.\n// clang-format off\nconstexpr FonDurationNode kNodes[] = {\n";
    for (size_t k = 0; k < subtrees.size(); ++k) {
        text += "    // Subtree " + std::to_string(k + 1) + ".\n";
        for (size_t i = 0; i < subtrees[k].size(); ++i) text += nodeLine(subtrees[k][i], i);
    }
    return text + "};\n" + kFooter;
}

// Written beside the file first, so that a failure leaves the file as it was.
bool writeTreeFile(const std::string& path, const Subtrees& subtrees) {
    const std::string text = treeSource(subtrees);
    const std::string written = path + ".new";
    std::FILE* out = std::fopen(written.c_str(), "wb");
    bool whole = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out) whole = std::fclose(out) == 0 && whole;
    if (whole && std::rename(written.c_str(), path.c_str()) == 0) return true;
    std::remove(written.c_str());
    std::fprintf(stderr, "durationdata: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace durationdata
