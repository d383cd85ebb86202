// Splitting strings, trimming and the key and value paths built from them.
#include "addin/brkapart.h"
#include <gtest/gtest.h>
#include "addin/registry_enhanced.h"

using addin::StringList;
using addin::TBrkApart;
using addin::TRegistryEnhanced;

// One splitter serves all the cases, so each call starts with the pieces of the one before. The
// "left over" entry does the same for the first case: BreakApart has to clear the list before it
// fills it.
TEST(BreakApart, SplitsAtEverySeparator) {
    struct Case {
        const char *base, *separator;
        bool allowEmpty;
        StringList pieces;
    };
    // Separators are matched from the left without overlap: in "a--b---c" the third dash after b
    // stays with the last piece, "-c". An empty separator leaves the text whole.
    const Case cases[] = {
        {"a\\b\\c", "\\", false, {"a", "b", "c"}},
        {"a\\\\b", "\\", false, {"a", "b"}},
        {"a\\\\b", "\\", true, {"a", "", "b"}},
        {"\\a\\", "\\", false, {"a"}},
        {"\\a\\", "\\", true, {"", "a", ""}},
        {"one", "\\", false, {"one"}},
        {"", "\\", false, {}},
        {"", "\\", true, {""}},
        {"a--b---c", "--", false, {"a", "b", "-c"}},
        {"a\\b", "", false, {"a\\b"}},
    };
    TBrkApart splitter;
    splitter.StringList = {"left over"};
    for (const Case& c : cases) {
        splitter.BaseString = c.base;
        splitter.BreakString = c.separator;
        splitter.AllowEmptyString = c.allowEmpty;
        splitter.BreakApart();
        EXPECT_EQ(splitter.StringList, c.pieces) << c.base << " at " << c.separator;
    }
}

TEST(Trim, DropsBlanksAndControlCharactersAtBothEnds) {
    EXPECT_EQ(addin::Trim(" \t\r\n a b \x01\x1F "), "a b");
    EXPECT_EQ(addin::Trim(" \t "), "");
    // These bytes are negative where char is signed, so comparing them with a blank as signed
    // values would trim them.
    EXPECT_EQ(addin::Trim("\xA0x\xA0"), "\xA0x\xA0");  // Latin-1 letters and signs stay
}

TEST(RegistryPaths, TrimKeyRemovesOneBackslashAtEachEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"\\", ""},
        {"\\\\", "\\"},
        {"\\a\\", "a"},
        {"a\\", "a"},
        {"\\a", "a"},
        {"a", "a"},
        {"\\\\a\\\\", "\\a\\"},
        {"Software\\X\\", "Software\\X"},
    };
    // One backslash goes at each end and no more, so a doubled one leaves one behind; a lone
    // backslash is removed once and gives "".
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(TRegistryEnhanced::TrimKey(text), trimmed) << text;
}

TEST(RegistryPaths, ValueNamesSplitIntoPathAndName) {
    struct Case {
        const char *name, *path, *valueName;
    };
    // The path gets a leading backslash and doubled separators collapse. With a single piece, as
    // in "\\C" or "C\\", there is no path and the name comes back unchanged, backslash included.
    const Case cases[] = {
        {"A\\B\\C", "\\A\\B", "C"}, {"Opts\\Size", "\\Opts", "Size"}, {"C", "", "C"},     {"", "", ""},
        {"A\\\\C", "\\A", "C"},     {"\\A\\B\\", "\\A", "B"},         {"\\C", "", "\\C"}, {"C\\", "", "C\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRegistryEnhanced::ValuePath(c.name), c.path) << c.name;
        EXPECT_EQ(TRegistryEnhanced::ValueName(c.name), c.valueName) << c.name;
    }
}
