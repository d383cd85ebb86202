// The ".epd" list of a voice's prerecorded items.
#include "acu/item_list.h"
#include <gtest/gtest.h>
#include <string>
#include "testsupport/tempdir.h"

namespace {

// Each case writes a list text to a temporary file and reads it back with AcuReadItemList, which
// is given the path without its ".epd" ending. A text is either refused, leaving the list pointer
// null, or gives a list with the announced number of items, which the test frees with
// AcuFreeItemList. Further tests cover a missing file, lookup by name with AcuFindItem, and the
// list that belongs to the test voices.
struct ListText {
    const char* name;
    const char* text;
    int32_t count;  // -1: refused
};

class ItemListTest : public testing::TestWithParam<ListText> {
protected:
    testsupport::TempDir dir;
};

TEST_P(ItemListTest, TheCountLineAndExactlyThatManyItems) {
    const ListText t = GetParam();
    const std::string path = dir.write("items.epd", t.text);
    // Drops the four characters of ".epd", so "items.epd" is passed as "items".
    const std::string base = path.substr(0, path.size() - 4);
    void* list = nullptr;
    const SNVResult r = AcuReadItemList(&list, base.c_str(), nullptr);
    if (t.count < 0) {
        EXPECT_EQ(r, SNV_ERR_DATA_FILE);
        EXPECT_EQ(list, nullptr);
        // A refused text gives no list, so there is nothing to free.
        return;
    }
    ASSERT_EQ(r, SNV_OK);
    auto* items = static_cast<AcuItemList*>(list);
    EXPECT_EQ(items->count, t.count);
    // The stored count and the number of items held must agree, also for the empty list of
    // "items=0".
    EXPECT_EQ(items->items.size(), static_cast<size_t>(t.count));
    EXPECT_EQ(std::string(items->base), base);
    AcuFreeItemList(list, nullptr);
}

// The key is matched in any case and may follow other lines, but a blank before "=" spoils it. Too
// few items refuse the whole list: "Items=3" with two lines gives no list of two. Lines beyond the
// count are ignored, even malformed ones.
INSTANTIATE_TEST_SUITE_P(
    Texts, ItemListTest,
    testing::Values(ListText{"Plain", "Items=2\n100 uno\n2044 dos\n", 2}, ListText{"AnyCase", "ITEMS=1\n5 timbre\n", 1},
                    ListText{"LinesBeforeTheCount", "; prerecorded\nVersion=1\nItems=1\n5 timbre\n", 1},
                    ListText{"NoItems", "items=0\n", 0},
                    ListText{"ExtraLinesAreNotRead", "Items=1\n5 timbre\nrest of the file\n", 1},
                    ListText{"BlankBeforeEquals", "Items =1\n5 timbre\n", -1},
                    ListText{"NoCountLine", "5 timbre\n", -1}, ListText{"TooFewItems", "Items=3\n1 uno\n2 dos\n", -1},
                    ListText{"ItemWithoutNumber", "Items=1\ntimbre\n", -1},
                    ListText{"ItemWithoutName", "Items=1\n12\n", -1},
                    ListText{"CountNotANumber", "Items=dos\n1 uno\n", -1}),
    [](const testing::TestParamInfo<ListText>& row) { return std::string(row.param.name); });

TEST(ItemList, AMissingFileIsRefused) {
    void* list = nullptr;
    EXPECT_EQ(AcuReadItemList(&list, "/nonexistent/voice", nullptr), SNV_ERR_DATA_FILE);
}

TEST(ItemList, ItemsAreFoundByNameInAnyCase) {
    testsupport::TempDir dir;
    // One name is stored with a capital and one without, and both are looked up in the other case.
    const std::string path = dir.write("v.epd", "Items=2\n100 Uno\n2044 dos\n");
    void* list = nullptr;
    ASSERT_EQ(AcuReadItemList(&list, path.substr(0, path.size() - 4).c_str(), nullptr), SNV_OK);
    auto* items = static_cast<AcuItemList*>(list);
    // Checked with ASSERT because the next line dereferences the result.
    ASSERT_NE(AcuFindItem(items, "DOS"), nullptr);
    EXPECT_EQ(AcuFindItem(items, "DOS")->number, 2044);
    EXPECT_EQ(AcuFindItem(items, "uno")->number, 100);
    EXPECT_EQ(AcuFindItem(items, "tres"), nullptr);
    // A null list is a valid argument and finds nothing, just like an unknown name.
    EXPECT_EQ(AcuFindItem(nullptr, "uno"), nullptr);
    AcuFreeItemList(list, nullptr);
}

}  // namespace

namespace {

// The list the test voices' first database carries, as the voice tool writes it.
TEST(ItemList, TheTestVoicesListIsRead) {
    void* list = nullptr;
    ASSERT_EQ(AcuReadItemList(&list, ACU_TEST_VOICES "/fixone", nullptr), SNV_OK);
    auto* items = static_cast<AcuItemList*>(list);
    EXPECT_EQ(items->count, 2);
    ASSERT_NE(AcuFindItem(items, "jingle08"), nullptr);
    // Only a positive number is required, so the test does not depend on the item's exact value.
    EXPECT_GT(AcuFindItem(items, "jingle08")->number, 0);
    AcuFreeItemList(list, nullptr);
}

}  // namespace
