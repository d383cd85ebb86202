// A lists file read back gives the rows written; files it did not write are refused.
#include "lists_file.h"
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using stressdata::NodeList;

class ListsFile : public ::testing::Test {
protected:
    void TearDown() override { std::remove(path_.c_str()); }

    void writeText(const std::string& text) const {
        std::ofstream file(path_, std::ios::binary | std::ios::trunc);
        file << text;
    }

    // One file per test: ctest runs the tests of this program at once.
    const std::string path_ = ::testing::TempDir() + "stressdata_lists_" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".cpp";
};

TEST_F(ListsFile, RowsReadBackAsWritten) {
    std::string longList;
    for (int i = 0; i < 60; ++i) longList += "abcdef$" + std::to_string(i % 10) + " ";
    const std::vector<NodeList> rows = {
        {"a", true,
         "\xF1"
         "atr \xF1"
         "alab jo$ ocz3 \xE7n a3 \xFC"
         "3 "},  // Latin-1 bytes before hex digits
        {"acn", false, ""},
        {"acr", true, ""},
        {"\xE1"
         "b",
         true, "$1 2 "},
        {"long", true, longList},  // cut into several literals
    };
    ASSERT_TRUE(stressdata::writeListsFile(path_, rows));
    std::vector<NodeList> read = {{"stale", true, "x "}};
    ASSERT_TRUE(stressdata::readListsFile(path_, read));
    ASSERT_EQ(read.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(read[i].key, rows[i].key) << i;
        EXPECT_EQ(read[i].hasList, rows[i].hasList) << i;
        EXPECT_EQ(read[i].list, rows[i].list) << i;
    }
}

TEST_F(ListsFile, OtherFilesAreRefused) {
    const char* const texts[] = {
        "",
        "int x = 1;\n",
        "X kStressLists[2] = {\n    {\"a\", \"b \"}, {\"c\", nullptr},\n",  // no closing brace
        "X kStressLists[1] = {\n    {\"a\" \"b \"},\n};\n",                 // no comma after the key
        "X kStressLists[1] = {\n    {\"a\", \"b \\q\"},\n};\n",             // an escape the writer never writes
        "X kStressLists[1] = {\n    {\"a\", \"b \\xF\"},\n};\n",            // a cut escape
        "X kStressLists[1] = {\n    {\"a\", \"b },\n};\n",                  // an unended literal
    };
    for (const char* text : texts) {
        writeText(text);
        std::vector<NodeList> read;
        EXPECT_FALSE(stressdata::readListsFile(path_, read)) << text;
    }
    std::remove(path_.c_str());
    std::vector<NodeList> read;
    EXPECT_FALSE(stressdata::readListsFile(path_, read)) << "a missing file";
}

}  // namespace
