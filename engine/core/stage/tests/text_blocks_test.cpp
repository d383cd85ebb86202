#include "core/stage/text_blocks.h"
#include <gtest/gtest.h>

namespace {

TopCommonInstanceType emptyMap() {
    TopCommonInstanceType top{};
    for (auto& set : top.replacements) set[0].position = -1;
    return top;
}

TEST(MapOffset, EachSetTakesOffTheShiftOfItsFirstReplacementAtOrAfter) {
    TopCommonInstanceType top = emptyMap();
    top.replacements[0][0] = {10, 4};
    top.replacements[0][1] = {20, 9};
    top.replacements[0][2] = {-1, 0};
    top.replacements[2][0] = {15, 2};
    top.replacements[2][1] = {-1, 0};
    struct Case {
        int32_t position, mapped;
    };
    const Case cases[] = {
        {0, 0},    // below the shift: never under 0
        {8, 2},    // before every replacement: the first shift of each set
        {12, 1},   // set 0 at 20 (9): 3, then set 2 at 15 (2): 1
        {30, 30},  // after all: the closing -1 qualifies, with no shift
    };
    for (const Case& c : cases) EXPECT_EQ(SNVMapOffset(&top, c.position), c.mapped) << c.position;
    EXPECT_EQ(SNVMapOffset(nullptr, 42), 42);
}

TEST(TextBlock, HoldsTheWordsOfASentence) {
    LesWordType* block = nullptr;
    ASSERT_EQ(SNVAllocTextBlock(&block), SNV_OK);
    EXPECT_EQ(block[LES_SENTENCE_WORDS - 1].text, nullptr);
    void* any = block;
    EXPECT_EQ(SNVFreeBlock(&any), SNV_OK);
    EXPECT_EQ(any, nullptr);
}

}  // namespace
