// Writes the duration tree as the engine's source file of it
// (engine/fon/duration_tree_data.cpp).
#pragma once

#include <array>
#include <string>
#include <vector>
#include "fon/duration_tree.h"

namespace durationdata {

using Subtrees = std::array<std::vector<FonDurationNode>, FON_DURATION_SUBTREES>;

// The source text of the tree.
std::string treeSource(const Subtrees& subtrees);
// Writes it into the file; false, with a message on stderr, when the file
// cannot be written whole.
bool writeTreeFile(const std::string& path, const Subtrees& subtrees);

// What a byte of the feature vector describes ("j+1 class", "word stresses").
std::string featureName(int feature);

}  // namespace durationdata
