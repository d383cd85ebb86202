// The source text of a tree: what a reader of the file and the compiler see.
#include "tree_file.h"
#include <filesystem>
#include <gtest/gtest.h>
#include "testsupport/tempdir.h"

namespace {

using durationdata::Subtrees;

// Every subtree starts as a single 50 ms leaf. Subtree 1 is then replaced by a mask test with two
// leaves, and the leaf of subtree 9 becomes a threshold test with two leaves added, so both kinds
// of test get printed and the sizes read 3, seven ones, 3.
Subtrees smallTree() {
    Subtrees subtrees;
    for (auto& subtree : subtrees) subtree = {{50, -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF}};
    subtrees[0] = {
        {100, 1, 2, 0x7FC0, FON_TREE_MASK, 16},
        {60, -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF},
        {140, -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF},
    };
    subtrees[8][0] = {90, 1, 2, 3, FON_TREE_THRESHOLD, 29};
    subtrees[8].push_back({80, -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF});
    subtrees[8].push_back({95, -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF});
    return subtrees;
}

TEST(TreeFile, ListsTheSizesAndEveryNode) {
    const std::string text = durationdata::treeSource(smallTree());
    // Feature 16 is named from 16 / 4 = 4, "j+2", and 16 % 4 = 0, "class"; feature 29 is entry 29
    // - 20 = 9 of the other names.
    for (const char* line : {
             "constexpr uint16_t kSubtreeSizes[FON_DURATION_SUBTREES] = {3, 1, 1, 1, 1, 1, 1, 1, 3};\n",
             "    // Subtree 1.\n    outside(100, 16, 0x7FC0, 1, 2),  // 0: j+2 class\n    leaf(60),  // 1\n",
             "    // Subtree 9.\n    below(90, 29, 3, 1, 2),  // 0: word stresses\n",
             "const FonDurationTreeType FonDurationTree = {kNodes, kSubtreeSizes};\n",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

TEST(TreeFile, AFileThatCannotBeWrittenIsLeftAsItWas) {
    testsupport::TempDir dir;
    // Nothing creates the directory "no", so opening the temporary file beside the target already
    // fails.
    const std::string missing = (std::filesystem::path(dir.path()) / "no" / "tree.cpp").string();
    EXPECT_FALSE(durationdata::writeTreeFile(missing, smallTree()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    const std::string file = (std::filesystem::path(dir.path()) / "tree.cpp").string();
    EXPECT_TRUE(durationdata::writeTreeFile(file, smallTree()));
    // The sizes agree byte for byte because the file is written in binary mode, without newline
    // translation.
    EXPECT_EQ(std::filesystem::file_size(file), durationdata::treeSource(smallTree()).size());
}

}  // namespace
