// How alike two phonemes are, from their feature words.
#include "cat/similarity.h"
#include <gtest/gtest.h>
#include "cat_fixture.h"

namespace {

using cattest::code;

TEST(SimilarityTest, PairsScoreByClassPlaceMannerHeightAndRounding) {
    const struct {
        const char* a;
        const char* b;
        uint8_t expected;
    } cases[] = {
        {"a", "a", 30},   {"#", "@", 30},  // both pauses
        {"`a", "a", 17},                   // 13, +4 neither rounded
        {"a", "o", 7},                     // 13, heights 6 and 2, central against back
        {"`a", "`o", 15},                  // 21 both stressed, heights 6 and 2, central against back
        {"a", "w", 5},   // a semi-consonant: 13, bilabial against unrounded, height 6, velar against central
        {"l", "n", 14},  // alveolar both, lateral against nasal, both voiced
        {"s", "p", 15},  // places 4 and 0, manners 3 and 1, neither voiced, neither nasal
        {"a", "p", 0},   // a vowel against a consonant
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CatSimilarity(code(c.a), code(c.b), &cattest::kTable), c.expected) << c.a << " " << c.b;
        EXPECT_EQ(CatSimilarity(code(c.b), code(c.a), &cattest::kTable), c.expected) << c.b << " " << c.a;
    }
    EXPECT_EQ(CatSimilarity(code("a"), 200, &cattest::kTable), 0) << "beyond the table";
    EXPECT_EQ(CatSimilarity(FON_CODE_END, FON_CODE_END, &cattest::kTable), 0) << "the end code";
}

TEST(SimilarityTest, TheMatrixHoldsEveryPair) {
    void* built = nullptr;
    ASSERT_EQ(CatBuildSimilarity(&built, "key", const_cast<TabellaFonemi*>(&cattest::kTable)), SNV_OK);
    std::unique_ptr<CatSimilarityMatrix> matrix(static_cast<CatSimilarityMatrix*>(built));
    EXPECT_EQ(matrix->key, "key");
    ASSERT_EQ(matrix->size, cattest::kTable.count);
    for (uint32_t a = 0; a < matrix->size; ++a) {
        for (uint32_t b = 0; b < matrix->size; ++b) ASSERT_EQ(matrix->at(a, b), CatSimilarity(a, b, &cattest::kTable));
    }
}

TEST(AlgorithmTest, DescriptorNamesArePrefixesInOrder) {
    const struct {
        const char* text;
        uint8_t algorithm;
    } cases[] = {
        {"SEQUENSSOLOTONO", CAT_SEQUENSSOLOTONO},
        {"SEQUENS", CAT_SEQUENS},
        {"SEQUENS2", CAT_SEQUENS},
        {"COPIA", CAT_COPIA},
        {"CONCATENAZIONE", CAT_CONCATENAZIONE},
        {"RIAGGIUSTA", CAT_RIAGGIUSTA},
        {"sequens", CAT_COPIA},
        {"", CAT_COPIA},
    };
    for (const auto& c : cases) EXPECT_EQ(CatAlgorithm(c.text), c.algorithm) << c.text;
}

}  // namespace
